#include "w_user_manage_qx.h"

#include "coreframe_users.h"
#include "entry_form.h"
#include "form_banner.h"
#include "login.h"
#include "m_yhsq.h"
#include "sql/transaction.h"
#include "uf_error.h"

namespace {

using Nav = vt::TreeView::Navigation;

constexpr long kWhite = 16777215;
// The function rights in the order of their boxes cbx_1 .. cbx_4, as tsqx names them.
constexpr const char* kFunctions[] = {"保存", "审核", "打印", "导出"};

}  // namespace

w_user_manage_qx::w_user_manage_qx() : ds_menu("dw_right") {
    setClassName("w_user_manage_qx");
    setWindowType(vt::WindowType::Response);
    setTitle("用户权限设置");
    resize(3465, 2084);
    setCenter(true);
    setMinBox(false);
    setMaxBox(false);
    setBackColor(vt::kButtonFace);
    setIcon("AppIcon!");

    st_1 = add<vt::StaticText>("st_1", {64, 24, 919, 108});
    st_1->setText("系统使用权限管理");
    banner_heading(st_1, kWhite);
    p_1 = add<vt::Picture>("p_1", {937, 4, 2519, 212});
    banner_picture(p_1);
    st_3 = add<vt::StaticText>("st_3", {361, 116, 480, 76});
    st_3->setText("管理系统用户权限");
    st_3->setFont("Arial", -9);
    st_3->setBackColor(kWhite);
    sle_1 = add<vt::SingleLineEdit>("sle_1", {5, 0, 3410, 208});
    sle_1->setTabOrder(10);
    users_band_edit(sle_1);
    cb_2 = add<vt::CommandButton>("cb_2", {640, 284, 402, 116});
    cb_2->setText("[F2]关闭");
    cb_2->setTabOrder(30);
    cb_1 = add<vt::CommandButton>("cb_1", {119, 284, 402, 116});
    cb_1->setText("[F1]保存");
    cb_1->setTabOrder(20);
    cbx_4 = add<vt::CheckBox>("cbx_4", {2373, 516, 390, 68});
    cbx_4->setText("导出EXCEL");
    cbx_2 = add<vt::CheckBox>("cbx_2", {1719, 520, 297, 60});
    cbx_2->setText("审核");
    cbx_3 = add<vt::CheckBox>("cbx_3", {2048, 516, 210, 68});
    cbx_3->setText("打印");
    cbx_1 = add<vt::CheckBox>("cbx_1", {1426, 520, 210, 60});
    cbx_1->setText("保存");
    gb_1 = add<vt::GroupBox>("gb_1", {1367, 436, 1641, 192});
    gb_1->setText("特殊权限");
    dw_1 = add<vt::DataWindow>("dw_1", {5, 448, 1326, 1408});
    dw_1->setDataObject("dw_czz");
    dw_1->setTabOrder(10);
    tv_1 = add<u_tv>("tv_1", {1371, 648, 1413, 1204});
    tv_1->setTabOrder(20);
    tv_1->setFont("宋体", -9);
    tv_1->setTextColor(128);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 240, 3415, 184});
    gb_2->setTabOrder(40);
    gb_3 = add<vt::GroupBox>("gb_3", {1413, 32, 3954, 44});
    // The toolbar stands in the button band, beside the two buttons.
    uo_1 = add<vt::uo_toolbar>("uo_1", {1100, 284, 700, 116});
    uo_1->setTabOrder(30);
    gb_4 = add<vt::GroupBox>("gb_4", {0, 184, 3410, 44});
    st_3->bringToTop();
    p_1->bringToTop();
    for (vt::Control* c : std::initializer_list<vt::Control*>{cb_1, cb_2, cbx_1, cbx_2, cbx_3, cbx_4, gb_1})
        c->setFont("宋体", -9);
    for (vt::CheckBox* b : {cbx_1, cbx_2, cbx_3, cbx_4}) b->setBackColor(vt::kButtonFace);

    tv_1->on("constructor", [this](vt::Args&) { tv_1->setBackColor(14670564); });
    // The root is never highlighted; other items may be, also during a click on a state picture.
    tv_1->on(
        "selectionchanging",
        [](vt::Args& a) -> vt::Value { return a.toLong(1) < 2 ? vt::Value(1) : vt::Value(); },
        vt::ScriptMode::Override);
    tv_1->on("clicked", [this](vt::Args& a) { spread(long(a.toLong(0))); });

    on("open", [this](vt::Args&) {
        toolbarMenu_ = std::make_unique<m_yhsq>();
        toolbarMenu_->setParentWindow(this);
        uo_1->of_setalign("botton");
        uo_1->of_setbuttonsize(300, 116);
        uo_1->of_readmenu(toolbarMenu_.get());
        // The toolbar's buttons show their item's text and no picture, so the text stays.
        uo_1->of_draw();

        local_level = 0;
        s_prior_class.clear();
        is_menu_name = "m_main";
        lmenu.reset(dynamic_cast<vt::Menu*>(vt::classes().create(is_menu_name).release()));
        if (!lmenu) throw std::runtime_error("menu class " + is_menu_name + " cannot be created");
        delete_tv(tv_1);
        get_menu(lmenu.get());

        dw_1->setTransObject(vt::sqlca());
        if (dw_1->retrieve() <= 0) {
            vt::MessageBox("提示", "没有操作员，请先在用户管理中添加软件使用用户");
            return;
        }
        dw_1->setFilter("u_id <> 'sys'");
        dw_1->filter();
        dw_1->modify("u_id.Protect='1' u_name.Protect='1'");
        const long row = dw_1->getRow();
        if (row < 1) return;
        iv_uid = dw_1->getItem(row, "u_id").toString();
        loadRights();
    });
    on("resize", [this](vt::Args&) {
        const int w = workspaceWidth();
        const int h = workspaceHeight();
        dw_1->resize(static_cast<int>(0.4 * w + 0.5), h - dw_1->y() - 4);
        tv_1->resize(tv_1->width(), dw_1->height() - gb_1->height());
        tv_1->move(dw_1->x() + dw_1->width() + 16, tv_1->y());
        tv_1->resize(w - tv_1->x() - 4, tv_1->height());
        gb_1->move(tv_1->x(), gb_1->y());
        gb_1->resize(tv_1->width(), gb_1->height());
        cbx_1->move(gb_1->x() + 64, cbx_1->y());
        cbx_2->move(cbx_1->x() + 400, cbx_2->y());
        cbx_3->move(cbx_2->x() + 400, cbx_3->y());
        cbx_4->move(cbx_3->x() + 400, cbx_4->y());
    });
    on("ue_save", [this](vt::Args&) { saveRights(true); });

    dw_1->on("clicked", [this](vt::Args& a) {
        const long row = long(a.toLong(2));
        if (row < 1) return;
        iv_uid = dw_1->getItem(row, "u_id").toString();
        loadRights();
    });
    dw_1->on("dberror", [](vt::Args&) { uf_error("数据窗口错误"); });
    cb_1->on("clicked", [this](vt::Args&) { saveRights(false); });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    // Ticks changed and not saved are not dropped unasked; Yes stores them all, as 保存 does.
    entry_leave_question(
        this, vt::sqlca(),
        [this] { return !iv_uid.empty() && (treeShown() != treeStored_ || boxesShown() != boxesStored_); },
        [this] { return saveRights(true); });
}

