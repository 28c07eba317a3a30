#include "w_error_trap.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/private_file.h"
#include "system_error_record.h"
#include "text/text.h"
#include "value/value.h"

namespace {

constexpr std::string_view kAsterisks = "        **********************************************";

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Appends `text` and a line end to a file of the current directory, in the GBK code page. A file that
// cannot be opened is passed over silently: the window shows the error all the same.
void appendLines(const char* file, const std::vector<std::string>& writes) {
    // The log keeps the data of the failed statements: its user's alone.
    if (!vt::preparePrivateFile(file)) return;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) return;
    for (const std::string& w : writes) out << vt::toGbk(w) << "\r\n";
}

// The SQL code as text; empty while it is null (no statement has run on the transaction yet).
std::string sqlCodeText(const vt::Transaction& t) {
    return t.SQLCode ? std::to_string(*t.SQLCode) : std::string();
}

}  // namespace

std::string w_error_trap::translateErrorNumber(int number) {
    switch (number) {
        case 1004:
            return "  译文: 对象没有被提及 !";
        case 1008:
            return "  译文: 数据窗口没有指定的行号或列号（列名）!";
        case 1014:
            return "  译文: 数据窗口列的数据类型和 GetItem 类函数不匹配 !";
        default:
            return {};
    }
}

std::string w_error_trap::translateDbCode(long code) {
    switch (code) {
        case 1105:
            return "  译文: 数据库日志满,请通知系统管理员清日志!";
        case 2627:
            return "  译文: 您新增的记录已存在，插入失败! 也许是网络冲突，请您稍后再做此项操作。";
        case -932:
            return "  译文: 请检查网络是否正常工作!";
        case 10004:
            return "  译文: 请检查数据库是否正常工作!";
        case 999:
            return "  译文: 请检查服务器是否正常工作!";
        default:
            return {};
    }
}

std::string w_error_trap::maskSecrets(std::string text) {
    return vt::maskPasswords(std::move(text));
}

std::string w_error_trap::formatNow() {
    const vt::DateTime now = vt::Now();
    const vt::Date d = now.date();
    const vt::Time t = now.time();
    int hour12 = t.hour() % 12;
    if (hour12 == 0) hour12 = 12;
    char time[32];
    std::snprintf(time, sizeof time, "%d:%02d:%02d %s", hour12, t.minute(), t.second(),
                  t.hour() < 12 ? "am" : "pm");
    return std::to_string(d.year()) + "年" + std::to_string(d.month()) + "月" + std::to_string(d.day()) +
           "日     " + time;
}

w_error_trap::w_error_trap() {
    setClassName("w_error_trap");
    setWindowType(vt::WindowType::Response);
    setTitle("错误信息");
    setIcon("Error!");
    setTitleBar(true);
    setControlMenu(true);
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    move(416, 260);
    resize(2240, 1312);
    setBackColor(78160032);

    cb_1 = add<vt::CommandButton>("cb_1", {78, 1068, 329, 88});
    cb_1->setText("&E-Mail...");
    cb_1->setEnabled(false);
    cb_print = add<vt::CommandButton>("cb_print", {1737, 1068, 379, 88});
    cb_print->setText("打印(&P)");
    cb_print->setDefault(true);
    cb_continue = add<vt::CommandButton>("cb_continue", {1312, 1068, 379, 88});
    cb_continue->setText("继续(&C)");
    cb_continue->setCancel(true);  // Esc leaves the window as 继续 does
    cb_exit = add<vt::CommandButton>("cb_exit", {873, 1068, 379, 88});
    cb_exit->setText("关闭(&Q)");
    // Enabled, so that the operator can scroll to the last rows of the form; its columns have no tab
    // order, so nothing in it can be edited.
    dw_error = add<vt::DataWindow>("dw_error", {73, 92, 2048, 884});
    dw_error->setDataObject("d_system_error");
    gb_1 = add<vt::GroupBox>("gb_1", {37, 20, 2117, 996});
    gb_1->setText("系统错误");
    gb_1->setTextColor(33554432);
    gb_1->setBackColor(67108864);
    for (vt::Control* ctl : controls()) ctl->setFont("宋体", -9, 400);

    on("open", [this](vt::Args&) {
        c();
        idc_timetemp = idc_time;
        auto* parm = openMessage().powerObjectParm.as<Parm>();
        vt::Transaction& ls_sqlca = parm && parm->sqlca ? *parm->sqlca : vt::sqlca();
        vt::ErrorObject& err = vt::error();
        if (ls_sqlca.SQLCode && *ls_sqlca.SQLCode == 0 && ls_sqlca.SQLDBCode == 0 && err.number == 0) {
            vt::Close(this);
            return;
        }
        const std::string appName = QCoreApplication::applicationName().toStdString();
        std::string ls_userid;
        unsigned long lul_value = 255;
        getusernamea(ls_userid, lul_value);

        // The translation goes into the error record itself; a second report of the same record does
        // not add it again.
        const std::string numberText = translateErrorNumber(err.number);
        if (!numberText.empty() && !endsWith(err.text, numberText)) err.text += numberText;

        const std::string ls_sqltext_error =
            maskSecrets(ls_sqlca.SQLErrText) + translateDbCode(ls_sqlca.SQLDBCode);
        fw_write2file(ls_sqlca, ls_sqltext_error, ls_userid, appName);

        dw_error->reset();
        const long row = dw_error->insertRow(0);
        fillSystemErrorRecord(*dw_error, row, err);
        dw_error->setItem(row, "datetime_error", formatNow());
        dw_error->setItem(row, "server_name_error", maskSecrets(ls_sqlca.ServerName));
        dw_error->setItem(row, "database_error", maskSecrets(ls_sqlca.Database));
        dw_error->setItem(row, "APPLICATION_ERROR", appName);
        dw_error->setItem(row, "SQLCA_error", sqlCodeText(ls_sqlca));
        dw_error->setItem(row, "SQLDBCA_error", std::to_string(ls_sqlca.SQLDBCode));
        dw_error->setItem(row, "SQLTEXT_error", ls_sqltext_error);
        dw_error->setItem(row, "UserID", ls_userid);
    });
    on("doubleclicked", [this](vt::Args&) { writeConnectionDump(); });
    on("timer", [this](vt::Args&) {
        const long maximum = std::atol(dw_error->describe("DataWindow.VerticalScrollMaximum").c_str());
        if (il_dwhorizontalpost > maximum)
            il_dwhorizontalpost = 1;
        else
            il_dwhorizontalpost += 4;
        dw_error->modify("DataWindow.VerticalScrollPosition='" + std::to_string(il_dwhorizontalpost) + "'");
    });

    // No mail system is configured on the workstation, so the log-on fails as the handler reports it.
    cb_1->on("clicked", [](vt::Args&) { vt::MessageBox("邮件登录", "邮件登录失败!"); });
    // The default button (Enter): moves the focus to 继续 and prints nothing.
    cb_print->on("clicked", [this](vt::Args&) { cb_continue->setFocus(); });
    cb_continue->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_exit->on("clicked", [this](vt::Args&) {
        setTimer(0);
        vt::Close(this);
    });

    // Auto-scroll of the record: runs while the record has the focus; a click pauses and resumes it.
    dw_error->on("getfocus", [this](vt::Args&) { setTimer(idc_time); });
    dw_error->on("losefocus", [this](vt::Args&) { setTimer(0); });
    dw_error->on("rbuttondown", [this](vt::Args&) { setTimer(0); });
    dw_error->on("clicked", [this](vt::Args&) {
        idc_time = idc_time == 0 ? idc_timetemp : 0;
        setTimer(idc_time);
    });
    dw_error->on("scrollvertical",
                 [this](vt::Args& a) { il_dwhorizontalpost = static_cast<long>(a.toLong(0)); });
    // The record is never retrieved or updated; a database error of it is not reported again from
    // inside the error window.
    dw_error->on("dberror", [](vt::Args&) -> vt::Value { return 1; });
}

