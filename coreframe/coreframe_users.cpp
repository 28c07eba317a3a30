#include "coreframe_users.h"

#include <QLineEdit>

#include "dwmodel/datastore.h"
#include "f_dberror_box.h"
#include "login.h"
#include "password.h"
#include "str_system.h"
#include "text/text.h"

void users_blank_passwords(vt::DataWindow* dw) {
    vt::dw::DataStore& m = dw->model();
    const int col = m.columnNumber("u_password");
    for (long row = 1; row <= m.rowCount(); ++row) {
        const auto before = m.getItemStatus(row, 0);
        dw->setItem(row, col, vt::Value(std::string()));
        if (before == vt::dw::RowStatus::NotModified)
            m.setItemStatus(row, 0, vt::dw::Buffer::Primary, vt::dw::RowStatus::NotModified);
    }
}

void users_guard_passwords(vt::DataWindow* dw) {
    dw->on("retrieveend", [dw](vt::Args&) { users_blank_passwords(dw); });
    dw->on("itemchanged", [dw](vt::Args& a) -> vt::Value {
        if (vt::Lower(dw->getColumnName()) != "u_password") return vt::Value();
        const long row = a.toLong(0);
        const std::string typed = a[2].toString();
        const int col = dw->model().columnNumber("u_password");
        dw->setItem(row, col,
                    typed.empty() ? vt::Value::null(vt::Type::String) : vt::Value(vt::hashPassword(typed)));
        // The typed text is replaced by its hash: refuse it and let the focus move on.
        return vt::Value(2);
    });
}

long users_log(vt::Transaction& tx, std::string_view whichdo, std::string_view who) {
    const vt::DateTime now = tx.serverNow();
    return tx.execute("insert into howdo values (getdate(), :day, :whichdo, :who)",
                      {vt::Value(vt::DateTime(now.date(), vt::Time())), vt::Value(std::string(whichdo)),
                       vt::Value(std::string(who))});
}

void users_report_failure(vt::Transaction& tx) {
    const std::string text = tx.SQLErrText;
    tx.rollback();
    f_dberror_box(text);
}

std::string users_menu_class(const vt::MenuItem* item) {
    return item->parentItem() ? item->name() : item->className();
}

void users_apply_menu_rights(vt::MenuItem* item, const vt::dw::DataStore& rights) {
    const std::string cls = users_menu_class(item);
    const int nameCol = rights.columnNumber("item_name");
    const int abledCol = rights.columnNumber("abled");
    for (long row = 1; row <= rights.rowCount(); ++row) {
        const vt::Value name = rights.getItem(row, nameCol);
        if (name.isNull() || name.toString() != cls) continue;
        const vt::Value abled = rights.getItem(row, abledCol);
        item->setEnabled(abled.isNull() || abled.toString() != "0");
        break;
    }
    for (vt::MenuItem* child : item->items()) users_apply_menu_rights(child, rights);
}

void users_banner_resize(vt::Window* w, vt::Picture* p_1, vt::RectangleControl* r_1, vt::GroupBox* gb_2) {
    const int width = w->width();
    p_1->move(width - p_1->width(), p_1->y());
    r_1->resize(width - p_1->width() + 100, r_1->height());
    gb_2->resize(width, gb_2->height());
}

void users_band_edit(vt::SingleLineEdit* sle) {
    sle->setBackColor(16777215);
    if (auto* edit = qobject_cast<QLineEdit*>(sle->widget())) edit->setFrame(false);
}

void users_apply_login_rights(vt::Menu* menu) {
    if (!menu || str_sys.userid.empty() || str_sys.userid == "admin") return;
    vt::dw::DataStore rights("dw_right");
    rights.setTransObject(vt::sqlca());
    rights.retrieve({vt::Value(str_sys.userid)});
    vt::endReading(vt::sqlca());
    users_apply_menu_rights(menu, rights);
}
