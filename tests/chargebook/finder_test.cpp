// The vehicle finder of the older fee registration on both back-ends: the list, the search (case of Latin
// letters ignored, "%" and "_" wildcards as in the search boxes), the highlighted current row, and the
// hand-over into the current fee record of the form that opened it.
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "database_window_fixture.h"
#include "datawindow/definition.h"
#include "register_chargebook.h"
#include "schema/schema.h"
#include "w_find_cp.h"
#include "window/tooltip.h"
#include "window_fixture.h"

namespace {

// A stand-in for the fee registration form: a grid of fee records with the plate and the owner.
class w_feiyong_dengji : public vt::Window {
  public:
    vt::DataWindow* dw_1;
    w_feiyong_dengji() {
        setClassName("w_feiyong_dengji");
        resize(2000, 800);
        dw_1 = add<vt::DataWindow>("dw_1", {0, 0, 1900, 700});
        dw_1->setDataObject("d_fee_form");
    }
};

// A stand-in for a bill editor whose finder fills its header and shows the arrears beside it.
class w_bill : public vt::Window {
  public:
    vt::DataWindow* dw_main;
    w_bill() {
        setClassName("w_bill");
        resize(2000, 800);
        dw_main = add<vt::DataWindow>("dw_main", {0, 0, 1900, 700});
        dw_main->setDataObject("d_bill_header");
    }
};

class w_bill_finder : public w_vehicle_finder {
  public:
    w_bill_finder()
        : w_vehicle_finder(std::make_unique<handover_opener_header>(
              "w_bill", "dw_main", std::vector<std::pair<std::string, std::string>>{{"车牌号", "车牌号码"}},
              "t_8", "欠费总数")) {
        setClassName("w_bill_finder");
    }
};

class FindCp : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        struct Car {
            const char* no;
            const char* plate;
            const char* owner;
            const char* state;
        };
        for (const Car& c : {Car{"0001", "粤B123", "张三", "正常"}, Car{"0002", "粤A5120", "李四", "已注销"},
                             Car{"0003", "湘F1", "王五", "已报停"}, Car{"0004", "粤B1234", "赵六b", "正常"},
                             Car{"0005", "沪C'9", "O'Neil", "正常"}, Car{"0006", "苏E12", "钱七", nullptr}})
            ASSERT_EQ(db().execute("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) "
                                   "values (:no, :plate, :owner, :state)",
                                   {c.no, c.plate, c.owner,
                                    c.state ? vt::Value(c.state) : vt::Value::null(vt::Type::String)}),
                      0)
                << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        vt::dw::registerDataObject("test", "d_fee_form",
                                   "release 6; datawindow(units=0 processing=1) table("
                                   "column=(type=char(30) name=车牌号 dbname=\"车牌号\") "
                                   "column=(type=char(50) name=车主姓名 dbname=\"车主姓名\") "
                                   "column=(type=char(50) name=备注 dbname=\"备注\"))");
        vt::dw::registerDataObject("test", "d_bill_header",
                                   "release 6; datawindow(units=0 processing=0) detail(height=100) table("
                                   "column=(type=char(30) name=车牌号 dbname=\"车牌号\")) "
                                   "text(band=detail text=\"0\" x=\"900\" y=\"4\" height=\"64\" "
                                   "width=\"300\" name=t_8)");
        // The stand-in takes the form's name before chargebook registers the form itself.
        vt::registerClass<w_feiyong_dengji>("w_feiyong_dengji");
        register_chargebook();
        form = vt::Open("w_feiyong_dengji").as<w_feiyong_dengji>();
        ASSERT_NE(form, nullptr);
        for (const char* note : {"first", "second"}) {
            const long row = form->dw_1->insertRow(0);
            vt::test::setValueDirectly(form->dw_1, row, "备注", vt::Value(note));  // rows as retrieved
        }
        form->dw_1->setRow(2);
        finder = vt::Open("w_find_cp").as<w_find_cp>();
        ASSERT_NE(finder, nullptr);
        vt::test::drain();
    }

    std::vector<std::string> plates() const {
        std::vector<std::string> out;
        for (long r = 1; r <= finder->dw_1->rowCount(); ++r)
            out.push_back(finder->dw_1->getItem(r, "车牌号码").toString());
        return out;
    }
    void search(bool owner, const std::string& text) {
        (owner ? finder->rb_1 : finder->rb_2)->setChecked(true);
        vt::test::typeOver(finder->sle_1->widget(), text);
        vt::test::clickButton(finder->cb_1);
    }
    std::string formItem(long row, const char* column) const {
        return form->dw_1->getItem(row, column).toString();
    }
    vt::Ref<w_feiyong_dengji> form;
    vt::Ref<w_find_cp> finder;
};

