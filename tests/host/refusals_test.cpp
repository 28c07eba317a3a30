// A refusal always says why, on both back-ends: every window of the main menu is opened as the frame
// opens it, and in each data window it shows, in each field of the current row that takes typing, the
// clerk types what the field's type cannot hold ("12万" into a number, "2027-13-01" into a date without a
// mask, "2027-02-30" into a date mask) and tries to leave with Tab, twice: each try shows a box, the
// keyboard stays in the field and the refused text comes back selected, so that the next try replaces
// it. The forms found, each with the title of the box that tells the refusal, are the first table below
// ("数据窗口错误" where the form's itemerror has no word of its own or none at all).
//
// Every form (not a grid) in a window's Tab chain is entered by Tab from the stop before it at its first
// field, and by Shift+Tab from the stop after it at its last, wherever the keyboard left it: the clerk
// leaves it by its last field with Tab and goes round the chain back to it. Those forms are the second
// table.
#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "in_sight.h"
#include "menu_sweep.h"
#include "sweep_table.h"
#include "whole_program_fixture.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

// Each form of a main-menu window with a field the clerk types a refused value into, and the title of
// the box that says why.
const std::set<std::string> kRefusingForms = {
    // The data window's own message: a form with no itemerror of its own, or one that answers 1 without
    // a word (按揭合同录入's contract, the bill template's lines of 收费单据).
    "w_cheliang_feiyong_dengji.dw_detail 数据窗口错误",
    "w_cheliang_feiyong_dengji_new.dw_main 数据窗口错误",
    "w_cheliang_feiyong_dengji_new_view.dw_detail 数据窗口错误",
    "w_cheliang_feiyong_dengji_new_view.dw_main 数据窗口错误",
    "w_cheliang_feiyong_dengji_new_viewold.dw_detail 数据窗口错误",
    "w_cheliang_feiyong_dengji_new_viewold.dw_main 数据窗口错误",
    "w_dueroll_add.dw_1 数据窗口错误",
    "w_dueroll_add_shoufei.dw_1 数据窗口错误",
    "w_dueroll_add_shoufei_new.dw_1 数据窗口错误",
    "w_dueroll_add_shoufei_new.dw_2 数据窗口错误",
    "w_dueroll_add_year_shoufei.dw_1 数据窗口错误",
    "w_dueroll_add_year_shoufei.dw_2 数据窗口错误",
    "w_dueroll_chaxun.dw_1 数据窗口错误",
    "w_dueroll_chaxun_year.dw_1 数据窗口错误",
    "w_dueroll_year_add.dw_1 数据窗口错误",
    "w_feiyongqiankuan_huankuan_add.dw_1 数据窗口错误",
    "w_fuwuzongtai.dw_1 数据窗口错误",
    "w_fuwuzongtai7.dw_1 数据窗口错误",
    "w_haikuanjihua_add.dw_1 数据窗口错误",
    "w_haikuanjihua_chaxun.dw_1 数据窗口错误",
    "w_haikuanjihua_haikuan_add.dw_1 数据窗口错误",
    "w_qiankuan_add.dw_1 数据窗口错误",
    "w_qiankuan_add.dw_luru 数据窗口错误",
    "w_shoufei_leibei_weihu.dw_1 数据窗口错误",
    "w_shoukuan_add.dw_1 数据窗口错误",
    "w_shoukuan_add67.dw_1 数据窗口错误",
    "w_vazarad_baoanfangshi_weihu.dw_1 数据窗口错误",
    "w_vazarad_shigu_baoan_add.dw_luru 数据窗口错误",
    "w_xs_ajgl_new.dw_2 数据窗口错误",
    // The form's own word.
    "w_car_anjie_guanli_dengji.dw_1 数据类型不匹配",
    "w_car_anjie_guanli_huankuan_dengji.dw_1 数据类型不匹配",
    "w_car_baoting_dengji.dw_1 数据类型不匹配",
    "w_cheliang_caiwu_shouzhi.dw_1 数据类型不匹配",
    "w_cheliang_feiyong_dengji.dw_main 错误",
    "w_chezhu_change_dengji.dw_1 数据类型不匹配",
    "w_feiyong_dengji.dw_1 数据类型不匹配",
    "w_guakao_change_dengji.dw_1 数据类型不匹配",
    "w_guakao_dengji.dw_1 数据类型不匹配",
    "w_shigu_dengji.dw_1 数据类型不匹配",
    "w_shigu_dengjilipei.dw_1 数据类型不匹配",
    "w_vazarad_shigu_baoan_add_new.dw_1 数据类型不匹配",
};

