// Type-ahead in the finders' grid: the registered columns and what typing into a drop-down data window
// and a drop-down list shows and selects.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "grid_fixture.h"

namespace {

using chargebook_test::GridFixture;
using vt::test::drain;

class DropDownSearch : public GridFixture {
  protected:
    void SetUp() override {
        GridFixture::SetUp();
        addRows({{"辽A001", "王五", "", ""}});
        vt::dw::DataStore* cities = dw->model().getChild("city");
        ASSERT_NE(cities, nullptr);
        const char* list[][2] = {{"Beijing", "01"}, {"Baotou", "02"}, {"沈阳", "03"}};
        for (auto& c : list) {
            const long r = cities->insertRow(0);
            cities->setItem(r, "mingcheng", vt::Value(c[0]));
            cities->setItem(r, "bianma", vt::Value(c[1]));
        }
        ASSERT_EQ(dw->of_setdropdownsearch(true), 1);
        s = dw->inv_wfc_dropdownsearch.get();
        dw->setFocus();
        dw->setRow(1);
        drain();
    }
    // Types into the focused drop-down's edit as the person does, one key at a time.
    void type(const QString& keys) {
        for (const QChar c : keys) {
            // The key of a Chinese character is no key of the keyboard: the event carries its text.
            QKeyEvent press(
                QEvent::KeyPress,
                c.isLetterOrNumber() && c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown),
                Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit(), &press);
        }
        drain();
    }
    void backspace() {
        QTest::keyClick(edit(), Qt::Key_Backspace);
        drain();
    }
    QLineEdit* edit() const {
        auto* box = qobject_cast<QComboBox*>(dw->editorWidget());
        return box ? box->lineEdit() : nullptr;
    }
    std::string shown() const { return edit()->text().toStdString(); }
    std::string selection() const { return edit()->selectedText().toStdString(); }
    wfc_n_cst_dwsrv_dropdownsearch* s = nullptr;
};

TEST_F(DropDownSearch, RegistersListsAndCharacterDropDownsOnly) {
    ASSERT_EQ(s->istr_columns.size(), 2u) << "rk shows a number column: not searchable";
    EXPECT_EQ(s->istr_columns[0].s_columnname, "kind");
    EXPECT_EQ(s->istr_columns[0].s_editstyle, "ddlb");
    EXPECT_EQ(s->istr_columns[1].s_columnname, "city");
    EXPECT_EQ(s->of_searchitem("city"), 2);
    EXPECT_EQ(s->of_searchitem("rk"), 0);
    EXPECT_EQ(s->of_searchitem(" "), -1);
    EXPECT_EQ(s->of_register(), 4) << "a second registration appends the columns again";
    EXPECT_EQ(s->of_searchitem("city"), 2);
}

TEST_F(DropDownSearch, TypingCompletesFromTheDropDownDataWindow) {
    dw->setColumn("city");
    drain();
    ASSERT_NE(edit(), nullptr);
    EXPECT_TRUE(s->ib_performsearch);
    type("b");
    EXPECT_EQ(shown(), "Beijing");
    EXPECT_EQ(selection(), "eijing");
    EXPECT_EQ(dw->ii_ddsnotfound, 0);
    edit()->setText("b");  // as if the completion had been typed over
    s->is_textprev = "b";
    type("ao");
    EXPECT_EQ(shown(), "Baotou");
    EXPECT_EQ(selection(), "tou");
}

TEST_F(DropDownSearch, NoMatchSelectsTheLastCharacter) {
    dw->setColumn("city");
    drain();
    type("b");
    edit()->setText("b");
    s->is_textprev = "b";
    type("x");
    EXPECT_EQ(shown(), "bx");
    EXPECT_EQ(selection(), "x");
    EXPECT_EQ(dw->ii_ddsnotfound, 1);
    type("'");  // a quote in the typed text is only text to look for
    EXPECT_EQ(dw->ii_ddsnotfound, 1);
}

TEST_F(DropDownSearch, TheWholeTextLeavesTheCaretAtTheEnd) {
    dw->setColumn("city");
    drain();
    edit()->setText("beijin");
    s->is_textprev = "beijin";
    type("g");
    EXPECT_EQ(shown(), "Beijing");
    EXPECT_EQ(selection(), "");
    EXPECT_EQ(edit()->cursorPosition(), 7);
}

TEST_F(DropDownSearch, DeletingSearchesNothing) {
    dw->setColumn("city");
    drain();
    type("b");
    ASSERT_EQ(selection(), "eijing");
    backspace();  // removes the selected completion: "B", the typed text as last seen but for case
    EXPECT_EQ(shown(), "B");
    EXPECT_EQ(s->is_textprev, "");
    EXPECT_EQ(dw->ii_ddsnotfound, 0);
}

TEST_F(DropDownSearch, ChineseItemsOfADropDownListMatchWholeCharacters) {
    dw->setColumn("kind");
    drain();
    ASSERT_NE(edit(), nullptr);
    type("货");
    EXPECT_EQ(shown(), "货车");
    EXPECT_EQ(selection(), "车");
}

TEST_F(DropDownSearch, ColumnsThatAreNotRegisteredStayIdle) {
    dw->setColumn("chezhu");
    drain();
    EXPECT_FALSE(s->ib_performsearch);
    EXPECT_EQ(s->ii_currentindex, 0);
    EXPECT_EQ(s->wfc_editchanged(1, object("chezhu"), "王"), 0);
    EXPECT_EQ(s->wfc_editchanged(1, nullptr, "王"), 0);
    s->wfc_itemfocuschanged(0, object("city"));
    EXPECT_FALSE(s->ib_performsearch) << "row 0";
}

}  // namespace
