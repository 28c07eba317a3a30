#include "w_doyouknow.h"

#include <charconv>

#include "coreframe_pictures.h"

const std::vector<std::string>& w_doyouknow::tips() {
    static const std::vector<std::string> kTips = {
        "“车辆入籍”：您可以方便的帮你登记车辆信息，车主信息，保险信息以及车辆的年审情况。",
        "“费用管理”：您可以帮你管理月标底费，风险费以及欠费查询。",
        "“安全管理”：主要完成对车辆事故的登记，修改，查询工作。",
        "“数据删除”：各个维护栏目里面如果要删除数据，为了用户的数据安全，先删除，再点保存按钮后才能真正删除数"
        "据",
        "“数据查询”：完成对数据库中的各种情况查询。",
        "“数据修改”：点积各个修改窗口，先点积查询查出你的数据直接修改点保存即可。",
        "“数据维护”：主要帮助用户对数据库的备份，恢复及运行日志的登记。",
        "“系统管理”：帮助用户对系统基本情况的设置和更改用户权限，密码等功能。",
        "“窗口设置”：为了用户使用方便可以对软件窗口，工具条进行设置。",
    };
    return kTips;
}

int w_doyouknow::nextPosition(int current, int count) {
    if (current < 0 || current >= count) return 1;
    return current + 1;
}

namespace {

// The script's Integer() of a stored text: leading blanks skipped, 0 when it holds no number.
int toInteger(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    int value = 0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return r.ec == std::errc() ? value : 0;
}

}  // namespace

w_doyouknow::w_doyouknow() {
    setClassName("w_doyouknow");
    setWindowType(vt::WindowType::Popup);
    resize(1627, 1072);
    setTitle("每日一帖");
    setTitleBar(true);
    setControlMenu(true);
    setMinBox(true);
    setMaxBox(false);
    setResizable(false);
    setIcon("None!");
    setBackColor(vt::RGB(212, 208, 200));

    // The heading and the picture sit on the tip area: created before it, they lie on top of it.
    st_1 = add<vt::StaticText>("st_1", {288, 116, 466, 76});
    st_1->setText("你知道吗？");
    st_1->setFont("宋体", -12, 700);
    st_1->setBackColor(vt::RGB(255, 255, 255));
    st_1->setEnabled(false);

    p_1 = add<vt::Picture>("p_1", {41, 56, 187, 216});
    coreframe_show_picture(p_1, ".\\pics\\doyouknow.BMP");

    mle_1 = add<vt::MultiLineEdit>("mle_1", {27, 28, 1531, 792});
    mle_1->setDisplayOnly(true);
    mle_1->setFont("宋体", -9, 400);
    mle_1->setTextColor(vt::kWindowText);
    mle_1->setBackColor(vt::RGB(255, 255, 255));

    cbx_1 = add<vt::CheckBox>("cbx_1", {27, 856, 718, 84});
    cbx_1->setText("下次启时显示每日一帖");
    cbx_1->setFont("宋体", -9, 400);

    cb_next = add<vt::CommandButton>("cb_next", {864, 856, 329, 84});
    cb_next->setText("下一帖");
    cb_next->setFont("宋体", -9, 400);

    cb_close = add<vt::CommandButton>("cb_close", {1230, 856, 329, 84});
    cb_close->setText("关 闭");
    cb_close->setFont("宋体", -9, 400);
    cb_close->setDefault(true);
    cb_close->setCancel(true);

    on("open", [this](vt::Args&) {
        vt::window_center(this);
        p_1->move(mle_1->x() + 25, mle_1->y() + 25);
        dyn = tips();
        cbx_1->setChecked(vt::setting(kShowAtStart) == "1");
        ii_show = toInteger(vt::setting(kLastShown));
        cb_next->postEvent("clicked");
        cb_close->setFocus();
    });

    cb_next->on("clicked", [this](vt::Args&) {
        const int count = static_cast<int>(dyn.size());
        if (count == 0) return;
        ii_show = nextPosition(ii_show, count);
        std::string text;
        for (int i = 0; i < 6; ++i) text += "\r\n";
        text += "    ";
        text += dyn[static_cast<size_t>(ii_show - 1)];
        mle_1->setText(text);
    });

    cb_close->on("clicked", [this](vt::Args&) {
        vt::setSetting(kLastShown, std::to_string(ii_show));
        vt::setSetting(kShowAtStart, cbx_1->checked() ? "1" : "0");
        vt::Close(this);
        // Bring the main window, found by its title, back to the front.
        for (vt::Window* w : vt::openWindows()) {
            if (w->title() == kMainTitle) {
                w->bringToFront();
                break;
            }
        }
    });
}
