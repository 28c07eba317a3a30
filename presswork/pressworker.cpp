#include "pressworker.h"

#include "platform/platform.h"
#include "printsettings.h"
#include "text/text.h"

pressworker::pressworker() {
    setClassName("pressworker");
    resize(690, 352);
    setTabOrder(10);
    setSorted(false);
    setFont("宋体", -9);
    on("constructor", [this](vt::Args&) {
        if (!uf_getprinter()) return;
        const std::string current = printsettings::printers().current();
        const std::string name = vt::Trim(current.substr(0, current.find(',')));
        // A current printer that is not listed leaves the list without a choice; a listed one is found
        // by its whole name, not by a printer whose name begins with it.
        if (name.empty()) {
            selectItem(1);
            return;
        }
        for (int i = 1; i <= totalItems(); ++i) {
            if (vt::equalsNoCase(itemText(i), name)) {
                selectItem(i);
                return;
            }
        }
        selectItem(0);
    });
}

std::string pressworker::uf_getwindowsdirectory() const {
    return vt::applicationFolder();
}

bool pressworker::uf_getprinter() {
    const std::vector<std::string> names = printsettings::printers().list();
    for (const std::string& name : names) addItem(name);
    return !names.empty();
}
