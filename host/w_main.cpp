#include "w_main.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

#include "coreframe_users.h"
#include "host.h"
#include "host_globals.h"
#include "host_services.h"
#include "m_main.h"
#include "sql/transaction.h"
#include "str_system.h"

namespace vt {
namespace {

std::string today() {
    return QDate::currentDate().toString("yyyy-MM-dd").toStdString();
}

// The database as the clerk may see it: the back-end and the file's name, or the server and the database
// on it.
std::string databaseText() {
    const std::string& db = sqlca().Database;
    if (str_sys.dbver == "SQLite")
        return "SQLite " + QFileInfo(QString::fromStdString(db)).fileName().toStdString();
    return str_sys.dbver + " " + serverAndDatabase(db);
}

}  // namespace

w_main::w_main() {
    setClassName("w_main");
    setWindowType(WindowType::MDIHelp);
    setTitle(kFrameTitle);
    resize(4680, 2980);
    setWindowState(WindowState::Maximized);
    // The operator's stored menu rights apply before the menu bar and toolbar are built from it.
    auto menu = std::make_unique<m_main>();
    users_apply_login_rights(menu.get());
    setMenu(std::move(menu));
    uo_statusbar = add<uo_pfc_statusbar>("uo_statusbar", {0, 0, 2700, uo_pfc_statusbar::kHeight});

    on("open", [this](Args&) { wf_place_statusbar(); });
}

std::string w_main::of_operatortext() {
    const Value name = globals().get("gs_操作员姓名");
    return "操作员: " + (name.isNull() || name.toString().empty() ? str_sys.username : name.toString());
}

// The panels sit at the right of the frame's status line, its micro-help keeps the left; each panel as
// wide as its text. The date panel turns over at midnight.
void w_main::wf_place_statusbar() {
    QMainWindow* top = widget();
    if (!top || !uo_statusbar->widget()) return;
    const std::vector<std::string> texts{of_operatortext(), "日期: " + today(), "数据库: " + databaseText()};
    const QFontMetrics metrics(QApplication::font());
    std::vector<uo_pfc_statusbar::Panel> panels;
    int width = 0;
    for (const std::string& t : texts) {
        const int w = metrics.horizontalAdvance(QString::fromStdString(t)) * 5 / 4 + 24;
        uo_pfc_statusbar::Panel panel;
        panel.text = t;
        panel.width = w;
        panel.alignment = 2;
        panels.push_back(panel);
        width += w;
    }
    uo_statusbar->addPanels(panels);
    QWidget* bar = uo_statusbar->widget();
    bar->setFixedSize(width, metrics.height() + 10);
    top->statusBar()->addPermanentWidget(bar);
    bar->show();
    auto* clock = new QTimer(bar);
    QObject::connect(clock, &QTimer::timeout, bar,
                     [this] { uo_statusbar->of_settext(2, "日期: " + today()); });
    clock->start(60 * 1000);
}

}  // namespace vt
