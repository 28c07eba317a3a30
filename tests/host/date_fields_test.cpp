// Every date field of the program takes a date typed whole, on both back-ends: each window of the main
// menu is opened as the frame opens it, and in each date picker it shows and each date column of the
// current row of each data window it shows the clerk types "2027-01-15" over what the field holds, and
// "20270115" the same, after reaching it and, in a date column, after a click on each later part (the
// month, the day, an hour) of another date; the date typed is the date taken, and one Tab leaves a picker.
// "2027-02-30", a date that is none, changes nothing there; a picker tells the clerk at the key that makes
// it none. The fields found are the table below: a new window with a date field joins it.
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "menu_sweep.h"
#include "sweep_table.h"
#include "whole_program_fixture.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

// Each window of the main menu with a date field the clerk reaches at open: "window.picker", or
// "window.grid.column" for a date column of the grid's current row.
const std::set<std::string> kDateFields = {
    "w_car_anjie_guanli_dengji.dw_1.借款时间",
    "w_car_anjie_guanli_dengji.dw_1.按揭到期时间",
    "w_car_anjie_guanli_dengji.dw_1.还款时间",
    "w_car_anjie_guanli_huankuan_dengji.dw_1.到期时间",
    "w_car_anjie_guanli_huankuan_dengji.dw_1.还款时间",
    "w_car_vazarad_erbao_add.uo_1",
    "w_car_vazarad_erbao_add.uo_2",
    "w_car_vazarad_erbao_add.uo_3",
    "w_car_vazarad_erbao_banli.uo_1",
    "w_car_vazarad_erbao_jiesuan.uo_1",
    "w_car_vazarad_info_add.uo_1",
    "w_car_vazarad_info_add.uo_2",
    "w_car_vazarad_info_add.uo_3",
    "w_car_vazarad_weitoubao_search.uo_1",
    "w_cheliang_caiwu_shouzhi.dw_1.发生日期",
    "w_cheliang_caiwu_shouzhi.dw_1.操作时间",
    "w_cheliang_feiyong_dengji.dw_detail.下次缴费时间",
    "w_cheliang_feiyong_dengji.dw_main.收费时间",
    "w_cheliang_feiyong_dengji_new.dw_main.收费时间",
    "w_cheliang_feiyong_dengji_new_view.dw_detail.下次缴费时间",
    "w_cheliang_feiyong_dengji_new_view.dw_main.收费时间",
    "w_cheliang_feiyong_dengji_new_viewold.dw_detail.下次缴费时间",
    "w_cheliang_feiyong_dengji_new_viewold.dw_main.收费时间",
    "w_feiyong_dengji.dw_1.费用到期时间",
    "w_feiyongqiankuan_huankuan_add.uo_1",
    "w_feiyongqiankuan_huankuan_add.uo_2",
    "w_guakao_change_dengji.dw_1.注销时间",
    "w_guakao_dengji.dw_1.二级维护到期时间",
    "w_guakao_dengji.dw_1.保险到期时间",
    "w_guakao_dengji.dw_1.入籍日期",
    "w_guakao_dengji.dw_1.年审上牌时间",
    "w_guakao_dengji.dw_1.年审到期时间",
    "w_guakao_dengji.dw_1.年审时间",
    "w_guakao_dengji.dw_1.强险到期时间",
    "w_guakao_dengji.dw_1.投保日期",
    "w_guakao_dengji.dw_1.挂车商险到期时间",
    "w_guakao_dengji.dw_1.挂车商险投保时间",
    "w_guakao_dengji.dw_1.挂车强险到期时间",
    "w_guakao_dengji.dw_1.挂车强险投保时间",
    "w_guakao_dengji.dw_1.挂靠到期时间",
    "w_guakao_dengji.dw_1.营运证期时间",
    "w_guakao_dengji.dw_1.资格证办证日期",
    "w_guakao_dengji.dw_1.驾驶证办证日期",
    "w_haikuanjihua_add.uo_1",
    "w_haikuanjihua_add.uo_2",
    "w_haikuanjihua_haikuan_add.uo_1",
    "w_qiankuan_add.uo_1",
    "w_shigu_dengji.dw_1.事故时间",
    "w_shigu_dengji.dw_1.申请理陪时间",
    "w_shigu_dengji.dw_1.结案时间",
    "w_shigu_dengjilipei.dw_1.赔款时间",
    "w_shoukuan_add.uo_1",
    "w_shoukuan_add67.uo_1",
    "w_shoukuan_add67.uo_2",
    "w_vazarad_shigu_baoan_add.dw_luru.kaishiriqi",
    "w_vazarad_shigu_baoan_add.dw_luru.shixiaoriqi",
    "w_vazarad_shigu_baoan_add.dw_luru.toubaoriqi",
    "w_vazarad_shigu_baoan_add.uo_1",
    "w_vazarad_shigu_baoan_add.uo_3",
    "w_vazarad_shigu_baoan_add_new.dw_1.kaishiriqi",
    "w_vazarad_shigu_baoan_add_new.dw_1.shixiaoriqi",
    "w_vazarad_shigu_baoan_add_new.dw_1.toubaoriqi",
    "w_vazarad_shigu_baoan_add_new.uo_1",
    "w_vazarad_shigu_baoan_add_new.uo_3",
    "w_vazarad_shigu_baoan_jiesuan.uo_1",
    "w_vazarad_shigu_baoan_lipei.uo_1",
    "w_vazarad_shigu_baoan_peifu.uo_1",
    "w_vazarad_shigu_baoan_yibanli.uo_1",
    "w_xs_ajgl_new.dw_2.fdd_sbrq",
    "w_xs_ajgl_new.dw_2.fdn_hkrq",
    "w_xs_ajgl_new.dw_2.出生日期",
    "w_xs_ajgl_new.dw_2.发票日期",
    "w_xs_ajgl_new.dw_2.购车日期",
};

