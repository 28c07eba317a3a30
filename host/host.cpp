// Start-up of the host program: data source from app.ini, connection of sqlca, schema, frame window.
//
// The data source is read from a setting declared once below. A SQLite data source is a file path taken
// from the application folder; a postgresql:// address goes to the server as written. Every message that
// names the data source goes through redactDsn(), and the server's own error text is scrubbed of the
// password too, so no password reaches the screen.
#include "host.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "register_loanbook.h"
#include "schema/schema.h"
#include "sql/transaction.h"

namespace vt {
namespace {

// The data source the program connects to.
constexpr Setting kLocalDsn{"app.ini", "Data Source", "Local DSN", "vantorel.db"};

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

struct Span {
    size_t pos, len;
};

// Where the passwords of a postgresql:// address are: the part after ":" in the user information, and
// every "password=" parameter of the query. Positions into `dsn`.
std::vector<Span> passwordSpans(std::string_view dsn) {
    std::vector<Span> spans;
    if (!isServerAddress(dsn)) return spans;
    size_t start = dsn.find("://") + 3;
    size_t authorityEnd = dsn.find_first_of("/?", start);
    if (authorityEnd == std::string_view::npos) authorityEnd = dsn.size();
    size_t at = dsn.rfind('@', authorityEnd);
    if (at != std::string_view::npos && at >= start) {
        size_t colon = dsn.find(':', start);
        if (colon != std::string_view::npos && colon < at) spans.push_back({colon + 1, at - colon - 1});
    }
    size_t query = dsn.find('?', start);
    while (query != std::string_view::npos && query < dsn.size()) {
        size_t b = query + 1;
        size_t e = dsn.find('&', b);
        if (e == std::string_view::npos) e = dsn.size();
        std::string_view param = dsn.substr(b, e - b);
        constexpr std::string_view key = "password=";
        bool isPassword = param.size() >= key.size();
        for (size_t i = 0; isPassword && i < key.size(); ++i) {
            isPassword = std::tolower(static_cast<unsigned char>(param[i])) == key[i];
        }
        if (isPassword) spans.push_back({b + key.size(), e - b - key.size()});
        query = e < dsn.size() ? e : std::string_view::npos;
    }
    return spans;
}

// Replaces every occurrence of the data source's passwords in `text` by "***": a server message may
// quote the address it was given.
std::string scrubPasswords(std::string text, std::string_view dsn) {
    for (const Span& s : passwordSpans(dsn)) {
        std::string_view secret = dsn.substr(s.pos, s.len);
        if (secret.empty()) continue;
        for (size_t p = text.find(secret); p != std::string::npos; p = text.find(secret, p + 3)) {
            text.replace(p, secret.size(), "***");
        }
    }
    return text;
}

void showMessageBox(const std::string& text) {
    QMessageBox::critical(nullptr, QString::fromUtf8(kTitle.data(), static_cast<int>(kTitle.size())),
                          QString::fromStdString(text));
}

}  // namespace

std::string redactDsn(const std::string& dsn) {
    std::string out = dsn;
    std::vector<Span> spans = passwordSpans(dsn);
    // Back to front, so earlier positions stay valid.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
        if (it->len > 0) out.replace(it->pos, it->len, "***");
    }
    return out;
}

HostStart startHost(const StartupErrorSink& onError) {
    const StartupErrorSink& report = onError ? onError : StartupErrorSink(showMessageBox);
    HostStart result;

    // A first start finds no app.ini: write it with the default, so the user has a file to edit.
    if (!std::filesystem::exists(resolvePath(kLocalDsn.file))) {
        setSetting(kLocalDsn, kLocalDsn.defaultValue);
    }
    std::string dsn = setting(kLocalDsn);

    register_loanbook();

    Transaction& tx = sqlca();
    tx.Database = isServerAddress(dsn) ? dsn : resolvePath(dsn);
    tx.AutoCommit = false;
    if (tx.connect() != 0) {
        report("数据库连接失败!\n" + redactDsn(dsn) + "\n" + scrubPasswords(tx.SQLErrText, dsn));
        result.exitCode = 1;
        return result;
    }
    if (installSchema(tx) != 0) {
        report("数据库初始化失败!\n" + redactDsn(dsn) + "\n" + scrubPasswords(tx.SQLErrText, dsn));
        tx.disconnect();
        result.exitCode = 2;
        return result;
    }

    result.frame = std::make_unique<QMainWindow>();
    result.frame->setWindowTitle(QString::fromUtf8(kTitle.data(), static_cast<int>(kTitle.size())));
    result.frame->resize(1024, 768);
    result.frame->show();
    return result;
}

int runHost(int argc, char** argv) {
    QApplication app(argc, argv);
    HostStart start = startHost();
    if (!start.frame) return start.exitCode;
    int rc = app.exec();
    start.frame.reset();
    sqlca().disconnect();
    return rc;
}

}  // namespace vt
