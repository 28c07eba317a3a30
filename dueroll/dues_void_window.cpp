/*
 * Configures the void-by-number frame for fixed dues and supplies its two actions, wf_void and
 * wf_delete_row. Two builders turn one settings record into the frame's list and void settings
 * before the window exists. After that dues_.plan decides each action: when it is set the work
 * goes to the schedule rules, otherwise to the payment rules. A void or restore is committed here
 * and answered with one of the frame's codes, while a deletion hands its result back uncommitted.
 */
#include "dues_void_window.h"

#include <initializer_list>

#include "dues_money.h"
#include "dues_payment.h"
#include "row_guard.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace {

constexpr long kBannerBlue = 15780518;  // RGB(166,202,240)
constexpr const char* kPlanDeleteQuestion =
    "是否真的删除当前行数据？删除记录后该车改年所有收取服务费记录也将清空";

list_frame_settings list_settings(const dues_void_settings& s) {
    using Role = list_frame_button::Role;
    // Both kinds share this layout; only the class name, the titles, the data object and the
    // delete question come from the settings.
    return {
        .className = s.className,
        .title = s.title,
        .width = 4041,
        .height = 2120,
        .grid = {18, 352, 3941, 1388},
        .ruleY = 268,
        .buttonsY = 1796,
        .dataObject = s.dataObject,
        .arguments = {vt::Value(0)},
        .query = list_query::FilterOnly,
        .printTitle = s.title,
        .printTitleLine = 2,
        .underlinePrintTitle = false,
        .buttons = {{"cb_5", "[F5]查询信息", 1847, 370, Role::Query},
                    {"cb_查询", "[F5]删除信息", 2222, 370, Role::Delete},
                    {"cb_保存", "[F5] 打印信息", 2592, 370, Role::Print},
                    {"cb_导入excel", "[F6]导入excel", 2962, 379, Role::Export},
                    {"cb_退出", "[F7]退出", 3351, 366, Role::Exit}},
        .deleteQuestion = s.plan ? kPlanDeleteQuestion : "是否真的删除当前行数据？",
    };
}

number_void_settings void_settings(const dues_void_settings& s) {
    return {
        .heading = s.title,
        .label = "请输入要作废的自编号：",
        .box = "sle_baoxiandanhao",
        .notFound = "该自编号号不存在或已经作废,请核实!",
        .notVoid = "该单号不存在或未被作废,请核实!",
        .backToInForce = false,
        .restored = "取消作废成功!",
        .voidFailed = "作废失败!",
        .restoreFailed = "取消作废失败!",
        .restoreButton = "cb_3",
        .inForceDeleteRefusal = "未作废记录不能删除，请先作废后再删除",
        .restoreBackToInForce = true,
    };
}

}  // namespace

// sle_baoxiandanhao and cb_3 are second names for the frame's sle_number and cb_2, so a change
// through either name reaches the same control.
dues_void_window::dues_void_window(dues_void_settings settings)
    : number_void_frame(list_settings(settings), void_settings(settings)),
      sle_baoxiandanhao(sle_number),
      cb_3(cb_2),
      cb_查询(button("cb_查询")),
      cb_5(button("cb_5")),
      dues_(settings) {
    setWindowType(vt::WindowType::Response);
    setBackColor(dues_.backColor);
    st_1->setFont("宋体", -16, 700, true);
    st_1->setBorder(vt::StaticText::Border::Box);
    st_1->setBackColor(kBannerBlue);
    for (vt::Control* c : std::initializer_list<vt::Control*>{rb_1, rb_2, st_2, sle_number, cb_1, cb_2}) {
        c->setFont("宋体", -12);
        // The number box and the two buttons keep their own background; the radio buttons and the
        // prompt blend into the window's.
        if (c != sle_number && c != cb_1 && c != cb_2) c->setBackColor(dues_.backColor);
    }
}

void dues_void_window::registerMember(const dues_void_settings& settings) {
    // The factory keeps its own copy of the settings, but that copy holds plain pointers: the
    // strings, the plan and the book must outlive the registration.
    vt::classes().add(settings.className,
                      [settings] { return std::make_unique<dues_void_window>(settings); });
}

int dues_void_window::wf_void(const std::string& number, bool restore) {
    if (dues_.plan) return wf_void_schedule(number, restore);
    std::string refusal;
    // The payment kind dereferences book, so a record without a plan must name one; the default is
    // the monthly book.
    switch (dues_payment_set_void(vt::sqlca(), *dues_.book, number, restore ? 0 : 1, &refusal)) {
        case dues_void_result::Done:
            return kVoidDone;
        case dues_void_result::NotFound:
            return kVoidMissing;
        case dues_void_result::Refused:
            // The refusal text is shown here, so the answer is kVoidReported, not one of the codes
            // for a missing row or a failure.
            vt::MessageBox("提示", refusal, vt::MsgIcon::Exclamation);
            return kVoidReported;
        case dues_void_result::Failed:
            break;
    }
    return kVoidFailed;
}

namespace {

// The number a clerk typed, when it is a whole number that can name a row.
std::optional<int64_t> typedNumber(const std::string& number) {
    // Digits only, so a sign, a blank or a tenth digit names no row. The largest number accepted,
    // 999999999, fits even a 32-bit long, so stol cannot overflow.
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stol(number);
}

}  // namespace

// The schedule leaves the state it is in for the target state, guarded by that state, and the payments of
// its plate, year and fee type follow in the same unit of work (dues_plan_void).
int dues_void_window::wf_void_schedule(const std::string& number, bool restore) {
    vt::Transaction& tx = vt::sqlca();
    const std::optional<int64_t> id = typedNumber(number);
    // A number that names no row enters money_commit as changed, and so ends as kVoidMissing, like
    // a schedule that is not in the expected state.
    const money_result r = money_commit(
        tx, id ? dues_plan_void(tx, plan_book(*dues_.plan), *id, restore) : money_result::changed());
    if (r.ok()) return kVoidDone;
    return r.state == money_result::status::changed ? kVoidMissing : kVoidFailed;
}

// Inside the deletion's unit of work: a void schedule with the void payments of its plate, year and fee
// type, or a void payment alone, by id; exactly that row must go.
money_result dues_void_window::wf_delete_row(long row) {
    vt::Transaction& tx = vt::sqlca();
    const vt::Value id = dw_1->getItem(row, "id");
    if (id.isNull()) return money_result::failed(tx);
    // The id comes from the list as it was last read, so the row may have changed since; the purge
    // reports that as changed.
    const money_result r = dues_.plan ? dues_plan_purge(tx, plan_book(*dues_.plan), id.toInt64())
                                      : dues_payment_purge(tx, *dues_.book, id.toInt64());
    if (r.ok()) return money_result::done();
    // A failure is passed on as it is, with the error it carries; only a changed row gets the
    // message below.
    if (r.state != money_result::status::changed) return r;
    row_changed_message();
    return money_result::changed();
}