using vt::test::controlsOf;
using vt::test::reachable;

bool dateMask(const std::string& mask) {
    return mask.find("yyyy") != std::string::npos || mask.find("YYYY") != std::string::npos;
}

// Where each part of a date mask but the first begins: the month, the day, an hour, ...
std::vector<int> laterParts(const std::string& mask) {
    std::vector<int> at;
    for (size_t i = 1; i < mask.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(mask[i])) &&
            std::tolower(mask[i]) != std::tolower(mask[i - 1]))
            at.push_back(static_cast<int>(i));
    return at;
}

const char* const kNoDate = "2027-02-30";
const char* const kNoDateTold = "\"2027-02-30\"不是有效的日期!";

class DateFields : public SignedInProgramTest {
  protected:
    vt::test::CountingDialogs* boxes_ = nullptr;

    // Whether the clerk was told, since `before` boxes, that the date typed is none.
    bool told(size_t before) const {
        return boxes_->texts.size() > before &&
               std::find(boxes_->texts.begin() + long(before), boxes_->texts.end(), kNoDateTold) !=
                   boxes_->texts.end();
    }

    // Types each entry into every date field `w` shows; answers the fields found, and adds a fault for each
    // field that took another date or kept the keyboard after one Tab.
    std::set<std::string> tryDateFields(vt::Window* w, std::vector<std::string>& faults) {
        std::set<std::string> found;
        std::vector<vt::Control*> controls;
        controlsOf(*w, controls);
        const std::string cls = w->className();
        for (vt::Control* c : controls) {
            if (!reachable(c)) continue;
            if (auto* picker = dynamic_cast<vt::DatePicker*>(c)) {
                if (picker->format() == vt::DatePicker::Format::Time) continue;
                const std::string name = cls + "." + c->name();
                found.insert(name);
                for (const char* typed : {"2027-01-15", "20270115"}) {
                    vt::test::activate(*w);
                    picker->widget()->setFocus(Qt::TabFocusReason);
                    vt::test::drain();
                    vt::test::typeOverFocused(typed);
                    vt::test::pressTab();
                    if (!w->isOpen()) return found;
                    const std::string taken = vt::String(picker->value(), "yyyy-mm-dd");
                    if (taken != "2027-01-15") faults.push_back(name + " took " + taken + " for " + typed);
                    if (QApplication::focusWidget() == picker->widget())
                        faults.push_back(name + " kept the keyboard after Tab");
                }
                {
                    vt::test::activate(*w);
                    picker->widget()->setFocus(Qt::TabFocusReason);
                    vt::test::drain();
                    const size_t before = boxes_->texts.size();
                    vt::test::typeOverFocused(kNoDate);
                    if (!w->isOpen()) return found;
                    if (!told(before)) faults.push_back(name + ": nobody told of " + kNoDate);
                    vt::test::pressTab();
                    if (!w->isOpen()) return found;
                    const std::string taken = vt::String(picker->value(), "yyyy-mm-dd");
                    if (taken != "2027-01-15") faults.push_back(name + " took " + taken + " for " + kNoDate);
                }
            } else if (auto* dw = dynamic_cast<vt::DataWindow*>(c)) {
                const long row = dw->getRow();
                if (row < 1 || row > dw->rowCount()) continue;
                for (const vt::dw::ColumnSpec& spec : dw->model().definition().columns()) {
                    const std::string& column = spec.name;
                    const std::string mask = dw->model().describe(column + ".editmask.mask");
                    if (!dateMask(mask)) continue;
                    if (std::atoi(dw->model().describe(column + ".tabsequence").c_str()) <= 0) continue;
                    vt::test::activate(*w);
                    vt::test::focusCell(dw, row, column);
                    if (dw->getColumnName() != column || !dw->editorWidget() ||
                        QApplication::focusWidget() != dw->editorWidget())
                        continue;  // protected on this row: no field to type into
                    const std::string name = cls + "." + dw->name() + "." + column;
                    found.insert(name);
                    for (const char* typed : {"2027-01-15", "20270115"}) {
                        vt::test::focusCell(dw, row, column);
                        vt::test::typeOverFocused(typed);
                        dw->acceptText();
                        if (!w->isOpen()) return found;
                        const std::string taken = vt::String(dw->getItem(row, column), "yyyy-mm-dd");
                        if (taken != "2027-01-15")
                            faults.push_back(name + " took " + taken + " for " + typed);
                    }
                    {
                        // Refused as a value of the wrong type is: what the window's itemerror says of it,
                        // else the runtime's message.
                        vt::test::focusCell(dw, row, column);
                        vt::test::typeOverFocused(kNoDate);
                        if (!w->isOpen()) return found;
                        dw->acceptText();
                        if (!w->isOpen()) return found;
                        const std::string taken = vt::String(dw->getItem(row, column), "yyyy-mm-dd");
                        if (taken != "2027-01-15")
                            faults.push_back(name + " took " + taken + " for " + kNoDate);
                    }
                    // The same typed after a click on each later part of another date.
                    for (const int at : laterParts(mask)) {
                        for (const char* typed : {"2027-01-15", "20270115"}) {
                            vt::test::focusCell(dw, row, column);
                            vt::test::typeOverFocused("20260304");
                            dw->acceptText();
                            if (!w->isOpen()) return found;
                            if (vt::String(dw->getItem(row, column), "yyyy-mm-dd") != "2026-03-04") {
                                faults.push_back(name + " did not take 2026-03-04 before the click");
                                continue;
                            }
                            if (vt::test::clickOnCharacter(at) != at) {
                                faults.push_back(name + ": a click on character " + std::to_string(at) +
                                                 " did not put the caret there");
                                continue;
                            }
                            vt::test::typeText(typed);
                            dw->acceptText();
                            if (!w->isOpen()) return found;
                            const std::string taken = vt::String(dw->getItem(row, column), "yyyy-mm-dd");
                            if (taken != "2027-01-15")
                                faults.push_back(name + " took " + taken + " for " + typed +
                                                 " after a click on character " + std::to_string(at));
                        }
                    }
                }
            }
        }
        return found;
    }
};

TEST_F(DateFields, EveryDateFieldTakesTheDateTypedWholeAndNoDateThatIsNone) {
    auto boxes = std::make_unique<vt::test::CountingDialogs>();
    boxes_ = boxes.get();
    std::set<std::string> found;
    std::vector<std::string> faults;
    const int swept = vt::test::sweepMainMenu(std::move(boxes), [&](vt::Window* w) {
        const std::set<std::string> here = tryDateFields(w, faults);
        found.insert(here.begin(), here.end());
    });
    EXPECT_GT(swept, 150);
    vt::test::expectNoFaults(faults, "fields");
    vt::test::expectTheTable(found, kDateFields);
    dialogs_ = &vt::test::scriptDialogs();
}

}  // namespace