TEST_F(FindCp, ListsEveryVehicleNotLaidUpInRegistrationOrder) {
    EXPECT_EQ(finder->title(), "查询产品");
    EXPECT_EQ(plates(), (std::vector<std::string>{"粤B123", "粤A5120", "粤B1234", "沪C'9"}))
        << "laid up and status-less vehicles are left out, cancelled ones listed";
    EXPECT_TRUE(finder->rb_2->checked());
    EXPECT_FALSE(finder->dw_1->hScrollBar());
    EXPECT_TRUE(finder->dw_1->vScrollBar());
    EXPECT_EQ(finder->focusedControl(), finder->dw_1) << "the keyboard is in the list";
    EXPECT_EQ(finder->sle_1->text(), "") << "the form holds no plate";
}

TEST_F(FindCp, SearchIgnoresLatinCaseKeepsTheWildcardsAndMakesRowOneCurrent) {
    struct Case {
        const char* name;
        bool owner;
        const char* text;
        std::vector<std::string> plates;
    };
    for (const Case& c : {
             Case{"plate fragment anywhere, sorted by plate, a status-less vehicle left out",
                  false,
                  "12",
                  {"粤A5120", "粤B123", "粤B1234"}},
             Case{"lower-case letter finds the upper-case plate", false, "b123", {"粤B123", "粤B1234"}},
             Case{"a quote is an ordinary character", true, "o'n", {"沪C'9"}},
             Case{"percent matches any run of characters", false, "B%3", {"粤B123", "粤B1234"}},
             Case{"underscore matches one character", false, "b_23", {"粤B123", "粤B1234"}},
             Case{"underscore matches no fewer", false, "B_123", {}},
             Case{"each search starts from every row", true, "b", {"粤B1234"}},
             Case{"blanks are text", true, " ", {}},
         }) {
        search(c.owner, c.text);
        EXPECT_EQ(plates(), c.plates) << c.name;
        if (!c.plates.empty()) {
            EXPECT_EQ(finder->dw_1->getRow(), 1) << c.name;
            EXPECT_TRUE(finder->dw_1->isSelected(1)) << c.name;
            for (long r = 2; r <= finder->dw_1->rowCount(); ++r)
                EXPECT_FALSE(finder->dw_1->isSelected(r)) << c.name;
        }
    }
}

// Left open after its form closed and opened again from a new form, the finder hands the pick to the new
// form, whatever was typed into its search field meanwhile.
TEST_F(FindCp, OpenedAgainFromANewFormItHandsThePickToTheNewForm) {
    QTest::keyClicks(finder->sle_1->widget(), "b123");
    vt::Close(form.get());
    vt::test::drain();
    ASSERT_TRUE(finder.isValid() && finder->isOpen()) << "the finder stands on its own";
    vt::Ref<w_feiyong_dengji> next(vt::Open("w_feiyong_dengji").as<w_feiyong_dengji>());
    ASSERT_TRUE(next.isValid());
    next->dw_1->insertRow(0);
    next->dw_1->setRow(1);
    vt::Ref<w_find_cp> again(vt::Open("w_find_cp").as<w_find_cp>());
    ASSERT_TRUE(again.isValid());
    vt::test::drain();
    QTest::keyClicks(again->sle_1->widget(), "b1234");
    QTest::keyClick(again->sle_1->widget(), Qt::Key_Return);
    ASSERT_EQ(again->dw_1->rowCount(), 1);
    vt::test::clickButton(again->cb_2);
    vt::test::drain();
    EXPECT_EQ(next->dw_1->getItem(1, "车牌号").toString(), "粤B1234");
    EXPECT_FALSE(vt::isOpen("w_find_cp"));
}

// A finder left open beside its form picked for the record the form held: when the form takes another
// record (a fresh open of the form, or a re-target in place) the finder closes rather than write its pick
// nowhere or into the other record.
TEST_F(FindCp, AFinderClosesWhenItsFormTakesAnotherRecord) {
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "a fresh open");
        vt::closeAllWindows();
        vt::test::drain();
        vt::Ref<w_feiyong_dengji> opened(vt::Open("w_feiyong_dengji").as<w_feiyong_dengji>());
        ASSERT_TRUE(opened.isValid());
        vt::Ref<w_find_cp> beside(vt::Open("w_find_cp", {.parent = opened.get()}).as<w_find_cp>());
        ASSERT_TRUE(beside.isValid());
        vt::test::drain();
        if (inPlace) {
            EXPECT_EQ(vt::closeOpenedFrom(opened.get()), 1);
        } else {
            vt::OpenWithParm("w_feiyong_dengji", std::string("SF0002"));
        }
        vt::test::drain();
        EXPECT_FALSE(vt::isOpen("w_find_cp")) << "the finder followed its form";
        EXPECT_TRUE(vt::isOpen("w_feiyong_dengji"));
    }
}

TEST_F(FindCp, EmptySearchTextSaysSoAndKeepsTheList) {
    search(false, "12");
    dialogs_->answerMessageBox(1);
    search(true, "");
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].text, "找不到相关的产品 !!!");
    EXPECT_EQ(dialogs_->shown()[0].title, "查询产品");
    EXPECT_EQ(plates().size(), 3u);
}

TEST_F(FindCp, EnterInTheSearchFieldSearches) {
    vt::test::typeOver(finder->sle_1->widget(), "1234");
    vt::test::pressEnter();
    EXPECT_EQ(plates(), (std::vector<std::string>{"粤B1234"}));
}

