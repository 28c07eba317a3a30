// m_root: builds the system, window and help menus and runs the four items that act.
#include "m_root.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/platform.h"

namespace {

// Holds the replaceable launcher in a function-local static, created on first use. It can
// therefore be set before any menu exists, and every m_root shares the same one. It is empty until
// setDesktopLauncher fills it.
std::function<bool(m_root::DesktopAction)>& launcher() {
    static std::function<bool(m_root::DesktopAction)> l;
    return l;
}

// The desktop's calculator: the first of the usual calculator programs found on the program search path,
// started detached so that every click starts a new one. The names are fixed here.
bool startCalculator() {
    // The order is the preference: with only kcalc and xcalc installed, kcalc is started.
    for (const char* program :
         {"gnome-calculator", "kcalc", "qalculate-gtk", "galculator", "mate-calc", "xcalc", "calc.exe"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        // A program that is found but does not start is passed over and the next name is tried.
        // False is returned only after the whole list has failed.
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return true;
    }
    return false;
}

// The tutorial: the help file of the application folder, opened by the desktop's default program.
bool openTutorial() {
    const QString path = QString::fromStdString(vt::resolvePath("tutorial.hlp"));
    // A missing file, or a folder of that name, answers false before the desktop is asked to open
    // anything.
    if (!QFileInfo(path).isFile()) return false;
    // fromLocalFile builds a proper file URL from the path, so blanks and other special characters
    // in the folder name do not break it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// A launcher that was set takes over both actions, and its answer is final: when it returns false,
// the built-in start is not tried. Any action other than Calculator goes to openTutorial, so a new
// DesktopAction value needs its own branch here.
bool launch(m_root::DesktopAction what) {
    if (launcher()) return launcher()(what);
    return what == m_root::DesktopAction::Calculator ? startCalculator() : openTutorial();
}

}  // namespace

// Applies to all menus at once, including those already built, because launch looks the function
// up at each click. Passing an empty function brings the built-in programs back.
void m_root::setDesktopLauncher(std::function<bool(DesktopAction)> l) {
    launcher() = std::move(l);
}

// Builds the whole menu tree first and attaches the handlers last, since they need the item
// pointers. Only four items get a clicked handler here. Items that start hidden are still created,
// so their pointers are valid and code can show them later without building them.
m_root::m_root() {
    setClassName("m_root");

    m_system = addItem("m_system", "&S.系统");
    m_system->setMicroHelp("System Manager Tools");
    // The text after the tab character only displays the key; setShortcut is what assigns it. The
    // two have to be changed together, here and in the other items with a shortcut.
    m_system_closesheet = m_system->addItem("m_system_closesheet", "&C.关闭窗口\tCtrl+F4");
    m_system_closesheet->setShortcut(371);
    m_system_closesheet->setMicroHelp("关闭当前活动子窗口");
    m_system_closesheet->setVisible(false);
    m_system_closesheet->setToolbarItem("", "关闭窗口", 86, 1);
    // The toolbar button has a visibility of its own, apart from that of the menu item. Bringing
    // this command back fully takes both setVisible and setToolbarItemVisible.
    m_system_closesheet->setToolbarItemVisible(false);
    m_system_closeall = m_system->addItem("m_system_closeall", "&A.关闭所有窗口");
    m_system_closeall->setMicroHelp("关闭当前所有活动子窗口");
    m_system_closeall->setVisible(false);
    m_system_1 = m_system->addItem("m_system_1", "-");
    // The separator is hidden along with the two items above it; otherwise the menu would open
    // with a line at its top. Whoever shows those items should show it too.
    m_system_1->setVisible(false);
    m_system_printset = m_system->addItem("m_system_printset", "&T.打印机设置");
    m_system_printset->setMicroHelp("打印机设置");
    m_system_printscreen = m_system->addItem("m_system_printscreen", "&R.屏幕打印\tShift+P");
    m_system_printscreen->setShortcut(1104);
    m_system_barset = m_system->addItem("m_system_barset", "&B.工具条设置");
    m_system_barset->setMicroHelp("工具条设置");

    m_window = addItem("m_window", "&W.窗口");
    m_window->setMicroHelp("Sheet Window Layout");
    // Hiding the top item hides the whole menu. The entries below keep their own visible state, so
    // showing m_window is enough to bring them up, while their toolbar buttons stay off until
    // switched on one by one.
    m_window->setVisible(false);
    m_window->setShiftToRight(true);
    m_window_cascade = m_window->addItem("m_window_cascade", "&C.级联排列\tShift+F5");
    m_window_cascade->setShortcut(1140);
    m_window_cascade->setMicroHelp("级联排列子窗口");
    m_window_cascade->setToolbarItem("Cascade!", "串联排列", 60);
    m_window_cascade->setToolbarItemVisible(false);
    m_window_htile = m_window->addItem("m_window_htile", "&H.水平排列");
    m_window_htile->setMicroHelp("水平平铺子窗口");
    m_window_htile->setToolbarItemVisible(false);
    m_window_vtile = m_window->addItem("m_window_vtile", "&V.垂直排列\tShift+F4");
    m_window_vtile->setShortcut(1139);
    m_window_vtile->setMicroHelp("垂直平铺子窗口");
    m_window_vtile->setToolbarItemVisible(false);
    m_window_layer = m_window->addItem("m_window_layer", "&F.窗口铺满");
    m_window_layer->setMicroHelp("将当前子窗口铺满");
    m_window_layer->setToolbarItem("Layer!", "窗口铺满", 64);
    m_window_layer->setToolbarItemVisible(false);
    m_window_1 = m_window->addItem("m_window_1", "-");
    m_window_arrangeicons = m_window->addItem("m_window_arrangeicons", "&I.排列图标");
    m_window_arrangeicons->setMicroHelp("排列子窗口图标");
    m_window_arrangeicons->setToolbarItemVisible(false);

    m_help = addItem("m_help", "&H.帮助");
    m_help->setMicroHelp("Help Information");
    m_help->setShiftToRight(true);
    m_help_sys = m_help->addItem("m_help_sys", "&S.系统帮助\tF1");
    m_help_sys->setShortcut(112);
    m_help_sys->setMicroHelp("系统帮助信息");
    m_help_sys->setToolbarItem("Help!", "系统帮助", 88, 1);
    m_help_tutorial = m_help->addItem("m_help_tutorial", "&T.使用教程");
    m_help_tutorial->setMicroHelp("打开系统使用教程");
    // Hidden at the start, yet its handler is attached below, so the item works as soon as it is
    // made visible.
    m_help_tutorial->setVisible(false);
    m_help_1 = m_help->addItem("m_help_1", "-");
    m_help_about = m_help->addItem("m_help_about", "&A.版权信息");
    m_help_about->setMicroHelp("版权信息");
    m_help_calc = m_help->addItem("m_help_calc", "&C.计算器\tCtrl+F12");
    m_help_calc->setShortcut(379);
    m_help_calc->setMicroHelp("计算器");
    m_help_calc->setToolbarItem("Compute!", "计算器", 98, 1);

    // These handlers capture nothing because they use no member of the menu.
    m_system_printset->on("clicked", [](vt::Args&) { vt::PrintSetup(); });
    m_help_about->on("clicked", [](vt::Args&) { vt::Open("w_about"); });
    // The result of the start is not used: where it fails, the click simply ends.
    m_help_calc->on("clicked", [](vt::Args&) { launch(DesktopAction::Calculator); });
    // As with the calculator, the result is dropped: a missing tutorial.hlp ends the click without
    // a message.
    m_help_tutorial->on("clicked", [](vt::Args&) { launch(DesktopAction::Tutorial); });
}
