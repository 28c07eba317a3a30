// The main menu's drop-downs and items.
#include "m_main.h"

#include <string>

namespace vt {
namespace {

// One row of a drop-down's layout: an item of mainMenuEntries() by name, "-" a separator, a name with a
// text the start of a submenu, "<" its end.
struct Row {
    // Doubles as the row's marker: DropDownBuilder::row() tests for "-" and "<" before it looks at
    // the text, so neither can serve as an item's name. An ordinary name is matched exactly
    // against the item names of mainMenuEntries(), and a name that matches no available entry adds
    // nothing to the menu.
    std::string_view name;
    // Left empty for a plain item, whose wording comes from its entry. A non-empty text is what
    // makes the row start a submenu, so giving an ordinary item a text here would open a submenu
    // instead of placing the item, and the rows after it would fall inside that submenu until the
    // next "<".
    std::string_view text = {};
};

// One drop-down of the menu bar with its rows in display order. Names and texts are views, so they
// must point at characters that outlive the table, as the string literals below do.
struct Group {
    // The name is also a key: an entry that no row names goes to the drop-down whose name equals
    // the entry's group, and the constructor recognises "m_system" and "m_window" by it to add
    // their fixed items. Renaming a drop-down means changing those places too.
    std::string_view name, text;
    // May be empty, as it is for m_window, whose items the constructor makes itself.
    std::vector<Row> rows;
};

// A request for a separator, not the separator itself: the line is drawn only when an item follows
// and another stands before it.
constexpr Row kSep{"-"};
// Closes the submenu opened last. Each submenu needs its own end row: without one, the following
// rows, the leftover entries and, in m_system, the exit item would land inside the submenu that
// was left open.
constexpr Row kEnd{"<"};

// The menu as a map of the clerk's work: one drop-down per task, submenus by subject, separators between
// kinds of work (entering, correcting and looking up, then voiding). An entry that no row names is added
// at the end of the drop-down its entry names.
const std::vector<Group>& groups() {
    // Built on the first call and kept for the rest of the run, so the constructor can go through
    // it twice, once to learn which names occur and once to build. The letter after "&" is the
    // access key; the drop-downs use different letters, S, C, F, D, I, A, L, E, T, R, B, W and H,
    // and a new one needs a letter that is still free.
    static const std::vector<Group> g = {
        {"m_system",
         "系统(&S)",
         {{"m_sys_users", "用户与权限(&U)"},
          {"m_user_manage_qx"},
          {"m_rybm"},
          {"m_user_manage"},
          {"m_change_password"},
          kEnd,
          {"m_sys_reminders", "提醒设置(&R)"},
          {"m_b_tx_setup6"},
          {"m_b_tx_setup"},
          {"m_b_tx_setup2"},
          kSep,
          {"m_sys_sms_setup"},
          kEnd,
          kSep,
          {"m_sys_backup", "数据备份与恢复(&B)"},
          {"m_data_backup_asa"},
          {"m_backup"},
          kSep,
          {"m_restore"},
          {"m_data_w_restore_asa"},
          kEnd,
          {"m_sys_clear", "清空数据(&E)"},
          {"m_data_dele_all"},
          {"m_data_dele_all_asa"},
          kEnd,
          kSep,
          {"m_see_howdo"},
          {"m_system_locked"}}},
        {"m_car",
         "车辆登记(&C)",
         {{"m_guakao_dengji"},
          {"m_guakao_dengji_view"},
          {"m_guakao_dengji_search"},
          kSep,
          {"m_car_owner", "车主过户(&O)"},
          {"m_chezhu_change_dengji"},
          {"m_chezhu_change_dengji_view"},
          {"m_chezhu_change_dengji_search"},
          kEnd,
          {"m_car_plate", "牌照变更(&P)"},
          {"m_cheliang_change_dengji"},
          {"m_cheliang_change_dengji_view"},
          {"m_cheliang_change_dengji_search"},
          kEnd,
          {"m_car_cancel", "挂靠注销(&Z)"},
          {"m_guakao_change_dengji"},
          {"m_guakao_change_dengji_view"},
          {"m_guakao_change_dengji_search"},
          kSep,
          {"m_guakao_lost_cheliang_search"},
          kEnd,
          {"m_car_stop", "车辆报停(&T)"},
          {"m_car_baoting_dengji"},
          {"m_car_baoting_dengji_view"},
          {"m_car_baoting_dengji_search"},
          kEnd,
          kSep,
          {"m_fuwuzongtai"},
          {"m_fuwuzongtai7"},
          kSep,
          {"m_car_member", "会员与销售(&M)"},
          {"m_xsmx_xp"},
          {"m_member_make_card_view"},
          {"m_member_card_outmoney_search"},
          {"m_member_card_states_search"},
          kEnd}},
        {"m_finance",
         "收费收款(&F)",
         {{"m_feiyong_dengji_new5"},
          {"m_feiyong_dengji"},
          {"m_feiyong_view"},
          {"m_feiyong_viewold"},
          {"m_fin_settle", "结算与审核(&J)"},
          {"m_feiyong_dengji_new_list"},
          {"m_feiyong_dengji_new_search"},
          {"m_feiyong_dengji_new_checking"},
          kEnd,
          kSep,
          {"m_shoukuan_add"},
          {"m_feiyongqiankuan_huankuan_add"},
          {"m_shoukuan_add67"},
          {"m_shoukuan_print"},
          {"m_shoukuan_zuofei"},
          kSep,
          {"m_fin_fees", "费用登记(&E)"},
          {"m_feiyong_dengji_add"},
          {"m_feiyong_dengji_view"},
          {"m_feiyong_dengji_view_search"},
          {"m_feiyong_dengji_mingxi"},
          kEnd,
          {"m_fin_cash", "收支登记(&Z)"},
          {"m_caiwu_shouzhi"},
          {"m_caiwu_shouzhi_search"},
          {"m_caiwu_shouzhi_checking"},
          {"m_caiwu_shouzhi_edit"},
          kEnd}},
        {"m_dues",
         "服务费(&D)",
         {{"m_dues_month", "每月服务费(&M)"},
          {"m_dueroll_add"},
          {"m_dueroll_auto_setting"},
          {"m_dueroll_chaxun"},
          kSep,
          {"m_dueroll_add_shoufei_new"},
          {"m_dueroll_add_shoufei"},
          {"m_dueroll_print"},
          kSep,
          {"m_dueroll_add_zuofei"},
          {"m_dueroll_add_shoufei_zuofei"},
          kEnd,
          {"m_dues_year", "每年服务费(&Y)"},
          {"m_dueroll_year_add"},
          {"m_dueroll_auto_year_setting"},
          {"m_dueroll_chaxun_year"},
          kSep,
          {"m_dueroll_add_year_shoufei"},
          {"m_dueroll_year_print"},
          kSep,
          {"m_dueroll_add_year_zuofei"},
          kEnd}},
        {"m_insurance",
         "保险(&I)",
         {{"m_vazarad_info_add"},
          {"m_vazarad_baodanhao"},
          {"m_vazarad_case_search"},
          {"m_vazarad_weitoubao"},
          {"m_vazarad_baojing"},
          kSep,
          {"m_vazarad_yibanli"},
          kSep,
          {"m_ins_erbao", "二级维护(&E)"},
          {"m_erbao_add"},
          {"m_erbao_banli"},
          {"m_erbao_jiesuan"},
          {"m_erbao_search"},
          kSep,
          {"m_erbao_zuofei"},
          kEnd,
          kSep,
          {"m_vazarad_add_zuofei"}}},
        {"m_accident",
         "事故理赔(&A)",
         {{"m_acc_report", "出险报案(&B)"},
          {"m_vazarad_shigu_baoan_add"},
          {"m_vazarad_shigu_baoan_add_new"},
          {"m_vazarad_shigu_baoan_tijiao"},
          {"m_vazarad_shigu_baoan_lipei"},
          {"m_vazarad_shigu_baoan_peifu"},
          {"m_vazarad_shigu_baoan_jiesuan"},
          {"m_vazarad_shigu_baoan_weijiesuan"},
          {"m_vazarad_jiesuan_print"},
          kSep,
          {"m_vazarad_shigu_baoan_add_zuofei"},
          kEnd,
          {"m_acc_progress", "理赔查询(&C)"},
          {"m_vazarad_lipeijindu_chaxun"},
          {"m_vazarad_shigu_baoan_lipeijindu_search"},
          {"m_vazarad_shigu_lipei_list"},
          kEnd,
          kSep,
          {"m_acc_register", "事故登记(&S)"},
          {"m_shigu_dengji"},
          {"m_shigu_dengji_view"},
          {"m_shigu_dengji_search"},
          kEnd,
          {"m_acc_claim", "事故理赔登记(&L)"},
          {"m_shigu_dengjilipei"},
          {"m_shigu_dengji_lipei_view"},
          {"m_shigu_dengji_lipei_search"},
          kEnd}},
        {"m_loan",
         "借款按揭(&L)",
         {{"m_loan_owner", "车主借款(&J)"},
          {"m_qiankuan_add"},
          {"m_qiankuan_print"},
          {"m_qiankuan_mingxi"},
          kSep,
          {"m_qiankuan_zuofei"},
          kEnd,
          {"m_loan_plan", "还款计划(&H)"},
          {"m_haikuanjihua_add"},
          {"m_haikuanjihua_chaxun"},
          {"m_haikuanjihua_haikuan_add"},
          kSep,
          {"m_huankuanjihua_zuofei"},
          kEnd,
          kSep,
          {"m_loan_mortgage", "车辆按揭(&A)"},
          {"m_anjie_dengji"},
          {"m_anjie_dengji_view"},
          {"m_anjie_dengji_search"},
          kSep,
          {"m_anjie_huankuan"},
          {"m_anjie_huankuan_view"},
          {"m_anjie_huankuan_search"},
          kEnd,
          {"m_loan_contract", "按揭合同(&M)"},
          {"m_xs_ajgl"},
          {"m_xs_ajgl_new"},
          {"m_xs_ajhkgl_search"},
          {"m_xs_anjie_mingxi_list"},
          kSep,
          {"m_car_anjie_add_zuofei"},
          kEnd}},
        {"m_expiry",
         "到期处理(&E)",
         {{"m_daoqi_banli"},
          kSep,
          {"m_daoqi_banli_vazarad"},
          {"m_daoqi_banli_nianshen"},
          {"m_daoqi_banli_guakaodaoqi"},
          {"m_daoqi_banli_erjiweihu"},
          {"m_daoqi_banli_yingyunzheng"},
          kSep,
          {"m_exp_lists", "到期处理列表(&L)"},
          {"m_vazarad_daoqi_chuli_view"},
          {"m_nianshen_daoqi_chuli_view"},
          {"m_guakao_daoqi_chuli_view"},
          {"m_erjiweiu_daoqi_chuli_view"},
          {"m_yingyunzheng_daoqi_chuli_view"},
          {"m_feiyong_daoqi_chuli_view"},
          kEnd,
          {"m_exp_history", "到期历史查询(&H)"},
          {"m_vazarad_daoqi_chuli_report"},
          {"m_nianshen_daoqi_chuli_report"},
          {"m_guakao_daoqi_chuli_report"},
          {"m_erjiweihu_daoqi_chuli_report"},
          {"m_yingyunzheng_daoqi_chuli_report"},
          kEnd}},
        {"m_reminder",
         "提醒(&T)",
         {{"m_note_message"},
          kSep,
          {"m_vazarad_daoqi_tixing"},
          {"m_qiangzhibaoxian_daoqi_tixing"},
          {"m_vazarad_guache_daoqi_tixing"},
          {"m_qiangbaoxian_guache_daoqi_tixing"},
          kSep,
          {"m_yunyingzheng_daoqi_tixing"},
          {"m_nianshen_daoqi_tixing"},
          {"m_erjiwei_daoqi_tixing"},
          {"m_guakao_daoqi_tixing"},
          kSep,
          {"m_jiaofei_time_tixing"},
          {"m_car_qianfei_tixing"},
          {"m_car_qianfei_year_tixing"},
          {"m_huankuanjiehua_time_tixing"},
          {"m_car_anjiehuankuan_daoqi_tixing"}}},
        {"m_report",
         "报表(&R)",
         {{"m_rep_car", "车辆报表(&C)"},
          {"m_car_guakao_jilu_search"},
          {"m_car_shigu_time_search"},
          {"m_car_vazarad_daoqi_search"},
          {"m_car_qiangzhi_vazarad_daoqi_search"},
          {"m_car_nianshen_daoqi_search"},
          {"m_car_yingyunzheng_daoqi_search"},
          kEnd,
          {"m_rep_fee", "收费报表(&F)"},
          {"m_shoukuan_mingxi_list"},
          {"m_chezhu_feiyong_huizong"},
          {"m_car_feiyong_daoqi_search"},
          {"m_car_feiyong_qiankuan_search"},
          {"m_car_feiyong_shouru_search"},
          kSep,
          {"m_yingshou_list"},
          {"m_yingshou_new_list"},
          {"m_yingfu_list"},
          {"m_yingfu_new_list"},
          kEnd,
          {"m_rep_dues", "服务费报表(&D)"},
          {"m_dueroll_mouth_search_year"},
          {"m_dueroll_guanlifei_report"},
          {"m_dueroll_othershoukuan_report"},
          {"m_dueroll_fuwufei_report"},
          {"m_shoukuan_othershoukuan_leixing_report"},
          kEnd,
          {"m_rep_finance", "财务报表(&M)"},
          {"m_shoukuan_othershouzhi_huizong_search"},
          {"m_dueroll_yinhangdaikuan_report"},
          {"m_dueroll_yinhangmingxi_report"},
          {"m_shoukuan_mouthtotal_report"},
          kEnd,
          {"m_rep_loan", "借款报表(&L)"},
          {"m_qiankuan_huankuan_case"},
          {"m_qiankuan_huankuan_plan"},
          {"m_shoukuan_chezhujiekuan_huizong"},
          kEnd}},
        {"m_basedata",
         "基础数据(&B)",
         {{"m_goods_unit"},
          {"m_shoufei_leibei_weihu"},
          {"m_shoufei_nian_weihu"},
          {"m_shoufei_nianyue_weihu"},
          kSep,
          {"m_bus_lleixing_weihu"},
          {"m_bus_quyu_weihu"},
          {"m_bus_color_weihu"},
          kSep,
          {"m_baoxiangongs_xinxi_weihu"},
          {"m_bus_vazarad_zhonglei_weihu"},
          {"m_vazarad_baoanfangshi_weihu"},
          {"m_blank_infor_weihu"}}},
        {"m_window", "窗口(&W)", {}},
        {"m_help", "帮助(&H)", {{"m_doyouknow"}, {"m_about"}}},
    };
    // Handing out a reference is sound because the table is static; nothing is copied per menu.
    return g;
}

// The daily jobs on the toolbar, in its order: registration, fee entry, collection, the reminder board
// and the service desk.
struct ToolbarJob {
    // The item is looked up by name in the finished menu, so it has to equal the name of an
    // entry's item; a job whose item is not in the menu gets no button. Picture and text belong to
    // the button alone and leave the menu's own wording as it is, for instance "挂靠登记" on the
    // button for the menu's "车辆挂靠登记".
    std::string_view item, picture, text;
};
// The position in this array is the button's order number, counted from 1: m_guakao_dengji gets 1
// and m_fuwuzongtai gets 5. Moving a line moves its button. The exit button has the fixed number
// 99, which leaves room for more jobs before it.
constexpr ToolbarJob kToolbarJobs[] = {
    {"m_guakao_dengji", "pics\\新建.ICO", "挂靠登记"},
    {"m_feiyong_dengji_new5", "picture\\ws_modi_color.gif", "收费登记"},
    {"m_shoukuan_add", "pics\\保存.ICO", "收款凭证"},
    {"m_note_message", "pics\\info.bmp", "个人提醒"},
    {"m_fuwuzongtai", "picture\\ws_open_color.gif", "服务总台"},
};

// The window that carries the item's menu, or null when the item has no menu or the menu no
// window. The click handlers ask for it at each click instead of keeping it when they are wired,
// because the wiring is done inside m_main's constructor, while the menu is still being built.
Window* frameOf(MenuItem* item) {
    Menu* m = item->menu();
    return m ? m->parentWindow() : nullptr;
}

}  // namespace

// The windows the menu can open, one entry each. An entry appears only if its window class is
// registered, and its place is decided by the rows of groups(); its group is the fallback for an
// entry that no row names. So m_vazarad_info_add, whose group is m_car, shows under m_insurance,
// because a row there names it. A group that equals no drop-down's name would leave an unnamed
// entry out of the menu altogether.
const std::vector<MainMenuEntry>& mainMenuEntries() {
    // Order matters here only for entries without a row, which are appended to their drop-down in
    // this sequence. An item name should occur once, since a row places every entry that bears its
    // name, and it must differ from the submenu names in groups(): such an entry would count as
    // named there, yet the submenu row would not place it. The flags that may follow the opening
    // mode are the ones wireEntry() reads.
    static const std::vector<MainMenuEntry> entries = {
        {"m_system", "m_user_manage_qx", "权限管理", "w_user_manage_qx", OpenAs::Window},
        {"m_system", "m_rybm", "用户管理", "w_rybm", OpenAs::Window},
        {"m_system", "m_user_manage", "增加用户", "w_user_manage", OpenAs::Window},
        {"m_system", "m_change_password", "修改密码", "w_change_password", OpenAs::Window},
        // The reminder settings and the messaging account.
        {"m_system", "m_b_tx_setup6", "提醒设置", "w_b_tx_setup6", OpenAs::Window},
        {"m_system", "m_b_tx_setup", "提醒设置(九类)", "w_b_tx_setup", OpenAs::Window},
        {"m_system", "m_b_tx_setup2", "提醒设置(七类)", "w_b_tx_setup2", OpenAs::Window},
        {"m_system", "m_sys_sms_setup", "短信网关设置", "w_sys_sms_setup", OpenAs::Window},
        {"m_system", "m_system_locked", "锁定屏幕", "w_system_locked", OpenAs::Window, false, true},
        {"m_system", "m_see_howdo", "运行日志", "w_see_howdo", OpenAs::Window},
        {"m_system", "m_restore", "数据恢复", "w_restore", OpenAs::Window},
        {"m_system", "m_data_backup_asa", "数据备份", "w_data_backup_asa", OpenAs::Window},
        {"m_system", "m_backup", "数据库备份", "w_backup", OpenAs::Window},
        {"m_system", "m_data_w_restore_asa", "恢复数据库", "w_data_w_restore_asa", OpenAs::Window},
        {"m_system", "m_data_dele_all", "清空数据", "w_data_dele_all", OpenAs::Window},
        {"m_system", "m_data_dele_all_asa", "清空数据库", "w_data_dele_all_asa", OpenAs::Window},
        {"m_car", "m_guakao_dengji", "车辆挂靠登记", "w_guakao_dengji", OpenAs::Window, true},
        {"m_car", "m_guakao_dengji_view", "挂靠车辆浏览", "w_guakao_dengji_view", OpenAs::Window},
        {"m_car", "m_guakao_dengji_search", "挂靠车辆查询", "w_guakao_dengji_search", OpenAs::Window},
        {"m_car", "m_daoqi_banli", "车辆业务到期综合处理", "w_guakao_dengji_daoqi_banli", OpenAs::Window},
        {"m_car", "m_daoqi_banli_vazarad", "车辆保险到期处理", "w_guakao_dengji_daoqi_banli_vazarad",
         OpenAs::Window},
        {"m_car", "m_daoqi_banli_nianshen", "车辆年审到期处理", "w_guakao_dengji_daoqi_banli_nianshen",
         OpenAs::Window},
        {"m_car", "m_daoqi_banli_guakaodaoqi", "车辆挂靠到期处理", "w_guakao_dengji_daoqi_banli_guakaodaoqi",
         OpenAs::Window},
        {"m_car", "m_daoqi_banli_erjiweihu", "车辆二级维护到期处理", "w_guakao_dengji_daoqi_banli_erjiweihu",
         OpenAs::Window},
        {"m_car", "m_daoqi_banli_yingyunzheng", "车辆营运证到期处理",
         "w_guakao_dengji_daoqi_banli_yingyunzheng", OpenAs::Window},
        {"m_car", "m_vazarad_daoqi_chuli_view", "保险到期处理列表", "w_car_vazarad_daoqi_chuli_view",
         OpenAs::Window},
        {"m_car", "m_nianshen_daoqi_chuli_view", "年审到期处理列表", "w_car_nianshen_daoqi_chuli_view",
         OpenAs::Window},
        {"m_car", "m_guakao_daoqi_chuli_view", "挂靠到期处理列表", "w_car_guakao_daoqi_chuli_view",
         OpenAs::Window},
        {"m_car", "m_erjiweiu_daoqi_chuli_view", "二级维护到期处理列表", "w_car_erjiweiu_daoqi_chuli_view",
         OpenAs::Window},
        {"m_car", "m_yingyunzheng_daoqi_chuli_view", "营运证到期处理列表",
         "w_car_yingyunzheng_daoqi_chuli_view", OpenAs::Window},
        {"m_car", "m_feiyong_daoqi_chuli_view", "事故车辆列表", "w_car_feiyong_daoqi_chuli_view",
         OpenAs::Window},
        {"m_car", "m_vazarad_daoqi_chuli_report", "保险到期历史查询", "w_car_vazarad_daoqi_chuli_report",
         OpenAs::Window},
        {"m_car", "m_nianshen_daoqi_chuli_report", "年审到期历史查询", "w_car_nianshen_daoqi_chuli_report",
         OpenAs::Window},
        {"m_car", "m_guakao_daoqi_chuli_report", "挂靠到期历史查询", "w_car_guakao_daoqi_chuli_report",
         OpenAs::Window},
        {"m_car", "m_erjiweihu_daoqi_chuli_report", "二级维护到期历史查询",
         "w_car_erjiweihu_daoqi_chuli_report", OpenAs::Window},
        {"m_car", "m_yingyunzheng_daoqi_chuli_report", "营运证到期历史查询",
         "w_car_yingyunzheng_daoqi_chuli_report", OpenAs::Window},
        {"m_car", "m_xsmx_xp", "销售小票查询", "w_xsmx_xp", OpenAs::Window},
        {"m_car", "m_member_make_card_view", "本店所有会员资料列表", "w_member_make_card_view",
         OpenAs::Window},
        {"m_car", "m_anjie_dengji", "车辆按揭登记录入", "w_car_anjie_guanli_dengji", OpenAs::Window, true},
        {"m_car", "m_anjie_dengji_view", "车辆按揭登记修改", "w_car_anjie_guanli_dengji_view",
         OpenAs::Window},
        {"m_car", "m_anjie_dengji_search", "车辆按揭登记查询", "w_car_anjie_guanli_dengji_search",
         OpenAs::Window},
        {"m_car", "m_anjie_huankuan", "车辆按揭还款管理", "w_car_anjie_guanli_huankuan_dengji",
         OpenAs::Window, true},
        {"m_car", "m_anjie_huankuan_view", "车辆按揭还款修改", "w_car_anjie_guanli_huankua_dengji_view",
         OpenAs::Window},
        {"m_car", "m_anjie_huankuan_search", "车辆按揭还款查询", "w_car_anjie_guanli_huankua_dengji_search",
         OpenAs::Window},
        {"m_car", "m_xs_ajgl", "按揭管理", "w_xs_ajgl", OpenAs::Sheet},
        {"m_car", "m_xs_ajgl_new", "按揭合同录入", "w_xs_ajgl_new", OpenAs::Sheet},
        {"m_car", "m_xs_ajhkgl_search", "按揭还款管理", "w_xs_ajhkgl_search", OpenAs::Window},
        {"m_car", "m_xs_anjie_mingxi_list", "按揭还款明细报表", "w_xs_anjie_mingxi_list", OpenAs::Window},
        {"m_car", "m_car_anjie_add_zuofei", "作废按揭单号", "w_car_anjie_add_zuofei", OpenAs::Window},
        {"m_car", "m_chezhu_change_dengji", "车主异动登记", "w_chezhu_change_dengji", OpenAs::Window, true},
        {"m_car", "m_chezhu_change_dengji_view", "车辆过户登记修改", "w_chezhu_change_dengji_view",
         OpenAs::Window},
        {"m_car", "m_chezhu_change_dengji_search", "车辆过户登记查询", "w_chezhu_change_dengji_search",
         OpenAs::Window},
        {"m_car", "m_cheliang_change_dengji", "车辆牌照变更登记", "w_cheliang_change_dengji", OpenAs::Window,
         true},
        {"m_car", "m_cheliang_change_dengji_view", "牌照变更修改", "w_cheliang_change_dengji_view",
         OpenAs::Window},
        {"m_car", "m_cheliang_change_dengji_search", "牌照变更查询", "w_cheliang_change_dengji_search",
         OpenAs::Window},
        {"m_car", "m_guakao_change_dengji", "车辆挂靠注销", "w_guakao_change_dengji", OpenAs::Window, true},
        {"m_car", "m_guakao_change_dengji_view", "挂靠注销登记修改", "w_guakao_change_dengji_view",
         OpenAs::Window},
        {"m_car", "m_guakao_change_dengji_search", "挂靠注销查询", "w_guakao_change_dengji_search",
         OpenAs::Window},
        {"m_car", "m_guakao_lost_cheliang_search", "已注销车辆管理", "w_guakao_lost_cheliang_search",
         OpenAs::Window},
        {"m_car", "m_car_baoting_dengji", "车辆报停登记", "w_car_baoting_dengji", OpenAs::Window, true},
        {"m_car", "m_car_baoting_dengji_view", "车辆报停登记修改", "w_car_baoting_dengji_view",
         OpenAs::Window},
        {"m_car", "m_car_baoting_dengji_search", "车辆报停查询", "w_car_baoting_dengji_search",
         OpenAs::Window},
        {"m_car", "m_feiyong_dengji_new5", "车辆收费登记", "w_cheliang_feiyong_dengji_new", OpenAs::Window,
         true},
        {"m_car", "m_feiyong_dengji", "收费单据", "w_cheliang_feiyong_dengji", OpenAs::Sheet},
        {"m_car", "m_feiyong_dengji_add", "车辆费用登记录入", "w_feiyong_dengji", OpenAs::Window, true},
        {"m_car", "m_feiyong_dengji_view", "费用登记修改", "w_feiyong_dengji_view", OpenAs::Window},
        {"m_car", "m_feiyong_dengji_view_search", "费用登记查询", "w_feiyong_dengji_view_search",
         OpenAs::Window},
        {"m_car", "m_feiyong_dengji_mingxi", "车辆缴费明细表", "w_feiyong_dengji_view_search_mingxi",
         OpenAs::Window},
        {"m_car", "m_vazarad_info_add", "保险单录入", "w_car_vazarad_info_add", OpenAs::Window},
        {"m_car", "m_vazarad_add_zuofei", "作废保险单", "w_car_vazarad_add_zuofei", OpenAs::Window},
        {"m_car", "m_vazarad_yibanli", "保险公司对帐管理", "w_vazarad_shigu_baoan_yibanli", OpenAs::Window},
        {"m_car", "m_vazarad_weitoubao", "未投保车辆表", "w_car_vazarad_weitoubao_search", OpenAs::Window},
        {"m_car", "m_vazarad_case_search", "个人投保情况查询", "w_car_vazarad_case_search", OpenAs::Window},
        {"m_car", "m_vazarad_baojing", "保险失效提前预警查询", "w_car_vazarad_baojing_search",
         OpenAs::Window},
        {"m_car", "m_vazarad_baodanhao", "保单查询", "w_vazarad_baodanhao_chaxun", OpenAs::Window},
        {"m_car", "m_vazarad_shigu_baoan_add", "车辆出险报案登记", "w_vazarad_shigu_baoan_add",
         OpenAs::Window},
        {"m_car", "m_vazarad_shigu_baoan_add_new", "车辆出险报案登记表", "w_vazarad_shigu_baoan_add_new",
         OpenAs::Window},
        {"m_car", "m_vazarad_shigu_baoan_tijiao", "提交到保险公司", "w_vazarad_shigu_baoan_tijiao",
         OpenAs::Window},
        {"m_car", "m_vazarad_shigu_baoan_lipei", "领保险公司理赔凭条", "w_vazarad_shigu_baoan_lipei",
         OpenAs::Window},
        {"m_car", "m_vazarad_shigu_baoan_peifu", "领保险公司赔付金", "w_vazarad_shigu_baoan_peifu",
         OpenAs::Window},
        {"m_car", "m_vazarad_shigu_baoan_jiesuan", "车主结算保险费", "w_vazarad_shigu_baoan_jiesuan",
         OpenAs::Window},
        {"m_car", "m_vazarad_shigu_baoan_add_zuofei", "作废车辆出险报案单",
         "w_vazarad_shigu_baoan_add_zuofei", OpenAs::Window},
        {"m_car", "m_vazarad_shigu_baoan_weijiesuan", "车主待结算清单", "w_vazarad_shigu_baoan_weijiesuan",
         OpenAs::Window},
        {"m_car", "m_vazarad_lipeijindu_chaxun", "车辆理赔进度查询", "w_vazarad_lipeijindu_chaxun",
         OpenAs::Window},
        {"m_car", "m_vazarad_shigu_baoan_lipeijindu_search", "车辆理赔进度精确查询",
         "w_vazarad_shigu_baoan_lipeijindu_search", OpenAs::Window},
        {"m_car", "m_vazarad_jiesuan_print", "打印车主结算单", "w_vazarad_jiesuan_print", OpenAs::Window},
        {"m_car", "m_vazarad_shigu_lipei_list", "车辆理赔资料列表", "w_vazarad_shigu_lipei_list",
         OpenAs::Window},
        // second-level maintenance records
        {"m_car", "m_erbao_add", "二保录入", "w_car_vazarad_erbao_add", OpenAs::Window},
        {"m_car", "m_erbao_banli", "二保办理", "w_car_vazarad_erbao_banli", OpenAs::Window},
        {"m_car", "m_erbao_jiesuan", "季度检结算", "w_car_vazarad_erbao_jiesuan", OpenAs::Window},
        {"m_car", "m_erbao_search", "二保失效提前预警查询", "w_car_vazarad_erbao_search", OpenAs::Window},
        {"m_car", "m_erbao_zuofei", "季度检作废", "w_vazarad_erbao_zuofei", OpenAs::Window},
        // the accident and claim register
        {"m_car", "m_shigu_dengji", "车辆事故登记", "w_shigu_dengji", OpenAs::Window, true},
        {"m_car", "m_shigu_dengji_view", "事故登记修改", "w_shigu_dengji_view", OpenAs::Window},
        {"m_car", "m_shigu_dengji_search", "事故登记查询", "w_shigu_dengji_search", OpenAs::Window},
        {"m_car", "m_shigu_dengjilipei", "车辆理赔录入", "w_shigu_dengjilipei", OpenAs::Window, true},
        {"m_car", "m_shigu_dengji_lipei_view", "事故理赔登记修改", "w_shigu_dengji_lipei_view",
         OpenAs::Window},
        {"m_car", "m_shigu_dengji_lipei_search", "事故理赔登记查询", "w_shigu_dengji_lipei_search",
         OpenAs::Window},
        // The reminder lists.
        {"m_car", "m_vazarad_daoqi_tixing", "车辆商业保险到期提醒", "w_vazarad_daoqi_tixing", OpenAs::Window},
        {"m_car", "m_qiangzhibaoxian_daoqi_tixing", "车辆强制保险到期提醒", "w_qiangzhibaoxian_daoqi_tixing",
         OpenAs::Window},
        {"m_car", "m_yunyingzheng_daoqi_tixing", "营运证到期提醒", "w_yunyingzheng_daoqi_tixing",
         OpenAs::Window},
        {"m_car", "m_nianshen_daoqi_tixing", "年审到期提醒", "w_nianshen_daoqi_tixing", OpenAs::Window},
        {"m_car", "m_erjiwei_daoqi_tixing", "二级维护到期提醒", "w_erjiwei_daoqi_tixing", OpenAs::Window},
        {"m_car", "m_guakao_daoqi_tixing", "车辆挂靠到期提醒", "w_guakao_daoqi_tixing", OpenAs::Window},
        {"m_car", "m_jiaofei_time_tixing", "代收费欠费提醒", "w_jiaofei_time_tixing", OpenAs::Window},
        {"m_car", "m_huankuanjiehua_time_tixing", "借款还款提醒", "w_huankuanjiehua_time_tixing",
         OpenAs::Window},
        {"m_car", "m_car_qianfei_tixing", "车辆服务费欠费提醒", "w_car_qianfei_tixing", OpenAs::Window},
        {"m_car", "m_car_anjiehuankuan_daoqi_tixing", "按揭还款到期提醒", "w_car_anjiehuankuan_daoqi_tixing",
         OpenAs::Window},
        // the reminder lists of the yearly dues and of the trailers' insurance
        {"m_car", "m_car_qianfei_year_tixing", "车辆服务费欠费提醒(年)", "w_car_qianfei_year_tixing",
         OpenAs::Window},
        {"m_car", "m_vazarad_guache_daoqi_tixing", "挂车商业保险到期提醒", "w_vazarad_guache_daoqi_tixing",
         OpenAs::Window},
        {"m_car", "m_qiangbaoxian_guache_daoqi_tixing", "挂车强险到期提醒",
         "w_qiangbaoxian_guache_daoqi_tixing", OpenAs::Window},
        // the date-range reports of the register and the accident log, and the member-card reports
        {"m_car", "m_car_guakao_jilu_search", "挂靠查询", "w_car_guakao_jilu_search", OpenAs::Window},
        {"m_car", "m_car_shigu_time_search", "车辆事故查询", "w_car_shigu_time_search", OpenAs::Window},
        {"m_car", "m_car_vazarad_daoqi_search", "车辆商险到期查询", "w_car_vazarad_daoqi_search",
         OpenAs::Window},
        {"m_car", "m_car_qiangzhi_vazarad_daoqi_search", "车辆强险到期查询",
         "w_car_qiangzhi_vazarad_daoqi_search", OpenAs::Window},
        {"m_car", "m_car_nianshen_daoqi_search", "车辆年审到期查询", "w_car_nianshen_daoqi_search",
         OpenAs::Window},
        {"m_car", "m_car_yingyunzheng_daoqi_search", "车辆营运证到期查询", "w_car_yingyunzheng_daoqi_search",
         OpenAs::Window},
        {"m_car", "m_member_card_outmoney_search", "会员取款查询", "w_member_card_outmoney_search",
         OpenAs::Window},
        {"m_car", "m_member_card_states_search", "会员卡日常操作查询", "w_member_card_states_search",
         OpenAs::Window},
        // the reminder board, which the frame may also open at start
        {"m_car", "m_note_message", "个人提醒", "w_note_message", OpenAs::Window},
        // the service desk, over the register's panel and over the fleet table's
        {"m_car", "m_fuwuzongtai", "服务总台", "w_fuwuzongtai", OpenAs::Window},
        {"m_car", "m_fuwuzongtai7", "服务总台(车队车辆)", "w_fuwuzongtai7", OpenAs::Window},
        {"m_finance", "m_caiwu_shouzhi", "收支登记", "w_cheliang_caiwu_shouzhi", OpenAs::Window, true},
        {"m_finance", "m_caiwu_shouzhi_search", "收支查询", "w_cheliang_caiwu_shouzhi_search",
         OpenAs::Window},
        {"m_finance", "m_caiwu_shouzhi_checking", "收支审核", "w_cheliang_caiwu_shouzhi_checking",
         OpenAs::Window},
        {"m_finance", "m_caiwu_shouzhi_edit", "收支修改", "w_cheliang_caiwu_shouzhi_edit", OpenAs::Window},
        {"m_finance", "m_yingshou_list", "应收款明细", "w_cheliang_feiyong_yingshou_list", OpenAs::Window},
        {"m_finance", "m_yingshou_new_list", "应收款汇总", "w_cheliang_feiyong_yingshou_new_list",
         OpenAs::Window},
        {"m_finance", "m_yingfu_list", "应付款明细", "w_cheliang_feiyong_yingfu_list", OpenAs::Window},
        {"m_finance", "m_yingfu_new_list", "应付款汇总", "w_cheliang_feiyong_yingfu_new_list",
         OpenAs::Window},
        {"m_finance", "m_feiyong_dengji_new_list", "结算登记修改", "w_cheliang_feiyong_dengji_new_list",
         OpenAs::Window},
        {"m_finance", "m_feiyong_dengji_new_search", "结算登记查询", "w_cheliang_feiyong_dengji_new_search",
         OpenAs::Window},
        {"m_finance", "m_feiyong_dengji_new_checking", "应收款审核", "w_cheliang_feiyong_dengji_new_checking",
         OpenAs::Window},
        {"m_finance", "m_feiyong_view", "收费单据浏览", "w_cheliang_feiyong_dengji_new_view", OpenAs::Window},
        {"m_finance", "m_feiyong_viewold", "收费单据浏览(旧)", "w_cheliang_feiyong_dengji_new_viewold",
         OpenAs::Window},
        {"m_finance", "m_shoukuan_add", "收款凭证录入", "w_shoukuan_add", OpenAs::Window},
        {"m_finance", "m_feiyongqiankuan_huankuan_add", "收款凭证录入(温馨提醒)",
         "w_feiyongqiankuan_huankuan_add", OpenAs::Window},
        {"m_finance", "m_shoukuan_add67", "收款凭证录入(查找)", "w_shoukuan_add67", OpenAs::Window},
        {"m_finance", "m_shoukuan_mingxi_list", "收款明细报表", "w_shoukuan_mingxi_list", OpenAs::Window},
        {"m_finance", "m_shoukuan_zuofei", "收款凭证作废", "w_shoukuan_zuofei", OpenAs::Window},
        {"m_finance", "m_chezhu_feiyong_huizong", "车主缴费汇总查询", "w_chezhu_feiyong_huizong_list",
         OpenAs::Window},
        {"m_finance", "m_shoukuan_print", "发票打印", "w_shoukuan_print", OpenAs::Window},
        {"m_finance", "m_dueroll_add", "按车牌号生成应缴服务费", "w_dueroll_add", OpenAs::Window},
        {"m_finance", "m_dueroll_chaxun", "车辆应缴服务费查询", "w_dueroll_chaxun", OpenAs::Window},
        {"m_finance", "m_dueroll_auto_setting", "批量生成车辆每月服务费", "w_dueroll_auto_setting",
         OpenAs::Window},
        {"m_finance", "m_dueroll_add_zuofei", "服务费信息作废", "w_dueroll_add_zuofei", OpenAs::Window},
        // the fixed dues: charging, voiding and receipts
        {"m_finance", "m_dueroll_add_shoufei_new", "收取车辆每月管理费", "w_dueroll_add_shoufei_new",
         OpenAs::Window},
        {"m_finance", "m_dueroll_add_shoufei", "收取车辆每月管理费费用", "w_dueroll_add_shoufei",
         OpenAs::Window},
        {"m_finance", "m_dueroll_add_shoufei_zuofei", "收车辆服务费作废", "w_dueroll_add_shoufei_zuofei",
         OpenAs::Window},
        {"m_finance", "m_dueroll_print", "管理费发票补打", "w_dueroll_print", OpenAs::Window},
        // the yearly fixed dues
        {"m_finance", "m_dueroll_year_add", "按车牌号生成应缴服务费(年)", "w_dueroll_year_add",
         OpenAs::Window},
        {"m_finance", "m_dueroll_chaxun_year", "车辆应缴服务费查询(年)", "w_dueroll_chaxun_year",
         OpenAs::Window},
        {"m_finance", "m_dueroll_auto_year_setting", "批量生成车辆服务费(年)", "w_dueroll_auto_year_setting",
         OpenAs::Window},
        {"m_finance", "m_dueroll_add_year_shoufei", "收取车辆服务费(年)", "w_dueroll_add_year_shoufei",
         OpenAs::Window},
        {"m_finance", "m_dueroll_add_year_zuofei", "服务费信息作废(年)", "w_dueroll_add_year_zuofei",
         OpenAs::Window},
        {"m_finance", "m_dueroll_year_print", "管理费发票补打(年)", "w_dueroll_year_print", OpenAs::Window},
        // the fixed-dues and financial reports
        {"m_finance", "m_dueroll_mouth_search_year", "服务费按月统计报表", "w_dueroll_mouth_search_year",
         OpenAs::Window},
        {"m_finance", "m_dueroll_guanlifei_report", "欠服务费车主列表", "w_dueroll_guanlifei_report",
         OpenAs::Window},
        {"m_finance", "m_dueroll_othershoukuan_report", "代收费按月统计报表",
         "w_dueroll_othershoukuan_report", OpenAs::Window},
        {"m_finance", "m_dueroll_fuwufei_report", "服务费收款统计报表", "w_dueroll_fuwufei_report",
         OpenAs::Window},
        {"m_finance", "m_shoukuan_othershoukuan_leixing_report", "代收费按收费类型统计报表",
         "w_shoukuan_othershoukuan_leixing_report", OpenAs::Window},
        {"m_finance", "m_shoukuan_othershouzhi_huizong_search", "其他收支汇总报表",
         "w_shoukuan_othershouzhi_huizong_search", OpenAs::Window},
        {"m_finance", "m_dueroll_yinhangdaikuan_report", "银行贷款汇总报表",
         "w_dueroll_yinhangdaikuan_report", OpenAs::Window},
        {"m_finance", "m_dueroll_yinhangmingxi_report", "银行贷款还款明细", "w_dueroll_yinhangmingxi_report",
         OpenAs::Window},
        {"m_finance", "m_shoukuan_mouthtotal_report", "公司财务汇总表", "w_shoukuan_mouthtotal_report",
         OpenAs::Window},
        // the fee reports: falling due, arrears and income
        {"m_finance", "m_car_feiyong_daoqi_search", "车辆费用到期查询", "w_car_feiyong_daoqi_search",
         OpenAs::Window},
        {"m_finance", "m_car_feiyong_qiankuan_search", "车辆欠款查询", "w_car_feiyong_qiankuan_search",
         OpenAs::Window},
        {"m_finance", "m_car_feiyong_shouru_search", "车辆收费报表", "w_car_feiyong_shouru_search",
         OpenAs::Window},
        {"m_loan", "m_qiankuan_add", "车主借款", "w_qiankuan_add", OpenAs::Window},
        {"m_loan", "m_qiankuan_print", "借款单打印", "w_qiankuan_print", OpenAs::Window},
        {"m_loan", "m_qiankuan_zuofei", "借款作废", "w_qiankuan_zuofei", OpenAs::Window},
        {"m_loan", "m_qiankuan_mingxi", "车主借款明细", "w_chezhu_qiankuan_mingxi_list", OpenAs::Window},
        {"m_loan", "m_haikuanjihua_add", "还款计划", "w_haikuanjihua_add", OpenAs::Window},
        {"m_loan", "m_haikuanjihua_chaxun", "还款计划查询", "w_haikuanjihua_chaxun", OpenAs::Window},
        {"m_loan", "m_haikuanjihua_haikuan_add", "还款计划还款", "w_haikuanjihua_haikuan_add",
         OpenAs::Window},
        {"m_loan", "m_huankuanjihua_zuofei", "车主借款作废", "w_huankuanjihua_zuofei", OpenAs::Window},
        {"m_loan", "m_qiankuan_huankuan_case", "借款还款汇总表", "w_chezhu_qiankuan_huankuan_case_list",
         OpenAs::Window},
        {"m_loan", "m_qiankuan_huankuan_plan", "借款还款明细表", "w_chezhu_qiankuan_huankuan_plan_list",
         OpenAs::Window},
        {"m_loan", "m_shoukuan_chezhujiekuan_huizong", "车主借款汇总报表",
         "w_shoukuan_chezhujiekuan_huizong_search", OpenAs::Window},
        {"m_basedata", "m_goods_unit", "收费标准设置", "w_goods_unit", OpenAs::Window},
        {"m_basedata", "m_shoufei_leibei_weihu", "费用类型设置", "w_shoufei_leibei_weihu", OpenAs::Window},
        {"m_basedata", "m_shoufei_nian_weihu", "收费年信息设置", "w_shoufei_nian_weihu", OpenAs::Window},
        {"m_basedata", "m_shoufei_nianyue_weihu", "收费年月信息设置", "w_shoufei_nianyue_weihu",
         OpenAs::Window},
        {"m_basedata", "m_bus_lleixing_weihu", "车辆类型设置", "w_bus_lleixing_weihu", OpenAs::Window},
        {"m_basedata", "m_bus_quyu_weihu", "车主区域设置", "w_bus_quyu_weihu", OpenAs::Window},
        {"m_basedata", "m_baoxiangongs_xinxi_weihu", "保险公司设置", "w_baoxiangongs_xinxi_weihu",
         OpenAs::Window},
        {"m_basedata", "m_bus_color_weihu", "车身颜色设置", "w_bus_color_weihu", OpenAs::Window},
        {"m_basedata", "m_bus_vazarad_zhonglei_weihu", "投保险种设置", "w_bus_vazarad_zhonglei_weihu",
         OpenAs::Window},
        {"m_basedata", "m_blank_infor_weihu", "按揭银行设置", "w_blank_infor_weihu", OpenAs::Window},
        {"m_basedata", "m_vazarad_baoanfangshi_weihu", "报案方式设置", "w_vazarad_baoanfangshi_weihu",
         OpenAs::Window},
        {"m_help", "m_doyouknow", "每日提示", "w_doyouknow", OpenAs::Window},
        {"m_help", "m_about", "关于", "w_about", OpenAs::Window},
    };
    // The vector is static and does not change after it is built, so the pointers to its elements
    // that the constructor collects stay valid.
    return entries;
}

namespace {

// Wires an item to open its entry's window as the entry says.
void wireEntry(MenuItem* item, const MainMenuEntry& e) {
    // The entry's text serves twice, as the item's wording and as the help line shown for it.
    item->setMicroHelp(std::string(e.text));
    // The entry is captured by value, so the handler does not depend on the reference passed in;
    // the item is captured as a pointer, which holds as long as the item whose own click this is.
    item->on("clicked", [e, item](Args&) {
        Window* frame = frameOf(item);
        // Done before the window opens, so the frame takes no input once the lock has been asked
        // for. This handler does not enable the frame again; that has to happen elsewhere when the
        // lock ends.
        if (e.lockFrame && frame) frame->setEnabled(false);
        std::string cls(e.className);
        // A sheet lives inside a frame, so without one the entry falls through to the branches
        // below and opens as an ordinary window. Example: m_xs_ajgl opens as a sheet from the
        // frame's menu, but as a window if frameOf() answers null.
        if (e.openAs == OpenAs::Sheet && frame) {
            if (e.withEmptyParm) {
                // No entry in the table combines a sheet with the empty parameter at present; the
                // branch keeps the two settings independent, so an entry may ask for both.
                OpenSheetWithParm(cls, "", frame);
            } else {
                OpenSheet(cls, frame);
            }
        } else if (e.withEmptyParm) {
            // The empty string is passed on purpose: the window is opened through the call that
            // hands over a parameter, and gets a blank one, as with m_guakao_dengji.
            OpenWithParm(cls, std::string(), {.parent = frame});
        } else {
            // The message object is shared by the whole program and may still hold what an earlier
            // opening put there. Emptying it first keeps this window from taking an old parameter
            // for its own, so the call has to stay ahead of Open().
            message().clear();
            Open(cls, {.parent = frame});
        }
    });
}

// Builds a drop-down from its rows: submenus and separators appear only around items that are there (a
// submenu without items is left out, separators never stand first, last or twice).
class DropDownBuilder {
  public:
    // The bottom level is the drop-down itself. Its item exists already, which is why its name and
    // text can stay blank, and why open() always finds an item to build on when it works its way
    // down the levels.
    explicit DropDownBuilder(MenuItem* dropDown) : stack_{{dropDown, false, {}, {}, 0}} {}

