// A click that gives a field or a cell the keyboard enters it as Tab does: a box or a cell that shows its
// text selected when Tab enters it shows it selected when the click enters it, so that what the clerk types
// replaces it; a box whose getfocus selects keeps that selection after the click's press; a click into the
// field that has the keyboard places the caret, and a drag from the entering press selects from where it
// began. Only the field with the keyboard shows a selection.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clerk_keys.h"
#include "dwcontrol/datawindow_control.h"
#include "support.h"
#include "window/window.h"

namespace vt::test {
namespace {

class w_click_entry : public Window {
  public:
    SingleLineEdit* sle_start = add<SingleLineEdit>("sle_start", {40, 40, 600, 88});
    SingleLineEdit* sle_plain = add<SingleLineEdit>("sle_plain", {40, 160, 600, 88});
    SingleLineEdit* sle_selects = add<SingleLineEdit>("sle_selects", {40, 280, 600, 88});
    SingleLineEdit* sle_part = add<SingleLineEdit>("sle_part", {40, 400, 600, 88});
    DropDownListBox* ddlb_year = add<DropDownListBox>("ddlb_year", {700, 400, 600, 500});
    EditMask* em_code = add<EditMask>("em_code", {40, 520, 600, 88});
    DataWindow* dw_1 = add<DataWindow>("dw_1", {40, 660, 2000, 600});

