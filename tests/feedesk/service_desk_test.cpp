// The service desk on both back-ends: one vehicle with records in every table the desk reads, its status
// rows (the newest valid record, the paid-up-to period, the last amounts with their cents), the history
// behind each row, and the fleet-table desk with its panel and special reminder.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "baoxian_dataobjects.h"
#include "clerk_keys.h"
#include "host_globals.h"
#include "main_menu_rows.h"
#include "program_window_fixture.h"
#include "register_chargebook.h"
#include "register_feedesk.h"
#include "w_car_find_feiyong_new.h"
#include "w_fuwuzongtai.h"
#include "w_fuwuzongtai7.h"
#include "window_actions.h"

namespace {

class ServiceDesk : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_chargebook();
        register_feedesk();
        register_baoxian_dataobjects();
        store(
            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 联系电话, 车辆类型, 核定吨数, "
            "征收吨位, "
            "发动机号, 车辆状态) values ('0007', '粤B12345', '张三', '13800000001', '牵引车', 12.5, '12', "
            "'EN778', '正常')");
        store(
            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values ('0008', "
            "'粤C54321', "
            "'李四', '正常')");
        car_ = idOf("粤B12345");
        other_ = idOf("粤C54321");
        // 管理费 (1): receipt 100 paid months 4 to 6 of 2009 at 100.00 each, a line of the same receipt
        // outside the fixed dues, and an older receipt.
        line(1, 90, 1, 2009, 1, "80.00", 1);
        line(2, 100, 1, 2009, 4, "100.00", 1);
        line(3, 100, 1, 2009, 5, "100.00", 1);
        line(4, 100, 1, 2009, 6, "100.00", 1);
        line(5, 100, 1, 2009, 7, "55.00", 0);
        // 服务费 (2): the newest line is void; the one before it counts.
        line(6, 101, 2, 2010, 2, "30.00", 0);
        line(7, 102, 2, 2010, 3, "40.00", 0, "1");
        // GPS服务费 (3): a back-payment of an earlier month recorded last, with cents.
        line(8, 103, 3, 2010, 12, "60.00", 0);
        line(9, 104, 3, 2009, 3, "120.50", 0);
        // 保险费 (4): a line whose void flag is empty does not count.
        line(10, 105, 4, 2010, 1, "10.00", 0, "null");
        // another vehicle's line on a receipt number of its own
        lineOf(other_, 11, 106, 1, 2011, 1, "999.00", 1);
        // two valid policies (the newer expiring earlier) and a void one recorded last
        policy(1, "P-1", "2010-06-30", 0);
        policy(2, "P-2", "2010-03-31", 0);
        policy(3, "P-3", "2012-01-01", 1);
        // quarterly checks: a handled one, a newer one not yet handled, a void one recorded last
        check(1, 2009, "2009-09-30", 0, 1, "一季度");
        check(2, 2010, "2010-03-31", 0, 0, "二季度");
        check(3, 2011, "2011-01-01", 1, 1, "三季度");
        // road-fee purchases: month 12 of 2008 comes before month 11 of 2009
        store(
            "insert into cheliang_yanglufei_mingxi (danganhao, bz_zuofei, niandu, yuefen, jine, "
            "suoshudanwei, "
            "tiaozhushijian) values (" +
            car() + ", 0, 2009, 11, 300, 1, 'a')");
        store(
            "insert into cheliang_yanglufei_mingxi (danganhao, bz_zuofei, niandu, yuefen, jine, "
            "suoshudanwei, "
            "tiaozhushijian) values (" +
            car() + ", 0, 2008, 12, 300, 2, 'b')");
        store("insert into cheliang_yanglufei_mingxi (danganhao, bz_zuofei, niandu, yuefen, jine) values (" +
              car() + ", 1, 2010, 12, 300)");
        // annual inspections
        store(
            "insert into cheliang_NIANSHEN (id, danganhao, niandu, leixing, bz_zuofei, bz_yishen) values "
            "(1, " +
            car() + ", 2009, 2, 0, 1)");
        store(
            "insert into cheliang_NIANSHEN (id, danganhao, niandu, leixing, bz_zuofei, bz_yishen) values "
            "(2, " +
            car() + ", 2010, 1, 0, 0)");
        ASSERT_EQ(db().commit(), 0);
    }

