// What the clerk types into a cell the keyboard enters replaces what the cell showed: every editable column
// of the program's data objects that its data object gives no edit style shows its text selected when Tab
// reaches it (from the tab stop before it, or from the field before the data window) and when a click
// reaches it from another control (into the current cell, whose editor lies over it, and into a cell not
// current), its start in view, and the figure typed after it is the value the row holds. The columns found
// are the table below: a data object with such a column joins it.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clerk_keys.h"
#include "datawindow/definition.h"
#include "deliverables.h"
#include "host.h"
#include "sweep_table.h"
#include "text/text.h"
#include "window/registry.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

// "data object.column" of every editable column without an edit style.
const std::set<std::string> kCells = {
    "d_dueroll_luru.yuefen1",
    "d_dueroll_luru.yuefen10",
    "d_dueroll_luru.yuefen11",
    "d_dueroll_luru.yuefen12",
    "d_dueroll_luru.yuefen2",
    "d_dueroll_luru.yuefen3",
    "d_dueroll_luru.yuefen4",
    "d_dueroll_luru.yuefen5",
    "d_dueroll_luru.yuefen6",
    "d_dueroll_luru.yuefen7",
    "d_dueroll_luru.yuefen8",
    "d_dueroll_luru.yuefen9",
    "d_dueroll_update.chehao",
    "d_dueroll_update.danganhao",
    "d_dueroll_update.feiyongleixing",
    "d_dueroll_update.id",
    "d_dueroll_update.yearwhich",
    "d_dueroll_update.yuefen1",
    "d_dueroll_update.yuefen10",
    "d_dueroll_update.yuefen11",
    "d_dueroll_update.yuefen12",
    "d_dueroll_update.yuefen2",
    "d_dueroll_update.yuefen3",
    "d_dueroll_update.yuefen4",
    "d_dueroll_update.yuefen5",
    "d_dueroll_update.yuefen6",
    "d_dueroll_update.yuefen7",
    "d_dueroll_update.yuefen8",
    "d_dueroll_update.yuefen9",
    "d_dueroll_year_update.chehao",
    "d_dueroll_year_update.danganhao",
    "d_dueroll_year_update.feiyongleixing",
    "d_dueroll_year_update.yearwhich",
    "d_dueroll_year_update.zongjine",
    "d_fapiaomingxi.beizhu",
    "d_fapiaomingxi.bz_zuofei",
    "d_fapiaomingxi.caozuoyuan",
    "d_fapiaomingxi.chehao",
    "d_fapiaomingxi.danganhao",
    "d_fapiaomingxi.fapiaohao",
    "d_fapiaomingxi.huankuanriqi",
    "d_fapiaomingxi.jidu",
    "d_fapiaomingxi.niandu",
    "d_fapiaomingxi.pingzhenghao1",
    "d_fapiaomingxi.pingzhenghao2",
    "d_fapiaomingxi.qiankuan",
    "d_fapiaomingxi.shifu",
    "d_fapiaomingxi.shoukuanriqi",
    "d_fapiaomingxi.yingfu",
    "d_fapiaomingxi.yuefen",
    "d_qiankuanmingxi.beizhu",
    "d_qiankuanmingxi.bz_zuofei",
    "d_qiankuanmingxi.caozuoyuan",
    "d_qiankuanmingxi.chehao",
    "d_qiankuanmingxi.danganhao",
    "d_qiankuanmingxi.fapiaohao",
    "d_qiankuanmingxi.huikuan",
    "d_qiankuanmingxi.id",
    "d_qiankuanmingxi.id2",
    "d_qiankuanmingxi.jidu",
    "d_qiankuanmingxi.niandu",
    "d_qiankuanmingxi.qiankuan",
    "d_qiankuanmingxi.qiankuanleixing",
    "d_qiankuanmingxi.qiankuanriqi",
    "d_qiankuanmingxi.yijieqing",
    "d_qiankuanmingxi.yuefen",
    "d_shoukuan_updata.beizhu",
    "d_shoukuan_updata.caozuoyuan",
    "d_shoukuan_updata.chehao",
    "d_shoukuan_updata.danganhao",
    "d_shoukuan_updata.fapiaohao",
    "d_shoukuan_updata.id",
    "d_shoukuan_updata.jidu",
    "d_shoukuan_updata.jine",
    "d_shoukuan_updata.niandu",
    "d_shoukuan_updata.shoukuanriqi",
    "d_shoukuan_updata.yuefen",
    "d_vazarad_baoanfangshi.baoanfangshi",
    "d_vazarad_baoanfangshi.beizhu",
    "d_vazarad_baoanfangshi.id",
    "d_vazarad_baodanhao_chaxun.baoe",
    "d_vazarad_baodanhao_chaxun.baofei",
    "d_vazarad_baodanhao_chaxun.baoxiandanhao",
    "d_vazarad_baodanhao_chaxun.baoxianleixing",
    "d_vazarad_baodanhao_chaxun.beizhu",
    "d_vazarad_baodanhao_chaxun.bz_zuofei",
    "d_vazarad_baodanhao_chaxun.caozuoyuan",
    "d_vazarad_baodanhao_chaxun.chehao",
    "d_vazarad_baodanhao_chaxun.danganhao",
    "d_vazarad_baodanhao_chaxun.id",
    "d_vazarad_baodanhao_chaxun.jidu",
    "d_vazarad_baodanhao_chaxun.kaishiriqi",
    "d_vazarad_baodanhao_chaxun.niandu",
    "d_vazarad_baodanhao_chaxun.shixiaoriqi",
    "d_vazarad_baodanhao_chaxun.toubaoriqi",
    "d_vazarad_baodanhao_chaxun.yuefen",
    "d_vazarad_gongsi.baoxiangongsi",
    "d_vazarad_gongsi.beizhu",
    "d_vazarad_gongsi.id",
    "d_vazarad_lipei.baopeijine",
    "d_vazarad_lipei.peifujine",
    "d_vazarad_luru.baoe",
    "d_vazarad_luru.baofei",
    "d_vazarad_mingxi.baoe",
    "d_vazarad_mingxi.baofei",
    "d_vazarad_mingxi.baoxiandanhao",
    "d_vazarad_mingxi.beizhu",
    "d_vazarad_mingxi.bz_zuofei",
    "d_vazarad_mingxi.caozuoyuan",
    "d_vazarad_mingxi.chehao",
    "d_vazarad_mingxi.danganhao",
    "d_vazarad_mingxi.id",
    "d_vazarad_mingxi.jidu",
    "d_vazarad_mingxi.kaishiriqi",
    "d_vazarad_mingxi.niandu",
    "d_vazarad_mingxi.shixiaoriqi",
    "d_vazarad_mingxi.toubaoriqi",
    "d_vazarad_mingxi.yuefen",
    "dd_fukuanleixing.beizhu",
    "dd_fukuanleixing.fukuanleixing",
    "dd_fukuanleixing.id",
    "ddw_car_feiyonglei.fukuanleixing",
    "ddw_car_feiyonglei.id",
    "dw_qianfei_huankuanjihua_tixing.beizhu",
    "dw_qianfei_huankuanjihua_tixing.bz_zuofei",
    "dw_qianfei_huankuanjihua_tixing.caozuoyuan",
    "dw_qianfei_huankuanjihua_tixing.chehao",
    "dw_qianfei_huankuanjihua_tixing.danganhao",
    "dw_qianfei_huankuanjihua_tixing.fapiaohao",
    "dw_qianfei_huankuanjihua_tixing.huankuanriqi",
    "dw_qianfei_huankuanjihua_tixing.jidu",
    "dw_qianfei_huankuanjihua_tixing.niandu",
    "dw_qianfei_huankuanjihua_tixing.qiankuan",
    "dw_qianfei_huankuanjihua_tixing.shifu",
    "dw_qianfei_huankuanjihua_tixing.shoukuanriqi",
    "dw_qianfei_huankuanjihua_tixing.yingfu",
    "dw_qianfei_huankuanjihua_tixing.yuefen",
};