    // Takes one row of the layout. Separators and submenus are only noted here; they become menu
    // items when add() brings the first real item after them. `entries` holds the available
    // entries and `placed` runs parallel to it, so both must have the same length and order.
    void row(const Row& r, const std::vector<const MainMenuEntry*>& entries, std::vector<bool>& placed) {
        if (r.name == "-") {
            // A flag rather than a count, so several separator rows with no item between them give
            // one line. In m_dues_month, if the three items between the two separators are
            // missing, m_dueroll_add_zuofei still gets a single line above it.
            stack_.back().separator = true;
        } else if (r.name == "<") {
            // Closing a level drops whatever was still pending in it: a separator after the last
            // item, or the whole submenu if no item ever came. The size check keeps the
            // drop-down's own level on the stack, so a surplus end row has no effect.
            if (stack_.size() > 1) stack_.pop_back();
        } else if (!r.text.empty()) {
            // The item stays null until something is added below it. With neither w_data_dele_all
            // nor w_data_dele_all_asa registered, m_sys_clear is pushed and popped again without
            // ever appearing in the menu.
            stack_.push_back({nullptr, false, std::string(r.name), std::string(r.text), 0});
        } else {
            // Finding no match is normal, not an error: the entry was left out because its window
            // class is not registered, and the row is passed over without a trace.
            for (size_t i = 0; i < entries.size(); ++i) {
                if (entries[i]->item != r.name) continue;
                // Marks the entry as shown, so that the constructor's pass for leftovers does not
                // add it a second time.
                placed[i] = true;
                // The wording comes from the entry, not from the row, so a window's menu text is
                // changed in mainMenuEntries() alone.
                wireEntry(add(std::string(r.name), entries[i]->text), *entries[i]);
            }
        }
    }
    // An item in the open submenu (or the drop-down), opening the submenus and separators before it.
    MenuItem* add(std::string name, std::string_view text) {
        // Opening comes first because it may create the submenu and its separator; the new item
        // then lands behind them. The last level on the stack is the innermost open submenu, or
        // the drop-down if none is open.
        MenuItem* parent = open(stack_.size() - 1);
        return parent->addItem(std::move(name), text);
    }