    void store(const std::string& sql) { ASSERT_EQ(db().execute(sql), 0) << sql << "\n" << db().SQLErrText; }
    long idOf(const char* plate) {
        int64_t id = 0;
        db().selectInto("select id from table_车辆登记表 where 车牌号码 = :p", {vt::Value(plate)}, {&id});
        return static_cast<long>(id);
    }
    std::string car() const { return std::to_string(car_); }
    void lineOf(long vehicle, int id, int receipt, int feeType, int year, int month, const char* amount,
                int fixed, const char* voided = "0") {
        store(
            "insert into shoukuan (id, fapiaohao, danganhao, niandu, yuefen, feiyongleixing, jine, "
            "bz_guding, "
            "bz_zuofei) values (" +
            std::to_string(id) + ", " + std::to_string(receipt) + ", " + std::to_string(vehicle) + ", " +
            std::to_string(year) + ", " + std::to_string(month) + ", " + std::to_string(feeType) + ", " +
            amount + ", " + std::to_string(fixed) + ", " + voided + ")");
    }
    void line(int id, int receipt, int feeType, int year, int month, const char* amount, int fixed,
              const char* voided = "0") {
        lineOf(car_, id, receipt, feeType, year, month, amount, fixed, voided);
    }
    void policy(int id, const char* number, const char* expiry, int voided) {
        store(
            "insert into baoxianmingxi (id, baoxiandanhao, danganhao, baoxianleixing, baofei, baoe, "
            "kaishiriqi, "
            "shixiaoriqi, bz_zuofei) values (" +
            std::to_string(id) + ", '" + number + "', " + car() +
            ", '交强险', 1200.50, 50000, '2009-07-01', '" + expiry + "', " + std::to_string(voided) + ")");
    }
    void check(int id, int year, const char* expiry, int voided, int handled, const char* scope) {
        store(
            "insert into cheliang_jidujian (id, danganhao, niandu, leixing, beizhu, shixiaoriqi, bz_zuofei, "
            "yibanli) values (" +
            std::to_string(id) + ", " + car() + ", " + std::to_string(year) + ", 1, '" + scope + "', '" +
            expiry + "', " + std::to_string(voided) + ", " + std::to_string(handled) + ")");
    }

    template <class W = w_fuwuzongtai>
    W* openDesk(const char* className = "w_fuwuzongtai") {
        vt::Open(className);
        return vt::openInstance<W>(className);
    }
    // Shows the vehicle as a search that found it does: its panel, then its status rows.
    static void show(w_fuwuzongtai& w, long id) {
        w.dw_1->setTransObject(vt::sqlca());
        w.dw_1->retrieve({vt::Value(id)});
        w.wf_luru(id);
    }
    static long rowOf(w_fuwuzongtai& w, const std::string& caption) {
        for (long r = 1; r <= w.dw_luru->rowCount(); ++r)
            if (w.dw_luru->getItem(r, "feiyongleixing").toString() == caption) return r;
        ADD_FAILURE() << "no status row " << caption;
        return 0;
    }
    static std::string text(vt::DataWindow* dw, long row, const char* column) {
        const vt::Value v = dw->getItem(row, column);
        return v.isNull() ? "null" : v.toString();
    }
    // A cell as its column's display format shows it.
    static std::string shown(vt::DataWindow* dw, long row, const std::string& column) {
        return vt::String(dw->getItem(row, column), dw->describe(column + ".format"));
    }
    static std::vector<std::string> column(vt::DataWindow* dw, const char* name) {
        std::vector<std::string> out;
        for (long r = 1; r <= dw->rowCount(); ++r) out.push_back(text(dw, r, name));
        return out;
    }

    static vt::Value shownVehicle(w_fuwuzongtai& w) { return w.dw_1->getItem(1, "id"); }

    long car_ = 0, other_ = 0;
};

