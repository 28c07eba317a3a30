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

#include <unistd.h>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "deliverables.h"
#include "dwcontrol/datawindow_control.h"
#include "f_dw_dberror.h"
#include "f_error_trap.h"
#include "host_globals.h"
#include "host_services.h"
#include "login.h"
#include "m_main.h"
#include "platform/platform.h"
#include "print/print.h"
#include "schema/schema.h"
#include "sql/error_text.h"
#include "sql/maintenance.h"
#include "sql/transaction.h"
#include "text/details.h"
#include "text/text.h"
#include "uo_pfc_statusbar.h"
#include "uo_toolbar.h"
#include "w_doyouknow.h"
#include "w_login.h"
#include "w_main.h"
#include "w_message.h"
#include "w_sms_main.h"
#include "window/busy.h"
#include "window/dialogs.h"
#include "window/window.h"

namespace vt {
namespace {

// The data source the program connects to.
constexpr Setting kLocalDsn{"app.ini", "Data Source", "Local DSN", "vantorel.db"};
// The report title every printed list carries (is_报表标题): the company's name. A blank setting counts
// as none, so that a printed list always has the title its layout leaves room for.
constexpr Setting kReportTitle{"app.ini", "System", "ReportTitle", "Vantorel"};

constexpr std::string_view kTitle = "Vantorel";
// What a first start that brings the database up to the build shows, at each workstation.
constexpr std::string_view kSchemaText = "正在更新数据库结构,请稍候...";

bool isServerAddress(std::string_view dsn) {
    return vt::startsWithNoCase(dsn, "postgresql://") || vt::startsWithNoCase(dsn, "postgres://");
}

// Whether `path` names a database file that holds nothing at all: never laid out as a new system, which
// would look as if every record were lost.
bool emptyDatabaseFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec;
}

// What the file system tells about a SQLite data source that could not be used: the file must not be
// empty (the engine opens an empty file as a new database), the folder must exist and take new files (the
// database keeps its journal files beside it), the file must be writable. `settingAtFault` is cleared
// when the setting is not to blame (an empty file is where the setting says: it is restored, not looked
// for elsewhere). Empty when the file system shows nothing wrong.
std::string sqliteCause(const std::string& path, bool& settingAtFault) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path file(path);
    settingAtFault = false;
    if (emptyDatabaseFile(path)) return sql::damagedFileText(path, sql::FileFault::empty);
    settingAtFault = true;
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "数据库文件所在的文件夹不存在: " + folder.string();
    if (fs::is_directory(file, ec)) {
        return "数据库文件的位置上是一个文件夹: " + file.string() +
               "\n请把设置改为数据库文件的名称(而不是文件夹的名称),或把这个文件夹移走。";
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        return "数据库文件所在的文件夹不可写入: " + folder.string() +
               "\n数据库要在这个文件夹里建立日志文件,请给这个文件夹写入权限,或把数据库放到可写入的文件夹。";
    }
    if (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0)
        return "数据库文件是只读的: " + file.string();
    return {};
}

// A start-up failure as the user sees it: the headline, the cause, the setting to check with the data
// source it holds where the setting may be at fault, and the engine's own words as the details. No
// password appears in it. The cause and the setting are decided by the failure's code: the back-ends tell
// a connect's failure by its kind (sql::connectText: the kind's words before the details, none where it
// could only not connect). A damaged file (the code of sql::kDamagedCode) and a full disk (1105) are not
// the setting's fault; otherwise a SQLite file is looked at first (an empty file, a folder missing or not
// writable, a file read-only), then what the back-end told.
std::string startupFailure(std::string_view headline, const std::string& dsn, const std::string& database,
                           long dbCode, const std::string& driverText, bool sqlite) {
    const auto [told, engine] = splitDetails(maskPasswords(driverText));
    bool settingAtFault = dbCode != sql::kDamagedCode && dbCode != 1105;
    std::string cause;
    if (sqlite && settingAtFault) cause = sqliteCause(database, settingAtFault);
    if (cause.empty()) cause = told;
    std::string text(headline);
    if (!cause.empty()) text += "\n" + cause;
    if (settingAtFault)
        text += "\n请检查 app.ini 中 \"Data Source\" 节的 \"Local DSN\" 设置:\n" + redactDsn(dsn);
    return withDetails(std::move(text), engine);
}

void showMessageBox(const std::string& text) {
    MessageBox(std::string(kTitle), text, MsgIcon::StopSign);
}

}  // namespace

