#include "wfc_u_dw.h"

#include "f_listdberror.h"
#include "sql/transaction.h"

namespace {

// One service switch: creates the service into `service` and hands it the grid, or destroys it.
template <class S>
int switchService(vt::Owned<S>& service, std::optional<bool> on, wfc_u_dw* grid) {
    if (!on) return -1;
    if (*on == static_cast<bool>(service)) return 0;
    if (*on) {
        service = vt::Create<S>();
        service->of_setrequestor(grid);
    } else {
        service.reset();
    }
    return 1;
}

// Triggers a service event when the service is on.
template <class S>
vt::Value forward(const vt::Owned<S>& service, std::string_view event, vt::Args args) {
    return service ? service->triggerEvent(event, std::move(args)) : vt::Value();
}

bool anyNull(const vt::Args& a) {
    for (size_t i = 0; i < 3; ++i) {
        if (a[i].isNull()) return true;
    }
    return a.object(3) == nullptr;
}

struct RowColors {
    long fallback;
    const char* even;
    const char* odd;
};

}  // namespace

wfc_u_dw::wfc_u_dw() {
    setClassName("wfc_u_dw");
    resize(494, 360);
    setTabOrder(10);

    bindEvent("wfc_dwnkey", vt::EventId::KeyDown);
    bindEvent("wfc_dwnprocessenter", vt::EventId::ProcessEnter);
    bindEvent("wfc_mousemove", vt::EventId::MouseMove);

    on("constructor", [this](vt::Args&) {
        setTransObject(vt::sqlca());
        of_setsort(true);
        if (inv_wfc_sort) {
            inv_wfc_sort->of_setusedisplay(true);
            inv_wfc_sort->of_setcolumnheader(true);
            inv_wfc_sort->of_setcolumnnamesource(wfc_n_cst_dwsrv::header);
        }
    });
    on("destructor", [this](vt::Args&) {
        of_setrowselect(false);
        of_setsort(false);
        of_setdoubleclickedlist(false);
        of_setdropdownsearch(false);
    });
    on("clicked", [this](vt::Args& a) {
        if (anyNull(a)) return;
        forward(inv_wfc_rowselect, "wfc_clicked", {a[0], a[1], a[2], a.object(3)});
        forward(inv_wfc_sort, "wfc_clicked", {a[0], a[1], a[2], a.object(3)});
    });
    on("doubleclicked", [this](vt::Args& a) {
        if (anyNull(a)) return;
        forward(inv_wfc_doubleclickedlist, "wfc_doubleclicked", {a[0], a[1], a[2], a.object(3)});
    });
    on("editchanged", [this](vt::Args& a) {
        if (!inv_wfc_dropdownsearch) return;
        ii_ddsnotfound = static_cast<int>(
            forward(inv_wfc_dropdownsearch, "wfc_editchanged", {a[0], a.object(1), a[2]}).toInt64());
    });
    on("itemfocuschanged", [this](vt::Args& a) {
        selectText(1, 999);
        forward(inv_wfc_dropdownsearch, "wfc_itemfocuschanged", {a[0], a.object(1)});
    });
    on("dberror", [](vt::Args& a) -> vt::Value {
        return f_listdberror(static_cast<long>(a.toLong(0)), a.text(1), static_cast<long>(a.toLong(4)));
    });
    on("wfc_displayrows", [this](vt::Args& a) {
        auto* window = dynamic_cast<vt::Window*>(a.object(0));
        if (!window) return;
        window->setMicroHelp("当前行数 " + describe("DataWindow.FirstRowOnPage") + " - " +
                             describe("DataWindow.LastRowOnPage") + "    总行数 " +
                             std::to_string(rowCount()));
    });
}

int wfc_u_dw::of_setrowselect(std::optional<bool> ab_switch) {
    return switchService(inv_wfc_rowselect, ab_switch, this);
}

int wfc_u_dw::of_setsort(std::optional<bool> ab_switch) {
    return switchService(inv_wfc_sort, ab_switch, this);
}

int wfc_u_dw::of_setdoubleclickedlist(std::optional<bool> ab_switch) {
    return switchService(inv_wfc_doubleclickedlist, ab_switch, this);
}

int wfc_u_dw::of_setdropdownsearch(std::optional<bool> ab_switch) {
    const bool wasOn = static_cast<bool>(inv_wfc_dropdownsearch);
    const int result = switchService(inv_wfc_dropdownsearch, ab_switch, this);
    if (result == 1 && !wasOn) inv_wfc_dropdownsearch->of_register();
    return result;
}

// Every column's background: the scheme's colour for even row numbers and for odd ones (the first row
// is odd), with the default colour where the expression is not evaluated. Schemes 5 and 6 are one.
void wfc_u_dw::of_setrowcolor(std::optional<int> ai_color) {
    static const RowColors kSchemes[] = {
        {12967612, "214,235,220", "199,227,191"}, {14667436, "172,206,223", "190,228,237"},
        {10789024, "192,192,192", "160,160,160"}, {12789024, "255,255,255", "255,255,200"},
        {12789024, "255,255,255", "255,217,179"}, {12789024, "255,255,255", "255,217,179"}};
    if (!ai_color || *ai_color < 1 || *ai_color > 6) return;
    const RowColors& c = kSchemes[*ai_color - 1];
    const long columns = vt::Long(describe("DataWindow.Column.Count"));
    for (long n = 1; n <= columns; ++n) {
        modify("#" + std::to_string(n) + ".Background.Color = '" + std::to_string(c.fallback) +
               "\tIf(Mod(GetRow(), 2) = 0, RGB(" + c.even + "), RGB(" + c.odd + "))'");
    }
}

int wfc_u_dw::of_setupdateable(std::optional<bool> ab_isupdateable) {
    if (!ab_isupdateable) return failure;
    ib_isupdateable = *ab_isupdateable;
    return success;
}
