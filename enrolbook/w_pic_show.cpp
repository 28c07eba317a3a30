/*
 * Shows one picture in a maximized popup, from either of two sources chosen by the constructor.
 * Both read popwindowreturn in the open event, so the caller fills it before opening the window.
 * One source is bytes stored in a table, the other a file path kept in the register; when nothing
 * is found the picture control is left without an image.
 */
#include "w_pic_show.h"

#include <algorithm>

#include "gf_commit_stran.h"
#include "host_globals.h"
#include "sql/transaction.h"

w_pic_show::w_pic_show() {
    build("w_pic_show", 3666, 2464);
    on("open", [this](vt::Args&) { showStored(); });
}

w_pic_show::w_pic_show(const std::string& className, std::string column) : column_(std::move(column)) {
    build(className, 3397, 2500);
    on("open", [this](vt::Args&) { showPath(); });
}

void w_pic_show::build(const std::string& className, int width, int height) {
    setClassName(className);
    setWindowType(vt::WindowType::Popup);
    resize(width, height);
    setMaxBox(false);
    setResizable(false);
    setBackColor(vt::kButtonFace);
    setIcon("AppIcon!");
    setCenter(true);
    setWindowState(vt::WindowState::Maximized);

    cb_1 = add<vt::CommandButton>("cb_1", {1984, 32, 430, 112});
    cb_1->setText("退 出");
    cb_1->setFont("宋体", -12, 400);
    cb_1->setTabOrder(10);
    p_1 = add<vt::Picture>("p_1", {0, 0, 3319, 1948});
    p_1->setOriginalSize(true);
    p_1->setTabOrder(0);

    // Arguments 1 and 2 are the new width and height. The first call sets the height and the
    // second the width, so the picture ends up filling the client area.
    on("resize", [this](vt::Args& a) {
        p_1->resize(p_1->width(), static_cast<int>(a.toLong(2)));
        p_1->resize(static_cast<int>(a.toLong(1)), p_1->height());
    });
    cb_1->on("clicked", [this](vt::Args&) { vt::Close(this); });
    p_1->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_pic_show::showPath() {
    std::string ls_path;
    // A column name cannot be a bound parameter, so it is joined into the statement and has to be
    // a real column of the table; the number is bound.
    vt::sqlca().selectInto("select " + column_ + " from table_车辆登记表 where 登记编号 = :no",
                           {vt::Value(popwindowreturn.inputvalue)}, {&ls_path});
    // Paths are kept as they were chosen, with "\" or "/".
    std::replace(ls_path.begin(), ls_path.end(), '\\', '/');
    if (!ls_path.empty()) p_1->setPictureName(ls_path);
    p_1->resize(2706, 1580);
}

void w_pic_show::showStored() {
    const int32_t kind = vt::Value(popwindowreturn.leixing).as(vt::Type::Long).toInt64();
    const int32_t archive = vt::Value(popwindowreturn.inputvalue).as(vt::Type::Long).toInt64();
    vt::Value pic = vt::Value::null(vt::Type::Blob);
    vt::sqlca().selectInto("select pic from cheliang_Pic where danganhao = :no and leixing = :kind",
                           {vt::Value(archive), vt::Value(kind)}, {&pic});
    gf_commit_stran();
    // pic starts as null, so a picture not found and one stored empty both leave the control as it
    // is.
    if (!pic.isNull()) {
        const vt::Blob bytes = pic.toBlob();
        if (!bytes.empty()) p_1->setPicture(bytes);
    }
    p_1->resize(2706, 1580);
}