SchemaProgressSink schemaProgressWindow() {
    struct Shown {
        QElapsedTimer painted;
        std::string doing;
        int permille = -2;
    };
    auto shown = std::make_shared<Shown>();
    return [shown](const SchemaProgress& p) {
        std::string doing;
        int permille = -1;
        switch (p.stage) {
            case SchemaProgress::Stage::Waiting:
                doing = "另一个工作站正在更新数据库结构,它完成后本机接着启动";
                break;
            case SchemaProgress::Stage::Laying:
                doing = "建立新版本的数据表和索引:第 " + std::to_string(p.step) + " 项,共 " +
                        std::to_string(p.steps) + " 项";
                break;
            case SchemaProgress::Stage::Statistics:
                doing = "统计新索引的数据分布:第 " + std::to_string(p.step) + " 个表,共 " +
                        std::to_string(p.steps) + " 个表";
                break;
        }
        if (p.stage != SchemaProgress::Stage::Waiting)
            permille = p.total > 0 ? std::clamp(static_cast<int>(1000 * p.done / p.total), 0, 999) : 0;
        if (doing == shown->doing && permille == shown->permille && shown->painted.isValid() &&
            shown->painted.elapsed() < 100)
            return;
        shown->doing = doing;
        shown->permille = permille;
        shown->painted.start();
        showMessageProgress(std::string(kSchemaText), doing, permille);
    };
}

long installSchemaShown(Transaction& tx) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return installSchema(tx);
    // What the installer last told, handed from its thread to this one.
    struct Told {
        std::mutex lock;
        std::optional<SchemaProgress> progress;
        std::atomic<bool> done{false};
    } told;
    long rc = 0;
    std::thread installer([&] {
        rc = installSchema(tx, [&](const SchemaProgress& p) {
            const std::lock_guard<std::mutex> hold(told.lock);
            told.progress = p;
        });
        told.done = true;
    });
    const SchemaProgressSink window = schemaProgressWindow();
    while (!told.done) {
        std::optional<SchemaProgress> now;
        {
            const std::lock_guard<std::mutex> hold(told.lock);
            now.swap(told.progress);
        }
        if (now) window(*now);
        // Paint and timer events only: a click meanwhile would reach windows in the middle of the start.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    installer.join();
    // Its last word too, however quickly it came.
    if (told.progress) window(*told.progress);
    return rc;
}

std::string redactDsn(const std::string& dsn) {
    return maskPasswords(dsn);
}

std::string serverAndDatabase(const std::string& address) {
    const QUrl url(QString::fromStdString(address));
    const QUrlQuery query(url);
    QString host = url.host();
    if (host.isEmpty()) host = query.queryItemValue("host", QUrl::FullyDecoded);
    if (host.isEmpty()) host = "localhost";
    if (url.port() > 0) host += ":" + QString::number(url.port());
    QString database = url.path(QUrl::FullyDecoded).mid(1);
    if (database.isEmpty()) database = query.queryItemValue("dbname", QUrl::FullyDecoded);
    if (database.isEmpty()) database = url.userName();  // the server's default: the user's own database
    return (host + "/" + database).toStdString();
}

void routeErrors() {
    // A statement waiting for a lock another workstation holds shows the busy cursor until the program
    // takes events again, that is until the statement is done.
    setDatabaseWaitHook([] {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QTimer::singleShot(0, [] { QApplication::restoreOverrideCursor(); });
    });
    setSystemErrorHook([](const ErrorObject&) { f_error_trap(sqlca()); });
    setRefusedRollbackNotice([](const std::string& text) { MessageBox("提示", text, MsgIcon::StopSign); });
    // f_dw_dberror's message for the codes it knows, the engine's own message for the others (it answers
    // 0); a data window with a dberror script that answers keeps its own handling.
    setDbErrorDefault(
        [](DataWindow& dw, long dbCode, long row) -> long { return f_dw_dberror(Value(dbCode), &dw, row); });
}

QIcon programIcon() {
    QIcon icon;
    for (const char* size : {"48", "128"}) {
        const QString file = QString::fromStdString(resourceFolder()) + "/icons/vantorel-" + size + ".png";
        if (QFileInfo::exists(file)) icon.addFile(file);
    }
    return icon;
}

void installDeskServices() {
    // Every window of the program carries the program's own icon, sheets and dialogs included.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::setWindowIcon(programIcon());
    setBusyWindow({[](const std::string& text) { openMessageWindow(text); }, [] { closeMessageWindow(); },
                   [](const std::string& text, const std::string& doing, int permille) {
                       showMessageProgress(text, doing, permille);
                   }});
    print::setPrintedFileNotice(
        [](const std::string& path) { MessageBox("提示", "已打印到文件:\n" + path, MsgIcon::Information); });
    print::setPrintFailedNotice([](const std::string& path) {
        MessageBox("提示", "打印失败,文件没有写成:\n" + path, MsgIcon::Exclamation);
    });
}

void registerHostClasses() {
    registerClass<w_login>("w_login");
    registerClass<w_main>("w_main");
    registerClass<m_main>("m_main");
    registerClass<w_message>("w_message");
    registerClass<uo_toolbar>("uo_toolbar");
    registerClass<uo_pfc_statusbar>("uo_pfc_statusbar");
    registerClass<m_main>("m_main");
    registerClass<uo_toolbar_button>("uo_toolbar_button");
    registerClass<uo_toolbar_space>("uo_toolbar_space");
    registerClass<pfc_n_cst_resize>("pfc_n_cst_resize");
    registerSmsWindows();
}

