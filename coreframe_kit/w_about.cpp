#include "w_about.h"

#include "coreframe_pictures.h"

const std::string_view w_about::kVersion = VANTOREL_VERSION;

w_about::w_about() {
    setClassName("w_about");
    setWindowType(vt::WindowType::Response);
    resize(1673, 1136);
    setCenter(true);
    setTitle(kTitle);
    setTitleBar(true);
    setControlMenu(true);
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    setIcon("Asterisk!");
    setBackColor(vt::kButtonFace);

    // The banner's rectangle is created last so that it lies under the texts and pictures on it.
    st_7 = add<vt::StaticText>("st_7", {32, 16, 869, 96});
    st_7->setText("关于本软件");
    st_7->setFont("楷体_GB2312", -16, 700);
    st_7->setTextColor(vt::kWindowText);
    st_7->setBackColor(vt::RGB(255, 255, 255));

    p_2 = add<vt::Picture>("p_2", {773, 0, 878, 192});
    p_2->setOriginalSize(true);
    coreframe_show_picture(p_2, "BMP\\BT_1.bmp");

    gb_2 = add<vt::GroupBox>("gb_2", {9, 208, 1669, 8});

    phl_1 = add<vt::PictureHyperLink>("phl_1", {105, 228, 434, 372});
    coreframe_show_picture(phl_1, "pics\\nvlogo.jpg");
    phl_1->setUrl(std::string(kSupportUrl));

    st_2 = add<vt::StaticText>("st_2", {672, 248, 686, 60});
    st_2->setText("Vantorel");
    st_3 = add<vt::StaticText>("st_3", {672, 348, 818, 60});
    st_3->setText("版本：  " + std::string(kVersion));
    shl_1 = add<vt::StaticHyperLink>("shl_1", {229, 752, 1019, 60});
    shl_1->setText("技术支持： " + std::string(kSupportUrl));
    shl_1->setUrl(std::string(kSupportUrl));
    for (vt::StaticText* t : {st_2, st_3}) {
        t->setFont("Arial", -9, 400);
        t->setTextColor(vt::kWindowText);
        t->setBackColor(vt::kButtonFace);
    }
    shl_1->setFont("Arial", -9, 400, false, true);
    shl_1->setTextColor(vt::RGB(0, 0, 255));
    shl_1->setBackColor(vt::kButtonFace);

    gb_1 = add<vt::GroupBox>("gb_1", {133, 836, 1385, 12});

    cb_1 = add<vt::CommandButton>("cb_1", {1038, 876, 293, 92});
    cb_1->setText("确  定");
    cb_1->setFont("宋体", -9, 400);

    r_1 = add<vt::RectangleControl>("r_1", {0, 0, 1385, 200});
    r_1->setLineColor(vt::RGB(255, 255, 255));
    r_1->setLineThickness(4);
    r_1->setFillColor(vt::kWindowBackground);

    on("key", [this](vt::Args& a) {
        if (a.toLong(0) == vt::KeyEscape) vt::Close(this);
    });
    cb_1->bindEvent("ue_enter", vt::EventId::KeyDown);
    cb_1->on("ue_enter", [this](vt::Args& a) -> vt::Value {
        if (a.toLong(0) != vt::KeyEnter) return {};
        cb_1->triggerEvent("clicked");
        return 1;
    });
    cb_1->on("clicked", [this](vt::Args&) { vt::Close(this); });
}