TEST_F(ServiceDesk, OpensEmptyWithTheFeeTypesLoaded) {
    auto* w = openDesk();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "服务总台");
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_luru->rowCount(), 0);
    EXPECT_FALSE(w->dw_list->visible());
    EXPECT_FALSE(w->st_tip->visible());
    EXPECT_EQ(w->dw_feiyongleixing->rowCount(), 6);

    // the caret in the plate box; the Tab chain leaves out the hidden grids and the panel
    QApplication::setActiveWindow(w->widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->widget()));
    EXPECT_EQ(w->focusedControl(), w->sle_chehao);
    std::vector<std::string> chain;
    for (int i = 0; i < 5; ++i) {
        w->focusNext();
        chain.push_back(w->focusedControl() ? w->focusedControl()->name() : "?");
    }
    EXPECT_EQ(chain, (std::vector<std::string>{"sle_chezhu", "sle_id", "dw_luru", "cb_3", "sle_qita"}));
}

// The rows of a label's picture that hold ink of its text (dark pixels inside its frame), top to bottom.
std::vector<int> inkRows(const QImage& label) {
    std::vector<int> rows;
    for (int y = 3; y < label.height() - 3; ++y)
        for (int x = 3; x < label.width() - 3; ++x)
            if (qGray(label.pixel(x, y)) < 96) {
                rows.push_back(y);
                break;
            }
    return rows;
}

// The banner is as high as the window's design says, and its title shows whole at that height: the same
// rows of ink as in a banner high enough for anything.
TEST_F(ServiceDesk, TheBannerShowsItsTitleWholeAtItsHeight) {
    auto* w = openDesk();
    ASSERT_NE(w, nullptr);
    vt::StaticText* banner = w->st_7;
    EXPECT_EQ(banner->y(), 8);
    EXPECT_EQ(banner->width(), 905);
    EXPECT_EQ(banner->height(), 100);
    vt::test::keepScreenshot(*w, "w_fuwuzongtai");
    const std::vector<int> shown = inkRows(banner->widget()->grab().toImage());
    banner->resize(905, 400);
    const std::vector<int> whole = inkRows(banner->widget()->grab().toImage());
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(shown, whole);
}

TEST_F(ServiceDesk, StatusRowsReportTheNewestValidRecords) {
    auto* w = openDesk();
    show(*w, car_);
    struct Row {
        const char* caption;
        long marker;
        const char* date3;
        const char* jine;
        const char* yijiaojine;
    };
    const std::vector<Row> expected = {
        {"养路费购买情况", 888, "null", "null", "null"},
        // the policy recorded last among the valid ones, though it expires earlier
        {"保险", 999, "2010-03-31", "null", "null"},
        {"年审情况", 777, "null", "null", "null"},
        // the newest valid record, handled or not
        {"季度检情况", 666, "2010-03-31", "null", "null"},
        // the last receipt's fixed-dues lines of the fee type: three months at 100.00
        {"管理费", 1, "2009-07", "55.00", "55.00"},
        // the void newest line is passed over
        {"服务费", 2, "2010-02", "30.00", "30.00"},
        // the back-payment recorded last decides the period; the cents stay
        {"GPS服务费", 3, "2009-03", "120.50", "120.50"},
        // a line without a void flag does not count
        {"保险费", 4, "null", "null", "null"},
        {"代办费", 5, "null", "null", "null"},
        {"其他", 6, "null", "null", "null"},
    };
    ASSERT_EQ(w->dw_luru->rowCount(), static_cast<long>(expected.size()));
    for (long r = 1; r <= w->dw_luru->rowCount(); ++r) {
        const Row& e = expected[r - 1];
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(w->dw_luru->getItem(r, "id").toInt64(), r);
        EXPECT_EQ(text(w->dw_luru, r, "feiyongleixing"), e.caption);
        EXPECT_EQ(w->dw_luru->getItem(r, "feiyongleixing_id").toInt64(), e.marker);
        EXPECT_EQ(text(w->dw_luru, r, "date3"), e.date3);
        EXPECT_EQ(text(w->dw_luru, r, "jine"), e.jine);
        EXPECT_EQ(text(w->dw_luru, r, "yijiaojine"), e.yijiaojine);
        EXPECT_EQ(text(w->dw_luru, r, "beizhu"), "null");
    }
    EXPECT_FALSE(w->st_tip->visible());
    EXPECT_EQ(w->dw_luru->describe("Evaluate('sum(jine for all)', 0)"), "205.50");
}

