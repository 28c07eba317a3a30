/*
 * Builds the two data-clearing dialogs, which share one set of check boxes through ClearingBoxes.
 * Each dialog constructs its `boxes` member in the initializer list, so the check boxes exist
 * before the constructor body adds or changes the other controls and later raises the boxes above
 * them. The ok button of either dialog leads to the same static message and does not look at the
 * ticks. The one link between boxes is the click handler on cbx_hp, which governs cbx_kcs.
 */
#include "w_data_dele_all.h"

#include "u_win_line.h"

namespace {

// Colours are single numbers with red in the low byte: 255 is full red alone, and 16777215 is 255
// in each of the three bytes.
constexpr long kWhite = 16777215;
constexpr long kRed = 255;

// The grid of boxes by row; the first column is the one the variant keeps out of view.
struct BoxSpec {
    const char* name;
    const char* text;
};
// The position in this table sets the place on screen, and the first entry of each row is what
// `hiddenColumn` moves out of view. A null name marks an empty cell.
constexpr BoxSpec kGrid[5][3] = {
    {{"cbx_spfl", "商品分类"}, {"cbx_hp", "商品资料"}, {"cbx_ck", "仓库资料"}},
    {{"cbx_khfl", "客户分类"}, {"cbx_kh", "客户资料"}, {"cbx_jbr", "经办人资料"}},
    {{"cbx_gysfl", "供应商分类"}, {"cbx_gys", "供应商资料"}, {"cbx_bm", "部门资料"}},
    {{"cbx_srlb", "收入类别资料"}, {"cbx_fylb", "费用类别资料"}, {"cbx_zh", "银行帐户资料"}},
    {{"cbx_hyk", "会员卡资料"}, {"cbx_czk", "储值卡资料"}, {nullptr, nullptr}},
};

}  // namespace

// The handler set here keeps a pointer to this object, so the object must stay where it was built;
// both dialogs hold it as a member.
ClearingBoxes::ClearingBoxes(vt::Container& holder, int left, int top, bool hiddenColumn) {
    auto box = [&](const char* name, const char* text, vt::Rect r) {
        auto* b = holder.add<vt::CheckBox>(name, r);
        b->setText(text);
        b->setFont("宋体", -9);
        b->setBackColor(vt::kButtonFace);
        // `all` collects just the check boxes; st_1 is added to the holder directly, so the
        // dialogs have to raise it separately.
        all.push_back(b);
        return b;
    };
    cbx_1 = box("cbx_1", "所有进销存开单数据、帐本数据", {left, top, 1100, 72});
    cbx_kcs = box("cbx_kcs", "保留当前库存数", {left + 1400, top, 600, 72});
    st_1 = holder.add<vt::StaticText>("st_1", {left + 60, top + 84, 1900, 64});
    st_1->setText("(包括：进货单，批发单，库存单，零售单，收付款单，其他收支单等)");
    st_1->setFont("宋体", -9);
    st_1->setBackColor(vt::kButtonFace);
    cbx_hp = nullptr;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            const BoxSpec& s = kGrid[r][c];
            if (!s.name) continue;
            const int column = hiddenColumn ? c - 1 : c;
            // With left 160 the columns stand at 160, 860 and 1560. With the first column hidden,
            // c = 0 gives column -1 and x = -800, so a box 620 wide ends at -180, while the other
            // two move up to 160 and 860.
            const int x = column < 0 ? -800 : left + column * 700;
            vt::CheckBox* b = box(s.name, s.text, {x, top + 200 + r * 100, 620, 72});
            // The comparison is by text. The table must keep an entry of this name, because cbx_hp
            // is used without a null check after the loop.
            if (std::string_view(s.name) == "cbx_hp") cbx_hp = b;
        }
    }
    cbx_hp->on("clicked", [this](vt::Args&) {
        if (!cbx_hp->checked()) {
            cbx_kcs->setEnabled(true);
        } else {
            // The tick is taken away before the box is greyed out, so a disabled box never stays
            // ticked from this handler. Enabling it again does not bring the tick back.
            cbx_kcs->setChecked(false);
            cbx_kcs->setEnabled(false);
        }
    });
}

