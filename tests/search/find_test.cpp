// The find box and its drop-down list on a fresh database: the prefix search as SQL, the row limit, the
// write-back into the box, the menu that chooses the field and the limit, and the header sort marks.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

#include "clerk_keys.h"
#include "database_window_fixture.h"
#include "register_search.h"
#include "shot.h"
#include "uo_editfind.h"
#include "uo_editfind_dw.h"
#include "window_fixture.h"

namespace {

using vt::test::drain;

const char* const kCodes = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=72 )
detail(height=72 )
table(column=(type=long name=id dbname="t_find.id" )
 column=(type=char(20) name=code dbname="t_find.code" )
 column=(type=char(20) name=mc dbname="t_find.mc" )
 retrieve="SELECT id, code, mc FROM t_find WHERE id > 0" )
text(band=header name=code_t text="编码" x="0" y="0" height="60" width="300" )
text(band=header name=mc_t text="名称" x="310" y="0" height="60" width="300" )
column(band=detail id=2 name=code x="0" y="0" height="60" width="300" )
column(band=detail id=3 name=mc x="310" y="0" height="60" width="300" )
)dw";

class w_find : public vt::Window {
  public:
    uo_editfind* sle_find;
    uo_editfind_dw* dw_find;
    vt::SingleLineEdit* sle_other;
    w_find() {
        setClassName("w_find");
        resize(2000, 1200);
        sle_find = add<uo_editfind>("sle_find", {20, 20, 521, 100});
        sle_other = add<vt::SingleLineEdit>("sle_other", {600, 20, 521, 100});
        dw_find = add<uo_editfind_dw>("dw_find", {20, 130, 997, 548});
        on("open", [this](vt::Args&) {
            std::string error;
            dw_find->create(kCodes, &error);
            dw_find->setTransObject(vt::sqlca());
            sle_find->iuo_dw = dw_find;
            dw_find->uo_edit = sle_find;
            dw_find->is_tableid = "id";
            dw_find->is_return = "mc";
            sle_find->is_code = "code";
            sle_find->is_name = "mc";
        });
    }
};

class Find : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        register_search();
        vt::registerClass<w_find>("w_find");
        vt::Transaction& t = db();
        ASSERT_EQ(t.execute("create table t_find (id integer NOT NULL, code varchar(20), mc varchar(20), "
                            "PRIMARY KEY (id))"),
                  0)
            << t.SQLErrText;
        for (int i = 1; i <= 35; ++i) {
            const std::string code = "A" + std::string(i < 10 ? "0" : "") + std::to_string(i);
            ASSERT_EQ(t.execute("insert into t_find (id, code, mc) values (:i, :c, :m)",
                                {vt::Value(i), vt::Value(code), vt::Value("名" + code)}),
                      0);
        }
        t.execute("insert into t_find (id, code, mc) values (36, 'O''K1', '引号')");
        t.execute("insert into t_find (id, code, mc) values (37, 'B1', '乙一')");
        t.execute("commit");
        vt::Open("w_find");
        w = vt::openInstance<w_find>("w_find");
        ASSERT_NE(w, nullptr);
    }
    // The clerk types a text over the box and presses Enter; the search runs when the posted event comes.
    void commit(const std::string& text) {
        vt::test::typeOverAndEnter(w->sle_find, text);
        drain();
    }
    // The clerk pastes a text over the box (Ctrl+A, Ctrl+V) and presses Enter.
    void paste(const std::string& text) {
        QApplication::clipboard()->setText(QString::fromStdString(text));
        vt::test::reach(w->sle_find);
        vt::test::press(Qt::Key_A, Qt::ControlModifier);
        vt::test::press(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(w->sle_find->text(), text) << "the paste reached the box";
        vt::test::pressEnter();
        drain();
    }
    w_find* w = nullptr;
};

TEST_F(Find, FirstSearchUsesTheCheckedFieldAndTheRowLimit) {
    const std::string before = w->dw_find->model().getSQLSelect();
    commit("A");
    EXPECT_TRUE(w->dw_find->visible());
    EXPECT_EQ(w->dw_find->is_rcol, "code");
    EXPECT_EQ(w->dw_find->rowCount(), 20);
    EXPECT_EQ(w->dw_find->model().getSQLSelect(), before);
    // The first row became current and wrote itself back.
    EXPECT_EQ(w->sle_find->text(), "名A01");
    EXPECT_EQ(w->sle_find->il_id.toInt64(), 1);

    w->dw_find->il_retrieverow = 0;
    commit("A");
    EXPECT_EQ(w->dw_find->rowCount(), 35);
    commit("A3");
    EXPECT_EQ(w->dw_find->rowCount(), 6);  // A30..A35
}

TEST_F(Find, QuotesAndWildcardsInTheText) {
    commit("O'K");
    ASSERT_EQ(w->dw_find->rowCount(), 1);
    EXPECT_EQ(w->dw_find->getItem(1, "id").toInt64(), 36);
    commit("O_K");  // "_" keeps its wildcard meaning
    EXPECT_EQ(w->dw_find->rowCount(), 1);
}