TEST_F(ServiceDesk, ReceiptTotalCountsOnlyTheNewestLinesReceiptFeeTypeAndFixedFlag) {
    // The last 管理费 line is the fixed-dues month 6 once the line outside the fixed dues is void.
    store("update shoukuan set bz_zuofei = 1 where id = 5");
    ASSERT_EQ(db().commit(), 0);
    auto* w = openDesk();
    show(*w, car_);
    const long r = rowOf(*w, "管理费");
    EXPECT_EQ(text(w->dw_luru, r, "date3"), "2009-06");
    EXPECT_EQ(text(w->dw_luru, r, "jine"), "100.00");
    EXPECT_EQ(text(w->dw_luru, r, "yijiaojine"), "300.00");
}

TEST_F(ServiceDesk, ABuildReplacesTheRowsAndHidesTheHistory) {
    auto* w = openDesk();
    show(*w, car_);
    vt::test::clickRow(w->dw_luru, rowOf(*w, "管理费"));
    ASSERT_TRUE(w->dw_list->visible());
    w->wf_luru(car_);
    EXPECT_EQ(w->dw_luru->rowCount(), 10);
    EXPECT_EQ(w->dw_luru->getItem(10, "id").toInt64(), 10);
    EXPECT_FALSE(w->dw_list->visible());
    // the other vehicle: its own line only, nothing left over from the first
    show(*w, other_);
    EXPECT_EQ(text(w->dw_luru, rowOf(*w, "管理费"), "date3"), "2011-01");
    EXPECT_EQ(text(w->dw_luru, rowOf(*w, "保险"), "date3"), "null");
    EXPECT_EQ(text(w->dw_luru, rowOf(*w, "GPS服务费"), "jine"), "null");
    EXPECT_EQ(w->dw_luru->describe("Evaluate('sum(jine for all)', 0)"), "999.00");
}

TEST_F(ServiceDesk, NoFeeTypesStopsAfterTheFourSpecialRows) {
    store("delete from cheliang_feiyongleixing");
    ASSERT_EQ(db().commit(), 0);
    auto* w = openDesk();
    dialogs_->answerMessageBox(1);
    show(*w, car_);
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "信息提示");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "数据库没有费用类型,请在基础数据管理输入费用类型!");
    EXPECT_EQ(column(w->dw_luru, "feiyongleixing"),
              (std::vector<std::string>{"养路费购买情况", "保险", "年审情况", "季度检情况"}));
    // no row has an amount: the total below the rows shows 0
    const vt::Value total = w->dw_luru->model().getItemNumber(1, "compute_1");
    EXPECT_FALSE(total.isNull());
    EXPECT_EQ(total.toString(), "0");
    EXPECT_FALSE(w->st_tip->visible());
}

TEST_F(ServiceDesk, AFailedReadLeavesItsRowEmptyAndIsReported) {
    auto* w = openDesk();
    store("drop table cheliang_jidujian");
    ASSERT_EQ(db().commit(), 0);
    dialogs_->answerMessageBox(1);
    show(*w, car_);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].title, "错误");
    EXPECT_EQ(text(w->dw_luru, rowOf(*w, "季度检情况"), "date3"), "null");
    // the rows after it are read as usual
    EXPECT_EQ(text(w->dw_luru, rowOf(*w, "保险"), "date3"), "2010-03-31");
    EXPECT_EQ(text(w->dw_luru, rowOf(*w, "管理费"), "date3"), "2009-07");
}