w_user_manage_qx::~w_user_manage_qx() = default;

vt::CheckBox* w_user_manage_qx::functionBox(int i) const {
    vt::CheckBox* boxes[] = {cbx_1, cbx_2, cbx_3, cbx_4};
    return boxes[i];
}

void w_user_manage_qx::get_menu(vt::MenuItem* amenu) {
    vt::TreeView::Item tvi;
    tvi.label = amenu->text();
    tvi.data = vt::Value(users_menu_class(amenu));
    tvi.pictureIndex = 1;
    tvi.selectedPictureIndex = 2;
    long handle;
    if (local_level == 0) {
        tvi.label = "主菜单";
        tvi.children = true;
        handle = tv_1->insertItemLast(0, tvi);
    } else {
        tvi.statePictureIndex = 1;
        const long parent = local_level == 1 ? 1 : get_tv_handle(tv_1, s_prior_class);
        handle = tv_1->insertItemLast(parent, tvi);
    }
    tv_1->selectItem(handle);
    for (vt::MenuItem* item : amenu->items()) {
        s_prior_class = users_menu_class(amenu);
        ++local_level;
        get_menu(item);
        --local_level;
    }
}

long w_user_manage_qx::get_tv_handle(vt::TreeView* tv_this, const std::string& data) const {
    vt::TreeView::Item item;
    for (long h = 2; tv_this->getItem(h, item) == 1; ++h)
        if (item.data.toString() == data) return h;
    return 0;
}