// The data objects with an editable column typed into an edit, a mask or a drop-down of its own, whose
// cells a click enters as Tab does.
const std::set<std::string> kStyled = {
    "d_dueroll_year_luru",
    "d_filter",
    "d_fuwuzongtai_cheliang",
    "d_haikuanjihua_mingxi_haikuan",
    "d_haikuanjihua_mingxi_luru",
    "d_qiankuan_luru",
    "d_query",
    "d_rybm_new",
    "d_shoukuan_list",
    "d_shoukuan_luru",
    "d_vazarad_baoan",
    "d_xs_ajbl_detail",
    "d_xs_ajbl_detail_new",
    "d_xs_ajhkb",
    "d_xs_ajhkb_search",
    "d_xs_ajhksccs",
    "dd_feiyongleixing",
    "dw_bank_info_weihu",
    "dw_baoxiangongshi_weihu",
    "dw_bus_info_colour_weihu",
    "dw_bus_info_leixing_weihu",
    "dw_bus_quyu_weihu",
    "dw_caiwu_shouzhi",
    "dw_car_anjie_dengji",
    "dw_car_anjie_dengji_huankuan",
    "dw_car_baoting_dengji",
    "dw_car_baoting_dengji_new",
    "dw_car_feiyong_dengji_new_detail",
    "dw_car_feiyong_dengji_new_total",
    "dw_car_gkdj_info_feiyong_search",
    "dw_car_gkdj_info_feiyong_year_search",
    "dw_car_nianshen_daoqi_chuli",
    "dw_car_qianfei_daoqi_tixing",
    "dw_car_vazarad_daoqi_chuli",
    "dw_cheliang_change_dengji",
    "dw_cheliang_guakao_daoqi_tixing",
    "dw_chezhu_change_dengji",
    "dw_consumer_dengji_list",
    "dw_czz",
    "dw_dueroll_add_lluru_ist",
    "dw_dueroll_add_lluru_list_new2",
    "dw_dueroll_add_shoufei_mouth",
    "dw_dueroll_add_shoufei_year",
    "dw_erjiwei_daoqi_tixing",
    "dw_erjiweihu_daoqi_chuli",
    "dw_feiyong_daoqi_tixing_new",
    "dw_feiyong_dengji",
    "dw_feiyong_leibei",
    "dw_guache_qiangbaoxian_daoqi_tixing",
    "dw_guache_vazarad_daoqi_tixing",
    "dw_guakao_change_dengji",
    "dw_guakao_daoqi_chuli",
    "dw_guakaodeng_xin_xiu",
    "dw_nianshen_daoqi_tixing",
    "dw_nianyue_dengji_weihu",
    "dw_nianyue_weihu",
    "dw_qiangzhibaoxian_daoqi_tixing",
    "dw_right",
    "dw_rybm",
    "dw_seedo",
    "dw_shigu_lipei",
    "dw_shiguluru",
    "dw_shoukuan_fuweifei_qiankuan_tixing",
    "dw_shoukuan_fuweifei_year_tixing",
    "dw_toubaoxianzhong_weihu",
    "dw_vazarad_baoan_fangshi",
    "dw_vazarad_daoqi_tixing",
    "dw_xs_ajhkb_daoqi_tixing",
    "dw_yingyunzheng_daoqi_chuli",
    "dw_yingyunzheng_daoqi_tixing",
};