  private:
    // One open menu level while the rows are being read, with what is needed to create it later.
    struct Level {
        // Null for a submenu that has no item yet; set by open() on first use. The drop-down's
        // level has it from the start.
        MenuItem* item;
        // A separator row was read and no item has been added at this level since.
        bool separator = false;
        // Kept from the submenu's row until open() creates the item with them; unused for the
        // drop-down.
        std::string name, text;
        // How many separators this level has received, used to give each one a name of its own.
        int separators = 0;
    };
    // Answers the level's menu item, creating it and any missing level beneath it first. The
    // recursion ends at level 0 at the latest, since the drop-down's item is never null. A
    // separator pending in an outer level is drawn on the way, so it stands before the submenu and
    // not inside it.
    MenuItem* open(size_t level) {
        // The reference survives the recursive call because open() adds items to the menu but
        // never pushes to or pops from stack_; a push in here could move the levels and leave it
        // dangling.
        Level& l = stack_[level];
        // Going through open() for the parent, instead of taking its item directly, is what draws
        // the parent's pending separator. With all classes registered, the first item of
        // m_sys_backup makes open(0) add the separator to m_system, then the submenu is added
        // behind it.
        if (!l.item) l.item = open(level - 1)->addItem(l.name, l.text);
        // A separator is drawn only if something already stands above it, which keeps one from
        // coming first. The name is the level's name with a running number: the first one in
        // m_system is m_system_sep1, the next m_system_sep2.
        if (l.separator && !l.item->items().empty())
            l.item->addItem(std::string(l.item->name()) + "_sep" + std::to_string(++l.separators), "-");
        // Cleared even when no line was drawn. If the first three items of m_dues_month are
        // missing, the separator after them finds the submenu empty and is given up here;
        // otherwise it would turn up between the next two items, where the layout has none.
        l.separator = false;
        return l.item;
    }
    // The drop-down at the bottom, the innermost open submenu at the back; never empty. The
    // layouts above nest one submenu deep, so it holds at most two levels with them, though deeper
    // nesting would work the same way.
    std::vector<Level> stack_;
};

}  // namespace

// Builds the whole menu in one pass: pick the entries whose windows exist, note which of them the
// layout names, build each drop-down from its rows and append the leftovers, then put the daily
// jobs on the toolbar. Window classes must be registered before a menu is created, because an
// entry whose class comes later stays out of this menu.
m_main::m_main() {
    setClassName("m_main");
    // Pointers into the static table, in table order. The two flag vectors below use the same
    // indexes, so nothing may be added to or removed from this list once they are made.
    std::vector<const MainMenuEntry*> entries;
    for (const MainMenuEntry& e : mainMenuEntries())
        if (classes().contains(e.className)) entries.push_back(&e);
    // An entry that a row of any drop-down names waits for that row; the others go to their own drop-down.
    std::vector<bool> placed(entries.size(), false);
    // Has to be complete before the first drop-down is built. m_daoqi_banli belongs to group m_car
    // but is named by a row of m_expiry, which is built later; without this flag it would be added
    // at the end of m_car and then once more under m_expiry.
    std::vector<bool> named(entries.size(), false);
    // Every row counts, submenu rows and markers included; the markers match nothing as long as no
    // entry is called "-" or "<".
    for (const Group& g : groups())
        for (const Row& r : g.rows)
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i]->item == r.name) named[i] = true;
    // The drop-downs stand on the menu bar in the order of the layout table.
    for (const Group& g : groups()) {
        // Created at once, before it is known whether anything will go into it; a drop-down that
        // stays empty is hidden at the end of this loop.
        MenuItem* group = addItem(std::string(g.name), g.text);
        DropDownBuilder build(group);
        for (const Row& r : g.rows) build.row(r, entries, placed);
        // Leftovers, so that a registered window without a row can still be reached. They come
        // after the last row, at the drop-down's own level because its submenus are closed by
        // then, and a separator left pending by the rows is drawn before the first of them.
        for (size_t i = 0; i < entries.size(); ++i) {
            if (placed[i] || named[i] || entries[i]->group != g.name) continue;
            placed[i] = true;
            // Added through the builder and not directly to the group, so that a pending separator
            // is respected.
            wireEntry(build.add(std::string(entries[i]->item), entries[i]->text), *entries[i]);
        }
        // After the leftovers, so that the way out remains the last item. It depends on no window
        // class, which means this drop-down is never empty and never hidden.
        if (g.name == "m_system") {
            // Only the pending flag is set here; the line appears when the exit item is added,
            // provided the drop-down has an item above it.
            build.row(kSep, entries, placed);
            MenuItem* exit = build.add("m_exit", "退出系统(&X)");
            exit->setMicroHelp("退出本系统");
            // Order 99 ranks the button behind the daily jobs, which are numbered 1 to 5 at the
            // end of this constructor.
            exit->setToolbarItem("Exit!", "退出", 99);
            exit->on("clicked", [exit](Args&) {
                // Closes the frame and not the application directly, so whatever is attached to
                // the frame's closing takes its course. Without a frame the click does nothing.
                if (Window* frame = frameOf(exit)) Close(frame);
            });
        }
        // These items act on the frame's sheets and open no window of their own, so they have no
        // entry in mainMenuEntries() and are made here by hand.
        if (g.name == "m_window") {
            // Ties an item's name and wording to the arrangement it asks for; local because only
            // the loop below needs it.
            struct Arrange {
                const char* name;
                const char* text;
                ArrangeSheets how;
            };
            for (const Arrange& a : {Arrange{"m_cascade", "层叠(&C)", ArrangeSheets::Cascade},
                                     Arrange{"m_tile", "平铺(&T)", ArrangeSheets::Tile},
                                     Arrange{"m_layer", "重叠(&L)", ArrangeSheets::Layer},
                                     Arrange{"m_icons", "排列图标(&I)", ArrangeSheets::Icons}}) {
                MenuItem* item = group->addItem(a.name, a.text);
                // Cuts the access key off the wording and appends the common ending: "层叠(&C)"
                // becomes "层叠", then "层叠排列窗口". The wording needs its "(" for this. Searching bytes
                // is exact, since in UTF-8 the byte of "(" never occurs inside a Chinese
                // character.
                item->setMicroHelp(std::string(a.text).substr(0, std::string(a.text).find('(')) + "排列窗口");
                // Copied out because `a` refers to a list that exists only while the loop runs,
                // whereas the handler is called long after.
                ArrangeSheets how = a.how;
                item->on("clicked", [item, how](Args&) {
                    // The frame is looked up at the click; a menu without a window simply ignores
                    // it.
                    if (Window* frame = frameOf(item)) frame->arrangeSheets(how);
                });
            }
            // Ctrl+F4 closes the active sheet, asking what the sheet asks before it goes.
            MenuItem* close = group->addItem("m_close_sheet", "关闭(&O)\tCtrl+F4");
            close->setMicroHelp("关闭当前窗口");
            // Three past F1 is F4, and the 256 on top is the Ctrl part. The text after the tab in
            // the item's wording only displays the key, so the two have to be changed together.
            close->setShortcut(KeyF1 + 3 + 256);
            close->on("clicked", [close](Args&) {
                Window* frame = frameOf(close);
                // Null without a frame as well as with no sheet active, and then nothing is
                // closed; the frame itself is never closed from here.
                if (Window* sheet = frame ? frame->activeSheet() : nullptr) Close(sheet);
            });
        }
        // Hidden, not removed, so the menu bar shows no drop-down that opens on nothing. With none
        // of the loan windows registered, for example, m_loan keeps its place in the menu but
        // cannot be seen.
        if (group->items().empty()) group->setVisible(false);
    }
    // Runs after all drop-downs are finished, because the jobs are spread over several of them:
    // m_shoukuan_add sits in m_finance, m_note_message in m_reminder.
    int order = 1;
    for (const ToolbarJob& job : kToolbarJobs) {
        // The `this->` is needed: the variable declared here is itself called item and would
        // otherwise hide the member function in its own initialiser. Null means that the job's
        // window class is not registered, and the button is left out.
        if (MenuItem* item = this->item(job.item))
            item->setToolbarItem(std::string(job.picture), std::string(job.text), order);
        // Counted for absent jobs too, so the numbers do not depend on which windows exist:
        // without m_feiyong_dengji_new5, number 2 stays unused and m_shoukuan_add still gets 3.
        ++order;
    }
}

}  // namespace vt