TEST_F(ServiceDesk, ARowClickShowsTheHistoryBehindIt) {
    auto* w = openDesk();
    show(*w, car_);
    struct Case {
        const char* row;
        const char* dataObject;
        const char* title;
        const char* column;
        std::vector<std::string> values;
    };
    const std::vector<Case> cases = {
        {"保险", "d_fuwuzongtai_vazarad", "[粤B12345]保险明细", "baoxiandanhao", {"P-2", "P-1"}},
        {"养路费购买情况", "d_fuwuzongtai_yanglufei", "[粤B12345]养路费购买明细", "niandu", {"2008", "2009"}},
        {"年审情况", "d_fuwuzongtai_nianshen", "[粤B12345]年审情况", "niandu", {"2010", "2009"}},
        {"季度检情况", "d_fuwuzongtai_jidujian", "[粤B12345]季度检情况", "beizhu", {"一季度"}},
        {"管理费", "d_fuwuzongtai_list", "[粤B12345]管理费明细", "yuefen", {"7", "6", "5", "4", "1"}},
        {"服务费", "d_fuwuzongtai_list", "[粤B12345]服务费明细", "jine", {"30.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        vt::test::clickRow(w->dw_luru, rowOf(*w, c.row));
        EXPECT_EQ(w->dw_list->dataObject(), c.dataObject);
        EXPECT_EQ(w->dw_list->describe("t_title.text"), c.title);
        EXPECT_EQ(column(w->dw_list, c.column), c.values);
        EXPECT_TRUE(w->dw_list->visible());
    }
    // the policy entry stores the kind's name: the history shows it
    vt::test::clickRow(w->dw_luru, rowOf(*w, "保险"));
    EXPECT_EQ(w->dw_list->describe("Evaluate('LookUpDisplay(baoxianleixing)', 1)"), "交强险");
    // the month with two digits, the amount with two places
    vt::test::clickRow(w->dw_luru, rowOf(*w, "GPS服务费"));
    EXPECT_EQ(shown(w->dw_list, 1, "yuefen"), "12");
    EXPECT_EQ(shown(w->dw_list, 2, "yuefen"), "03");
    EXPECT_EQ(shown(w->dw_list, 2, "jine"), "120.50");
}

TEST_F(ServiceDesk, AnEmptyHistoryHidesTheGridAndAMissedRowChangesNothing) {
    auto* w = openDesk();
    show(*w, car_);
    vt::test::clickRow(w->dw_luru, rowOf(*w, "管理费"));
    ASSERT_TRUE(w->dw_list->visible());
    vt::test::clickBelowRows(w->dw_luru);
    EXPECT_TRUE(w->dw_list->visible());
    EXPECT_EQ(w->dw_list->describe("t_title.text"), "[粤B12345]管理费明细");
    vt::test::clickRow(w->dw_luru, rowOf(*w, "代办费"));
    EXPECT_FALSE(w->dw_list->visible());
    EXPECT_EQ(w->dw_list->describe("t_title.text"), "[粤B12345]代办费明细");
    // an emptied panel (a key pressed in a search box) finds no history for the rows still shown
    w->dw_1->reset();
    w->dw_1->insertRow(0);
    vt::test::clickRow(w->dw_luru, rowOf(*w, "管理费"));
    EXPECT_FALSE(w->dw_list->visible());
}

TEST_F(ServiceDesk, AFeeTypeNumberedLikeAMarkerShowsItsOwnLines) {
    store("insert into cheliang_feiyongleixing (id, feiyongleixing, bz_guding) values (999, '停车费', 0)");
    store("insert into cheliang_feiyongleixing (id, feiyongleixing, bz_guding) values (666, '检测费', 0)");
    ASSERT_EQ(db().commit(), 0);
    line(20, 107, 999, 2010, 5, "15.00", 0);
    ASSERT_EQ(db().commit(), 0);
    auto* w = openDesk();
    show(*w, car_);
    const long parking = rowOf(*w, "停车费");
    EXPECT_EQ(text(w->dw_luru, parking, "date3"), "2010-05");
    vt::test::clickRow(w->dw_luru, parking);
    EXPECT_EQ(w->dw_list->dataObject(), "d_fuwuzongtai_list");
    EXPECT_EQ(w->dw_list->describe("t_title.text"), "[粤B12345]停车费明细");
    EXPECT_EQ(column(w->dw_list, "jine"), (std::vector<std::string>{"15.00"}));
    vt::test::clickRow(w->dw_luru, rowOf(*w, "检测费"));
    EXPECT_EQ(w->dw_list->dataObject(), "d_fuwuzongtai_list");
    EXPECT_FALSE(w->dw_list->visible());
}

TEST_F(ServiceDesk, GridsFollowTheWindowHeight) {
    auto* w = openDesk();
    for (auto [height, grid] : {std::pair{3000, 2130}, std::pair{870, 0}, std::pair{500, 0}}) {
        w->triggerEvent("resize", {0, 5202, height});
        EXPECT_EQ(w->dw_luru->height(), grid) << height;
        EXPECT_EQ(w->dw_list->height(), grid) << height;
        EXPECT_EQ(w->dw_luru->width(), 2418);
        EXPECT_EQ(w->dw_list->y(), 860);
    }
}

TEST_F(ServiceDesk, FleetDeskShowsTheFleetRowAndItsReminder) {
    auto* w = openDesk<w_fuwuzongtai7>("w_fuwuzongtai7");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "服务总台");
    show(*w, car_);
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(text(w->dw_1, 1, "chehao"), "粤B12345");
    EXPECT_EQ(w->dw_1->describe("Evaluate('LookUpDisplay(cheliangleixing)', 1)"), "牵引车");
    EXPECT_EQ(shown(w->dw_1, 1, "dunwei"), "12.5");
    EXPECT_EQ(shown(w->dw_1, 1, "zhengfeidunwei"), "12.0");
    // the same status rows as the plain desk; the history titled with the fleet row's plate
    EXPECT_EQ(w->dw_luru->rowCount(), 10);
    EXPECT_EQ(text(w->dw_luru, rowOf(*w, "GPS服务费"), "date3"), "2009-03");
    vt::test::clickRow(w->dw_luru, rowOf(*w, "保险"));
    EXPECT_EQ(w->dw_list->describe("t_title.text"), "[粤B12345]保险明细");
    EXPECT_TRUE(dialogs_->shown().empty());

    // a reminder, blanks included, is shown before the rows are built
    for (const char* reminder : {"欠费未清,先交费", "   "}) {
        vt::test::setValueDirectly(w->dw_1, 1, "tebietixing", vt::Value(reminder));  // as stored
        dialogs_->answerMessageBox(1);
        w->wf_luru(car_);
        ASSERT_FALSE(dialogs_->shown().empty());
        EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "特别提醒,请注意");
        EXPECT_EQ(vt::test::lastShown(*dialogs_).text, reminder);
        EXPECT_EQ(vt::test::lastShown(*dialogs_).icon, vt::MsgIcon::Exclamation);
    }
}