bool w_error_trap::getusernamea(std::string& name, unsigned long& len) {
    name.clear();
    std::string found;
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) found = pw->pw_name;
    if (found.empty()) {
        if (const char* env = std::getenv("USER")) found = env;
    }
    if (found.empty() || found.size() + 1 > len) return false;
    name = found;
    len = static_cast<unsigned long>(found.size() + 1);
    return true;
}

std::string w_error_trap::fw_geterrortext(vt::Transaction& as_sqlca, const std::string& as_sqltext_error,
                                          const std::string& as_userid, const std::string& as_appname) {
    const vt::ErrorObject& err = vt::error();
    const std::string lines[] = {
        "       日期时间 : " + formatNow(),
        "       错误代码 : " + std::to_string(err.number),
        "       错误信息 : " + err.text,
        "SQL语句错误代码 : " + sqlCodeText(as_sqlca),
        " 数据库错误代码 : " + std::to_string(as_sqlca.SQLDBCode),
        " 数据库错误信息 : " + as_sqltext_error,
        "      窗口/菜单 : " + err.windowMenu,
        "           对象 : " + err.object,
        "      事件/函数 : " + err.objectEvent,
        "           行号 : " + std::to_string(err.line),
        "     应用程序名 : " + as_appname,
        "       数据库名 : " + maskSecrets(as_sqlca.Database),
        "       服务器名 : " + maskSecrets(as_sqlca.ServerName),
        "         用户名 : " + as_userid,
        "",
        std::string(kAsterisks),
        "",
    };
    is_errortext.clear();
    for (const std::string& l : lines) is_errortext += l + "\r\n";
    return is_errortext;
}

int w_error_trap::fw_write2file(vt::Transaction& as_sqlca, const std::string& as_sqltext_error,
                                const std::string& as_userid, const std::string& as_appname) {
    appendLines("err_info.txt", {fw_geterrortext(as_sqlca, as_sqltext_error, as_userid, as_appname)});
    return 1;
}

int w_error_trap::c() {
    return vt::centerWindow(this, vt::CenterArea::Screen, 0.5, 0.5, vt::CenterClamp::OversizeAtOne);
}

void w_error_trap::writeConnectionDump() {
    const vt::Transaction& s = vt::sqlca();
    const std::string stars = std::string(kAsterisks) + "\t";
    appendLines("app_ini.txt", {
                                   " \t ",
                                   stars,
                                   " \t ",
                                   "       sqlca.DBMS : " + s.DBMS + "\t",
                                   "    sqlca.Database: " + maskSecrets(s.Database) + "\t",
                                   "      sqlca.LogID : " + s.LogID + "\t",
                                   "    sqlca.LogPass : \t",
                                   " sqlca.ServerName : " + maskSecrets(s.ServerName) + "\t",
                                   "     sqlca.UserID : " + s.UserID + "\t",
                                   "     sqlca.DBPass : \t",
                                   "       sqlca.Lock : " + s.Lock + "\t",
                                   "     sqlca.DbParm : " + maskSecrets(s.DBParm) + "\t",
                                   " \t ",
                                   stars,
                                   " \t ",
                               });
}
