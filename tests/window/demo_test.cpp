// A demonstration window that places every control kind, rendered off screen: geometry from layout
// units, Control[] order and TypeOf, and the picture itself. Set VANTOREL_SCREENSHOT to a file name to
// keep the rendered picture (see docs/windows.md).
#include <QImage>
#include <QPixmap>
#include <QProgressBar>
#include <QTest>

#include <set>

#include "clerk_keys.h"
#include "support.h"

namespace vt::test {
namespace {

// Builds a window with 29 controls in its constructor, then checks it through a fixture that opens
// it by class name before each test. The order of the add calls matters, because controls()
// reports the direct children in that order and the tests expect st_title first and uo_panel last.
// Controls added to a tab page or to the user object belong to that container and stay out of the
// window's own list. The public pointers are shortcuts for the tests; other controls are looked up
// by name. Texts, item positions and tree handles set here are repeated as expected values in the
// tests, so change both together.
class w_demo : public Window {
  public:
    RectangleControl* r_banner;
    Tab* tab_1;
    TreeView* tv_1;
    ListBox* lb_1;
    DropDownListBox* ddlb_year;

    w_demo() {
        setClassName("w_demo");
        setTitle("控件演示 — 车辆管理");
        resize(3700, 2600);
        setBackColor(RGB(236, 233, 216));

        auto* st_title = add<StaticText>("st_title", {40, 20, 1500, 100});
        st_title->setText("车辆登记（宋体 12）");
        st_title->setFont("宋体", -12, 700);
        auto* st_box = add<StaticText>("st_box", {1600, 20, 600, 100});
        st_box->setText("3D 边框");
        st_box->setBorder(StaticText::Border::Lowered);
        auto* shl_web = add<StaticHyperLink>("shl_web", {2300, 20, 600, 100});
        shl_web->setText("访问网站");
        shl_web->setUrl("https://example.invalid/");
        auto* phl_logo = add<PictureHyperLink>("phl_logo", {3000, 20, 200, 100});
        phl_logo->setPictureName("Information!");

        auto* sle_chehao = add<SingleLineEdit>("sle_chehao", {40, 140, 700, 88});
        sle_chehao->setText("苏A12345");
        sle_chehao->setBackColor(65535);
        auto* mle_memo = add<MultiLineEdit>("mle_memo", {800, 140, 900, 260});
        mle_memo->setText("备注：第一行\n第二行");
        auto* em_time = add<EditMask>("em_time", {40, 260, 700, 88});
        em_time->setMask(EditMask::MaskType::Time, "hh:mm:ss");
        em_time->setText("08:30:00");
        auto* em_count = add<EditMask>("em_count", {1800, 140, 500, 88});
        em_count->setMask(EditMask::MaskType::Number, "###", true, "1~");
        em_count->setText("3");
        ddlb_year = add<DropDownListBox>("ddlb_year", {1800, 260, 500, 400});
        for (int y = 2010; y <= 2015; ++y) ddlb_year->addItem(std::to_string(y) + "年");
        // Items count from 1, so of 2010年 to 2015年 this picks 2011年, not 2012年.
        ddlb_year->selectItem(2);
        lb_1 = add<ListBox>("lb_1", {2400, 140, 600, 300});
        for (const char* s : {"年检", "保险", "二级维护"}) lb_1->addItem(s);

        add<GroupBox>("gb_kind", {40, 420, 1000, 300})->setText("车辆类型");
        // The radio buttons are added to the window, not to gb_kind, so their coordinates are the
        // window's: (80, 500) lies inside the group box, which spans 40 to 1040 across and 420 to
        // 720 down. The geometry test expects the window's area as their parent.
        auto* rb_bus = add<RadioButton>("rb_bus", {80, 500, 400, 80});
        rb_bus->setText("客车");
        rb_bus->setChecked(true);
        add<RadioButton>("rb_truck", {520, 500, 400, 80})->setText("货车");
        auto* cbx_done = add<CheckBox>("cbx_done", {80, 600, 500, 80});
        cbx_done->setText("已审核");
        cbx_done->setChecked(true);

        auto* cb_save = add<CommandButton>("cb_save", {1100, 440, 400, 110});
        cb_save->setText("[F5]保存(&S)");
        cb_save->setDefault(true);
        auto* pb_find = add<PictureButton>("pb_find", {1100, 580, 400, 110});
        pb_find->setText("查找");
        pb_find->setPictureName("Custom050!");
        auto* p_1 = add<Picture>("p_1", {1600, 440, 200, 200});
        p_1->setPictureName("Question!");

        // The rendering test samples the centre of this shape, (2150, 540) in layout units, so
        // nothing may be drawn there. The layout rectangle of ddlb_year, 1800 to 2300 by 260 to
        // 660, does cover that point; only the low closed box keeps it clear.
        r_banner = add<RectangleControl>("r_banner", {1900, 440, 500, 200});
        r_banner->setFillColor(RGB(0, 128, 0));
        add<RoundRectangle>("rr_1", {2450, 440, 400, 200})->setFillColor(RGB(255, 240, 194));
        add<Oval>("oval_1", {2900, 440, 400, 200})->setFillColor(RGB(160, 200, 240));
        auto* ln_1 = add<Line>("ln_1");
        ln_1->setPoints(40, 760, 3600, 760);

        auto* hpb_1 = add<ProgressBar>("hpb_1", {40, 800, 1000, 64});
        hpb_1->setRange(0, 100);
        hpb_1->setPosition(60);
        // The last argument makes the bar vertical. A vertical bar reports a different kind from a
        // horizontal one, so both progress bars and both scroll bars are needed for the count of
        // 26 kinds.
        add<ProgressBar>("vpb_1", {1100, 800, 64, 400}, true)->setPosition(30);
        add<ScrollBar>("vsb_1", {1200, 800, 70, 400}, true);
        add<ScrollBar>("hsb_1", {40, 900, 1000, 64}, false);
        auto* dp_1 = add<DatePicker>("dp_1", {40, 1000, 700, 88});
        dp_1->setValue(Value(*Date::make(2024, 3, 15)));

        tab_1 = add<Tab>("tab_1", {1350, 800, 1300, 700});
        TabPage* page1 = tab_1->addPage("tabpage_1", "基本信息");
        page1->setPictureName("ListBox!");
        // Added through the page, so the window's control() does not find st_p1, while the page's
        // own does.
        page1->add<StaticText>("st_p1", {40, 40, 800, 80})->setText("车主姓名：张三");
        page1->add<SingleLineEdit>("sle_p1", {40, 140, 800, 88})->setText("南京市");
        TabPage* page2 = tab_1->addPage("tabpage_2", "费用");
        page2->add<CheckBox>("cbx_p2", {40, 40, 800, 80})->setText("已缴费");

        tv_1 = add<TreeView>("tv_1", {2700, 800, 900, 700});
        const int folder = tv_1->addPicture("Menu5!");
        TreeView::Item top;
        top.label = "系统管理";
        top.pictureIndex = folder;
        top.children = true;
        // Parent 0 puts the item at the top level. The returned handle is the parent of the next
        // two items, which the event test addresses as 2 and 3, so an item inserted earlier would
        // shift what that test selects.
        const long root = tv_1->insertItemLast(0, top);
        TreeView::Item user;
        user.label = "用户权限";
        user.data = "m_user";
        tv_1->insertItemLast(root, user);
        TreeView::Item backup;
        backup.label = "数据备份";
        tv_1->insertItemLast(root, backup);
        tv_1->expandItem(root);

        auto* uo_panel = add<UserObject>("uo_panel", {40, 1550, 1600, 300});
        uo_panel->add<StaticText>("st_inner", {20, 20, 1000, 80})->setText("自定义对象内的文字");
        uo_panel->add<CommandButton>("cb_inner", {20, 120, 400, 100})->setText("内部按钮");
    }
};

class DemoWindow : public EventFixture {
  protected:
    // The class must be registered before Open can make it from its name. A failed ASSERT here
    // keeps the test body from running, so the tests use w_ without a null check.
    void SetUp() override {
        EventFixture::SetUp();
        registerClass<w_demo>("w_demo");
        w_ = Open("w_demo").as<w_demo>();
        ASSERT_NE(w_, nullptr);
        // Visibility and the grabbed picture are checked right away, so the window has to be on
        // the (off-screen) display first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w_->widget()));
    }
    w_demo* w_ = nullptr;
};

TEST_F(DemoWindow, EveryKindIsPlacedAtItsLayoutUnitGeometry) {
    // Of the window's 29 controls, StaticText, EditMask and RadioButton each occur twice, which
    // leaves 26 distinct kinds. A new control kind added to w_demo changes the number expected
    // below.
    std::set<ControlKind> kinds;
    for (Control* c : w_->controls()) {
        kinds.insert(c->typeOf());
        if (c->typeOf() == ControlKind::Line) continue;  // placed by its end points
        // Position and size are converted separately, so the expected width is the converted width
        // and not the difference of two converted edges, which could differ by a pixel.
        const QRect expected(unitsToPixelsX(c->x()), unitsToPixelsY(c->y()), unitsToPixelsX(c->width()),
                             unitsToPixelsY(c->height()));
        if (c->typeOf() == ControlKind::DropDownListBox) {
            // The height covers the dropped list; closed, the box is one line high.
            EXPECT_EQ(c->widget()->geometry().topLeft(), expected.topLeft());
            EXPECT_EQ(c->widget()->width(), expected.width());
            EXPECT_LT(c->widget()->height(), expected.height());
        } else {
            EXPECT_EQ(c->widget()->geometry(), expected) << c->name();
        }
        EXPECT_TRUE(c->widget()->isVisible()) << c->name();
        // Geometry is relative to the parent widget, so the comparison above means something only
        // if the parent is the window's area.
        EXPECT_EQ(c->widget()->parentWidget(), w_->area()) << c->name();
    }
    // Every kind but the data window, which is its own module's control.
    EXPECT_EQ(kinds.size(), 26u);
    EXPECT_EQ(kinds.count(ControlKind::DataWindow), 0u);
}

TEST_F(DemoWindow, ControlListIsDirectChildrenInCreationOrder) {
    const auto& list = w_->controls();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front()->name(), "st_title");
    EXPECT_EQ(list.back()->name(), "uo_panel");
    EXPECT_EQ(w_->control("ST_P1"), nullptr) << "tab page controls are not the window's";
    EXPECT_NE(w_->tab_1->pages()[0]->control("st_p1"), nullptr);
    EXPECT_EQ(kindName(w_->control("tab_1")->typeOf()), "tab!");
    // A tab page reports itself as a user object; there is no kind of its own for it.
    EXPECT_EQ(kindName(w_->tab_1->pages()[0]->typeOf()), "userobject!");
    EXPECT_EQ(w_->control<Tab>("tab_1"), w_->tab_1);
    // The typed lookup answers null when the name exists but the control is of another class.
    EXPECT_EQ(w_->control<ListBox>("tab_1"), nullptr);
}

TEST_F(DemoWindow, RendersOffscreenWithTheFilledShapesWhereTheyArePlaced) {
    const QImage image = w_->widget()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QPoint inBanner = w_->r_banner->widget()->geometry().center();
    // Despite its name this is the banner's centre, moved from the area's coordinates to those of
    // the whole window, which is what grab() renders.
    const QPoint topLeft = w_->area()->mapTo(w_->widget(), inBanner);
    // The image is in device pixels and the point in logical ones: at a ratio of 2, point (100,
    // 50) is read at pixel (200, 100).
    const qreal dpr = image.devicePixelRatio();
    EXPECT_EQ(image.pixelColor(QPoint(int(topLeft.x() * dpr), int(topLeft.y() * dpr))), QColor(0, 128, 0));
    // An unset variable gives an empty array, so an ordinary run writes no file.
    if (const QByteArray path = qgetenv("VANTOREL_SCREENSHOT"); !path.isEmpty()) {
        EXPECT_TRUE(image.save(QString::fromLocal8Bit(path)));
    }
}

TEST_F(DemoWindow, ControlsAnswerTheirScriptFunctions) {
    EXPECT_EQ(w_->ddlb_year->totalItems(), 6);
    EXPECT_EQ(w_->ddlb_year->itemText(2), "2011年");
    EXPECT_EQ(w_->ddlb_year->text(), "2011年");
    // The search text matches without the trailing 年. 2010年 is item 1, so 2014年 is item 5.
    EXPECT_EQ(w_->ddlb_year->selectItem("2014", 0), 5);
    // Inserting at 1 pushes 年检 to position 2 and makes four items, so deleting item 9 then fails
    // with -1.
    EXPECT_EQ(w_->lb_1->insertItem("事故", 1), 1);
    EXPECT_EQ(w_->lb_1->itemText(2), "年检");
    EXPECT_EQ(w_->lb_1->deleteItem(9), -1);

    TreeView::Item item;
    const long root = w_->tv_1->findItem(TreeView::Navigation::Root, 0);
    const long child = w_->tv_1->findItem(TreeView::Navigation::Child, root);
    ASSERT_EQ(w_->tv_1->getItem(child, item), 1);
    EXPECT_EQ(item.label, "用户权限");
    EXPECT_EQ(item.data.toString(), "m_user");
    // The sibling after 用户权限 is 数据备份, and its parent leads back to the root.
    EXPECT_EQ(w_->tv_1->findItem(TreeView::Navigation::Parent,
                                 w_->tv_1->findItem(TreeView::Navigation::Next, child)),
              root);
    // The root is the only top-level item, so it has no next sibling and the answer is -1.
    EXPECT_EQ(w_->tv_1->findItem(TreeView::Navigation::Next, root), -1);

    auto* dp = w_->control<DatePicker>("dp_1");
    EXPECT_EQ(dp->text(), "2024-03-15");
    // A null value empties the picker: it shows [NONE] and hands back null, not the earlier date.
    dp->setValue(Value());
    EXPECT_EQ(dp->text(), "[NONE]");
    EXPECT_TRUE(dp->value().isNull());
    EXPECT_EQ(w_->control("em_time")->text(), "08:30:00");
}

TEST_F(DemoWindow, ListAndTreeEventsFollowTheUser) {
    std::vector<std::string> seen;
    w_->lb_1->on("selectionchanged", [&](Args& a) { seen.push_back("lb " + a.text(0)); });
    // Argument 0 is the handle being left and argument 1 the one being chosen. Returning 1 refuses
    // the change, 0 lets it go on.
    w_->tv_1->on("selectionchanging", [&](Args& a) -> Value {
        seen.push_back("changing " + a.text(0) + ">" + a.text(1));
        return a.toLong(1) == 3 ? 1 : 0;  // the third item may not be chosen
    });
    w_->tv_1->on("selectionchanged", [&](Args& a) { seen.push_back("changed " + a.text(1)); });
    w_->lb_1->selectItem(2);
    EXPECT_TRUE(seen.empty()) << "a script's selection raises no event";
    // Unlike the list box, the tree raises its events for a selection made by script. Nothing is
    // selected at first, so the old handle is 0; the step from 2 to 3 is refused and therefore has
    // no "changed" entry.
    w_->tv_1->selectItem(2);
    w_->tv_1->selectItem(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"changing 0>2", "changed 2", "changing 2>3"}));
    TreeView::Item item;
    EXPECT_EQ(w_->tv_1->findItem(TreeView::Navigation::CurrentTreeItem, 0), 2)
        << "the refused change is undone";
}

TEST_F(DemoWindow, HyperlinkOpensOnlyWebAddressesAfterItsScript) {
    std::vector<std::string> opened;
    setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto* link = w_->control<StaticHyperLink>("shl_web");
    clickButton(link);
    // The first click had no script and opened the link. A script that returns 1 suppresses the
    // opening, so the second click adds nothing to the record.
    link->on("clicked", [](Args&) -> Value { return 1; });
    clickButton(link);
    EXPECT_FALSE(openUrl("calc.exe"));
    EXPECT_FALSE(openUrl("javascript:alert(1)"));
    // The opener holds a reference to the local vector, so it must be taken out before the test
    // ends.
    setUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.invalid/"}));
}

}  // namespace
}  // namespace vt::test
