#include "dues_void_window.h"

#include "list_output.h"
#include "window/center.h"

namespace {

constexpr long kBannerBlue = 15780774;  // RGB(166,203,240)

vt::CommandButton* button(vt::Window& w, const char* name, vt::Rect r, const char* text, int tab, bool big) {
    auto* b = w.add<vt::CommandButton>(name, r);
    b->setText(text);
    if (big) {
        b->setFont("宋体", -12);
    } else {
        b->setFont("Arial", -9);
    }
    b->setTabOrder(tab);
    return b;
}

}  // namespace

dues_void_window::dues_void_window(dues_void_settings settings) : settings_(std::move(settings)) {
    const dues_void_settings& s = settings_;
    setClassName(s.className);
    setWindowType(vt::WindowType::Response);
    setTitle(s.title);
    resize(4041, 2120);
    setBackColor(s.backColor);
    setCenter(true);

    cb_导入excel = button(*this, "cb_导入excel", {2962, 1796, 379, 108}, "[F6]导入excel", 70, false);
    cb_退出 = button(*this, "cb_退出", {3351, 1796, 366, 108}, "[F7]退出", 70, false);
    cb_保存 = button(*this, "cb_保存", {2592, 1796, 370, 108}, "[F5] 打印信息", 60, false);
    cb_查询 = button(*this, "cb_查询", {2222, 1796, 370, 108}, "[F5]删除信息", 50, false);
    cb_5 = button(*this, "cb_5", {1847, 1796, 370, 108}, "[F5]查询信息", 40, false);
    dw_1 = add<vt::DataWindow>("dw_1", {18, 352, 3941, 1388});
    dw_1->setDataObject(s.dataObject);
    dw_1->setScrollBars(true, true);
    dw_1->setTabOrder(30);
    cb_1 = button(*this, "cb_1", {2263, 232, 389, 112}, "作废", 20, true);
    st_1 = add<vt::StaticText>("st_1", {0, 24, 987, 112});
    st_1->setText(s.title);
    st_1->setFont("宋体", -16, 700, true);
    st_1->setBackColor(kBannerBlue);
    st_1->setBorder(vt::StaticText::Border::Box);
    rb_1 = add<vt::RadioButton>("rb_1", {1344, 108, 517, 80});
    rb_1->setText("未作废");
    rb_1->setChecked(true);
    rb_2 = add<vt::RadioButton>("rb_2", {1879, 112, 517, 80});
    rb_2->setText("已作废");
    st_2 = add<vt::StaticText>("st_2", {293, 256, 896, 64});
    st_2->setText("请输入要作废的自编号：");
    for (vt::Control* c : std::initializer_list<vt::Control*>{rb_1, rb_2, st_2}) {
        c->setFont("宋体", -12);
        c->setBackColor(s.backColor);
    }
    rb_1->setTabOrder(0);
    rb_2->setTabOrder(0);
    cb_3 = button(*this, "cb_3", {2674, 232, 389, 112}, "取消作废", 30, true);
    sle_baoxiandanhao = add<vt::SingleLineEdit>("sle_baoxiandanhao", {1230, 236, 987, 108});
    sle_baoxiandanhao->setFont("", -12);
    sle_baoxiandanhao->setTabOrder(20);

    on("open", [this](vt::Args&) {
        vt::window_center(this);
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve({vt::Value(0)});
    });
    rb_1->on("clicked", [this](vt::Args&) { reload(); });
    rb_2->on("clicked", [this](vt::Args&) { reload(); });
    cb_1->on("clicked", [this](vt::Args&) { wf_void(1); });
    cb_3->on("clicked", [this](vt::Args&) { wf_void(0); });
    cb_查询->on("clicked", [this](vt::Args&) { wf_delete(); });
    cb_5->on("clicked", [this](vt::Args&) { wf_filter(); });
    cb_保存->on("clicked", [this](vt::Args&) {
        list_print(dw_1, vt::globals().get("is_报表标题").toString(), settings_.title, 0);
    });
    cb_导入excel->on("clicked", [this](vt::Args&) { list_export(dw_1); });
    cb_退出->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void dues_void_window::registerMember(const dues_void_settings& settings) {
    vt::classes().add(settings.className,
                      [settings] { return std::make_unique<dues_void_window>(settings); });
}

void dues_void_window::reload() {
    dw_1->retrieve({vt::Value(rb_2->checked() ? 1 : 0)});
}

void dues_void_window::wf_void(int flag) {
    const dues_void_result r = settings_.setVoid(sle_baoxiandanhao->text(), flag);
    const char* message = nullptr;
    switch (r) {
        case dues_void_result::NotFound:
            message = flag == 1 ? "该自编号号不存在或已经作废,请核实!" : "该单号不存在或未被作废,请核实!";
            break;
        case dues_void_result::Done:
            message = flag == 1 ? "作废成功!" : "取消作废成功!";
            break;
        case dues_void_result::Failed:
            message = flag == 1 ? "作废失败!" : "取消作废失败!";
            break;
    }
    vt::MessageBox("提示", message);
    if (flag == 0) rb_1->setChecked(true);
    reload();
}

void dues_void_window::wf_delete() {
    if (rb_1->checked()) {
        vt::MessageBox("提示", "未作废记录不能删除，请先作废后再删除");
        return;
    }
    list_delete(dw_1, list_delete_policy{
                          .allowed =
                              [this](long row) {
                                  const vt::Value state = dw_1->getItem(row, "bz_zuofei");
                                  if (!state.isNull() && state.toInt64() == 0) {
                                      vt::MessageBox("提示", "该条记录未作废！不能在删除");
                                      return false;
                                  }
                                  return true;
                              },
                          .remove =
                              [this](long row) {
                                  return (!settings_.deleteAlso || settings_.deleteAlso(dw_1, row)) &&
                                         dw_1->deleteRow(row) == 1 && dw_1->update(true, false) == 1;
                              },
                          .reread = [this] { reload(); },
                          .question = settings_.deleteQuestion,
                      });
}

void dues_void_window::wf_filter() {
    if (list_filter(dw_1)) {
        dw_1->setRow(1);
        dw_1->scrollToRow(1);
    }
}