TEST_F(ServiceDesk, SearchBoxesLoadTheOneVehicleFoundOrSaySo) {
    auto* w = openDesk();
    struct Case {
        vt::SingleLineEdit* w_fuwuzongtai::*box;
        std::string text;
        const long* found;  // null: nothing matches
        const char* title;
        const char* message;
    };
    const std::vector<Case> cases = {
        {&w_fuwuzongtai::sle_chehao, "234", &car_, nullptr, nullptr},
        {&w_fuwuzongtai::sle_chehao, "  粤C54321 ", &other_, nullptr, nullptr},
        {&w_fuwuzongtai::sle_chehao, "X9", nullptr, "提示", "挂靠登记中没有该车牌号的记录,请核实!"},
        {&w_fuwuzongtai::sle_chezhu, "张", &car_, nullptr, nullptr},
        {&w_fuwuzongtai::sle_chezhu, "王五", nullptr, "信息提示", "车辆库中没有该车主的记录,请核实!"},
        {&w_fuwuzongtai::sle_qita, "EN778", &car_, nullptr, nullptr},
        {&w_fuwuzongtai::sle_qita, "0000001", &car_, nullptr, nullptr},
        {&w_fuwuzongtai::sle_qita, "139", nullptr, "信息提示", "车辆库中没有该电话的记录,请核实!"},
        {&w_fuwuzongtai::sle_id, " " + std::to_string(other_) + " ", &other_, nullptr, nullptr},
        {&w_fuwuzongtai::sle_id, "abc", nullptr, "信息提示", "车辆库中没有该档案的记录,请核实!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        w->dw_luru->reset();
        const size_t shown = dialogs_->shown().size();
        if (c.message) dialogs_->answerMessageBox(1);
        vt::test::typeOverAndEnter(w->*c.box, c.text);
        if (c.found) {
            EXPECT_EQ(shownVehicle(*w).toInt64(), *c.found);
            EXPECT_EQ(w->dw_luru->rowCount(), 10);
            EXPECT_EQ(dialogs_->shown().size(), shown);
        } else {
            ASSERT_EQ(dialogs_->shown().size(), shown + 1);
            EXPECT_EQ(vt::test::lastShown(*dialogs_).title, c.title);
            EXPECT_EQ(vt::test::lastShown(*dialogs_).text, c.message);
            EXPECT_EQ(w->dw_1->rowCount(), 1);
            EXPECT_TRUE(shownVehicle(*w).isNull());
            EXPECT_EQ(w->dw_luru->rowCount(), 0);
        }
    }
}

TEST_F(ServiceDesk, AnyOtherKeyBlanksOnlyThePanel) {
    auto* w = openDesk();
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Backspace, Qt::Key_Left}) {
        SCOPED_TRACE(key);
        vt::test::typeOverAndEnter(w->sle_chezhu, "李四");
        ASSERT_EQ(shownVehicle(*w).toInt64(), other_);
        vt::test::reach(w->sle_chehao);
        vt::test::press(key);
        EXPECT_EQ(w->dw_1->rowCount(), 1);
        EXPECT_TRUE(shownVehicle(*w).isNull());
        EXPECT_EQ(w->dw_luru->rowCount(), 10);
    }
}

