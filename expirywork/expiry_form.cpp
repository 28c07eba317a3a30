/*
 * Serves as the handling form for whichever expiry kind it is given: layout, columns, captions and
 * tables come from expiry_kind. wf_open either prepares a new handling for a plate or reads what
 * is stored, and both ways of saving go through wf_check and wf_write. The write leaves the
 * database work to expiry_save and the end of the transaction to money_commit, and turns their
 * answer into one message. After a new handling is stored, the kind decides whether the window
 * closes or prepares the next.
 */
#include "expiry_form.h"

#include <optional>
#include <vector>

#include "entry_form.h"
#include "expiry_number.h"
#include "expiry_save.h"
#include "f_failure_box.h"
#include "f_serverdatetime.h"
#include "form_banner.h"
#include "frame_colours.h"
#include "row_guard.h"
#include "sql/report_hold.h"
#include "sql/transaction.h"

namespace {

constexpr long kGrey = 192 + 256 * 192 + 65536 * 192;

bool blank(const vt::Value& v) {
    return v.isNull() || v.toString().empty();
}

std::string global(const char* name) {
    return vt::globals().get(name).toString();
}

}  // namespace

expiry_form::expiry_form(const expiry_kind& kind) : kind_(kind) {
    setClassName(kind.className);
    setWindowType(vt::WindowType::Popup);
    setTitle(kind.title);
    resize(kind.width, kind.height);
    setMaxBox(false);
    setResizable(false);
    setIcon("Information!");
    setBackColor(vt::kButtonFace);
    setCenter(true);

    dw_1 = add<vt::DataWindow>("dw_1", kind.dw_1);
    dw_1->setDataObject(kind.dataObject);
    dw_1->setBorder(false);
    dw_1->setTabOrder(10);
    cb_3 = add<vt::CommandButton>("cb_3", kind.cb_3);
    cb_3->setText("[F5]保存");
    cb_2 = add<vt::CommandButton>("cb_2", kind.cb_2);
    cb_2->setText("[ESC]放弃");
    for (vt::CommandButton* b : {cb_3, cb_2}) b->setFont("Arial", -9);
    p_1 = add<vt::Picture>("p_1", kind.p_1);
    banner_picture(p_1);
    gb_1 = add<vt::GroupBox>("gb_1", kind.gb_1);
    gb_1->setTextColor(kNavy);
    gb_2 = add<vt::GroupBox>("gb_2", kind.gb_2);
    for (vt::GroupBox* g : {gb_1, gb_2}) g->setBackColor(vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", kind.r_1);
    r_1->setLineThickness(0);
    r_1->setLineColor(kGrey);
    r_1->setFillColor(kGrey);
    st_3 = add<vt::StaticText>("st_3", kind.st_3);
    st_3->setFont("楷体_GB2312", -16, 700);
    st_3->setBackColor(kGrey);
    dw_1->bringToTop();
    r_1->bringToTop();
    st_3->bringToTop();

    on("open", [this](vt::Args&) {
        // A missing parameter, or one of another type, becomes an empty structure, which wf_open
        // treats as an edit with an empty plate.
        const auto* parm = openMessage().powerObjectParm.as<str_nv_cardaoqi_chuli>();
        wf_open(parm ? *parm : str_nv_cardaoqi_chuli{});
    });
    banner_resize(this, p_1, r_1, gb_2);
    entry_form_keys(this, dw_1, cb_3);
    dw_1->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_1->on("ue_enter", [this](vt::Args&) -> vt::Value {
        // Past the threshold Enter returns to the first column instead of tabbing on: with a
        // threshold of 8, column 9 goes to 1 and column 8 tabs.
        if (dw_1->getColumn() > kind_.enterThreshold)
            dw_1->setColumn(1);
        else
            dw_1->sendTab();
        return 1;
    });
    entry_itemerror(dw_1);
    // The data window's own error report is shown, and the form's message follows it. The report of an
    // attempt that met a number another desk stored meanwhile is dropped by the number's save, which
    // writes the handling again under the next number.
    dw_1->on("dberror", [](vt::Args&) -> vt::Value { return 0; });

    cb_3->on("clicked", [this](vt::Args&) { wf_save(); });
    entry_leave_question(this, dw_1, [this] { return wf_check() && wf_write(); });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    on("close", [this](vt::Args&) {
        // The list is read again after an edit alone; a new handling leaves it as it is.
        if (newMode()) return;
        vt::Window* list = vt::openInstance(kind_.listWindow);
        if (auto* dw = list ? list->control<vt::DataWindow>("dw_1") : nullptr) {
            dw->setTransObject(vt::sqlca());
            dw->retrieve();
        }
    });
}

void expiry_form::wf_open(const str_nv_cardaoqi_chuli& parm) {
    str_nv_cardaoqi_chuli_ = parm;
    is_车牌号 = parm.is_carno;
    is_status = parm.is_status;
    dw_1->setTransObject(vt::sqlca());
    // Both conditions are needed: "new" without a plate has no vehicle to read values for and goes
    // to the retrieve below.
    if (!is_车牌号.empty() && is_status == "new") {
        st_3->setText(kind_.newCaption);
        prepareNew();
        return;
    }
    dw_1->retrieve({vt::Value(is_车牌号)});
    st_3->setText(kind_.editCaption);
}

void expiry_form::prepareNew() {
    vt::Transaction& tx = vt::sqlca();
    dw_1->reset();
    const long row = dw_1->insertRow(0);
    std::optional<vt::DateTime> now;
    // The number is built from the server's date, so without the time both stay empty while the
    // rest of the row is still filled.
    if (f_serverdatetime(now) == 1) {
        dw_1->setItem(row, kind_.timeColumn, vt::Value(*now));
        // Provisional: the save takes the number again.
        const std::string head = expiry_number_head(kind_.prefix, now->date(), global("gs_userid"));
        dw_1->setItem(row, "编号", vt::Value(expiry_next_number(tx, kind_.historyTable, head).value_or("")));
    }
    // The owner and the current values; a plate the register does not hold leaves them empty.
    std::string columns = "车主姓名";
    for (const expiry_value& v : kind_.values) columns += std::string(", ") + v.registerColumn;
    // Slot 0 takes the owner and slot i + 1 takes value i: with two values, three columns are
    // selected into three slots.
    std::vector<vt::Value> read(kind_.values.size() + 1);
    vt::Intos into;
    // These are pointers into read, so read must keep its size until the select has run.
    for (vt::Value& v : read) into.push_back(&v);
    tx.selectInto("select " + columns + " from table_车辆登记表 where 车牌号码 = :plate",
                  {vt::Value(is_车牌号)}, into);
    dw_1->setItem(row, "车牌号", vt::Value(is_车牌号));
    dw_1->setItem(row, "车主姓名", read[0]);
    for (std::size_t i = 0; i < kind_.values.size(); ++i)
        if (!read[i + 1].isNull()) dw_1->setItem(row, kind_.values[i].oldColumn, read[i + 1]);
    dw_1->setItem(row, kind_.operatorColumn, vt::Value(global("gs_yhmc")));
    dw_1->setFocus();
    dw_1->setColumn(kind_.required.front());
}

bool expiry_form::holdsInput() const {
    if (dw_1->rowCount() < 1) return false;
    // A new row already has values put in by prepareNew, so its modified count says nothing about
    // typing; the new values and the remark are looked at instead.
    if (!newMode()) return dw_1->model().modifiedCount() > 0;
    for (const expiry_value& v : kind_.values)
        if (!blank(dw_1->getItem(1, v.newColumn))) return true;
    return !blank(dw_1->getItem(1, "备注"));
}

bool expiry_form::wf_check() {
    const long row = dw_1->getRow();
    if (row < 1) return false;
    // Stops at the first blank column, so the order of required is the order in which the clerk is
    // asked.
    for (const char* column : kind_.required) {
        if (!blank(dw_1->getItem(row, column))) continue;
        const std::string name(column);
        entry_refuse(dw_1, column, "提示", name + "不能为空，请填写<" + name + ">再登记!.....");
        return false;
    }
    return true;
}

bool expiry_form::wf_write() {
    vt::Transaction& tx = vt::sqlca();
    const long row = dw_1->getRow();
    // A failure is told once, by the form's text with its reason.
    const vt::ReportHold held(tx);
    // Starts as a failure so that a refused acceptText can use the same message path; tell refers
    // to saved and so reports whatever it holds when called.
    money_result saved = money_result::failed(tx);
    const auto tell = [&saved] {
        if (saved.state == money_result::status::refused)
            vt::MessageBox("提示", saved.error);
        else if (saved.state == money_result::status::changed)
            row_changed_message();
        else
            f_failure_box("数据", "数据保存失败！", saved.error);
    };
    if (dw_1->acceptText() != 1) {
        tx.rollback();
        tell();
        return false;
    }
    // The rule's unit of work ends with it (money_commit): what it answers is told after.
    saved = money_commit(tx, expiry_save(tx, kind_, dw_1->model(), row,
                                         newMode() ? std::optional<std::string>(is_车牌号) : std::nullopt,
                                         global("gs_userid")));
    if (!saved.ok()) {
        tell();
        return false;
    }
    // The row was stored by expiry_save and not by the control's own update, so its change marks
    // are cleared here; an edited row would otherwise still count as input.
    dw_1->model().resetUpdate();
    return true;
}

// Each step runs only if the one before it passed. wf_write accepts the text again because the
// leave question calls it without coming through here.
bool expiry_form::wf_save() {
    if (dw_1->acceptText() != 1 || !wf_check() || !wf_write()) return false;
    vt::MessageBox("数据", "数据保存成功！");
    if (!newMode() || kind_.closesAfterNewSave)
        vt::Close(this);
    else
        prepareNew();
    return true;
}
