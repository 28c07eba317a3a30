#include "w_dueroll_add_shoufei_zuofei.h"

#include "dues_void_window.h"
#include "sql/transaction.h"

void register_w_dueroll_add_shoufei_zuofei() {
    constexpr long kInactiveBorder = 134217728 + 11;
    dues_void_window::registerMember({
        .className = "w_dueroll_add_shoufei_zuofei",
        .title = "收车辆服务费作废",
        .dataObject = "dw_dueroll_guanlifei_zuofei",
        .backColor = kInactiveBorder,
        .setVoid = [](const std::string& number,
                      int flag) { return dues_payment_set_void(vt::sqlca(), kMonthlyDues, number, flag); },
    });
}