void w_user_manage_qx::delete_tv(vt::TreeView* tv_this) {
    for (long h = tv_this->findItem(Nav::Root, 0); h > 0; h = tv_this->findItem(Nav::Root, 0))
        tv_this->deleteItem(h);
}

int w_user_manage_qx::wf_get_tv_total(vt::TreeView* tv_this) const {
    vt::TreeView::Item item;
    int n = 0;
    while (tv_this->getItem(n + 2, item) == 1) ++n;
    return n;
}

void w_user_manage_qx::wf_setstate() {
    tv_1->setRedraw(false);
    vt::TreeView::Item item;
    // An item without a stored row is held (the menu leaves it enabled): it shows ticked.
    for (long h = 2; tv_1->getItem(h, item) == 1; ++h) {
        if (item.statePictureIndex == 2) continue;
        item.statePictureIndex = 2;
        tv_1->setItem(h, item);
    }
    const int nameCol = ds_menu.columnNumber("item_name");
    const int abledCol = ds_menu.columnNumber("abled");
    for (long row = 1; row <= ds_menu.rowCount(); ++row) {
        const long h = get_tv_handle(tv_1, ds_menu.getItem(row, nameCol).toString());
        if (h <= 0 || tv_1->getItem(h, item) != 1) continue;
        const vt::Value abled = ds_menu.getItem(row, abledCol);
        item.statePictureIndex = !abled.isNull() && abled.toString() == "1" ? 2 : 1;
        tv_1->setItem(h, item);
    }
    tv_1->setRedraw(true);
}

void w_user_manage_qx::set_user_menu(vt::MenuItem* amenu) {
    users_apply_menu_rights(amenu, ds_menu);
}

void w_user_manage_qx::of_savemenu(vt::dw::DataStore& ds_1, const std::string& item_name,
                                   const std::string& item_text, const std::string& abled) {
    const long row = ds_1.insertRow(0);
    ds_1.setItem(row, "u_id", vt::Value(iv_uid));
    ds_1.setItem(row, "menu_name", vt::Value(is_menu_name));
    ds_1.setItem(row, "item_name", vt::Value(item_name));
    ds_1.setItem(row, "item_text", vt::Value(item_text));
    ds_1.setItem(row, "abled", vt::Value(abled));
}

void w_user_manage_qx::of_selectall() {
    vt::TreeView::Item item;
    for (long h = 2; tv_1->getItem(h, item) == 1; ++h) {
        item.statePictureIndex = 2;
        tv_1->setItem(h, item);
    }
}

std::vector<int> w_user_manage_qx::treeShown() const {
    std::vector<int> states;
    vt::TreeView::Item item;
    for (long h = 2; tv_1->getItem(h, item) == 1; ++h) states.push_back(item.statePictureIndex);
    return states;
}

std::vector<bool> w_user_manage_qx::boxesShown() const {
    std::vector<bool> ticks;
    for (int i = 0; i < 4; ++i) ticks.push_back(functionBox(i)->checked());
    return ticks;
}

