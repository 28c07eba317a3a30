// The list of the host's globals with their types. The reminder switches and day counts are the ones the
// reminder settings loader fills (a string flag and a decimal number per reminder kind).
#include "host_globals.h"

#include <string_view>

#include "window/registry.h"

namespace vt {
namespace {

struct GlobalDecl {
    std::string_view name;
    Type type;
};

constexpr GlobalDecl kGlobals[] = {
    {"gdt_serverdatetime", Type::DateTime},
    {"gb_debug", Type::Boolean},
    {"is_shoujicount", Type::Long},
    // Operator and session.
    {"gs_userid", Type::String},
    {"gs_yhmc", Type::String},
    {"gs_操作员姓名", Type::String},
    {"gs_yhkl", Type::String},
    {"ls_czymc", Type::String},
    {"g_ry_code", Type::String},
    // Texts, paths and commands.
    {"gs_tishi", Type::String},
    {"is_报表标题", Type::String},
    {"gs_inifile", Type::String},
    {"gs_searchfile", Type::String},
    {"gs_path", Type::String},
    {"gs_current_directory", Type::String},
    {"gs_webbrowsername", Type::String},
    {"gs_screen", Type::String},
    {"ls_dateymd", Type::String},
    // Hand-over between windows.
    {"ls_isnew", Type::String},
    {"is_车主姓名", Type::String},
    {"is_档案号", Type::String},
    {"is_车辆类别", Type::String},
    {"is_电话号码", Type::String},
    // Reminder switches and day counts.
    {"ls_sr", Type::String},
    {"li_sr_tshu", Type::Decimal},
    {"ls_huiy", Type::String},
    {"li_huiy_jine", Type::Decimal},
    {"ls_kc_io", Type::String},
    {"li_kc_jine", Type::Decimal},
    {"ls_run_io", Type::String},
    {"is_费用到期提醒天数", Type::Decimal},
    {"is_会员卡到期提醒", Type::String},
    {"is_会员卡到期提醒天数", Type::Decimal},
    {"ls_二级维护是否提醒", Type::String},
    {"li_二级维护提醒时间", Type::Decimal},
    {"ls_挂靠是否提醒", Type::String},
    {"li_挂靠提醒时间", Type::Decimal},
    {"is_强险到期提醒", Type::String},
    {"is_强险到期提醒时间", Type::Decimal},
    {"is_按揭到期提醒", Type::String},
    {"is_按揭提醒时间", Type::Decimal},
    {"is_挂车强险到期提醒", Type::String},
    {"is_挂车强险到期提醒时间", Type::Decimal},
    {"is_挂车商险到期提醒", Type::String},
    {"is_挂车商险到期提醒时间", Type::Decimal},
};

}  // namespace

void declareHostGlobals() {
    GlobalStore& g = globals();
    for (const GlobalDecl& d : kGlobals) {
        g.declare(d.name, d.type);
        g.set(d.name, Value::initial(d.type));
    }
    str_sys = str_system{};
    ::popwindowreturn = {};
}

}  // namespace vt
