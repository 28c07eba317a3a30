/*
 * Builds the pick list beside the date range and ties the edit, the list and the list button
 * together by events. Typing moves the highlight in the list, while the edit itself changes only
 * when of_confirm or of_choose copies an entry into it. The link between the steps is dw_2's
 * current row: the search and the arrow keys move it, and of_confirm reads it. The query then
 * reaches this class through the hooks of range_report, which check the edit and add its text to
 * the arguments.
 */
#include "picker_report.h"

#include "dwcontrol/type_ahead.h"
#include "text/text.h"
#include "window/window.h"

namespace {

constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kKeyEnter = 13;

}  // namespace

// Both settings records are kept by reference, so they must outlive the window.
picker_report::picker_report(const RangeReportSettings& settings, const PickerSettings& picker)
    : range_report(settings), picker_(picker) {
    ddlb_1 = add<vt::DropDownListBox>("ddlb_1", {2176, 52, 411, 400});
    ddlb_1->setVisible(false);
    ddlb_1->setTabOrder(0);
    gb_1 = add<vt::GroupBox>("gb_1", {1769, 208, 1193, 244});
    gb_1->setText(picker.groupCaption);
    gb_1->setFont("宋体", -9);
    dw_2 = add<vt::DataWindow>("dw_2", {1792, 404, 1134, 1120});
    dw_2->setDataObject(picker.listObject);
    dw_2->setScrollBars(true, true);
    dw_2->setBorder(true);
    dw_2->setVisible(false);
    dw_2->setTabOrder(0);
    dw_2->bringToTop();
    sle_1 = add<vt::SingleLineEdit>("sle_1", {1806, 300, 1120, 100});
    sle_1->setFont("宋体", -9);
    sle_1->bringToTop();
    pb_1 = add<vt::PictureButton>("pb_1", {2816, 308, 101, 88});
    pb_1->setPictureName("VScrollBar!");
    pb_1->setTabOrder(0);
    pb_1->bringToTop();

    // The edit comes right after the range, so the focus runs from the period to the name to the query.
    uo_1->setTabOrder(10);
    sle_1->setTabOrder(20);
    uo_cb_1->setTabOrder(30);
    uo_cb_3->setTabOrder(40);
    uo_cb_2->setTabOrder(50);

    // The first entry is made current as well as highlighted, because of_confirm goes by the
    // current row and not by the highlight. An empty or failed retrieve leaves the list without
    // either.
    on("open", [this](vt::Args&) {
        dw_2->setTransObject(vt::sqlca());
        if (dw_2->retrieve() >= 1) {
            dw_2->selectRow(0, false);
            dw_2->selectRow(1, true);
            dw_2->setRow(1);
        }
    });

    sle_1->bindEvent("ue_enchang", vt::EventId::EnChange);
    sle_1->on("ue_enchang", [this](vt::Args&) { of_search(); });
    sle_1->bindEvent("key", vt::EventId::KeyDown);
    sle_1->on("key", [this](vt::Args& a) -> vt::Value {
        of_key(a.toLong(0));
        return 0;
    });
    // The whole text is selected so that typing replaces the old entry. size() counts bytes, which
    // is never less than the number of characters, so the selection reaches the end of Chinese
    // text too.
    sle_1->on("getfocus", [this](vt::Args&) {
        sle_1->selectText(1, static_cast<int>(sle_1->text().size()));
        dw_2->setVisible(true);
    });
    sle_1->on("modified", [this](vt::Args&) { of_confirm(); });
    sle_1->on("losefocus", [this](vt::Args&) { dw_2->setVisible(false); });
    dw_2->on("clicked", [this](vt::Args& a) { of_choose(a.toLong(2)); });
    pb_1->on("clicked", [this](vt::Args&) { of_toggle_list(); });
    // uo_1 raises this once when the focus enters it from outside, so going back to the range
    // closes the list.
    uo_1->on("getfocusobject", [this](vt::Args&) -> vt::Value {
        dw_2->setVisible(false);
        return 0;
    });
}

// The first entry that begins with the typed text; a quote in it is searched for like any other character.
void picker_report::of_search() {
    // Row 0 stands for all rows here: the old highlight has to go first, or two entries would show
    // as selected.
    dw_2->selectRow(0, false);
    const std::string text = sle_1->text();
    // The list drops at the first character only. Once the button has closed it, a second or third
    // character searches without opening it again.
    if (vt::Len(text) == 1) dw_2->setVisible(true);
    const long found = vt::firstRowStartingWith(*dw_2, picker_.column, text);
    if (found > 0) {
        dw_2->scrollToRow(found);
        dw_2->selectRow(found, true);
    } else {
        // Without a match the list returns to its top and nothing is highlighted.
        dw_2->scrollToRow(1);
    }
}

void picker_report::of_key(long key) {
    switch (key) {
        case kKeyPageDown:
            dw_2->scrollNextPage();
            break;
        case kKeyPageUp:
            dw_2->scrollPriorPage();
            break;
        case kKeyDown:
        case kKeyUp: {
            // The next (or previous) row becomes current; the first and the last row stay where they are.
            dw_2->scrollToRow(dw_2->getRow() + (key == kKeyDown ? 1 : -1));
            // The row is read back after the scroll instead of being computed: on row 1, Up asks
            // for row 0 but the current row stays 1, and that is the row to highlight.
            const long row = dw_2->getRow();
            dw_2->selectRow(0, false);
            dw_2->selectRow(row, true);
            dw_2->setRow(row);
            break;
        }
        case kKeyEnter:
            // Enter takes the same path as leaving a changed edit, so both end in of_confirm.
            sle_1->triggerEvent("modified");
            break;
        default:
            break;
    }
}

// An empty list has no current row: the edit then keeps what was typed.
void picker_report::of_confirm() {
    const long row = dw_2->getRow();
    if (row >= 1 && row <= dw_2->rowCount()) sle_1->setText(dw_2->getItem(row, picker_.column).toString());
    dw_2->setVisible(false);
}

void picker_report::of_choose(long row) {
    // A click that hits no row brings a number below 1. It must stop here, since row 0 would
    // address the whole list in selectRow.
    if (row < 1) return;
    dw_2->selectRow(0, false);
    dw_2->selectRow(row, true);
    dw_2->setRow(row);
    sle_1->setText(dw_2->getItem(row, picker_.column).toString());
    dw_2->setVisible(false);
}

void picker_report::of_toggle_list() {
    dw_2->setVisible(!dw_2->visible());
}

bool picker_report::of_query_allowed() {
    dw_2->setVisible(false);
    // Only the check trims: an edit of blanks is refused, but blanks around a name still go into
    // the retrieval argument.
    if (vt::Trim(sle_1->text()).empty()) {
        vt::MessageBox("提示", picker_.emptyMessage);
        sle_1->setFocus();
        return false;
    }
    return true;
}

std::vector<vt::Value> picker_report::of_more_arguments() {
    return {vt::Value(sle_1->text())};
}