void w_user_manage_qx::loadRights() {
    ds_menu.setTransObject(vt::sqlca());
    ds_menu.retrieve({vt::Value(iv_uid)});
    wf_setstate();
    tv_1->setEnabled(iv_uid != "admin");
    for (int i = 0; i < 4; ++i) {
        vt::Value qx;
        const long rc = vt::sqlca().selectInto("select qx from tsqx where xm = :xm and yhbh = :id",
                                               {vt::Value(kFunctions[i]), vt::Value(iv_uid)}, {&qx});
        functionBox(i)->setChecked(rc == 0 && !qx.isNull() && qx.toString() == "1");
    }
    vt::endReading(vt::sqlca());
    treeStored_ = treeShown();
    boxesStored_ = boxesShown();
}

// Both saves replace the account's whole stored set in one transaction; the administrator's rights are
// never changed, and any failing statement rolls everything back.
bool w_user_manage_qx::saveRights(bool functions) {
    if (dw_1->rowCount() == 0) return true;
    if (iv_uid == "admin") {
        vt::MessageBox("提示", "不能修改管理员权限！");
        return false;
    }
    vt::Transaction& tx = vt::sqlca();
    bool ok = tx.execute("delete from t_popedom where u_id = :id", {vt::Value(iv_uid)}) != -1;
    if (ok && functions) ok = tx.execute("delete from tsqx where yhbh = :id", {vt::Value(iv_uid)}) != -1;
    ds_menu.setTransObject(tx);
    ds_menu.reset();
    vt::TreeView::Item item;
    for (long h = 2; tv_1->getItem(h, item) == 1; ++h)
        of_savemenu(ds_menu, item.data.toString(), item.label, item.statePictureIndex == 1 ? "0" : "1");
    for (int i = 0; ok && functions && i < 4; ++i) {
        ok = tx.execute("insert into tsqx (yhbh, xm, qx) values (:id, :xm, :qx)",
                        {vt::Value(iv_uid), vt::Value(kFunctions[i]),
                         vt::Value(functionBox(i)->checked() ? "1" : "0")}) != -1;
    }
    if (ok && ds_menu.update() == 1 && tx.commit() == 0) {
        treeStored_ = treeShown();
        if (functions) boxesStored_ = boxesShown();
        vt::MessageBox("提示", "用户权限更新成功!");
        return true;
    }
    tx.rollback();
    vt::MessageBox("错误", "数据库错误,不能存盘!", vt::MsgIcon::Exclamation);
    return false;
}

void w_user_manage_qx::setChildren(long handle, int state) {
    vt::TreeView::Item item;
    for (long h = tv_1->findItem(Nav::Child, handle); h > 0; h = tv_1->findItem(Nav::Next, h)) {
        if (tv_1->getItem(h, item) != 1 || item.statePictureIndex == state) continue;
        item.statePictureIndex = state;
        tv_1->setItem(h, item);
    }
}

void w_user_manage_qx::spread(long handle) {
    if (!tv_1->ib_stateclick || handle < 2) return;
    vt::TreeView::Item item;
    if (tv_1->getItem(handle, item) != 1) return;
    const long parent = tv_1->findItem(Nav::Parent, handle);
    const bool parentIsRoot = parent <= 1;
    const bool ctrl = vt::KeyDown(vt::KeyControl);
    vt::TreeView::Item up;
    if (item.statePictureIndex == 2) {
        if (!parentIsRoot && tv_1->getItem(parent, up) == 1 && up.statePictureIndex != 2) {
            up.statePictureIndex = 2;
            tv_1->setItem(parent, up);
        }
        if (ctrl) setChildren(handle, 2);
        return;
    }
    if (ctrl) setChildren(handle, 1);
    if (parentIsRoot) return;
    for (Nav way : {Nav::Next, Nav::Previous}) {
        for (long h = tv_1->findItem(way, handle); h > 0; h = tv_1->findItem(way, h))
            if (tv_1->of_isselected(h)) return;
    }
    if (tv_1->getItem(parent, up) == 1) {
        up.statePictureIndex = 1;
        tv_1->setItem(parent, up);
    }
}