// Each form of a main-menu window in the window's Tab chain with two fields or more on its current row
// (车辆报停登记's and 车主异动登记's among them).
const std::set<std::string> kFormsInTheChain = {
    "w_car_anjie_guanli_dengji.dw_1",
    "w_car_anjie_guanli_huankuan_dengji.dw_1",
    "w_car_baoting_dengji.dw_1",
    "w_cheliang_caiwu_shouzhi.dw_1",
    "w_cheliang_change_dengji.dw_1",
    "w_cheliang_feiyong_dengji.dw_main",
    "w_cheliang_feiyong_dengji_new.dw_main",
    "w_cheliang_feiyong_dengji_new_view.dw_main",
    "w_cheliang_feiyong_dengji_new_viewold.dw_main",
    "w_chezhu_change_dengji.dw_1",
    "w_feiyong_dengji.dw_1",
    "w_guakao_change_dengji.dw_1",
    "w_guakao_dengji.dw_1",
    "w_qiankuan_add.dw_luru",
    "w_shigu_dengji.dw_1",
    "w_shigu_dengjilipei.dw_1",
    "w_vazarad_shigu_baoan_add.dw_luru",
    "w_vazarad_shigu_baoan_add_new.dw_1",
    "w_xs_ajgl_new.dw_2",
};

using vt::test::controlsOf;
using vt::test::reachable;

// What the column's type cannot hold, typed as the clerk types it; empty for a text column.
std::string refusedEntry(const vt::dw::ColumnSpec& spec, const std::string& mask) {
    switch (spec.type.valueType()) {
        case vt::Type::Date:
        case vt::Type::DateTime:
            return mask.find("yyyy") != std::string::npos ? "2027-02-30" : "2027-13-01";
        case vt::Type::Integer:
        case vt::Type::UInt:
        case vt::Type::Long:
        case vt::Type::ULong:
        case vt::Type::LongLong:
        case vt::Type::Real:
        case vt::Type::Double:
        case vt::Type::Decimal:
            return "12万";
        default:
            return {};
    }
}

// The columns of the current row of `dw` that take the keyboard, in tab order.
std::vector<std::string> fieldsOf(vt::DataWindow* dw) {
    std::vector<std::pair<int, std::string>> order;
    for (const vt::dw::ColumnSpec& spec : dw->model().definition().columns()) {
        const int tab = std::atoi(dw->model().describe(spec.name + ".tabsequence").c_str());
        if (tab > 0) order.emplace_back(tab, spec.name);
    }
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::string> fields;
    const long row = dw->getRow();
    for (const auto& [tab, column] : order) {
        vt::test::focusCell(dw, row, column);
        if (dw->getColumnName() != column) continue;
        // A check box or radio buttons take the keyboard on the control's face; every other field in its
        // editor.
        const std::string style = dw->describe(column + ".edit.style");
        const std::string protect = dw->describe(column + ".protect");
        const bool marks =
            (style == "checkbox" || style == "radiobuttons") && (protect == "0" || protect.empty());
        if (marks ? QApplication::focusWidget() == dw->canvas()
                  : dw->editorWidget() && QApplication::focusWidget() == dw->editorWidget())
            fields.push_back(column);
    }
    return fields;
}

class Refusals : public SignedInProgramTest {
  protected:
    vt::test::CountingDialogs* boxes_ = nullptr;

    // Every main-menu window opened from its menu item, `look` run on each; answers how many were seen.
    int sweep(const std::function<void(vt::Window*)>& look) {
        auto boxes = std::make_unique<vt::test::CountingDialogs>();
        boxes_ = boxes.get();
        const int swept = vt::test::sweepMainMenu(std::move(boxes), look);
        dialogs_ = &vt::test::scriptDialogs();
        return swept;
    }

    // The data windows `w` shows with a current row.
    static std::vector<vt::DataWindow*> formsOf(vt::Window* w) {
        std::vector<vt::Control*> controls;
        controlsOf(*w, controls);
        std::vector<vt::DataWindow*> forms;
        for (vt::Control* c : controls) {
            auto* dw = dynamic_cast<vt::DataWindow*>(c);
            if (dw && reachable(dw) && dw->getRow() >= 1 && dw->getRow() <= dw->rowCount())
                forms.push_back(dw);
        }
        return forms;
    }
};

