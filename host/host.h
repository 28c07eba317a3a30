// The host program: start-up of Vantorel, its log-in and its frame window.
//
// Start-up reads the data source from app.ini in the application folder (writing the file with the
// default when it is missing), registers the host's classes and every deliverable's, declares the globals,
// connects the global transaction object sqlca, lays the schema on the database (a new SQLite database is
// created on the first start) and opens the splash window, which opens the log-in, or the log-in itself.
// A successful log-in opens the frame w_main (openMainFrame()). main() only makes the application object
// and runs runHost(); tests drive startHost() in-process.
#pragma once

#include <functional>
#include <string>

#include <QIcon>

#include "schema/schema.h"
#include "sql/transaction.h"
#include "window/object.h"

namespace vt {

class Window;

// What start-up leaves: the first window (splash or log-in) when everything went well, else the exit
// code to end with.
struct HostStart {
    Ref<Window> first;
    int exitCode = 0;
};

// Shows a start-up failure to the user. The default is a message box; tests pass their own.
using StartupErrorSink = std::function<void(const std::string& text)>;

// Runs the start-up sequence up to the open splash or log-in window. Needs a QApplication. On a failure
// to connect or to lay the schema it reports the error through `onError` (the data source's password
// never appears in it) and returns no window and a non-zero exit code.
HostStart startHost(const StartupErrorSink& onError = {});

// What the start shows while it brings the database up to the build (the first start of a new build on a
// database of years lays its new indexes for a while): the progress window w_message with "正在更新数据库
// 结构,请稍候...", what it does and how far it is; a second workstation starting meanwhile waits under the
// same words. Painted when something changed or a tenth of a second passed.
SchemaProgressSink schemaProgressWindow();
// Brings the database of `tx` up to the build as the start does (installSchema): the installer works on a
// thread of its own while this one keeps schemaProgressWindow() painted with what it last told, taking no
// input meanwhile, so the window repaints however long one statement of it runs. Without a QApplication
// the installer runs here. Answers installSchema's code.
long installSchemaShown(Transaction& tx);

// Routes errors as the program handles them: the system-error hook opens the system error window for
// sqlca (f_error_trap) and the program carries on; a database error that a data window leaves unanswered
// goes to f_dw_dberror. Start-up calls it; safe to call again.
void routeErrors();

// The program's own icon (res/icons), which every window of the program carries.
QIcon programIcon();

// The program's icon on every window; what the desk shows of the runtime's work: long work in the progress
// window w_message (vt::BusyScope), the path of every file the PDF printer wrote for the clerk in a message.
// Start-up calls it.
void installDeskServices();

// Registers the host's window and user-object classes by name (safe to call again).
void registerHostClasses();

// After the log-in: opens the frame, then the tips window and the reminder board when setup.ini asks for
// them and their classes exist. Returns the frame, or null when it could not open.
Ref<Window> openMainFrame();

// The whole program: application object, start-up, event loop. Returns the process's exit code.
int runHost(int argc, char** argv);

// The data source as it may be shown to a person: its passwords replaced by "***" (vt::maskPasswords).
// Used for every message that names the data source.
std::string redactDsn(const std::string& dsn);
// The server ("host:port") and the database of a postgresql:// address, as the status line shows them:
// no user, password or connect option.
std::string serverAndDatabase(const std::string& address);

}  // namespace vt
