#include "f_b_tx.h"

#include <string_view>

#include "sql/transaction.h"
#include "window/registry.h"

namespace {

struct KindGlobals {
    long id;
    std::string_view flag, number;
};

constexpr KindGlobals kKinds[] = {
    {101, "ls_sr", "li_sr_tshu"},
    {102, "ls_huiy", "li_huiy_jine"},
    {103, "ls_kc_io", "li_kc_jine"},
    {104, "ls_run_io", "is_费用到期提醒天数"},
    {105, "is_会员卡到期提醒", "is_会员卡到期提醒天数"},
    {106, "ls_二级维护是否提醒", "li_二级维护提醒时间"},
    {107, "ls_挂靠是否提醒", "li_挂靠提醒时间"},
    {108, "is_强险到期提醒", "is_强险到期提醒时间"},
    {109, "is_按揭到期提醒", "is_按揭提醒时间"},
    {110, "is_挂车强险到期提醒", "is_挂车强险到期提醒时间"},
    {111, "is_挂车商险到期提醒", "is_挂车商险到期提醒时间"},
};

}  // namespace

void f_b_tx(const vt::Value& ls_io) {
    if (ls_io.isNull() || ls_io.toString() != "select") return;
    for (const KindGlobals& kind : kKinds) {
        vt::Value io, shu;
        if (vt::sqlca().selectInto("select io , shu from b_tx where id = :id", {vt::Value(kind.id)},
                                   {&io, &shu}) != 0)
            continue;
        vt::globals().set(kind.flag, io);
        vt::globals().set(kind.number, shu);
    }
}
