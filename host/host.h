// The host program: start-up of Vantorel and its frame window.
//
// Start-up reads the data source from app.ini in the application folder (writing the file with the
// default when it is missing), connects the global transaction object sqlca, lays the schema on the
// database (a new SQLite database is created on the first start) and opens the frame window. main() only
// makes the application object and runs runHost(); tests drive startHost() in-process.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QMainWindow>

namespace vt {

// What start-up leaves: the frame window when everything went well, else the exit code to end with.
struct HostStart {
    std::unique_ptr<QMainWindow> frame;
    int exitCode = 0;
};

// Shows a start-up failure to the user. The default is a message box; tests pass their own.
using StartupErrorSink = std::function<void(const std::string& text)>;

// Runs the start-up sequence up to the shown frame window. Needs a QApplication. On a failure to connect
// or to lay the schema it reports the error through `onError` (the data source's password never appears
// in it) and returns no frame and a non-zero exit code.
HostStart startHost(const StartupErrorSink& onError = {});

// The whole program: application object, start-up, event loop. Returns the process's exit code.
int runHost(int argc, char** argv);

// The data source as it may be shown to a person: a password in a postgresql:// address is replaced by
// "***". Used for every message that names the data source.
std::string redactDsn(const std::string& dsn);

}  // namespace vt