TEST_F(Find, BlankTextClearsTheIdOnly) {
    commit("B");
    EXPECT_EQ(w->sle_find->il_id.toInt64(), 37);
    w->dw_find->setVisible(false);
    commit("   ");
    EXPECT_TRUE(w->sle_find->il_id.isNull());
    EXPECT_FALSE(w->dw_find->visible());
    EXPECT_EQ(w->dw_find->rowCount(), 1);
}

TEST_F(Find, EnterKeepsTheRowAndTheNextSearchWritesBack) {
    commit("A0");
    EXPECT_EQ(vt::test::focused(), w->dw_find->canvas()) << "the search leaves the keys in the list";
    vt::test::press(Qt::Key_Down);
    vt::test::press(Qt::Key_Down);
    EXPECT_EQ(w->sle_find->text(), "名A03");
    vt::test::pressEnter();
    EXPECT_FALSE(w->dw_find->visible());
    EXPECT_TRUE(w->dw_find->ib_rowfocus);
    commit("B");
    EXPECT_EQ(w->sle_find->text(), "乙一");
    // A double-click writes its row back and hides the list; below the rows it only hides.
    commit("A0");
    vt::test::doubleClickCell(w->dw_find, 2, "code");
    EXPECT_EQ(w->sle_find->il_id.toInt64(), 2);
    EXPECT_FALSE(w->dw_find->visible());
}

TEST_F(Find, AControlByteInTheTextIsRefusedInChinese) {
    // A pasted text can carry the bytes that the statement layer refuses; the clerk reads why.
    dialogs_->answerMessageBox(1);
    paste(std::string("A") + '\x01');
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    const std::string& text = dialogs_->shown()[0].text;
    EXPECT_EQ(text.rfind("查询内容中有不能使用的控制字符", 0), 0u) << text;
    EXPECT_NE(text.find("control character in statement"), std::string::npos) << text;
}

TEST_F(Find, TheMenuOfTheRightButtonDownEventChoosesFieldAndLimit) {
    // The first right click builds the menu from the host's columns.
    w->sle_find->triggerEvent("rbuttondown", {0, 10, 10});
    ASSERT_NE(w->sle_find->m_pop, nullptr);
    EXPECT_EQ(w->sle_find->m_pop->m_编码->tag(), "code");
    EXPECT_EQ(w->sle_find->m_pop->m_名称->tag(), "mc");
    w->sle_find->m_pop->m_名称->click();
    EXPECT_EQ(w->dw_find->is_rcol, "mc");

    w->sle_find->f_setpopmenu("'',mc,");
    drain();
    m_popmenu_find* menu = w->sle_find->m_pop.get();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->m_编码->enabled());
    EXPECT_TRUE(menu->m_名称->checked());
    EXPECT_FALSE(menu->m_编码->checked());
    EXPECT_EQ(w->dw_find->is_rcol, "mc");
    // No comma after the last entry: it is lost.
    w->sle_find->f_setpopmenu("code,mc");
    drain();
    EXPECT_EQ(w->sle_find->m_pop->m_编码->tag(), "code");
    EXPECT_EQ(w->sle_find->m_pop->m_名称->tag(), "");

    menu = w->sle_find->m_pop.get();
    menu->m_所有纪录->click();
    EXPECT_EQ(w->dw_find->il_retrieverow, 0);
    EXPECT_TRUE(menu->m_所有纪录->checked());
    EXPECT_FALSE(menu->m_前二十条纪录->checked());
    menu->m_所有纪录->click();  // already checked: nothing changes
    menu->m_前五十条纪录->click();
    EXPECT_EQ(w->dw_find->il_retrieverow, 50);
}

TEST_F(Find, HeaderClicksSortAndDrawTheMark) {
    w->dw_find->il_retrieverow = 0;
    commit("A0");
    auto click = [&] { vt::test::clickCell(w->dw_find, 0, "code_t"); };
    click();
    EXPECT_EQ(w->dw_find->is_sorttype, "A");
    EXPECT_EQ(w->dw_find->describe("l_arrowLine_1.x1"), "280");  // the right edge less 20
    EXPECT_EQ(w->dw_find->describe("l_arrowLine_1.x2"), "230");
    EXPECT_EQ(w->dw_find->getItem(1, "code").toString(), "A01");
    // The mark's top edge is drawn over the header, in black.
    const vt::dw::Renderer& r = w->dw_find->renderer();
    const QImage shown = w->dw_find->canvas()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(r.toPixelsX(255), r.toPixelsY(24)), QColor(Qt::black));
    click();
    EXPECT_EQ(w->dw_find->is_sorttype, "D");
    keepScreenshot(*w, "find_box");
    EXPECT_EQ(w->dw_find->describe("l_arrowLine_1.x1"), "260");  // apex 40 left of the edge
    EXPECT_EQ(w->dw_find->getItem(1, "code").toString(), "A09");
    click();
    EXPECT_EQ(w->dw_find->is_sorttype, "A");
}

}  // namespace