TEST_F(ServiceDesk, SeveralMatchesOpenTheFeeFinder) {
    auto* w = openDesk();
    // both plates hold 粤: the finder preset to the text, the vehicle picked loads
    vt::test::typeOver(w->sle_chehao, " 粤 ");
    vt::test::whenOpen<w_car_find_feiyong_new>("w_car_find_feiyong_new", [&](w_car_find_feiyong_new& f) {
        EXPECT_EQ(popwindowreturn.leixing, "车号尾数");
        EXPECT_EQ(popwindowreturn.inputvalue, "粤");
        ASSERT_EQ(f.dw_1->rowCount(), 2);
        f.dw_1->setRow(2);
        vt::test::clickButton(f.cb_2);
    });
    vt::test::pressEnter();
    EXPECT_EQ(shownVehicle(*w).toInt64(), other_);
    EXPECT_EQ(w->dw_luru->rowCount(), 10);

    // "%" in the owner box matches every owner; the finder cancelled loads nothing and says nothing
    vt::test::typeOver(w->sle_chezhu, "%");
    vt::test::whenOpen<w_car_find_feiyong_new>("w_car_find_feiyong_new", [&](w_car_find_feiyong_new& f) {
        EXPECT_EQ(popwindowreturn.leixing, "车主姓名");
        EXPECT_EQ(popwindowreturn.inputvalue, "%");
        vt::test::clickButton(f.cb_3);
    });
    vt::test::pressEnter();
    EXPECT_TRUE(shownVehicle(*w).isNull());
    EXPECT_EQ(w->dw_luru->rowCount(), 10);
    EXPECT_TRUE(dialogs_->shown().empty());

    // an empty plate box matches every plate
    vt::test::typeOver(w->sle_chehao, "");
    vt::test::whenOpen<w_car_find_feiyong_new>("w_car_find_feiyong_new", [&](w_car_find_feiyong_new& f) {
        EXPECT_EQ(popwindowreturn.inputvalue, "");
        vt::test::clickButton(f.cb_3);
    });
    vt::test::pressEnter();
    EXPECT_TRUE(shownVehicle(*w).isNull());
}

TEST_F(ServiceDesk, TheMainMenuOpensBothDesks) {
    expectMainMenuOpens({"w_fuwuzongtai", "w_fuwuzongtai7"});
}

}  // namespace
