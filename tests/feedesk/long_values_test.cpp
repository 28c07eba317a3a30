// A value too long for its field, in the windows that show a vehicle's owner's address and a policy's
// kind and remark: drawn smaller only down to a size the clerk still reads, past it cut with "…", and shown
// whole in the tooltip where the pointer rests; a value that fits shows whole at its design's size.
#include <QApplication>
#include <QFontInfo>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "clerk_keys.h"
#include "dwrender/fitted_line.h"
#include "program_window_fixture.h"
#include "register_baoxian.h"
#include "register_chargebook.h"
#include "register_feedesk.h"
#include "window_actions.h"

namespace {

constexpr const char* kAddress = "湖南省长沙市芙蓉区五一大道100号金融大厦";
constexpr const char* kKind = "机动车交通事故责任强制保险";

class LongValues : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_chargebook();
        register_feedesk();
        register_baoxian();
        store(std::string("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车主地址, 车辆状态) "
                          "values ('0007', '粤B12345', '张三', '") +
              kAddress + "', '正常')");
        store(
            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车主地址, 车辆状态) values ('0008', "
            "'粤C54321', '李四', '长沙', '正常')");
        db().selectInto("select id from table_车辆登记表 where 车牌号码 = '粤B12345'", {}, {&long_});
        db().selectInto("select id from table_车辆登记表 where 车牌号码 = '粤C54321'", {}, {&short_});
        store(
            "insert into baoxianmingxi (id, baoxiandanhao, danganhao, baoxianleixing, baofei, baoe, "
            "kaishiriqi, "
            "shixiaoriqi, bz_zuofei, beizhu) values (1, 'BD-1', " +
            std::to_string(long_) + ", '" + kKind + "', 1200, 50000, '2026-01-01', '2026-12-31', 0, '" +
            kKind + "')");
        ASSERT_EQ(db().commit(), 0);
    }
    void store(const std::string& sql) { ASSERT_EQ(db().execute(sql), 0) << sql << "\n" << db().SQLErrText; }

    // Opens `name` as the menu does and runs `act` on it while it is open (a response window's opener
    // waits meanwhile), then closes it.
    static void inWindow(const char* name, const std::function<void(vt::Window&)>& act) {
        bool ran = false;
        vt::test::whenOpen<vt::Window>(name, [&](vt::Window& w) {
            act(w);
            ran = true;
            vt::test::closeDiscarding(&w);
        });
        vt::Open(name);
        vt::test::drain();
        EXPECT_TRUE(ran) << name;
    }

    // The tooltip that shows where the pointer rests on the cell of `column` in `row` of `dw`: empty when
    // none shows.
    static std::string toolTipOf(vt::DataWindow* dw, long row, const std::string& column) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        const std::optional<QPoint> at = vt::test::clerk_keys_detail::cellPoint(dw, row, column);
        if (!at) return {};
        QWidget* canvas = dw->canvas();
        QTest::mouseMove(canvas, *at);
        QHelpEvent help(QEvent::ToolTip, *at, canvas->mapToGlobal(*at));
        QApplication::sendEvent(canvas, &help);
        vt::test::drain();
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    }

    // The cell of `column` in `row` of `dw` showing `value`: drawn at no less than four fifths of its
    // design's size; cut with "…" and shown whole in its tooltip when `cut`, else whole without one.
    static void expectShown(vt::DataWindow* dw, long row, const std::string& column, const std::string& value,
                            bool cut) {
        SCOPED_TRACE(dw->name() + "." + column);
        ASSERT_EQ(dw->getItem(row, column).toString(), value);
        vt::dw::Renderer& renderer = dw->renderer();
        renderer.refresh();
        const vt::dw::RenderObject* object = nullptr;
        for (const vt::dw::RenderObject& o : renderer.objects())
            if (o.name == column) object = &o;
        ASSERT_TRUE(object);
        const vt::textfit::Fitted line = vt::dw::fittedLine(renderer, *object, row);
        const int design = QFontInfo(renderer.font(*object, row)).pixelSize();
        EXPECT_GE(QFontInfo(line.font).pixelSize(), vt::textfit::smallestPixels(design));
        EXPECT_EQ(line.elided, cut);
        if (cut) {
            EXPECT_TRUE(line.text.endsWith(QChar(0x2026))) << line.text.toStdString();
            EXPECT_TRUE(QString::fromStdString(value).startsWith(line.text.chopped(1)));
            EXPECT_EQ(toolTipOf(dw, row, column), value);
        } else {
            EXPECT_EQ(line.text.toStdString(), value);
            EXPECT_EQ(toolTipOf(dw, row, column), "");
        }
    }

    int64_t long_ = 0, short_ = 0;  // the vehicles with a long and a short address
};

// The vehicle panel of the arrears desk, the service desk and the owner's loan entry: a long address is
// cut and shown whole under the pointer; a short one shows whole.
TEST_F(LongValues, AnAddressTooLongForThePanelIsCutAndShownWholeUnderThePointer) {
    for (const char* name : {"w_qiankuan_add", "w_fuwuzongtai", "w_haikuanjihua_add"}) {
        SCOPED_TRACE(name);
        inWindow(name, [&](vt::Window& w) {
            auto* panel = dynamic_cast<vt::DataWindow*>(w.control("dw_1"));
            ASSERT_TRUE(panel);
            panel->setTransObject(vt::sqlca());
            for (const auto& [vehicle, address, cut] :
                 {std::tuple{long_, kAddress, true}, std::tuple{short_, "长沙", false}}) {
                ASSERT_EQ(panel->retrieve({vt::Value(vehicle)}), 1);
                vt::test::drain();
                expectShown(panel, 1, "车主地址", address, cut);
                if (cut) vt::test::keepScreenshot(w, std::string(name) + "-address");
            }
        });
    }
}

// The policy lookup's list: the policy's kind and its remark, too long for their columns.
TEST_F(LongValues, APolicysKindAndRemarkAreCutAndShownWholeUnderThePointer) {
    inWindow("w_vazarad_baodanhao_chaxun", [&](vt::Window& w) {
        vt::test::typeOverAndEnter(w.control("sle_baoxiandanhao"), "BD-1");
        auto* list = dynamic_cast<vt::DataWindow*>(w.control("dw_2"));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->rowCount(), 1);
        expectShown(list, 1, "baoxianleixing", kKind, true);
        expectShown(list, 1, "beizhu", kKind, true);
        vt::test::keepScreenshot(w, "w_vazarad_baodanhao_chaxun-kind");
    });
}

}  // namespace
