// The find dialog on the response-window base: the column list, the expression per type, the range per
// direction, the selection of a match, the messages, and the dialog going with its data window's window.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "clerk_keys.h"
#include "fixture.h"
#include "grid_window.h"
#include "w_lookup.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

using vt::Value;

// Detail columns carry their labels in their tags; `hidden` is invisible, `asd` and the header text and
// the summary compute are never offered.
const char* const kList = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
detail(height=80 )
summary(height=80 )
table(column=(type=char(20) name=name dbname="name" )
 column=(type=decimal(2) name=amt dbname="amt" )
 column=(type=long name=n dbname="n" )
 column=(type=datetime name=dt dbname="dt" )
 column=(type=date name=d dbname="d" )
 column=(type=char(10) name=hidden dbname="hidden" )
 column=(type=char(10) name=asd dbname="asd" ) )
text(band=header name=name_t text="名称" x="10" y="4" height="60" width="200" )
column(band=detail id=1 name=name x="10" y="4" height="60" width="200" tag="名称" )
column(band=detail id=2 name=amt x="220" y="4" height="60" width="200" tag="金额" )
column(band=detail id=3 name=n x="430" y="4" height="60" width="200" tag="数量" )
column(band=detail id=4 name=dt x="640" y="4" height="60" width="200" tag="时间" )
column(band=detail id=5 name=d x="850" y="4" height="60" width="200" tag="日期" )
column(band=detail id=6 name=hidden x="1060" y="4" height="60" width="200" visible="0" tag="隐藏" )
column(band=detail id=7 name=asd x="1270" y="4" height="60" width="200" tag="asd" )
compute(band=detail name=c_twice expression="amt * 2" x="1480" y="4" height="60" width="200" tag="两倍" )
compute(band=summary name=c_sum expression="sum(amt for all)" x="10" y="4" height="60" width="200" tag="合计" )
)dw";

const char* const kRows =
    "O'Neil\t12.50\t15\t2024-03-05 10:00:00\t2024-03-05\tx\tx\r\n"
    "张三\t7.00\t5\t2024-03-06 11:00:00\t2024-03-06\tx\tx\r\n"
    "李四\t12.50\t150\t2024-03-05 23:00:00\t2024-03-05\tx\tx\r\n"
    "张三丰\t1.00\t1\t2024-03-08 08:00:00\t2024-03-08\tx\tx\r\n";

class Lookup : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        gw_test::registerFixtures();
        // The window that holds the searched grid.
        list = vt::test::openGridWindow("w_gw_list", {10, 10, 2000, 800});
        ASSERT_NE(list, nullptr);
        std::string error;
        ASSERT_EQ(list->dw_1->create(kList, &error), 1) << error;
        ASSERT_EQ(list->dw_1->model().importString(kRows), 4);
        list->dw_1->setRow(1);
    }
    w_lookup* open() { return w_lookup::openFor(list->dw_1); }
    // One search as the clerk runs it: the column picked from the list by its label, the text typed where
    // the pick leaves the keys, the direction (全部, 向上, 向下) and 查找下一个; answers the current row.
    long search(w_lookup& w, const char* column, const char* text, vt::RadioButton* direction) {
        vt::test::pickFrom(w.ddlb_1, column);
        EXPECT_EQ(vt::test::focused(), w.sle_1->widget()) << "the pick leaves the keys in the text box";
        vt::test::typeOverFocused(text);
        vt::test::clickButton(direction);
        vt::test::clickButton(w.cb_1);
        return list->dw_1->getRow();
    }

    vt::test::GridWindow* list = nullptr;
};

TEST_F(Lookup, ListsTheDetailColumnsAndComputesByTag) {
    w_lookup* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "查找表格");
    EXPECT_EQ(w->is_objs, (std::vector<std::string>{"name", "amt", "n", "dt", "d", "hidden", "c_twice"}));
    EXPECT_EQ(w->is_objs_type[1], "decimal(2)");
    EXPECT_EQ(w->ddlb_1->itemText(1), "名称");
    EXPECT_EQ(w->ddlb_1->itemText(7), "两倍");
    EXPECT_EQ(w->ii_num, 1);
    EXPECT_EQ(w->ii_mode, 1);
    EXPECT_TRUE(w->rb_all->checked());
}

