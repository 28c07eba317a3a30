// Start-up of the host program: data source from app.ini, connection of sqlca, schema, the host's globals,
// then the splash or log-in window; after the log-in, the frame and the windows setup.ini asks for.
//
// The data source is read from a setting declared once below. A SQLite data source is a file path taken
// from the application folder; a postgresql:// address goes to the server as written. Every message that
// names the data source goes through redactDsn(); the transaction object keeps the password out of the
// server's error text, which is masked once more, so no password reaches the screen.
//
// Errors: a script that stops with a runtime error reaches the system error window through f_error_trap
// with sqlca (the program carries on afterwards), and the database error of a data window that has no
// dberror script of its own (or whose script answers nothing) gets f_dw_dberror's message box, from the
// first error on, the window's open script included (routeErrors()).
#include "host.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QString>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <vector>

#include "deliverables.h"
#include "dwcontrol/datawindow_control.h"
#include "f_dw_dberror.h"
#include "f_error_trap.h"
#include "host_globals.h"
#include "login.h"
#include "platform/platform.h"
#include "schema/schema.h"
#include "sql/transaction.h"
#include "uo_toolbar.h"
#include "w_doyouknow.h"
#include "w_login.h"
#include "w_main.h"
#include "w_message.h"
#include "w_sms_main.h"
#include "window/window.h"

namespace vt {
namespace {

// The data source the program connects to.
constexpr Setting kLocalDsn{"app.ini", "Data Source", "Local DSN", "vantorel.db"};
// The report title every printed list carries (is_报表标题).
constexpr Setting kReportTitle{"app.ini", "System", "ReportTitle", "Vantorel"};
// The reminder board shown after the log-in (the tips window's key is w_doyouknow's own).
constexpr Setting kReminderBoardAtStart{"setup.ini", "auto_message", "automessage", "0"};

constexpr std::string_view kTitle = "Vantorel";

bool isServerAddress(std::string_view dsn) {
    constexpr std::string_view a = "postgresql://", b = "postgres://";
    auto startsNoCase = [&](std::string_view prefix) {
        if (dsn.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(dsn[i])) != prefix[i]) return false;
        }
        return true;
    };
    return startsNoCase(a) || startsNoCase(b);
}

void showMessageBox(const std::string& text) {
    QMessageBox::critical(nullptr, QString::fromUtf8(kTitle.data(), static_cast<int>(kTitle.size())),
                          QString::fromStdString(text));
}

}  // namespace

std::string redactDsn(const std::string& dsn) {
    return maskPasswords(dsn);
}

void routeErrors() {
    setSystemErrorHook([](const ErrorObject&) { f_error_trap(sqlca()); });
    // f_dw_dberror's message for the codes it knows, the engine's own message for the others (it answers
    // 0); a data window with a dberror script that answers keeps its own handling.
    setDbErrorDefault(
        [](DataWindow& dw, long dbCode, long row) -> long { return f_dw_dberror(Value(dbCode), &dw, row); });
}

void registerHostClasses() {
    registerClass<w_login>("w_login");
    registerClass<w_main>("w_main");
    registerClass<w_message>("w_message");
    registerClass<uo_toolbar>("uo_toolbar");
    registerClass<uo_toolbar_button>("uo_toolbar_button");
    registerClass<uo_toolbar_space>("uo_toolbar_space");
    registerSmsWindows();
}

// The globals that do not depend on the operator: paths, texts, the session record's program fields.
static void fillStartGlobals(const std::string& dsn) {
    declareHostGlobals();
    GlobalStore& g = globals();
    std::string folder = applicationFolder();
    std::string title = setting(kReportTitle);
    g.set("gs_tishi", Value("提示"));
    g.set("is_报表标题", Value(title));
    g.set("gs_path", Value(folder));
    g.set("gs_current_directory", Value(QDir::currentPath().toStdString()));
    g.set("gs_inifile", Value(resolvePath("vantorel.ini")));
    g.set("gs_searchfile", Value(resolvePath("filter.ini")));
    g.set("gs_webbrowsername", Value("xdg-open"));
    g.set("ls_dateymd", Value(QDate::currentDate().toString("yyyyMMdd").toStdString()));
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QSize size = s->size();
        g.set("gs_screen", Value(std::to_string(size.width()) + "*" + std::to_string(size.height())));
    }
    str_sys.systemname = std::string(kTitle);
    str_sys.ver = VANTOREL_VERSION;
    str_sys.usercorp = title;
    str_sys.dbver =
        isServerAddress(dsn) ? "PostgreSQL" : (!odbcDataSourceName(dsn).empty() ? "ODBC" : "SQLite");
}

HostStart startHost(const StartupErrorSink& onError) {
    const StartupErrorSink& report = onError ? onError : StartupErrorSink(showMessageBox);
    HostStart result;

    // A first start finds no app.ini: write it with the default, so the user has a file to edit.
    if (!std::filesystem::exists(resolvePath(kLocalDsn.file))) {
        setSetting(kLocalDsn, kLocalDsn.defaultValue);
    }
    std::string dsn = setting(kLocalDsn);

    // The host's own classes first, then the deliverables in library order: the first registration of a
    // name wins.
    registerHostClasses();
    registerDeliverables();
    routeErrors();
    fillStartGlobals(dsn);
    if (!sealPasswordSettings()) {
        report("无法保存 app.ini 中的账户设置!");
        result.exitCode = 3;
        return result;
    }

    Transaction& tx = sqlca();
    tx.Database = isServerAddress(dsn) || !odbcDataSourceName(dsn).empty() ? dsn : resolvePath(dsn);
    tx.AutoCommit = false;
    if (tx.connect() != 0) {
        report("数据库连接失败!\n" + redactDsn(dsn) + "\n" + maskPasswords(tx.SQLErrText));
        result.exitCode = 1;
        return result;
    }
    if (installSchema(tx) != 0) {
        report("数据库初始化失败!\n" + redactDsn(dsn) + "\n" + maskPasswords(tx.SQLErrText));
        tx.disconnect();
        result.exitCode = 2;
        return result;
    }

    // The splash window opens the log-in itself when it closes; when it is gone already (or could not
    // open), the log-in it queued is waited for, and opened here only when none comes.
    if (classes().contains("w_splash")) {
        Window* splash = Open("w_splash");
        if (splash && isOpen("w_splash")) {
            result.first = splash;
        } else {
            if (!isOpen("w_login")) QCoreApplication::processEvents();
            result.first = openInstance("w_login");
            if (!result.first) result.first = Open("w_login");
        }
    } else {
        result.first = Open("w_login");
    }
    if (!result.first) {
        report("无法打开登录窗口!");
        tx.disconnect();
        result.exitCode = 4;
    }
    return result;
}

Window* openMainFrame() {
    Window* frame = Open("w_main");
    if (!frame) return nullptr;
    // The tips window belongs to the frame: the log-in window, still open here, closes right after.
    if (setting(w_doyouknow::kShowAtStart) == "1" && classes().contains("w_doyouknow")) {
        Open("w_doyouknow", {.parent = frame});
    }
    if (setting(kReminderBoardAtStart) == "1" && classes().contains("w_note_message")) {
        Open("w_note_message", {.parent = frame});
    }
    return frame;
}

int runHost(int argc, char** argv) {
    QApplication app(argc, argv);
    HostStart start = startHost();
    if (start.exitCode != 0) return start.exitCode;
    int rc = app.exec();
    closeAllWindows();
    sqlca().disconnect();
    return rc;
}

}  // namespace vt
