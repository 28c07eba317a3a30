/*
 * Writes the page to disk first and then looks for a program to show it, so a failed launch still
 * leaves the saved file, which is why the second message gives its path.
 */
#include "gf_output_html.h"

#include "dwexport/docexport.h"
#include "dwexport/saveas.h"
#include "platform/platform.h"
#include "window/window.h"

int gf_output_html(vt::DataWindow* adw) {
    if (!adw) return -1;
    const std::string file = vt::dw::htmlExportPath(vt::applicationFolder());
    // Only -1 counts as a failed save; any other result goes on to the browser.
    if (vt::dw::saveAs(adw->model(), file, vt::dw::SaveAsType::HTMLTable, true) == -1) {
        vt::MessageBox("信息提示", "导出HTML格式失败!", vt::MsgIcon::Exclamation);
        return -1;
    }
    const std::string browser = vt::globals().get("gs_webbrowsername").toString();
    const bool shown = browser.empty() ? vt::dw::openWithDesktop(file) : vt::startProgram(browser, {file});
    if (!shown) {
        vt::MessageBox("信息提示", "没有找到可以打开此文件的程序。\n文件已保存在：" + file,
                       vt::MsgIcon::Exclamation);
        return -1;
    }
    return 1;
}