// Two fields, the second narrow, and a data window after them, in that order of Tab.
class w_cells : public vt::Window {
  public:
    vt::SingleLineEdit* sle_0 = add<vt::SingleLineEdit>("sle_0", {20, 20, 600, 88});
    vt::SingleLineEdit* sle_1 = add<vt::SingleLineEdit>("sle_1", {700, 20, 300, 88});
    vt::DataWindow* dw_1 = add<vt::DataWindow>("dw_1", {20, 160, 4900, 2200});

    w_cells() {
        setClassName("w_cells");
        resize(5000, 2400);
    }
};

// Whether the data object gives the column a property of the edit style `style` ("edit.").
bool hasStyle(const vt::dw::Clause& column, const char* style) {
    for (const vt::dw::Item& it : column.items)
        if (vt::startsWithNoCase(it.name, style)) return true;
    return false;
}

// Whether the data object gives the column no edit style: none of the styles' properties is written.
bool noEditStyle(const vt::dw::Clause& column) {
    for (const char* style : {"edit.", "editmask.", "ddlb.", "dddw.", "checkbox.", "radiobuttons."})
        if (hasStyle(column, style)) return false;
    return true;
}

// Whether the column is a drop-down whose text can be typed as well as picked.
bool typedDropDown(const vt::dw::Clause& column) {
    return vt::equalsNoCase(column.get("ddlb.allowedit"), "yes") ||
           vt::equalsNoCase(column.get("dddw.allowedit"), "yes");
}