void ClearingBoxes::confirm() {
    vt::MessageBox("提示", "所选项目在本系统中没有数据，未清除任何数据。");
}

w_data_dele_all::w_data_dele_all() : boxes(*this, 160, 420, false) {
    setClassName("w_data_dele_all");
    setWindowType(vt::WindowType::Response);
    setTitle("数据总清");
    setTitleBar(false);
    setControlMenu(false);
    resize(2386, 1316);
    setBackColor(vt::kButtonFace);
    setCenter(true);

    // The window has no title bar, so this white band carries the heading and the two red
    // warnings, which are raised above it below.
    st_b = add<vt::StaticText>("st_b", {0, 0, 2386, 280});
    st_b->setBackColor(kWhite);
    st_3 = add<vt::StaticText>("st_3", {60, 24, 800, 96});
    st_3->setText("数据总清");
    st_3->setFont("宋体", -16, 700);
    st_2 = add<vt::StaticText>("st_2", {60, 128, 2200, 64});
    st_2->setText("删除您选中的项目，数据删除后不能恢复，请先做好数据备份");
    st_4 = add<vt::StaticText>("st_4", {60, 196, 2200, 64});
    st_4->setText("在执行数据总清操作前，必须关闭所有已打开窗口");
    for (vt::StaticText* t : {st_2, st_4}) {
        t->setTextColor(kRed);
        t->setFont("宋体", -9);
    }
    for (vt::StaticText* t : {st_3, st_2, st_4}) {
        t->setBackColor(kWhite);
        t->bringToTop();
    }
    uo_2 = add<u_win_line>("uo_2", {0, 284, 2350, 72});  // its two lines lie 20 and 24 units down
    gb_1 = add<vt::GroupBox>("gb_1", {101, 330, 2180, 810});
    gb_1->setText("选择");
    gb_1->setFont("宋体", -9);
    gb_1->setBackColor(vt::kButtonFace);
    cb_ok = add<vt::CommandButton>("cb_ok", {101, 1172, 366, 108});
    cb_ok->setText("清除 (&C)");
    cb_cancel = add<vt::CommandButton>("cb_cancel", {1915, 1172, 366, 108});
    cb_cancel->setText("取消 (&X)");
    cb_cancel->setCancel(true);
    for (vt::CommandButton* b : {cb_ok, cb_cancel}) b->setFont("宋体", -9);
    // The boxes were created before the band and the group frame, so they are raised to keep gb_1
    // from covering them.
    for (vt::CheckBox* b : boxes.all) b->bringToTop();
    boxes.st_1->bringToTop();

    cb_ok->on("clicked", [](vt::Args&) { ClearingBoxes::confirm(); });
    cb_cancel->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

// The base constructor runs first, then `boxes`, then this body; st_3, gb_1, cb_2 and cb_3 are
// inherited and are only relabelled or moved here.
w_data_dele_all_asa::w_data_dele_all_asa() : boxes(*this, 160, 300, true) {
    setClassName("w_data_dele_all_asa");
    setTitle("清空数据库");
    resize(2386, 1336);
    st_3->setText("数据清空");
    st_2 = add<vt::StaticText>("st_2", {60, 140, 1100, 56});
    st_2->setText("提醒：数据删除后不能恢复，请先备份");
    st_2->setTextColor(kRed);
    st_2->setBackColor(kWhite);
    st_2->setFont("宋体", -9);
    gb_1->setVisible(true);
    gb_1->setText("选择要清空的表");
    gb_1->setGeometry({101, 230, 2180, 880});
    cb_3->move(101, 1160);
    cb_2->move(1915, 1160);
    for (vt::CheckBox* b : boxes.all) b->bringToTop();
    boxes.st_1->bringToTop();
    st_2->bringToTop();

    cb_3->on("clicked", [](vt::Args&) { ClearingBoxes::confirm(); });
}
