#include "w_vehicle_finder.h"

#include "finder_search.h"
#include "text/text.h"
#include "window/keyboard.h"

w_vehicle_finder::w_vehicle_finder(std::unique_ptr<finder_handover> handover)
    : handover_(std::move(handover)) {
    setClassName("w_vehicle_finder");
    // It picks for the record of the form it was opened from: it closes when the form takes another.
    setFollowsOpener(true);

    cb_3 = add<vt::CommandButton>("cb_3", {1088, 1540, 361, 108});
    cb_3->setText("取消");
    // Esc, wherever the keyboard is in the finder, is 取消.
    cb_3->setCancel(true);
    cb_3->setFont("Arial", -12);
    cb_3->setTabOrder(60);
    cb_2 = add<vt::CommandButton>("cb_2", {466, 1540, 361, 108});
    cb_2->setText("确定");
    cb_2->setFont("Arial", -12);
    cb_2->setTabOrder(50);
    dw_1 = add<wfc_u_dw>("dw_1", {32, 216, 2057, 1284});
    dw_1->setDataObject("dw_cheliang_list");
    dw_1->setTabOrder(40);
    // The row OK, Enter and a double-click take is the row the clerk sees lit, from the opening on.
    dw_1->setCurrentRowLit(true);
    cb_1 = add<uo_commandbutton>("cb_1", {1664, 80, 261, 88});
    cb_1->setText("检索");
    cb_1->normalpicname = "pic\\Search.ico";
    cb_1->captionalign = uo_commandbutton::align_center;
    cb_1->bordercolor = vt::RGB(0, 128, 192);
    cb_1->backcolor = cb_1->backcoloricon = vt::RGB(236, 233, 216);
    cb_1->backcolorover = cb_1->backcoloriconover = vt::RGB(255, 238, 194);
    cb_1->backcolordown = cb_1->backcoloricondown = vt::RGB(222, 223, 222);
    cb_1->setTabOrder(30);
    sle_1 = add<vt::SingleLineEdit>("sle_1", {823, 80, 837, 88});
    sle_1->setFont("Arial", -9);
    sle_1->setTabOrder(20);
    rb_2 = add<vt::RadioButton>("rb_2", {471, 84, 457, 76});
    rb_2->setText("车牌号码");
    rb_2->setFont("Arial", -9);
    rb_2->setChecked(true);
    rb_2->setTabOrder(0);
    rb_1 = add<vt::RadioButton>("rb_1", {101, 84, 457, 76});
    rb_1->setText("车主姓名");
    rb_1->setFont("Arial", -9);
    rb_1->setTabOrder(0);
    gb_1 = add<vt::GroupBox>("gb_1", {32, 8, 2066, 196});
    gb_1->setFont("Arial", -9);
    gb_1->setTabOrder(10);

    // The list, searched for the preset, takes the keyboard: Enter on it (or OK) picks the lit row; Enter
    // in the search box searches.
    // A search reads what it finds: the database evaluates what it can of the search's filter, and an
    // opening preset to a text reads only the vehicles holding it, never the whole register first.
    on("open", [this](vt::Args&) {
        handover_->bind();
        dw_1->model().setFilterInDatabase(true);
        const Preset preset = of_preset();
        const char* column = finder_kind_column(preset.kind);
        if (column && !preset.text.empty()) {
            (column == std::string_view("车主姓名") ? rb_1 : rb_2)->setChecked(true);
            sle_1->setText(preset.text);
            dw_1->setFilter(finder_contains_filter(column, preset.text));
            dw_1->setSort(std::string(column) + " A");
        }
        dw_1->retrieve();
        dw_1->modify("DataWindow.ReadOnly=yes");
        if (column && !preset.text.empty()) of_filter(column, preset.text);
        dw_1->setFocus();
    });
    cb_1->on("clicked", [this](vt::Args&) { wf_search(); });
    sle_1->bindEvent("key", vt::EventId::KeyDown);
    sle_1->on("key", [this](vt::Args& a) -> vt::Value {
        if (a.toLong(0) != vt::KeyEnter) return 0;
        cb_1->triggerEvent("clicked");
        return 1;
    });
    dw_1->on("doubleclicked", [this](vt::Args&) {
        if (dw_1->rowCount() > 0) cb_2->triggerEvent("clicked");
    });
    // Enter on the list picks the current row, as OK does.
    dw_1->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_1->on("ue_enter", [this](vt::Args&) -> vt::Value {
        if (dw_1->rowCount() > 0) cb_2->triggerEvent("clicked");
        return 1;
    });
    cb_2->on("clicked", [this](vt::Args&) { wf_ok(); });
    cb_3->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_vehicle_finder::of_filter(std::string_view column, std::string_view text) {
    dw_1->setFilter(finder_contains_filter(column, text));
    dw_1->filter();
    dw_1->setSort(std::string(column) + " A");
    dw_1->sort();
    if (dw_1->rowCount() < 1) return;
    dw_1->setRow(1);
    dw_1->scrollToRow(1);
}

void w_vehicle_finder::wf_search() {
    std::string column;
    if (rb_1->checked())
        column = "车主姓名";
    else if (rb_2->checked())
        column = "车牌号码";
    else
        return;
    const std::string text = sle_1->text();
    if (text.empty()) {
        vt::MessageBox(title(), "找不到相关的产品 !!!");
        sle_1->setFocus();
        return;
    }
    of_filter(column, text);
    dw_1->setFocus();
}

void w_vehicle_finder::wf_ok() {
    if (dw_1->rowCount() < 1) return;
    const long row = dw_1->getRow();
    if (row >= 1) handover_->handOver(*dw_1, row);
    handover_->close(*this);
}