// The globals that do not depend on the operator: paths, texts, the session record's program fields.
static void fillStartGlobals(const std::string& dsn) {
    declareHostGlobals();
    GlobalStore& g = globals();
    std::string folder = applicationFolder();
    std::string title = setting(kReportTitle);
    if (title.find_first_not_of(" \t") == std::string::npos) title = std::string(kReportTitle.defaultValue);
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
    loadToolkitTranslations();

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
    installDeskServices();
    fillStartGlobals(dsn);
    if (!sealPasswordSettings()) {
        report("无法保存 app.ini 中的账户设置!");
        result.exitCode = 3;
        return result;
    }

    // What a restore killed at work left in the temporary folder (the whole books) goes first.
    removeStrandedRestoreCopies();
    Transaction& tx = sqlca();
    const bool sqlite = !isServerAddress(dsn) && odbcDataSourceName(dsn).empty();
    tx.Database = sqlite ? resolvePath(dsn) : dsn;
    tx.AutoCommit = false;
    // A server can take its time to answer: the user sees what the program waits for.
    openMessageWindow("正在连接数据库,请稍候...");
    // A new database is laid out only where no file is: an empty file is refused as it stands.
    int failed = sqlite && emptyDatabaseFile(tx.Database)
                     ? 1
                     : (tx.connect() != 0 ? 1 : (installSchemaShown(tx) != 0 ? 2 : 0));
    closeMessageWindow();
    if (failed != 0) {
        std::string_view headline = failed == 1 ? "无法连接数据库!" : "数据库初始化失败!";
        report(startupFailure(headline, dsn, tx.Database, tx.SQLDBCode, tx.SQLErrText, sqlite));
        if (failed == 2) tx.disconnect();
        result.exitCode = failed;
        return result;
    }

    // The splash window opens the log-in itself when it closes; when it is gone already (or could not
    // open), the log-in it queued is waited for, and opened here only when none comes.
    if (classes().contains("w_splash")) {
        Ref<Window> splash = Open("w_splash");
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

// The automatic accrual of the fixed dues: its hidden window is called once after the log-in and again
// after every local midnight while the frame is open, and closes with the frame. The run itself decides
// whether the month is due and whether it is done already.
void startFixedDuesAccrual(Window* frame) {
    if (!classes().contains("w_koukuan_auto")) return;
    Ref<Window> accrual = Open("w_koukuan_auto", {.parent = frame});
    if (!accrual) return;
    accrual->triggerEvent("wf_koukuan_auto");
    if (!frame->widget()) return;
    auto* midnight = new QTimer(frame->widget());
    midnight->setSingleShot(true);
    auto arm = [midnight] {
        const QDateTime now = QDateTime::currentDateTime();
        midnight->start(
            std::max<qint64>(1000, now.msecsTo(QDateTime(now.date().addDays(1), QTime(0, 0, 1)))));
    };
    QObject::connect(midnight, &QTimer::timeout, [accrual, arm] {
        if (accrual) accrual->triggerEvent("wf_koukuan_auto");
        arm();
    });
    arm();
    frame->on("close", [accrual](Args&) {
        if (accrual) Close(accrual.get());
    });
}

Ref<Window> openMainFrame() {
    Ref<Window> frame = Open("w_main");
    if (!frame) return nullptr;
    // The tips window belongs to the frame: the log-in window, still open here, closes right after.
    if (setting(w_doyouknow::kShowAtStart) == "1" && classes().contains("w_doyouknow")) {
        Open("w_doyouknow", {.parent = frame.get()});
    }
    startFixedDuesAccrual(frame.get());
    if (!frame) return nullptr;
    if (setting(kReminderBoardAtStart) == "1" && classes().contains("w_note_message")) {
        Open("w_note_message", {.parent = frame.get()});
    }
    return frame;
}

// Started from the desktop entry (`--user-data`), the program keeps its files (app.ini, the SQLite
// database, its other settings and backups) in a folder of its own under the user's data home,
// $XDG_DATA_HOME/vantorel (~/.local/share/vantorel when unset), rather than in the folder the desktop
// starts it in (the home folder itself); started from a shell it keeps them in the folder it is started in.
static void enterUserDataFolder(int argc, char** argv) {
    bool asked = false;
    for (int i = 1; i < argc; ++i) asked = asked || std::string_view(argv[i]) == "--user-data";
    if (!asked) return;
    std::filesystem::path home;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
        home = data;
    } else if (const char* user = std::getenv("HOME"); user && user[0]) {
        home = std::filesystem::path(user) / ".local" / "share";
    } else {
        return;
    }
    const std::filesystem::path folder = home / "vantorel";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec) std::filesystem::current_path(folder, ec);
}

int runHost(int argc, char** argv) {
    enterUserDataFolder(argc, argv);
    QApplication app(argc, argv);
    HostStart start = startHost();
    if (start.exitCode != 0) return start.exitCode;
    int rc = app.exec();
    closeAllWindows();
    sqlca().disconnect();
    return rc;
}

}  // namespace vt