TEST_F(Refusals, EveryRefusedEntrySaysWhyAtEachTryAndComesBackSelected) {
    std::set<std::string> found;
    std::vector<std::string> faults;
    const int swept = sweep([&](vt::Window* w) {
        vt::Ref<vt::Window> alive(w);
        for (vt::DataWindow* dw : formsOf(w)) {
            const long row = dw->getRow();
            for (const vt::dw::ColumnSpec& spec : dw->model().definition().columns()) {
                const std::string& column = spec.name;
                if (std::atoi(dw->model().describe(column + ".tabsequence").c_str()) <= 0) continue;
                const std::string mask = dw->model().describe(column + ".editmask.mask");
                const std::string entry = refusedEntry(spec, mask);
                if (entry.empty()) continue;
                vt::test::activate(*w);
                vt::test::focusCell(dw, row, column);
                if (dw->getColumnName() != column || !dw->editorWidget() ||
                    QApplication::focusWidget() != dw->editorWidget())
                    continue;  // protected on this row, or a list: no field to type into
                const std::string held = dw->getText();
                const std::string name = w->className() + "." + dw->name() + "." + column;
                const size_t before = boxes_->titles.size();
                vt::test::typeOverFocused(entry);
                if (!alive.isValid() || !w->isOpen()) return;
                const bool dateMask = entry == "2027-02-30";
                // A mask that takes digits only leaves the letters out: nothing is refused there.
                if (!dateMask && dw->getText() != entry) {
                    dw->setEditText(held);
                    dw->acceptText();
                    continue;
                }
                // A date mask refuses at the key that makes the entry none and gives the field back as it
                // was; any other field at each Tab, twice.
                const auto check = [&](const std::string& at, size_t since) {
                    if (boxes_->titles.size() == since) {
                        faults.push_back(at + ": the refusal said nothing");
                        return false;
                    }
                    found.insert(w->className() + "." + dw->name() + " " + boxes_->titles.back());
                    if (dw->getColumnName() != column || QApplication::focusWidget() != dw->editorWidget()) {
                        faults.push_back(at + ": the keyboard left the refused field");
                        return false;
                    }
                    // (a date mask given back blank shows nothing to select)
                    if (!dw->getText().empty() && dw->selectedText() != dw->getText()) {
                        faults.push_back(at + ": \"" + dw->getText() + "\" comes back with \"" +
                                         dw->selectedText() + "\" selected");
                    }
                    return true;
                };
                if (dateMask) {
                    check(name + " (typed)", before);
                } else {
                    for (int attempt = 1; attempt <= 2; ++attempt) {
                        const size_t since = boxes_->titles.size();
                        vt::test::pressTab();
                        if (!alive.isValid() || !w->isOpen()) return;
                        if (!check(name + " (Tab " + std::to_string(attempt) + ")", since)) break;
                    }
                }
                vt::test::focusCell(dw, row, column);
                dw->setEditText(held);
                dw->acceptText();
                if (!alive.isValid() || !w->isOpen()) return;
            }
        }
    });
    EXPECT_GT(swept, 150);
    vt::test::expectNoFaults(faults, "fields");
    vt::test::expectTheTable(found, kRefusingForms);
}

TEST_F(Refusals, TabEntersEveryFormOfATabChainAtItsFirstFieldAndShiftTabAtItsLast) {
    std::set<std::string> found;
    std::vector<std::string> faults;
    const int swept = sweep([&](vt::Window* w) {
        vt::Ref<vt::Window> alive(w);
        for (vt::DataWindow* dw : formsOf(w)) {
            if (dw->describe("DataWindow.Processing") != "0") continue;
            if (static_cast<const vt::Control*>(dw)->tabOrder() == 0 || !vt::test::whyOutOfReach(dw).empty())
                continue;  // out of the chain
            vt::test::activate(*w);
            const std::vector<std::string> fields = fieldsOf(dw);
            if (fields.size() < 2 || !alive.isValid() || !w->isOpen()) continue;
            const std::string name = w->className() + "." + dw->name();
            found.insert(name);
            // Leaves by one end with a key, goes round the chain with it, and answers the field it came
            // back to ("" when it did not).
            const auto round = [&](const std::string& from, bool backwards) -> std::string {
                vt::test::focusCell(dw, dw->getRow(), from);
                const auto key = [backwards] {
                    if (backwards)
                        vt::test::press(Qt::Key_Backtab, Qt::ShiftModifier);
                    else
                        vt::test::pressTab();
                };
                key();
                for (int stop = 0; stop < 600 && alive.isValid() && w->isOpen(); ++stop) {
                    if (w->focusedControl() == dw) return dw->getColumnName();
                    key();
                }
                return {};
            };
            const std::string forward = round(fields.back(), false);
            if (!alive.isValid() || !w->isOpen()) return;
            if (forward != fields.front())
                faults.push_back(name + ": Tab round the chain enters at \"" + forward + "\", not \"" +
                                 fields.front() + "\"");
            const std::string backward = round(fields.front(), true);
            if (!alive.isValid() || !w->isOpen()) return;
            if (backward != fields.back())
                faults.push_back(name + ": Shift+Tab round the chain enters at \"" + backward + "\", not \"" +
                                 fields.back() + "\"");
        }
    });
    EXPECT_GT(swept, 150);
    vt::test::expectNoFaults(faults, "forms");
    vt::test::expectTheTable(found, kFormsInTheChain);
}

}  // namespace
