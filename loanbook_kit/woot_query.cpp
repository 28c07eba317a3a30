// woot_query: the query sheet's controls, the grid's services and the scripts of its buttons and grid.
#include "woot_query.h"

#include "sql/transaction.h"

namespace {

// Creates a button on the sheet and applies the settings that differ from one button to the next;
// size and position come from the rectangle.
uo_cmd_pic* button(woot_query* w, const char* name, vt::Rect r, int tabOrder, const char* text,
                   const char* picture) {
    auto* b = w->add<uo_cmd_pic>(name, r);
    b->setTabOrder(tabOrder);
    b->setText(text);
    // An empty picture name leaves the picture unset. The pointer is dereferenced, so it must not
    // be null.
    if (*picture) b->setPictureName(picture);
    return b;
}

}  // namespace

woot_query::woot_query() : wroot_sheet("") {
    setClassName("woot_query");
    resize(3026, 1776);
    setTitle("采购入出库单查询");

    pb_2 = button(this, "pb_2", {914, 44, 329, 112}, 40, "打印(&P)", ".\\bmp\\cmd\\print.gif");
    pb_5 = button(this, "pb_5", {2341, 1532, 329, 112}, 30, "退出(&E)", ".\\bmp\\cmd\\exit.gif");
    pb_5->bringToTop();
    pb_5->setCancel(true);  // Esc leaves the sheet as 退出 does
    pb_4 = button(this, "pb_4", {2674, 1536, 329, 112}, 20, "None", "");
    pb_4->setVisible(false);
    pb_4->bringToTop();
    pb_1 = button(this, "pb_1", {562, 44, 329, 112}, 20, "查询(&Q)", ".\\bmp\\cmd\\find.gif");
    dw_1 = add<vt::DataWindow>("dw_1", {41, 216, 2907, 1300});
    dw_1->setTabOrder(10);
    pb_6 = button(this, "pb_6", {1632, 44, 329, 112}, 50, "导出(&E)", ".\\bmp\\cmd\\export.gif");
    pb_6->bringToTop();
    pb_3 = button(this, "pb_3", {1271, 44, 329, 112}, 50, "筛选(&F)", ".\\bmp\\cmd\\choose.gif");
    pb_3->bringToTop();

    // The lambdas call the virtual functions when they are run, not now, so a descendant's
    // override is reached. The query button goes through the name, which makes both an override
    // and a redefinition by name take effect.
    defineFunction("wf_getbz", [this](vt::Args&) -> vt::Value { return wf_getbz(); });
    defineFunction("wf_setwhere", [this](vt::Args&) -> vt::Value { return wf_setwhere(); });

    on("ue_action_query", [](vt::Args&) {});
    on("ue_postopen", [](vt::Args&) {});

    pb_1->on("clicked", [this](vt::Args&) { callFunction("wf_setwhere"); });
    pb_2->on("clicked", [this](vt::Args&) {
        if (dw_1->rowCount() < 1) return;
    });
    pb_3->on("clicked", [this](vt::Args&) { triggerEvent("ue_action_query"); });
    pb_5->on("clicked", [this](vt::Args&) { vt::Close(this); });
    pb_6->on("clicked", [this](vt::Args&) {
        if (dw_1->getRow() < 1) return;
    });

    // The services are created in this event, not in the C++ constructor, so both members stay
    // null until it has run.
    dw_1->on("constructor", [this](vt::Args&) {
        dw_1->setTransObject(vt::sqlca());
        ipfc_sort = vt::Create<pfc_sort>();
        // A service that a descendant has already put in place is kept, whereas ipfc_sort is
        // replaced unconditionally.
        if (!inv_dw) inv_dw = vt::Create<pfc_dwsrv>();
        inv_dw->of_setpreview(true);
    });
    // Header texts and other non-column objects go to the sort service; a click on a row makes it current
    // and keeps the data window from moving the focus itself.
    dw_1->on("clicked", [this](vt::Args& a) -> vt::Value {
        auto* dwo = dynamic_cast<vt::DataWindowObject*>(a.object(3));
        // A click on header text "price_t" arrives with row 0 and sorts by price. Text inside a
        // data row also gets here, but the service ignores rows above 0. A null object is passed
        // on too, and the service returns 0 for it.
        if (!dwo || dwo->type() != "column") {
            if (ipfc_sort) ipfc_sort->pfc_clicked_sort(dw_1, a.toLong(0), a.toLong(1), a.toLong(2), dwo);
        }
        const long row = a.toLong(2);
        if (row > 0) {
            dw_1->setRow(row);
            return 1;
        }
        return {};
    });
    // Runs before the rows arrive; otherwise a filter left from the previous result could hide
    // rows of the new one.
    dw_1->on("retrievestart", [this](vt::Args&) { dw_1->setFilter(""); });
}

std::string woot_query::wf_getbz() {
    return "";
}

// The query button discards this result, so an override has to report its own failures to the
// user.
int woot_query::wf_setwhere() {
    return 0;
}
