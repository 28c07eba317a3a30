// pfc_dwsrv: the right-click suppress toggle, Enter as Tab, the item-error rejection and the print-page
// filter with its micro-help progress, on top of the shared header-click sort.
#include "pfc_dwsrv.h"

#include <QApplication>

#include <vector>

#include "text/text.h"

namespace {

vt::DataWindow* dwArg(vt::Args& a) {
    return dynamic_cast<vt::DataWindow*>(a.object(0));
}

vt::DataWindowObject* dwoArg(vt::Args& a, size_t i) {
    return dynamic_cast<vt::DataWindowObject*>(a.object(i));
}

vt::Value longValue(long v) {
    return vt::Value(static_cast<long long>(v));
}

}  // namespace

pfc_dwsrv::pfc_dwsrv() {
    setClassName("pfc_dwsrv");
    on("pfc_rbuttondown_suppress", [this](vt::Args& a) -> vt::Value {
        return longValue(
            pfc_rbuttondown_suppress(dwArg(a), a.toLong(1), a.toLong(2), a.toLong(3), dwoArg(a, 4)));
    });
    on("pfc_enter", [this](vt::Args& a) -> vt::Value { return longValue(pfc_enter(dwArg(a))); });
    on("pfc_itemerror", [this](vt::Args& a) -> vt::Value {
        return longValue(pfc_itemerror(dwArg(a), a.toLong(1), dwoArg(a, 2), a.text(3)));
    });
    on("pfc_printpage", [this](vt::Args& a) -> vt::Value {
        return longValue(pfc_printpage(dwArg(a), a.toLong(1), a.toLong(2)));
    });
    on("pfc_printend",
       [this](vt::Args& a) -> vt::Value { return longValue(pfc_printend(dwArg(a), a.toLong(1))); });
}

// The list holds whole column names separated by tabs; a name is found only as a whole entry, so
// switching "c1" never touches "c10".
long pfc_dwsrv::pfc_rbuttondown_suppress(vt::DataWindow* dw, long xpos, long ypos, long row,
                                         vt::DataWindowObject* dwo) {
    if (!ib_needsparse) return 0;
    if (!dwo || vt::Lower(dwo->type()) != "text" || vt::Lower(dwo->band()) != "header") return 0;
    std::string column;
    if (!headerColumn(dwo, column)) return 0;
    column = vt::Trim(column);

    std::vector<std::string> names;
    bool listed = false;
    size_t start = 0;
    while (start <= is_sparsestring.size()) {
        size_t at = is_sparsestring.find('\t', start);
        if (at == std::string::npos) at = is_sparsestring.size();
        std::string name = is_sparsestring.substr(start, at - start);
        if (name == column)
            listed = true;
        else if (!name.empty())
            names.push_back(std::move(name));
        start = at + 1;
    }
    if (!listed) names.push_back(column);
    std::string list;
    for (const std::string& n : names) {
        if (!list.empty()) list += '\t';
        list += n;
    }
    is_sparsestring = list;
    if (dw) dw->modify("DataWindow.Sparse='" + is_sparsestring + "'");
    return 0;
}

long pfc_dwsrv::pfc_enter(vt::DataWindow* dw) {
    if (dw) dw->sendTab();
    return 1;
}

// The refusal is a beep and no message: the item keeps its stored value and the field keeps the typed text
// for the user to correct.
long pfc_dwsrv::pfc_itemerror(vt::DataWindow* dw, long row, vt::DataWindowObject* dwo,
                              const std::string& data) {
    QApplication::beep();
    return 1;
}

vt::Window* pfc_dwsrv::frameOf(vt::Object* dw) {
    vt::Object* at = dw;
    for (int step = 0; step < 9 && at; ++step) {
        if (auto* w = dynamic_cast<vt::Window*>(at))
            at = w->parentWindow();
        else
            at = at->parentObject();
        auto* w = dynamic_cast<vt::Window*>(at);
        if (!w) continue;
        switch (w->windowType()) {
            case vt::WindowType::Main:
            case vt::WindowType::MDI:
            case vt::WindowType::MDIHelp:
                return w;
            default:
                break;
        }
    }
    return nullptr;
}

// Only the pages is_print_pages lists print, so an empty list prints none.
long pfc_dwsrv::pfc_printpage(vt::DataWindow* dw, long pagenumber, long copy) {
    const std::string page = std::to_string(pagenumber);
    if (is_print_pages.find("," + page + ",") == std::string::npos) return 1;
    if (vt::Window* frame = frameOf(dw)) frame->setMicroHelp("正在打印第" + page + "页");
    return 0;
}

long pfc_dwsrv::pfc_printend(vt::DataWindow* dw, long pagesprinted) {
    if (vt::Window* frame = frameOf(dw)) {
        frame->setMicroHelp("打印结束: 共打印了" + std::to_string(pagesprinted) + "页");
    }
    return 0;
}
