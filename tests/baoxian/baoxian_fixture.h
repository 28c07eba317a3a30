// The insurance windows' test database: three registered vehicles (one laid up), three insured kinds and
// the four insurers of the set-up data; policy rows written as policy entry writes them.
#pragma once

#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <source_location>
#include <string>

#include "clerk_keys.h"
#include "held_meanwhile.h"
#include "host_globals.h"
#include "plate_rename.h"
#include "program_window_fixture.h"
#include "register_baoxian.h"
#include "register_chargebook.h"
#include "register_enrolbook.h"
#include "register_feedesk.h"
#include "register_presswork.h"
#include "schema/schema.h"

class InsuranceTest : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql :
             {"insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 联系电话, 车辆状态) "
              "values ('7', '粤B12345', '张三', '13800000001', '正常')",
              "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 联系电话, 车辆状态) "
              "values ('0008', '粤B12388', '张三丰', '13800000002', '正常')",
              "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 联系电话, 车辆状态, 状态) "
              "values ('X9', '湘A00001', '李四', '13800000003', '已报停', '0')",
              "delete from tab_投保险种",
              "insert into tab_投保险种 (投保险种编号, 投保险种名称) values ('01', '交强险')",
              "insert into tab_投保险种 (投保险种编号, 投保险种名称) values ('02', '商业险')",
              "insert into tab_投保险种 (投保险种编号, 投保险种名称) values ('03', '车上人员险')"})
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        vt::globals().set("gs_tishi", vt::Value("提示"));
        vt::globals().set("gs_操作员姓名", vt::Value("王会计"));
        vt::globals().set("is_报表标题", vt::Value("运输公司"));
        register_presswork();
        register_chargebook();
        register_feedesk();
        register_enrolbook();
        register_baoxian();
    }
    void TearDown() override {
        ProgramWindowTest::TearDown();
        vt::resetKeyState();
    }

    // Opens a response window by name and runs `act` on it while the menu waits; closes it afterwards.
    template <class W>
    void open(const char* name, std::function<void(W&)> act) {
        vt::test::whenOpen<W>(name, [act](W& w) {
            act(w);
            vt::test::closeDiscarding(&w);
        });
        vt::Open(name);
    }

    // Opens a response window by name with the keyboard on it, runs `act` and answers whether `act` closed
    // it (else it is closed afterwards, discarding what was typed).
    template <class W>
    bool closedBy(const char* name, const std::function<void(W&)>& act) {
        bool closed = false;
        vt::test::whenOpen<W>(name, [&](W& w) {
            vt::test::activate(w);
            vt::Ref<vt::Window> alive(&w);
            act(w);
            closed = !alive || !alive->isOpen();
            if (!closed) vt::test::closeDiscarding(&w);
        });
        vt::Open(name);
        return closed;
    }

    int64_t vehicle(const char* plate) {
        int64_t id = 0;
        db().selectInto("select id from table_车辆登记表 where 车牌号码 = :p", {vt::Value(plate)}, {&id});
        return id;
    }
    // A policy row as policy entry stores it.
    void policy(int64_t id, const char* number, const char* plate, const char* kind, const char* start,
                const char* end, int void_ = 0, const char* insured = nullptr) {
        const std::string on = insured ? insured : start;
        ASSERT_EQ(
            db().execute("insert into baoxianmingxi (id, baoxiandanhao, chehao, danganhao, baoxianleixing, "
                         "baofei, baoe, toubaoriqi, kaishiriqi, shixiaoriqi, bz_zuofei, baoxiangongsi, "
                         "caozuoyuan, yibanli) values (:id, :n, :p, :d, :k, 800, 50000, :t, :s, :e, :z, "
                         "'国瑞保险', '王会计', 0)",
                         {vt::Value(id), vt::Value(number), vt::Value(plate), vt::Value(vehicle(plate)),
                          vt::Value(kind), vt::Value(vt::ToDateTime(on)),
                          vt::Value(vt::ToDateTime(std::string(start) + " 00:00:00")),
                          vt::Value(vt::ToDateTime(std::string(end) + " 23:59:59")), vt::Value(void_)}),
            0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    long count(const std::string& sql) {
        int64_t n = -1;
        db().selectInto(sql, {}, {&n});
        return static_cast<long>(n);
    }

    // A save whose vehicle another desk renames from 粤B12345 to 粤B99 after the window read it: the rename
    // committed before `save` runs, or (`held`) left open while `save` waits for it and committed a moment
    // later. The plate is changed back afterwards.
    void plateChangedMeanwhile(bool held, const std::function<void()>& save) {
        vt::Transaction other;
        ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
        ASSERT_TRUE(alterdesk_rename_plate(other, "粤B12345", "粤B99").ok()) << other.SQLErrText;
        if (held) {
            vt::test::actWhileHeld(other, std::chrono::seconds(1), save);
        } else {
            ASSERT_EQ(other.commit(), 0) << other.SQLErrText;
            save();
        }
        ASSERT_TRUE(alterdesk_rename_plate(db(), "粤B99", "粤B12345").ok());
        ASSERT_EQ(db().commit(), 0);
    }

    // A search box that finds nothing: the box's own message under "提示", and the vehicle card empty.
    struct NotFound {
        const char* box;
        const char* text;
        const char* message;
    };
    template <class W>
    void expectSearchesFindNothing(W& w, std::initializer_list<NotFound> cases) {
        for (const NotFound& c : cases) {
            dialogs_->answerMessageBox(1);
            auto* box = dynamic_cast<vt::SingleLineEdit*>(w.control(c.box));
            ASSERT_NE(box, nullptr);
            vt::test::typeOverAndEnter(box, c.text);
            EXPECT_EQ(lastShown().text, c.message) << c.box << " " << c.text;
            EXPECT_EQ(lastShown().title, "提示");
            EXPECT_TRUE(w.dw_1->getItem(1, "车牌号码").isNull());
        }
    }

    // The last box shown; a failure where it is read when none was.
    const vt::ScriptedDialogService::Shown& lastShown(
        std::source_location where = std::source_location::current()) const {
        return vt::test::lastShown(*dialogs_, where);
    }
    size_t shownCount() const { return dialogs_->shown().size(); }

    // Keeps a picture of `w` in the folder VANTOREL_SCREENSHOT names, when it names one.
    static void screenshot(vt::Window& w) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        vt::test::drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + w.className() + ".png"));
    }
};
