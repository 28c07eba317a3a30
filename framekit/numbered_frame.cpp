/*
 * Builds the common window of the register forms from a Look and stores their rows under numbers
 * of a series. The constructor creates the controls first and wires the events after, since the
 * shared helpers and handlers work on those controls. A save goes through wf_store_rows, which
 * takes the series' lock, runs the form's own write and then commits or rolls back. While a number
 * is being tried, numbering_ tells the dberror handler that a duplicate is expected.
 * shownOnRecord_, set by wf_show_mode, decides in the close handler whether the list is read
 * again.
 */
#include "numbered_frame.h"

#include <optional>

#include "entry_form.h"
#include "f_failure_box.h"
#include "form_banner.h"
#include "frame_colours.h"
#include "sql/document_number.h"
#include "sql/report_hold.h"
#include "sql/transaction.h"

namespace {

// Red sits in the lowest byte, green counts by 256 and blue by 65536, so 192 of each gives
// 12632256.
constexpr long kSilver = 192 + 256 * 192 + 65536 * 192;

}  // namespace

// look_ is a copy because the handlers read it long after the constructor returns. Its text
// members are plain pointers, so the strings a form passes must live as long as the form; literals
// do.
numbered_frame::numbered_frame(const Look& look) : look_(look) {
    setClassName(look.className);
    setWindowType(vt::WindowType::Popup);
    setTitle(look.title);
    resize(look.width, look.height);
    setMaxBox(false);
    setResizable(false);
    setIcon("Information!");
    setBackColor(vt::kButtonFace);
    setCenter(true);

    pb_1 = add<vt::PictureButton>("pb_1", look.pick);
    pb_1->setPictureName("Custom050!");
    pb_1->setTabOrder(20);
    dw_1 = add<vt::DataWindow>("dw_1", look.grid);
    dw_1->setDataObject(look.dataObject);
    dw_1->setBorder(false);
    dw_1->setTabOrder(10);
    cb_3 = add<vt::CommandButton>("cb_3", {look.saveX, look.buttonsY, 366, 108});
    cb_3->setText("[F5]保存");
    cb_leave = add<vt::CommandButton>(look.leaveName, {look.leaveX, look.buttonsY, 366, 108});
    cb_leave->setText("[ESC]放弃");
    for (vt::CommandButton* b : {cb_3, cb_leave}) b->setFont("Arial", -9);
    p_1 = add<vt::Picture>("p_1", look.banner);
    banner_picture(p_1);
    gb_1 = add<vt::GroupBox>("gb_1", look.frame);
    gb_2 = add<vt::GroupBox>("gb_2", {0, look.lineY, look.width, look.lineHeight});
    for (vt::GroupBox* g : {gb_1, gb_2}) g->setBackColor(vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", look.band);
    r_1->setFillColor(kSilver);
    if (look.plainBand) {
        gb_1->setTextColor(kNavy);
        r_1->setLineThickness(0);
        r_1->setLineColor(kSilver);
    } else {
        r_1->setLineColor(16777215);
    }
    st_3 = add<vt::StaticText>("st_3", look.heading);
    st_3->setFont("楷体_GB2312", -16, 700);
    st_3->setBackColor(kSilver);
    st_3->bringToTop();
    pb_1->bringToTop();

    // These helpers receive the control pointers themselves, so they have to follow the add calls
    // above.
    banner_resize(this, p_1, r_1, gb_2);
    entry_form_keys(this, dw_1, cb_3);
    dw_1->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_1->on("ue_enter", [this](vt::Args&) -> vt::Value {
        // With enterToFirst 5, Enter in column 4 tabs on and in column 5 or 6 returns to column 1;
        // with 0 the first test fails and Enter always tabs.
        if (look_.enterToFirst > 0 && dw_1->getColumn() >= look_.enterToFirst)
            dw_1->setColumn(1);
        else
            dw_1->sendTab();
        return 1;
    });
    entry_itemerror(dw_1);
    dw_1->on("dberror", [this](vt::Args& a) -> vt::Value {
        // The data window's own report, followed by the form's message.
        if (!look_.quietRetry) return 0;
        // A number taken meanwhile is retried with the next one without reporting the refused insert;
        // anything else goes to the program's report.
        if (numbering_ && a.toLong(0) == 2627) return 1;
        return {};
    });
    pb_1->on("clicked", [this](vt::Args&) { vt::Open(look_.finder); });
    on("close", [this](vt::Args&) {
        // A form that was only ever in add mode leaves the list as it is. When no list window or
        // no dw_1 in it is found, the reread is skipped.
        if (!shownOnRecord_) return;
        vt::Window* list = vt::openInstance(look_.list);
        if (auto* dw = list ? list->control<vt::DataWindow>("dw_1") : nullptr) {
            dw->setTransObject(vt::sqlca());
            dw->retrieve();
        }
    });
}

std::optional<std::string> numbered_frame::nextNumber(vt::Transaction& tx, std::string_view table,
                                                      std::string_view column, int width) {
    return vt::nextInSeries(tx, table, column, "", width);
}

std::string numbered_frame::wf_get_code() {
    if (std::optional<std::string> next =
            nextNumber(vt::sqlca(), look_.table, look_.numberColumn, look_.numberWidth))
        return *next;
    // Width 5 gives "0000" and "1", so "00001". The fallback serves only as a proposal:
    // wf_store_rows calls nextNumber itself, where a failed read stays a failure.
    return std::string(look_.numberWidth - 1, '0') + "1";
}

bool numbered_frame::wf_show_mode(const std::string& key) {
    st_3->setText(key.empty() ? look_.addCaption : look_.modifyCaption);
    // Set here and never cleared, so switching the form to add mode later does not lose the
    // reread.
    if (!key.empty()) shownOnRecord_ = true;
    return key.empty();
}

bool numbered_frame::wf_store_rows(long numbered, const std::function<bool()>& write) {
    vt::Transaction& tx = vt::sqlca();
    // A failure is told once, by the form's own text with its reason.
    const vt::ReportHold held(tx);
    bool written = false;
    if (numbered > 0) {
        const std::optional<std::string> number = vt::saveWithDocumentNumber(
            tx, look_.table, {look_.table, look_.numberColumn},
            [&] { return nextNumber(tx, look_.table, look_.numberColumn, look_.numberWidth); },
            [&](const std::string& n) {
                // The number goes into the row before write runs, because write stores what the
                // grid holds. On a retry this overwrites the number that was refused.
                dw_1->setItem(numbered, look_.numberColumn, vt::Value(n));
                numbering_ = true;
                const bool ok = write();
                numbering_ = false;
                return ok;
            });
        // Keeps the proposal equal to the number now in the row. Should the commit below fail, the
        // next save still recognises the row as holding its proposal.
        if (number) proposed_ = *number;
        written = number.has_value();
    } else {
        // A record kept under its number (a correction, a number typed in) takes its series' lock as a new
        // one does, before anything is read: a correction decides on the other records of its vehicle.
        written = tx.lockSeries(look_.table) == 0 && write();
    }
    // The commit is tried only after a successful write; a failure of either ends in the same
    // rollback, which also ends the unit of work the lock was taken in.
    if (!written || tx.commit() != 0) {
        tx.rollback();
        return false;
    }
    return true;
}

bool numbered_frame::wf_lock_series() {
    if (vt::sqlca().lockSeries(look_.table) == 0) return true;
    vt::sqlca().rollback();
    return false;
}

void numbered_frame::wf_refuse(const char* column, const std::string& title, const std::string& text) {
    // The rollback comes first because entry_refuse talks to the clerk, and the lock from
    // wf_lock_series must not be held during that.
    vt::sqlca().rollback();
    entry_refuse(dw_1, column, title, text);
}

void numbered_frame::wf_tell_failure(bool leaving) {
    // The unit of work was rolled back; the failure's report survives the rollback.
    const std::string& reason = vt::sqlca().SQLErrText;
    if (leaving)
        f_failure_box("错误！！！", "保存失败", reason);
    else
        f_failure_box("数据", "数据保存失败！", reason);
}

void numbered_frame::wf_tell_saved() {
    vt::MessageBox("数据", "数据保存成功！");
}

void numbered_frame::wf_leave_with(std::function<bool()> save) {
    entry_leave_question(this, dw_1, std::move(save));
    // The button asks nothing itself: closing the window runs into the question installed above.
    cb_leave->on("clicked", [this](vt::Args&) { vt::Close(this); });
}