TEST_F(Lookup, SearchesByTypeWithinTheDirectionsRange) {
    w_lookup& w = *open();
    EXPECT_EQ(search(w, "金额", "12.5", w.rb_down), 3)
        << "a decimal matches by equality, below the current row";
    EXPECT_EQ(search(w, "名称", " 张三 ", w.rb_all), 4)
        << "text is contained; blanks around are not searched";
    EXPECT_EQ(search(w, "数量", "5", w.rb_up), 1) << "a long is searched as text, from the top";
    EXPECT_EQ(search(w, "时间", "2024-03-05", w.rb_down), 3) << "a datetime by its date";
    EXPECT_EQ(list->dw_1->isSelected(3), true);
    EXPECT_EQ(list->dw_1->isSelected(1), false) << "only the match is selected";
    EXPECT_EQ(search(w, "日期", "03-08", w.rb_all), 4) << "a date is searched as text";

    // Nothing found: the message, the row and selection stay.
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(search(w, "名称", "nobody", w.rb_up), 4);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "没有找到符合条件的数据！");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "信息提示");
    EXPECT_TRUE(list->dw_1->isSelected(4));
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(search(w, "名称", "张三", w.rb_all), 4) << "全部 does not wrap to the rows above";
    // The search text is a literal: an apostrophe is searched for, not read as expression text.
    EXPECT_EQ(search(w, "名称", "O'Neil", w.rb_up), 1);
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(search(w, "名称", "O'Neil", w.rb_up), 1) << "no match above the first row";
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(search(w, "金额", "1) or (1=1", w.rb_down), 1);
}

TEST_F(Lookup, EmptyGridClosesAndTheDialogGoesWithItsWindow) {
    list->dw_1->reset();
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "表格无数据，不能执行查找功能！");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).icon, vt::MsgIcon::Exclamation);

    list->dw_1->model().importString(kRows);
    ASSERT_NE(open(), nullptr);
    vt::Close(list);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(vt::isOpen("w_lookup"));
}

TEST_F(Lookup, SecondSearchTurnsToTheNewGridUnlessTextWasTyped) {
    ASSERT_NE(open(), nullptr);
    vt::DataWindow other;
    std::string error;
    ASSERT_EQ(other.create(gw_test::kKind, &error), 1) << error;
    other.model().importString("01\t轿车\t1\r\n");
    w_lookup* w = w_lookup::openFor(&other);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->idw_parm.get(), &other) << "nothing typed: the dialog turns to the new grid";
    EXPECT_EQ(w->is_objs, (std::vector<std::string>{"bm", "mc", "px"}));

    vt::test::typeOver(w->sle_1, "z");
    EXPECT_EQ(w_lookup::openFor(list->dw_1), w);
    EXPECT_EQ(w->idw_parm.get(), &other) << "typed text keeps the target";
    EXPECT_EQ(w->sle_1->text(), "z");
}

std::vector<std::string> g_hooks;

// A response dialog on the base: records its hooks and closes in the last one.
class w_gw_resp : public w_public_respone {
  public:
    w_gw_resp() {
        setClassName("w_gw_resp");
        on("ue_setarg", [](vt::Args&) { g_hooks.push_back("setarg"); });
        on("ue_preopen", [this](vt::Args& a) {
            g_hooks.push_back("preopen:" + a.ancestorReturnValue.toString());
            vt::Close(this);
        });
    }
};

TEST(ResponseBase, RunsItsHooksInOrderWhenItOpens) {
    gw_test::registerFixtures();
    vt::registerClass<w_gw_resp>("w_gw_resp");
    g_hooks.clear();
    vt::Open("w_gw_resp");
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"setarg", "preopen:1"}));
    EXPECT_FALSE(vt::isOpen("w_gw_resp"));
}

}  // namespace