// The line that has the keyboard: the cell's edit or mask, or a drop-down's edit part; null when none.
QLineEdit* keyboardLine() {
    if (QComboBox* list = vt::test::focusedList()) return list->lineEdit();
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

class CellEntry : public vt::test::WindowFixture {};

// How the keyboard enters a cell: by Tab from the stop before it; by a click from another control into
// the current cell, whose editor lies over it; by a click from another control into a cell that is not
// the current one.
enum class Entry { Tab, ClickIntoCurrent, ClickIntoAnother };

const char* nameOf(Entry e) {
    switch (e) {
        case Entry::Tab:
            return "Tab";
        case Entry::ClickIntoCurrent:
            return "a click into the current cell";
        case Entry::ClickIntoAnother:
            return "a click into a cell not current";
    }
    return "";
}

TEST_F(CellEntry, TabAndAClickEnterEveryCellAlikeAndWhatIsTypedIsTheValueStored) {
    vt::registerHostClasses();
    vt::registerDeliverables();
    vt::registerClass<w_cells>("w_cells");
    vt::setDialogService(std::make_unique<vt::test::AnswerEveryDialog>());
    std::set<std::string> found, styled;
    std::vector<std::string> faults;
    for (const std::string& object : vt::dw::dataObjectNames()) {
        const auto def = vt::dw::findDataObject(object);
        if (!def) continue;
        // The columns Tab visits, in its order, those of them typed into a line (an edit, a mask, a
        // drop-down whose text can be typed, or no edit style), and those without an edit style.
        std::vector<std::pair<long, std::string>> order;
        std::set<std::string> lined, columns;
        for (const vt::dw::Clause* c : def->objects()) {
            if (!vt::equalsNoCase(c->kind, "column")) continue;
            const long tab = std::atol(std::string(c->get("tabsequence")).c_str());
            if (tab <= 0 || tab >= 32766) continue;
            if (!c->get("band").empty() && !vt::equalsNoCase(c->get("band"), "detail")) continue;
            order.emplace_back(tab, std::string(c->objectName()));
            if (noEditStyle(*c)) columns.insert(std::string(c->objectName()));
            if (noEditStyle(*c) || typedDropDown(*c) ||
                (!hasStyle(*c, "ddlb.") && !hasStyle(*c, "dddw.") && !hasStyle(*c, "checkbox.") &&
                 !hasStyle(*c, "radiobuttons.")))
                lined.insert(std::string(c->objectName()));
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        if (lined.empty()) continue;
        auto* w = vt::Open("w_cells").as<w_cells>();
        ASSERT_NE(w, nullptr);
        vt::test::activate(*w);
        ASSERT_EQ(w->dw_1->setDataObject(object), 1) << object;
        w->dw_1->insertRow(0);
        w->dw_1->insertRow(0);
        const std::vector<vt::dw::ColumnSpec> specs = w->dw_1->model().definition().columns();
        for (const auto& [tab, column] : order) {
            if (!lined.count(column)) continue;
            const bool typedOver = columns.count(column) > 0;
            const std::string name = object + "." + column;
            const int number = w->dw_1->model().columnNumber(column);
            if (number < 1) continue;
            const vt::Type type = specs[size_t(number - 1)].type.valueType();
            const bool dated = type == vt::Type::Date || type == vt::Type::DateTime;
            const bool figure = vt::isNumeric(type);
            const vt::Value old = dated    ? vt::Value(*vt::Date::make(2026, 3, 10))
                                  : figure ? vt::Value(vt::Decimal::parse("1.5").value())
                                           : vt::Value("旧的文字比格子宽得多得多得多得多得多得多得多");
            std::string before;
            for (const auto& stop : order) {
                if (stop.second == column) break;
                before = stop.second;
            }
            // A click into a cell not current: the cell below it, in a list; in a card, which shows one
            // row, the cell while another of its fields is the current one.
            std::string other;
            for (const auto& stop : order)
                if (stop.second != column) other = stop.second;
            std::pair<QString, int> byTab;  // what Tab showed selected, and where its caret stood
            for (const Entry entry : {Entry::Tab, Entry::ClickIntoCurrent, Entry::ClickIntoAnother}) {
                // A cell with an edit style of its own is entered by the click that reaches its editor;
                // a click into a cell not current goes through the canvas whatever the cell's style.
                if (!typedOver && entry == Entry::ClickIntoAnother) break;
                const std::string way = name + " (" + nameOf(entry) + ")";
                long row = 1;
                w->dw_1->setItem(1, column, old);
                w->dw_1->setItem(2, column, old);
                if (entry == Entry::Tab) {
                    // From the tab stop before it, or from the field before the data window when it is
                    // the first.
                    w->dw_1->setRow(1);
                    if (before.empty()) {
                        w->dw_1->setColumn(column);
                        w->sle_1->setFocus();
                        vt::test::drain();
                    } else {
                        vt::test::focusCell(w->dw_1, 1, before);
                    }
                    vt::test::pressTab();
                } else if (entry == Entry::ClickIntoCurrent) {
                    w->dw_1->setRow(1);
                    w->dw_1->setColumn(column);
                    w->sle_0->setFocus();
                    vt::test::drain();
                    if (!vt::test::cellInView(w->dw_1, 1, column)) {
                        // A field of a card wider than the sweep's view that no click finds there.
                        if (typedOver) faults.push_back(way + ": the current cell is not in view to click");
                        continue;
                    }
                    vt::test::clickCell(w->dw_1, 1, column);
                } else {
                    w->dw_1->setRow(1);
                    w->dw_1->setColumn(column);
                    w->sle_0->setFocus();
                    vt::test::drain();
                    if (vt::test::cellInView(w->dw_1, 2, column)) {
                        row = 2;
                    } else if (!other.empty()) {
                        w->dw_1->setColumn(other);
                        w->sle_0->setFocus();
                        vt::test::drain();
                    }
                    if (!vt::test::cellInView(w->dw_1, row, column) ||
                        (row == 1 && w->dw_1->getColumnName() == column)) {
                        faults.push_back(way + ": no cell but the current one is in view to click");
                        continue;
                    }
                    vt::test::clickCell(w->dw_1, row, column);
                }
                QLineEdit* line = keyboardLine();
                if (w->dw_1->getColumnName() != column || w->dw_1->getRow() != row || !line) {
                    if (entry == Entry::Tab) break;  // not shown: no cell to enter
                    faults.push_back(way + ": the keyboard is not in the cell");
                    continue;
                }
                const std::pair<QString, int> shows{line->selectedText(), line->cursorPosition()};
                if (entry == Entry::Tab) byTab = shows;
                if (!typedOver) {
                    // Where Tab selects nothing (a drop-down's edit part), a click puts the caret under
                    // the pointer.
                    styled.insert(object);
                    if (shows.first != byTab.first ||
                        (!byTab.first.isEmpty() && shows.second != byTab.second))
                        faults.push_back(way + ": shows \"" + shows.first.toStdString() +
                                         "\" selected, caret at " + std::to_string(shows.second) +
                                         ", Tab \"" + byTab.first.toStdString() + "\" at " +
                                         std::to_string(byTab.second));
                    continue;
                }
                found.insert(name);
                if (line->selectedText() != line->text() || line->text().isEmpty())
                    faults.push_back(way + ": shows \"" + line->text().toStdString() + "\" with \"" +
                                     line->selectedText().toStdString() + "\" selected");
                if (line->cursorPosition() != 0)
                    faults.push_back(way + ": the caret stands at " + std::to_string(line->cursorPosition()) +
                                     ", the start of its text out of view");
                const std::string typed = dated ? "2027-01-15" : "2800";
                vt::test::typeText(typed);
                const std::string shown = line->text().toStdString();
                if (w->dw_1->acceptText() != 1) {
                    faults.push_back(way + ": " + shown + " refused");
                    continue;
                }
                const vt::Value held = w->dw_1->getItem(row, column);
                const std::string stored = dated    ? vt::String(held, "yyyy-mm-dd")
                                           : figure ? vt::String(held, "0.####")
                                                    : held.toString();
                if (stored != typed)
                    faults.push_back(way + ": typed " + typed + ", the cell showed " + shown + " and holds " +
                                     stored);
            }
        }
        vt::test::closeLeftOpen(w);
        vt::test::drain();
    }
    vt::test::expectNoFaults(faults, "cells");
    vt::test::expectTheTable(found, kCells);
    vt::test::expectTheTable(styled, kStyled);
    dialogs_ = &vt::test::scriptDialogs();
    vt::classes().clear();
}

// A narrow field and a narrow cell whose texts are wider than they are, the cell's as the plan grid's
// 计划还款日期 ("2026-12-30 00:00:00" in an edit that selects), show the start of their text with the
// keyboard in them: reached by Tab and moved into by a script.
TEST_F(CellEntry, AFieldOrCellWithTheKeyboardShowsTheStartOfItsText) {
    vt::registerClass<w_cells>("w_cells");
    auto* w = vt::Open("w_cells").as<w_cells>();
    ASSERT_NE(w, nullptr);
    std::string error;
    ASSERT_EQ(w->dw_1->create(R"(release 6; datawindow(units=0 processing=1) detail(height=72)
table(column=(type=datetime name=jihuahaikuanriqi dbname="jihuahaikuanriqi") column=(type=char(10) name=qihao dbname="qihao"))
column(band=detail id=1 name=jihuahaikuanriqi tabsequence=10 x="9" y="4" width="420" height="64" format="[shortdate] " edit.limit=0 edit.autoselect=yes edit.autohscroll=yes)
column(band=detail id=2 name=qihao tabsequence=20 x="438" y="4" width="200" height="64" edit.limit=0 edit.autoselect=yes))",
                              &error),
              1)
        << error;
    w->dw_1->insertRow(0);
    vt::test::activate(*w);
    const std::string wide = "湖南省长沙市岳麓区麓山南路九百三十二号";
    w->sle_1->setText(wide);
    w->dw_1->setItem(1, "jihuahaikuanriqi",
                     vt::Value(vt::DateTime(*vt::Date::make(2026, 12, 30), *vt::Time::make(0, 0, 0))));
    const auto startInView = [](const char* how) {
        SCOPED_TRACE(how);
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->selectedText(), line->text()) << "the text is not selected whole";
        EXPECT_EQ(line->cursorPosition(), 0) << line->text().toStdString() << ": its start out of view";
    };
    w->sle_0->setFocus();
    vt::test::drain();
    vt::test::pressTab();
    ASSERT_EQ(QApplication::focusWidget(), w->sle_1->widget());
    startInView("the field reached by Tab");
    w->sle_0->setFocus();
    w->sle_1->setFocus();
    vt::test::drain();
    startInView("the field a script moved the keyboard into");
    vt::test::focusCell(w->dw_1, 1, "jihuahaikuanriqi");
    startInView("the cell a script moved the keyboard into");
    vt::test::pressTab();
    vt::test::press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(w->dw_1->getColumnName(), "jihuahaikuanriqi");
    startInView("the cell reached by Shift+Tab");
    vt::test::closeLeftOpen(w);
}

}  // namespace
