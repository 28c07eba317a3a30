// w_xs_ajgl_new: the numbered contract window: its loan code, the save with its checks, the print preview.
#include "w_xs_ajgl_new.h"

#include "entry_form.h"
#include "f_failure_box.h"
#include "gf_dw_printpreview_popup.h"
#include "loan_code.h"
#include "sql/document_number.h"
#include "sql/report_hold.h"
#include "sql/transaction.h"
#include "str_system.h"

w_xs_ajgl_new::w_xs_ajgl_new() : w_xs_ajgl(Numbered{}) {
    setClassName("w_xs_ajgl_new");
    // The code of the contract, provisional until the save takes the next free one of its series.
    dw_2->on("constructor", [this](vt::Args&) {
        prefix_ = loan_code_prefix(vt::Today(), str_sys.userid);
        vt::Transaction& t = vt::sqlca();
        std::string code = next_loan_code(t, prefix_);
        t.rollback();
        if (code.empty()) code = prefix_ + "0001";
        dw_2->setItem(dw_2->getRow() < 1 ? 1 : dw_2->getRow(), "fds_ajbm", vt::Value(code));
    });
    pb_11->on(
        "clicked", [this](vt::Args&) { gf_dw_printpreview_popup(dw_2); }, vt::ScriptMode::Override);
}

bool w_xs_ajgl_new::wf_save_check() {
    if (!w_xs_ajgl::wf_save_check()) return false;
    const vt::Value number = dw_2->getItem(1, "fds_ajbh");
    if (number.isNull() || number.toString().empty()) {
        entry_refuse(dw_2, "fds_ajbh", "提示", "请输入按揭合同号！");
        return false;
    }
    return true;
}

bool w_xs_ajgl_new::wf_save() {
    if (dw_2->acceptText() != 1) return false;
    const long row = dw_2->getRow();
    const vt::Value mobile = dw_2->getItem(row < 1 ? 1 : row, "手机");
    if (mobile.isNull() || mobile.toString().empty()) {
        entry_refuse(dw_2, "手机", "提示", "手机不能为空，请填写<手机>再登记!.....");
        return false;
    }
    if (!ib_need_save) return true;
    if (!wf_save_check()) return false;
    bool stored = false;
    {
        // A failure is told once, by the window's text with its reason.
        const vt::ReportHold held(vt::sqlca());
        stored = storeWithFreeCode();
    }
    if (!stored) {
        f_failure_box("提示", "保存失败！", vt::sqlca().SQLErrText);
        return false;
    }
    vt::MessageBox("提示", "保存成功,请点还款管理生成每月还款记录");
    ib_need_save = false;
    pb_12->setEnabled(false);
    return true;
}

bool w_xs_ajgl_new::storeWithFreeCode() {
    vt::Transaction& t = vt::sqlca();
    dw_2->setItem(1, "fds_czybm", vt::Value(str_sys.userid));
    bool written = false;
    if (stored_) {
        written = dw_2->update() == 1;
    } else {
        // The code is taken under the lock of its series; a code stored meanwhile is passed over.
        written = vt::saveWithDocumentNumber(
                      t, prefix_, {"tb_xs_ajblb", "fds_ajbm"},
                      [&t, this]() -> std::optional<std::string> {
                          const std::string code = next_loan_code(t, prefix_);
                          if (code.empty()) return std::nullopt;
                          return code;
                      },
                      [this](const std::string& code) {
                          dw_2->setItem(1, "fds_ajbm", vt::Value(code));
                          return dw_2->update() == 1;
                      })
                      .has_value();
    }
    if (written && t.commit() == 0) {
        stored_ = true;
        return true;
    }
    t.rollback();
    return false;
}
