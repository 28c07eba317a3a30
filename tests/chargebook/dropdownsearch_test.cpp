// Type-ahead in the finders' grid: the registered columns and what typing into a drop-down data window
// and a drop-down list shows and selects.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "clerk_keys.h"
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
    // Reaches the field `column` of the row, as the clerk does.
    void reach(const char* column) {
        vt::test::activateWindowOf(dw->canvas());
        vt::test::focusCell(dw, 1, column);
    }
    // Types into the drop-down's edit as the clerk does: ASCII one key at a time, Chinese through the
    // input method.
    void type(const std::string& keys) {
        ASSERT_EQ(vt::test::focusedList(), dw->editorWidget()) << "the drop-down has the keys";
        vt::test::typeText(keys);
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
    reach("city");
    ASSERT_NE(edit(), nullptr);
    EXPECT_TRUE(s->ib_performsearch);
    type("b");
    EXPECT_EQ(shown(), "Beijing");
    EXPECT_EQ(selection(), "eijing");
    EXPECT_EQ(dw->ii_ddsnotfound, 0);
    type("ao");  // typed over the completion shown
    EXPECT_EQ(shown(), "Baotou");
    EXPECT_EQ(selection(), "tou");
}

TEST_F(DropDownSearch, NoMatchSelectsTheLastCharacter) {
    reach("city");
    type("b");
    type("x");  // typed over the completion shown: the case of the entry stays
    EXPECT_EQ(shown(), "Bx");
    EXPECT_EQ(selection(), "x");
    EXPECT_EQ(dw->ii_ddsnotfound, 1);
    type("'");  // a quote in the typed text is only text to look for
    EXPECT_EQ(dw->ii_ddsnotfound, 1);
}

TEST_F(DropDownSearch, TheWholeTextLeavesTheCaretAtTheEnd) {
    reach("city");
    type("beijing");
    EXPECT_EQ(shown(), "Beijing");
    EXPECT_EQ(selection(), "");
    EXPECT_EQ(edit()->cursorPosition(), 7);
}

TEST_F(DropDownSearch, DeletingSearchesNothing) {
    reach("city");
    type("b");
    ASSERT_EQ(selection(), "eijing");
    backspace();  // removes the selected completion: "B", the typed text as last seen but for case
    EXPECT_EQ(shown(), "B");
    EXPECT_EQ(s->is_textprev, "");
    EXPECT_EQ(dw->ii_ddsnotfound, 0);
}

TEST_F(DropDownSearch, ChineseItemsOfADropDownListMatchWholeCharacters) {
    reach("kind");
    ASSERT_NE(edit(), nullptr);
    type("货");
    EXPECT_EQ(shown(), "货车");
    EXPECT_EQ(selection(), "车");
}

TEST_F(DropDownSearch, ColumnsThatAreNotRegisteredStayIdle) {
    reach("chezhu");
    EXPECT_FALSE(s->ib_performsearch);
    EXPECT_EQ(s->ii_currentindex, 0);
    EXPECT_EQ(s->wfc_editchanged(1, object("chezhu"), "王"), 0);
    EXPECT_EQ(s->wfc_editchanged(1, nullptr, "王"), 0);
    s->wfc_itemfocuschanged(0, object("city"));
    EXPECT_FALSE(s->ib_performsearch) << "row 0";
}

}  // namespace