// On the keyboard: the search typed and Enter, the arrow down the list, Enter picks the row as OK does.
TEST_F(FindCp, EnterOnTheListPicksTheCurrentRowAsOkDoes) {
    using namespace vt::test;
    activate(*finder);
    finder->rb_2->setChecked(true);
    finder->sle_1->setFocus();
    drain();
    typeText("粤B");
    pressEnter();
    ASSERT_EQ(plates(), (std::vector<std::string>{"粤B123", "粤B1234"}));
    EXPECT_EQ(finder->focusedControl(), finder->dw_1);
    press(Qt::Key_Down);
    EXPECT_EQ(finder->dw_1->getRow(), 2);
    pressEnter();
    EXPECT_FALSE(finder);
    EXPECT_EQ(formItem(2, "车牌号"), "粤B1234");
}

TEST_F(FindCp, OkWritesThePickedVehicleIntoTheFormsCurrentRecord) {
    search(false, "b1234");
    vt::test::clickButton(finder->cb_2);
    vt::test::drain();
    EXPECT_FALSE(finder);
    EXPECT_EQ(formItem(2, "车牌号"), "粤B1234");
    EXPECT_EQ(formItem(2, "车主姓名"), "赵六b");
    EXPECT_EQ(formItem(2, "备注"), "second");
    EXPECT_EQ(formItem(1, "车牌号"), "");
}

TEST_F(FindCp, OkOnAnEmptyListStaysOpenAndCancelWritesNothing) {
    search(false, "no such plate");
    vt::test::clickButton(finder->cb_2);
    vt::test::doubleClickBelowRows(finder->dw_1);
    vt::test::drain();
    ASSERT_TRUE(finder);
    vt::test::clickButton(finder->cb_3);
    vt::test::drain();
    EXPECT_FALSE(finder);
    EXPECT_EQ(formItem(2, "车牌号"), "");
}

TEST_F(FindCp, OkAfterTheFormClosedWritesNothingAndCloses) {
    vt::Close(form);
    vt::test::drain();
    ASSERT_FALSE(form);
    // A new form of the same class is not the one the finder was opened for.
    form = vt::Open("w_feiyong_dengji").as<w_feiyong_dengji>();
    form->dw_1->setRow(form->dw_1->insertRow(0));
    vt::test::clickButton(finder->cb_2);
    vt::test::drain();
    EXPECT_FALSE(finder);
    EXPECT_EQ(formItem(1, "车牌号"), "");
}

TEST_F(FindCp, HeaderHandOverFillsTheHeaderAndTheArrearsText) {
    ASSERT_EQ(db().execute("update table_车辆登记表 set 欠费总数 = 1234.5 where 车牌号码 = '粤B1234'"), 0);
    ASSERT_EQ(db().commit(), 0);
    vt::registerClass<w_bill>("w_bill");
    vt::registerClass<w_bill_finder>("w_bill_finder");
    vt::Ref<w_bill> bill = vt::Open("w_bill").as<w_bill>();
    bill->dw_main->setRow(bill->dw_main->insertRow(0));
    vt::Ref<w_bill_finder> f = vt::Open("w_bill_finder").as<w_bill_finder>();
    vt::test::typeOver(f->sle_1->widget(), "B1234");
    vt::test::clickButton(f->cb_1);
    vt::test::doubleClickRow(f->dw_1, 1);
    vt::test::drain();
    EXPECT_FALSE(f);
    EXPECT_EQ(bill->dw_main->getItem(1, "车牌号").toString(), "粤B1234");
    EXPECT_EQ(vt::Dec(bill->dw_main->describe("t_8.text")), vt::Dec("1234.5"));
}

}  // namespace

namespace {

// The finder's grid and search button are the finders' own classes; the window keeps no tooltip object,
// so opening one makes no tooltip window.
TEST_F(FindCp, PlacesTheFindersGridAndButtonAndNoTooltipWindow) {
    EXPECT_EQ(finder->dw_1->className(), "wfc_u_dw");
    EXPECT_TRUE(finder->dw_1->inv_wfc_sort) << "header clicks sort";
    EXPECT_EQ(finder->cb_1->className(), "uo_commandbutton");
    EXPECT_NE(finder->cb_1->h_normalpic, 0) << "pic\\Search.ico";

    // Tooltip handles are handed out in sequence: a probe taken before and one taken after opening a
    // second finder are neighbours only when the finder made no tooltip window of its own.
    const long before = vt::TooltipWindow::create(0);
    ASSERT_GT(before, 0);
    vt::TooltipWindow::destroy(before);
    vt::Close(finder.get());
    vt::test::drain();
    vt::Ref<w_find_cp> again = vt::Open("w_find_cp").as<w_find_cp>();
    ASSERT_NE(again, nullptr);
    const long after = vt::TooltipWindow::create(0);
    vt::TooltipWindow::destroy(after);
    EXPECT_EQ(after, before + 1);
}

}  // namespace
