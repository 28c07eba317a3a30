#include "w_lookup.h"

#include <QWidget>

#include "datawindow/definition.h"
#include "text/text.h"
#include "value/value.h"
#include "window/dialogs.h"

w_lookup::w_lookup() {
    setClassName("w_lookup");
    setWindowType(vt::WindowType::Popup);
    setTitle("查找表格");
    resize(1499, 668);

    st_1 = add<vt::StaticText>("st_1", {119, 80, 238, 76});
    st_1->setText("指定列名");
    st_2 = add<vt::StaticText>("st_2", {119, 220, 238, 76});
    st_2->setText("查找内容");
    ddlb_1 = add<vt::DropDownListBox>("ddlb_1", {366, 60, 608, 488});
    ddlb_1->setSorted(false);
    ddlb_1->setAllowEdit(false);
    ddlb_1->setTabOrder(10);
    sle_1 = add<vt::SingleLineEdit>("sle_1", {366, 208, 608, 80});
    sle_1->setTabOrder(20);
    gb_1 = add<vt::GroupBox>("gb_1", {119, 328, 859, 180});
    gb_1->setText("方向");
    gb_1->setTabOrder(40);
    rb_all = add<vt::RadioButton>("rb_all", {229, 404, 247, 76});
    rb_all->setText("全部");
    rb_up = add<vt::RadioButton>("rb_up", {471, 404, 247, 76});
    rb_up->setText("向上");
    rb_down = add<vt::RadioButton>("rb_down", {704, 404, 247, 76});
    rb_down->setText("向下");
    for (vt::RadioButton* rb : {rb_all, rb_up, rb_down}) rb->setTabOrder(0);
    cb_1 = add<vt::CommandButton>("cb_1", {1088, 60, 338, 100});
    cb_1->setText("查找下一个");
    cb_1->setTabOrder(30);
    cb_3 = add<vt::CommandButton>("cb_3", {1088, 204, 338, 100});
    cb_3->setText("取消(&C)");
    cb_3->setTabOrder(50);
    for (vt::Control* c : controls()) c->setFont("宋体", -9, 400);

    on("ue_preopen", [this](vt::Args&) -> vt::Value {
        auto* target = dynamic_cast<vt::DataWindow*>(openMessage().powerObjectParm.object());
        if (!setTarget(target)) {
            vt::Close(this);
            return -1;
        }
        return 1;
    });
    on("ue_findnext", [this](vt::Args&) -> vt::Value { return findNext(); });
    ddlb_1->on("selectionchanged", [this](vt::Args& a) {
        ii_num = int(a.toLong(0));
        sle_1->setFocus();
    });
    rb_all->on("clicked", [this](vt::Args&) { ii_mode = 1; });
    rb_up->on("clicked", [this](vt::Args&) { ii_mode = 2; });
    rb_down->on("clicked", [this](vt::Args&) { ii_mode = 3; });
    cb_1->on("clicked", [this](vt::Args&) { triggerEvent("ue_findnext"); });
    cb_3->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

w_lookup* w_lookup::openFor(vt::DataWindow* target) {
    // An open dialog holding typed text keeps its grid and comes to the front; otherwise it opens afresh
    // over the new grid.
    vt::OpenWithParm("w_lookup", static_cast<vt::Object*>(target));
    return vt::openInstance<w_lookup>("w_lookup");
}

bool w_lookup::setTarget(vt::DataWindow* target) {
    idw_parm = target;
    is_objs.clear();
    is_objs_type.clear();
    ddlb_1->reset();
    ii_num = ii_mode = 0;
    if (!target || target->rowCount() < 1) {
        vt::MessageBox("信息提示", "表格无数据，不能执行查找功能！", vt::MsgIcon::Exclamation);
        return false;
    }
    // The dialog goes with the window of its data window.
    if (QWidget* w = target->widget()) {
        vt::Ref<w_lookup> self(this);
        QObject::connect(w, &QObject::destroyed, area(), [self] {
            if (self) vt::Close(self.get());
        });
    }
    std::string objects = vt::Trim(target->describe("datawindow.Objects")) + "\t";
    for (size_t tab; (tab = objects.find('\t')) != std::string::npos; objects.erase(0, tab + 1)) {
        const std::string name = objects.substr(0, tab);
        const std::string type = target->describe(name + ".type");
        if ((type != "column" && type != "compute") || target->describe(name + ".band") != "detail" ||
            name == "asd")
            continue;
        is_objs.push_back(name);
        is_objs_type.push_back(target->describe(name + ".Coltype"));
        ddlb_1->addItem(target->describe(name + ".tag"));
    }
    if (!is_objs.empty()) {
        ddlb_1->selectItem(1);
        ii_num = 1;
        ii_mode = 1;
        rb_all->setChecked(true);
        sle_1->setFocus();
    }
    return true;
}

long w_lookup::findNext() {
    vt::DataWindow* dw = idw_parm.get();
    if (!dw) {
        vt::Close(this);
        return 0;
    }
    const std::string text = vt::Trim(sle_1->text());
    long current = dw->getRow();
    if (current <= 0) current = 1;
    long found = 0;
    if (ii_num >= 1 && size_t(ii_num) <= is_objs.size()) {
        const std::string& name = is_objs[size_t(ii_num - 1)];
        const std::string& type = is_objs_type[size_t(ii_num - 1)];
        const std::string literal = vt::dw::tildeQuote(text);
        std::string expression;
        if (type == "number" || type.substr(0, 7) == "decimal")
            expression = name + "=" + (vt::IsNumber(text) ? text : literal);
        else if (type == "datetime")
            expression = "date(" + name + ")=date(" + literal + ")";
        else
            expression = "Pos(" + name + "," + literal + ") > 0";
        // 全部 and 向下 search below the current row, 向上 above it from the top; an empty range finds
        // nothing (the engine would read it as a backward search and could land on the current row).
        long first = 0, last = -1;
        if (ii_mode == 1 || ii_mode == 3) {
            first = current + 1;
            last = dw->rowCount();
        } else if (ii_mode == 2) {
            first = 1;
            last = current - 1;
        }
        if (first >= 1 && first <= last) found = dw->find(expression, first, last);
    }
    if (found < 1) {
        vt::MessageBox("信息提示", "没有找到符合条件的数据！");
        return 0;
    }
    dw->selectRow(0, false);
    dw->selectRow(found, true);
    dw->setRow(found);
    sle_1->setFocus();
    return found;
}
