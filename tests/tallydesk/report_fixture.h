// The fixture of the report dialog tests: a fresh database with a small register, accident log and fee
// book, stand-ins for the host's progress window and the print tool that record what they were given,
// scripted message boxes and pinned clocks (2024-03-15 10:00:00).
#pragma once

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include <string>
#include <vector>

#include "clerk_keys.h"
#include "golden_page.h"
#include "host_globals.h"
#include "picker_report.h"
#include "program_window_fixture.h"
#include "range_keys.h"
#include "range_report.h"
#include "register_presswork.h"
#include "register_tallydesk.h"
#include "schema/schema.h"
#include "str_printtool.h"
#include "text_device.h"
#include "uo_comctl_datetime.h"
#include "w_printtool.h"

namespace vt::test {

inline DateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(*Date::make(y, mo, d), *Time::make(h, mi, s));
}

// What the stand-ins saw.
struct ReportLog {
    std::vector<std::string> progress;  // texts the progress window was opened with
    std::vector<str_printtool> printed;
    std::vector<size_t> boxesAtClose;  // message boxes shown when the progress window closed
};
inline ReportLog& reportLog() {
    static ReportLog log;
    return log;
}

class w_message_probe : public Window {
  public:
    w_message_probe() {
        setClassName("w_message");
        on("open", [this](Args&) { reportLog().progress.push_back(openMessage().stringParm); });
        on("close", [](Args&) {
            auto* scripted = dynamic_cast<ScriptedDialogService*>(&vt::dialogs());
            reportLog().boxesAtClose.push_back(scripted ? scripted->shown().size() : 0);
        });
    }
};

class w_printtool_probe : public Window {
  public:
    w_printtool_probe() {
        setClassName("w_printtool");
        on("open", [this](Args&) {
            if (const auto* r = openMessage().powerObjectParm.as<str_printtool>())
                reportLog().printed.push_back(*r);
            Close(this);
        });
    }
};

