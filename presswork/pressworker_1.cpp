#include "pressworker_1.h"

#include "print/print.h"
#include "printsettings.h"
#include "window/dialogs.h"

namespace {

constexpr const char* kTitle = "提示";
constexpr const char* kNoPrinter = "未找到指定的打印机！ ";
// The size check of a user-defined paper, with its message; true when both lie within their bounds.
bool sizeAccepted(const vt::Decimal& width, const vt::Decimal& height) {
    if (const char* refusal = printsettings::userPaperRefusal(width.toDouble(), height.toDouble())) {
        vt::MessageBox(kTitle, refusal);
        return false;
    }
    return true;
}

}  // namespace

pressworker_1::pressworker_1() {
    setClassName("pressworker_1");
    // Until this event has run the field still holds "windows", and uf_addform refuses.
    on("constructor", [this](vt::Args&) { i_str_system = "nt"; });
}

std::string pressworker_1::uf_getdefaultprinter() {
    const std::string entry = printsettings::printers().current();
    if (entry.empty()) {
        vt::MessageBox(kTitle, "取得默认打印机时出错！ ", vt::MsgIcon::Exclamation);
        return {};
    }
    // An entry without a comma is returned whole, since npos as the length takes everything.
    return entry.substr(0, entry.find(','));
}

int pressworker_1::uf_getprinterlist(std::vector<std::string>& str_printerlist) {
    str_printerlist = printsettings::printers().list();
    return int(str_printerlist.size());
}

std::string pressworker_1::uf_getportname(const std::string& ac_printername) {
    return printsettings::splitDevice(printsettings::printers().device(ac_printername)).second;
}

std::string pressworker_1::uf_getdevicename(const std::string& ac_printername) {
    return printsettings::splitDevice(printsettings::printers().device(ac_printername)).first;
}

int pressworker_1::uf_setdefaultprinter(const std::string& ac_printername) {
    // Any answer but 1 becomes -1, so callers see just two results.
    return printsettings::makeCurrent(ac_printername) == 1 ? 1 : -1;
}

void pressworker_1::uf_printsetup(int an_flag) {
    if (an_flag == 0) {
        vt::PrintSetup();
        return;
    }
    // The dialog works on a local copy that nothing reads afterwards, so the program's current
    // printer is not set from it here.
    std::string printer = printsettings::printers().current();
    vt::dialogs().printSetup(printer);
}

int pressworker_1::uf_addform(const std::string& ac_formname, const vt::Decimal& an_width,
                              const vt::Decimal& an_height) {
    if (i_str_system != "nt") {
        vt::MessageBox(kTitle, "当前操作平台不是NT系统！ ");
        return 0;
    }
    if (uf_getdefaultprinter().empty()) {
        vt::MessageBox(kTitle, kNoPrinter);
        return 0;
    }
    if (!sizeAccepted(an_width, an_height)) return 0;
    if (vt::print::addForm(ac_formname, an_width.toDouble(), an_height.toDouble()) != 1) {
        vt::MessageBox(kTitle, "增加用户自定义纸张时出错！ ");
        return 0;
    }
    return 1;
}

int pressworker_1::uf_setuserdefinepaper(const std::string& ac_formname, const vt::Decimal& an_paperwidth,
                                         const vt::Decimal& an_paperheight) {
    const std::string printer = uf_getdefaultprinter();
    if (printer.empty()) {
        vt::MessageBox(kTitle, kNoPrinter);
        return 0;
    }
    std::string form = ac_formname;
    // A given name skips both the size check and addForm: the two sizes are ignored and the form
    // is taken to exist already.
    if (form.empty()) {
        if (!sizeAccepted(an_paperwidth, an_paperheight)) return 0;
        form = "ZUB_FORM";
        if (vt::print::addForm(form, an_paperwidth.toDouble(), an_paperheight.toDouble()) != 1) {
            vt::MessageBox(kTitle, "打开打印机时出错！");
            return 0;
        }
    }
    // If this fails after the branch above, the ZUB_FORM just added stays; nothing here takes it
    // back.
    if (vt::print::setPrinterForm(printer, form) != 1) {
        vt::MessageBox(kTitle, "配置打印机时出错，请手工将『" + form + "』设为打印机上的默认纸张！ ");
        return 0;
    }
    return 1;
}
