// The fixture of the yearly dues tests: the program's schema, the libraries the yearly windows use
// registered, the host's globals set, two vehicles in the register, and stand-ins for the windows the yearly
// windows open (print preview, print tool, filter dialog, messaging) that keep what they were given.
#pragma once

#include <gtest/gtest.h>

#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

#include <functional>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "dwcontrol/datawindow_control.h"
#include "host_globals.h"
#include "program_window_fixture.h"
#include "register_alertdesk.h"
#include "register_annualroll.h"
#include "register_chargebook.h"
#include "register_dueroll.h"
#include "register_feedesk.h"
#include "str_printtool.h"
#include "str_system.h"
#include "text_device.h"

namespace annual {

// What a stand-in was shown.
struct Seen {
    std::vector<std::string> opened;
    std::string numbers;  // is_电话号码 when the messaging window opened
    int64_t count = 0;    // is_shoujicount then
    str_printtool print;
    // The receipt the preview showed: its lines (remarks) and texts.
    std::vector<std::string> lines;
    std::string title, id, number, plate, owner, date, figures, words, clerk;
    std::string page;  // the texts drawn on its first page, top to bottom, joined by "|"
};
inline Seen g_seen;

class StandIn : public vt::Window {
  public:
    explicit StandIn(std::string name) {
        setClassName(name);
        if (name == "w_dw_print_preview_popup" || name == "w_dw_filter")
            setWindowType(vt::WindowType::Response);
        on("open", [this, name](vt::Args&) {
            g_seen.opened.push_back(name);
            auto* dw = vt::message().powerObjectParm.as<vt::DataWindow>();
            if (name == "w_printtool") {
                if (auto* parm = vt::message().powerObjectParm.as<str_printtool>()) g_seen.print = *parm;
            } else if (name == "w_dw_print_preview_popup" && dw) {
                g_seen.lines.clear();
                for (long r = 1; r <= dw->rowCount(); ++r)
                    g_seen.lines.push_back(dw->getItem(r, "beizhu").toString());
                g_seen.title = dw->describe("t_title.text");
                g_seen.id = dw->describe("t_id.text");
                g_seen.number = dw->describe("t_fapiaohao.text");
                g_seen.plate = dw->describe("t_chehao.text");
                g_seen.owner = dw->describe("t_chezhu.text");
                g_seen.date = dw->describe("t_date.text");
                g_seen.figures = dw->describe("t_yingfu.text");
                g_seen.words = dw->describe("t_22.text");
                g_seen.clerk = dw->describe("t_caozuoyuan.text");
                g_seen.page = vt::test::drawnText(
                    3000, 4000, [dw](QPainter& p) { dw->pages().paintPage(p, 1, QPoint(0, 0), 1100); });
            } else if (name == "w_sms_vazarad_main") {
                g_seen.numbers = vt::globals().get("is_电话号码").toString();
                g_seen.count = vt::globals().get("is_shoujicount").toInt64();
            }
            vt::Close(this);
        });
    }
};

class AnnualTest : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_chargebook();
        register_feedesk();
        register_dueroll();
        register_alertdesk();
        register_annualroll();
        for (const char* name : {"w_dw_print_preview_popup", "w_printtool", "w_sms_vazarad_main"})
            vt::classes().add(name, [name] { return std::make_unique<StandIn>(name); });
        g_seen = {};
        vt::globals().set("gs_tishi", vt::Value("提示"));
        vt::globals().set("is_报表标题", vt::Value("运输公司"));
        vt::globals().set("gs_yhmc", vt::Value("李出纳"));
        str_sys.userid = "07";
        pinClocks(vt::DateTime(*vt::Date::make(2026, 12, 18), *vt::Time::make(9, 30, 15)));
        a_ = vehicle("0007", "粤A1", "张三", "正常经营", "1200");
        b_ = vehicle("0008", "粤B2", "李四", "已注销", nullptr);
    }

    void exec(const std::string& sql, const vt::Params& p = {}) {
        const long code = db().execute(sql, p);
        ASSERT_TRUE(code == 0 || code == 100) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }
    int64_t count(const std::string& sql, const vt::Params& p = {}) {
        int64_t n = -1;
        EXPECT_EQ(db().selectInto(sql, p, {&n}), 0) << sql << ": " << db().SQLErrText;
        db().rollback();
        return n;
    }
    // A value read back as text ("null" when empty), money with two places.
    std::string text(const std::string& sql, const vt::Params& p = {}) {
        vt::Value v;
        EXPECT_EQ(db().selectInto(sql, p, {&v}), 0) << sql << ": " << db().SQLErrText;
        db().rollback();
        if (v.isNull()) return "null";
        return v.type() == vt::Type::Decimal ? vt::String(v, "0.00") : v.toString();
    }
    long vehicle(const char* number, const char* plate, const char* owner, const char* status,
                 const char* fee) {
        exec(std::string(
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态, 管理费金额) values "
                 "(:n, :p, :o, :s, ") +
                 (fee ? fee : "null") + ")",
             {vt::Value(number), vt::Value(plate), vt::Value(owner), vt::Value(status)});
        return static_cast<long>(
            count("select id from table_车辆登记表 where 车牌号码 = :p", {vt::Value(plate)}));
    }
    // A yearly plan row; answers its id.
    int64_t plan(long vehicle, const char* plate, int year, const char* total, const char* received = "0",
                 int voided = 0, const char* feeType = "1") {
        exec(
            "insert into cheliang_feiyongleixing_guding_year (danganhao, chehao, feiyongleixing, yearwhich, "
            "zongjine, yishoujine, bz_zuofei) values (:d, :c, :f, :y, :t, :r, :z)",
            {vt::Value(vehicle), vt::Value(plate), vt::Value(feeType), vt::Value(year),
             vt::Value(*vt::Decimal::parse(total)), vt::Value(*vt::Decimal::parse(received)),
             vt::Value(voided)});
        return count("select max(id) from cheliang_feiyongleixing_guding_year");
    }
    // A yearly payment; answers its id.
    int64_t payment(const char* voucher, const char* plate, int year, const char* amount, int voided = 0,
                    const char* printed = "0") {
        exec(
            "insert into T_cheliang_guanlifei_jilubiao_year (chezhu, chepaiNO, jiaokuanyear, jiaokuanyue, "
            "jiankuanjine, shoukuantime, shoukuanren, beizhu, autoid, bz_ZUOFEI, bz_print) values ('张三', "
            ":p, "
            ":y, 12, :a, :t, '王会计', :b, :v, :z, :pr)",
            {vt::Value(plate), vt::Value(year), vt::Value(*vt::Decimal::parse(amount)),
             vt::Value(vt::DateTime(*vt::Date::make(2026, 3, 5), *vt::Time::make(10, 20, 30))),
             vt::Value("收取" + std::to_string(year) + "年服务费"), vt::Value(voucher), vt::Value(voided),
             vt::Value(printed)});
        return count("select max(id) from T_cheliang_guanlifei_jilubiao_year");
    }

    // Opens the response window `cls` by name and works it with `act` while the opener waits.
    template <class W>
    void inModal(const char* cls, std::function<void(W&)> act) {
        vt::test::whenOpen<W>(cls, [act](W& w) {
            act(w);
            vt::Close(&w);
        });
        vt::Open(cls);
    }
    // Opens the main or pop-up window `cls` by name.
    template <class W>
    W* open(const char* cls) {
        vt::Open(cls);
        W* w = vt::openInstance<W>(cls);
        EXPECT_TRUE(w) << cls;
        return w;
    }
    // Types `text` into `box` and presses Enter.
    // Clicks `b` with `answers` queued for its message boxes; answers every text it showed.
    std::vector<std::string> click(vt::CommandButton* b, std::vector<int> answers = {1}) {
        const size_t before = dialogs_->shown().size();
        for (int a : answers) dialogs_->answerMessageBox(a);
        vt::test::clickButton(b);
        std::vector<std::string> out;
        for (size_t i = before; i < dialogs_->shown().size(); ++i) out.push_back(dialogs_->shown()[i].text);
        return out;
    }

    // Saves what `w` shows under its class name when VANTOREL_SCREENSHOT names a folder.
    static void screenshot(vt::Window& w) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        vt::test::drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + w.className() + ".png"));
    }

    long a_ = 0, b_ = 0;
};

}  // namespace annual
