#include "diglog_frame.h"

#include "diglog_keys.h"

namespace {

constexpr long kBannerGrey = 12632256;  // RGB(192, 192, 192)

}  // namespace

diglog_frame::diglog_frame() {
    setClassName("diglog_frame");
    setWindowType(vt::WindowType::Popup);
    resize(3474, 2216);
    setTitleBar(true);
    setControlMenu(true);
    setMinBox(true);
    setMaxBox(true);
    setResizable(true);
    setCenter(true);
    setBackColor(vt::kButtonFace);
    setIcon("Information!");

    struct ButtonSpec {
        const char* name;
        int x;
        int tabOrder;
        const char* text;
        const char* picture;
    };
    const ButtonSpec buttons[] = {{"uo_cb_2", 2706, 40, "[ESC]退出", "Exit!"},
                                  {"uo_cb_3", 2309, 30, "[F5]打印", "Print!"},
                                  {"uo_cb_1", 1911, 20, "[F4] 查询", "Find!"}};
    pfc_picture_command_button* made[3];
    for (int i = 0; i < 3; ++i) {
        made[i] = add<pfc_picture_command_button>(buttons[i].name, {buttons[i].x, 1972, 393, 116});
        made[i]->setTabOrder(buttons[i].tabOrder);
        made[i]->buttontext = buttons[i].text;
        made[i]->bitmapname = buttons[i].picture;
    }
    uo_cb_2 = made[0];
    uo_cb_3 = made[1];
    uo_cb_1 = made[2];

    dw_1 = add<uo_gridsort>("dw_1", {9, 260, 3433, 1408});
    dw_1->setTabOrder(0);

    st_3 = add<vt::StaticText>("st_3", {123, 52, 809, 96});
    st_3->setFont("楷体_GB2312", -16, 700);
    st_3->setTextColor(vt::kWindowText);
    p_1 = add<vt::Picture>("p_1", {1115, 0, 1371, 200});
    p_1->setPictureName("BMP\\BT_1.bmp");
    p_1->setOriginalSize(true);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 196, 2501, 12});
    gb_2->setFont("Arial", -9);
    gb_2->setTextColor(vt::kWindowText);
    gb_2->setBackColor(vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", {0, 0, 1248, 200});
    r_1->setLineColor(16777215);

    st_3->on("constructor", [this](vt::Args&) { st_3->setBackColor(kBannerGrey); });
    r_1->on("constructor", [this](vt::Args&) { r_1->setFillColor(kBannerGrey); });

    // The keys work window-wide: the grid hands them on instead of using them.
    of_pass_keys(*dw_1);

    on("open", [this](vt::Args&) {
        of_setresize(true);
        inv_resize->of_setorigsize(dw_1->x() + dw_1->width(), uo_cb_1->y() + uo_cb_1->height() + 20);
        inv_resize->of_register(dw_1, 0, 0, 100, 100);
        inv_resize->of_register(uo_cb_1, 100, 100, 0, 0);
        inv_resize->of_register(uo_cb_2, 100, 100, 0, 0);
        inv_resize->of_register(uo_cb_3, 100, 100, 0, 0);
    });
    on("resize", [this](vt::Args& a) {
        p_1->move(width() - p_1->width(), p_1->y());
        if (bandFollowsPicture_) {
            r_1->move(width() - p_1->width() + 100, r_1->y());
        } else {
            r_1->resize(width() - p_1->width() + 100, r_1->height());
        }
        gb_2->resize(width(), gb_2->height());
        if (inv_resize) {
            inv_resize->pfc_resize(static_cast<unsigned long>(a.toLong(0)), workspaceWidth(),
                                   workspaceHeight());
        }
    });
    on("close", [this](vt::Args&) { of_setresize(false); });
    on("key", [this](vt::Args& a) { diglog_key(*this, a.toLong(0), *uo_cb_1, *uo_cb_3, *dw_1); });

    // A read the database refuses is told by the database error report, not as a range without data.
    dw_1->on("dberror", [this](vt::Args&) -> vt::Value {
        readFailed_ = true;
        return {};
    });
    uo_cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    dw_1->on("clicked", [this](vt::Args&) {
        if (dw_1->getClickedRow() == 0) return;
        dw_1->selectRow(0, false);
        dw_1->selectRow(dw_1->getClickedRow(), true);
        dw_1->setRow(dw_1->getClickedRow());
    });
}

int diglog_frame::of_setresize(std::optional<bool> ab_switch) {
    return vt::switchResizeService(inv_resize, ab_switch, workspaceWidth(), workspaceHeight());
}

void diglog_frame::of_pass_keys(vt::Control& control) {
    diglog_pass_keys(*this, control);
}

long diglog_frame::of_retrieve(const std::vector<vt::Value>& args) {
    // The progress window's text is on screen before the read, which paints nothing until it ends.
    if (vt::Window* progress = vt::OpenWithParm("w_message", std::string("正在统计数据...")).get())
        progress->paintNow();
    readFailed_ = false;
    dw_1->setTransObject(vt::sqlca());
    const long rows = dw_1->retrieve(args);
    if (vt::Window* progress = vt::openInstance("w_message")) vt::Close(progress);
    if (rows < 1 && !readFailed_) vt::MessageBox("提示信息", "无此范围统计数据！");
    return rows;
}