    w_click_entry() {
        setClassName("w_click_entry");
        resize(2200, 1400);
        em_code->setMask(EditMask::MaskType::String, "###-###");
        // A search box's getfocus selects its whole text; another selects its first two characters.
        sle_selects->on("getfocus", [this](Args&) {
            sle_selects->selectText(1, static_cast<int>(QString::fromStdString(sle_selects->text()).size()));
        });
        sle_part->on("getfocus", [this](Args&) { sle_part->selectText(1, 2); });
        // A drop-down whose text can be typed as well as picked.
        ddlb_year->setAllowEdit(true);
        for (const char* year : {"2026", "2027"}) ddlb_year->addItem(year);
    }
};

const char* kGrid = R"(release 6; datawindow(units=0 processing=1) header(height=72) detail(height=72)
table(column=(type=decimal(2) name=jine dbname="jine") column=(type=char(20) name=beizhu dbname="beizhu"))
column(band=detail id=1 name=jine tabsequence=10 x="9" y="4" width="420" height="64" format="###0.00")
column(band=detail id=2 name=beizhu tabsequence=20 x="438" y="4" width="600" height="64"))";

// The line the box is typed into: the box itself, the editor it hands the keyboard to, or a drop-down's
// edit part.
QLineEdit* lineOf(Control* c) {
    QWidget* w = c->widget();
    if (auto* list = qobject_cast<QComboBox*>(w)) return list->lineEdit();
    return qobject_cast<QLineEdit*>(w->focusProxy() ? w->focusProxy() : w);
}

// The line that has the keyboard (a drop-down's edit part when the drop-down has it); null when none.
QLineEdit* keyboardLine() {
    if (QComboBox* list = focusedList()) return list->lineEdit();
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

class ClickEntry : public EventFixture {
  protected:
    void SetUp() override {
        EventFixture::SetUp();
        registerClass<w_click_entry>("w_click_entry");
        w_ = Open("w_click_entry").as<w_click_entry>();
        ASSERT_NE(w_, nullptr);
        std::string error;
        ASSERT_EQ(w_->dw_1->create(kGrid, &error), 1) << error;
        w_->dw_1->insertRow(0);
        w_->dw_1->setItem(1, "jine", Value(Decimal::parse("0.00").value()));
        activate(*w_);
    }
    void TearDown() override {
        closeLeftOpen(w_);
        EventFixture::TearDown();
    }
    w_click_entry* w_ = nullptr;
};

TEST_F(ClickEntry, AClickSelectsWhatTabSelectsAndWhatIsTypedReplacesIt) {
    struct Case {
        Control* box;
        const char* holds;
        const char* selected;  // as Tab enters it
        const char* after;     // "2800" typed
    };
    const std::vector<Case> cases = {
        {w_->sle_plain, "0.00", "0.00", "2800"},
        {w_->sle_selects, "BD2027-100", "BD2027-100", "2800"},
        {w_->sle_part, "BD2027-100", "BD", "28002027-100"},
        {w_->sle_plain, "", "", "2800"},
        {w_->ddlb_year, "2026", "2026", "2800"},
    };
    for (const Case& c : cases) {
        for (const bool byClick : {false, true}) {
            SCOPED_TRACE(c.box->name() + " holding \"" + c.holds + "\", entered by " +
                         (byClick ? "a click" : "Tab"));
            c.box->setText(c.holds);
            if (byClick) {
                w_->sle_start->setFocus();
                drain();
                reach(c.box);
            } else {
                // Tab from the stop before it.
                const std::vector<Control*> order = {w_->sle_start, w_->sle_plain, w_->sle_selects,
                                                     w_->sle_part, w_->ddlb_year};
                for (size_t i = 1; i < order.size(); ++i)
                    if (order[i] == c.box) order[i - 1]->setFocus();
                drain();
                pressTab();
            }
            QLineEdit* line = lineOf(c.box);
            ASSERT_EQ(keyboardLine(), line);
            EXPECT_EQ(line->selectedText().toStdString(), c.selected);
            EXPECT_EQ(litWithoutKeyboard(*w_), std::vector<std::string>{});
            typeText("2800");
            EXPECT_EQ(line->text().toStdString(), c.after);
        }
    }
    // A masked field, which Tab enters at its first blank, selects nothing on a click either.
    w_->sle_start->setFocus();
    drain();
    reach(w_->em_code);
    EXPECT_EQ(lineOf(w_->em_code)->selectedText(), "");
}

TEST_F(ClickEntry, AClickIntoTheCellThatIsCurrentSelectsItsText) {
    // The grid's current cell, its editor lying over it, while the keyboard is in a field.
    w_->sle_start->setFocus();
    drain();
    ASSERT_EQ(w_->dw_1->getColumnName(), "jine");
    EXPECT_EQ(litWithoutKeyboard(*w_), std::vector<std::string>{})
        << "the cell without the keyboard shows lit";
    ASSERT_TRUE(clickCell(w_->dw_1, 1, "jine"));
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->selectedText(), "0.00");
    typeText("2800");
    EXPECT_EQ(w_->dw_1->getText(), "2800");
    ASSERT_EQ(w_->dw_1->acceptText(), 1);
    EXPECT_EQ(w_->dw_1->getItem(1, "jine").toDecimal().toString(), "2800.00");
    // Back to the field: the cell left shows no selection, and a click brings it back selected.
    reach(w_->sle_start);
    EXPECT_EQ(litWithoutKeyboard(*w_), std::vector<std::string>{});
    ASSERT_TRUE(clickCell(w_->dw_1, 1, "jine"));
    EXPECT_EQ(line->selectedText(), "2800.00");
    EXPECT_EQ(litWithoutKeyboard(*w_), std::vector<std::string>{});
}

TEST_F(ClickEntry, AClickIntoTheFieldWithTheKeyboardPlacesTheCaretAndADragSelectsFromThePress) {
    w_->sle_plain->setText("1234567");
    w_->sle_selects->setText("BD2027-100");
    // Into the field that has the keyboard: the caret under the pointer, nothing selected.
    reach(w_->sle_plain);
    QLineEdit* plain = lineOf(w_->sle_plain);
    ASSERT_EQ(plain->selectedText(), "1234567");
    const int caret = clickOnCharacter(3);
    EXPECT_TRUE(caret == 3 || caret == 4) << caret;
    EXPECT_EQ(plain->selectedText(), "");
    // Into the drop-down whose text is typed, the same.
    w_->ddlb_year->setText("2027");
    reach(w_->ddlb_year);
    ASSERT_EQ(lineOf(w_->ddlb_year)->selectedText(), "2027");
    EXPECT_GE(clickOnCharacter(2), 2);
    EXPECT_EQ(lineOf(w_->ddlb_year)->selectedText(), "");
    // Into the cell that has the keyboard, the same.
    ASSERT_TRUE(clickCell(w_->dw_1, 1, "jine"));
    ASSERT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->selectedText(), "0.00");
    EXPECT_GE(clickOnCharacter(2), 2);
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->selectedText(), "");
    // A drag from the press that brings the keyboard selects from where it began to where it ends.
    reach(w_->sle_start);
    QLineEdit* line = lineOf(w_->sle_selects);
    const int from = line->cursorPositionAt(QPoint(4, line->height() / 2));
    QTest::mousePress(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
    EXPECT_EQ(line->selectedText(), "BD2027-100") << "the press took the getfocus's selection away";
    QTest::mouseMove(line, QPoint(line->width() - 4, line->height() / 2));
    QTest::mouseRelease(line, Qt::LeftButton, {}, QPoint(line->width() - 4, line->height() / 2));
    drain();
    EXPECT_EQ(line->selectionStart(), from);
    EXPECT_EQ(line->selectedText(), QString("BD2027-100").mid(from));
}

}  // namespace
}  // namespace vt::test