class ReportTest : public ProgramWindowTest {
  protected:
    // The real print tool instead of the stand-in that records what it was given.
    virtual bool realPrintTool() const { return false; }

    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_tallydesk();
        registerClass<w_message_probe>("w_message");
        if (realPrintTool()) {
            register_presswork();
        } else {
            registerClass<w_printtool_probe>("w_printtool");
        }
        reportLog() = {};
        pinClocks(dt(2024, 3, 15, 10, 0, 0));
    }

    void exec(const std::string& sql) { ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText << "\n" << sql; }

    // Seven vehicles on every expiry column alike: V1 on the first second of March, V2 on its last, V3
    // (no plate) inside, V4 inside but not live, V5 without dates, V6 and V7 a second outside. Accidents
    // A1 to A3 inside (A2 without a claim), A4 outside, A5 without a time. Fee lines: bill B1 of 10 March
    // and B2 of 10 February; line 6 has no bill header.
    void fillBooks() {
        struct Vehicle {
            const char *no, *plate, *state, *when;
        };
        for (const Vehicle& v : {Vehicle{"V1", "'辽A00001'", "1", "'2024-03-01 00:00:00'"},
                                 Vehicle{"V2", "'辽A00002'", "1", "'2024-03-31 23:59:59'"},
                                 Vehicle{"V3", "NULL", "1", "'2024-03-10 12:00:00'"},
                                 Vehicle{"V4", "'辽A00004'", "0", "'2024-03-10 12:00:00'"},
                                 Vehicle{"V5", "'辽A00005'", "1", "NULL"},
                                 Vehicle{"V6", "'辽A00006'", "1", "'2024-02-29 23:59:59'"},
                                 Vehicle{"V7", "'辽A00007'", "1", "'2024-04-01 00:00:00'"}}) {
            const std::string w = v.when;
            exec(
                "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 状态, 入籍日期, 保险到期时间, "
                "年审到期时间, "
                "营运证期时间, 强险到期时间) values ('" +
                std::string(v.no) + "', " + v.plate + ", '车主" + v.no + "', '" + v.state + "', " + w + ", " +
                w + ", " + w + ", " + w + ", " + w + ")");
        }
        struct Accident {
            const char *no, *when, *claim;
        };
        for (const Accident& a :
             {Accident{"A3", "'2024-03-10 08:30:00'", "200.25"},
              Accident{"A1", "'2024-03-01 00:00:00'", "100.50"},
              Accident{"A4", "'2024-04-01 00:00:00'", "999"}, Accident{"A2", "'2024-03-31 23:59:59'", "NULL"},
              Accident{"A5", "NULL", "50"}})
            exec("insert into T_事故登记 (事故编号, 车辆牌号, 事故时间, 理赔金额) values ('" +
                 std::string(a.no) + "', '辽A00001', " + a.when + ", " + a.claim + ")");
        exec(
            "insert into table_cheliangfeiyong_total (档案号, 收费编号, 车牌号, 车主姓名, 车辆类别, "
            "收费时间, 业务员, 制单人) "
            "values ('V1', 'B1', '辽A00001', '车主V1', '货车', '2024-03-10 09:00:00', '张三', '李四')");
        exec(
            "insert into table_cheliangfeiyong_total (档案号, 收费编号, 车牌号, 收费时间) "
            "values ('V2', 'B2', '辽A00002', '2024-02-10 09:00:00')");
        struct Line {
            const char *bill, *name, *balance, *due, *audit;
        };
        for (const Line& l : {Line{"B1", "管理费", "0", "'2024-03-20 00:00:00'", "1"},
                              Line{"B1", "管理费", "-5", "NULL", "2"},
                              Line{"B1", "管理费", "10", "'2024-05-01 00:00:00'", "0"},
                              Line{"B1", "保险费", "3", "'2024-03-20 00:00:00'", "0"},
                              Line{"B2", "管理费", "7", "'2024-03-31 23:59:59'", "1"},
                              Line{"NOPE", "管理费", "7", "'2024-03-20 00:00:00'", "1"}})
            exec(
                "insert into table_Car_feiyong_detail (收费编号, 费用名称, 费用类别, 收费标准, 本次应收, "
                "本次实收, 欠款余额, 下次缴费时间, "
                "审核状态) values ('" +
                std::string(l.bill) + "', '" + l.name + "', '管理类', 100, 100, 100, " + l.balance + ", " +
                l.due + ", '" + l.audit + "')");
        exec("delete from tab_收费类别");
        exec("insert into tab_收费类别 (收费标准编号, 收费标准名称) values ('01', '管理费')");
        exec("insert into tab_收费类别 (收费标准编号, 收费标准名称) values ('02', '保险费')");
        ASSERT_EQ(db().commit(), 0);
    }

    range_report* open(const char* className) {
        Open(className);
        drain();
        return openInstance<range_report>(className);
    }
    // A custom range from `start` to `end` as the clerk keys it: "自定义" picked from the section list, the
    // days and the times of day typed into their boxes as digits.
    static void setRange(range_report& w, const DateTime& start, const DateTime& end) {
        vt::test::typeRange(*w.uo_1, String(Value(start.date()), "yyyy-mm-dd"),
                            String(Value(start.time()), "hh:mm:ss"), String(Value(end.date()), "yyyy-mm-dd"),
                            String(Value(end.time()), "hh:mm:ss"));
    }
    // The name chosen in the pick list as the clerk chooses it: typed into the edit and taken with Enter.
    static void pickName(range_report& w, const std::string& name) {
        auto& p = dynamic_cast<picker_report&>(w);
        vt::test::typeOver(p.sle_1, name);
        vt::test::pressEnter();
    }

    // The texts of page n of a printed report, one printed line per text line (readingLines), left to right,
    // joined by " | ": how the reference pages in golden/ are kept.
    static std::string pageLines(DataWindow& report, long n) {
        TextDevice device(4000, 6000);
        {
            QPainter p(&device);
            report.pages().paintPage(p, n, QPoint(0, 0), 4000);
        }
        std::string out;
        for (const std::vector<std::string>& texts : readingLines(device.engine.items)) {
            std::string line;
            for (const std::string& text : texts) line += (line.empty() ? "" : " | ") + text;
            out += line + "\n";
        }
        return out;
    }

    // Prints through `print` and compares page 1, as the print tool builds it, with its reference file.
    static void expectPrintedPage(Control& print, const QString& reference) {
        vt::test::clickButton(&print);
        auto* tool = openInstance<w_printtool>("w_printtool");
        ASSERT_NE(tool, nullptr);
        vt::test::clickButton(tool->cb_4);
        const std::string page = pageLines(*tool->dw_3, 1);
        expectGoldenPage(page.substr(0, page.find_last_not_of('\n') + 1), reference);
    }

    // Keeps a picture of the window in the folder VANTOREL_SCREENSHOT names, when it names one.
    static void shot(Window& w, const std::string& name) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
    }

    ScriptedDialogService& dialogs() { return *dialogs_; }
    std::string lastMessage() const {
        if (dialogs_->shown().empty()) return "(none)";
        const ScriptedDialogService::Shown& box = lastShown(*dialogs_);
        return box.title + "|" + box.text;
    }
    std::vector<std::string>& progressTexts() { return reportLog().progress; }
    std::vector<str_printtool>& printed() { return reportLog().printed; }
    // Whether the last message box came after the progress window had closed.
    bool lastMessageAfterProgress() const {
        return !reportLog().boxesAtClose.empty() &&
               reportLog().boxesAtClose.back() < dialogs_->shown().size();
    }
};

}  // namespace vt::test
