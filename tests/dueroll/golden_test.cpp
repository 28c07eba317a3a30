// The printed page of one report, compared with its reference in golden/: the owner borrowing summary
// as the print tool builds it with the operator's title, the report's title, the rows, the three totals
// and the print date. VANTOREL_UPDATE_GOLDEN=1 writes the reference anew from what is printed now.
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "clerk_keys.h"
#include "reports_fixture.h"
#include "text_device.h"
#include "w_printtool.h"

namespace {

using vt::test::dt;

class PrintedPage : public DuesReportTest {
  protected:
    bool realPrintTool() const override { return true; }
};

TEST_F(PrintedPage, TheOwnerBorrowingSummaryPrintsAsItsReference) {
    exec(
        "insert into cheliang_haikuanjihua (id, chehao, qiankuanxiangmu, qishu, zongqiankuan, yihaiqiankuan, "
        "lururiqi, bz_zuofei) values (1, '辽A00001', '购车借款', 3, 1000.50, 300.25, '2024-03-01 00:00:00', "
        "0)");
    exec(
        "insert into cheliang_haikuanjihua (id, chehao, qiankuanxiangmu, qishu, zongqiankuan, yihaiqiankuan, "
        "lururiqi, bz_zuofei) values (2, '辽A00002', '保险借款', 1, 500, 0, '2024-03-31 23:59:59', 0)");
    ASSERT_EQ(db().commit(), 0);
    vt::globals().set("is_报表标题", vt::Value("示范运输公司"));
    auto* w = openAs<range_report>("w_shoukuan_chezhujiekuan_huizong_search");
    ASSERT_NE(w, nullptr);
    setRange(*w, dt(2024, 3, 1), dt(2024, 3, 31, 23, 59, 59));
    vt::test::clickButton(w->uo_cb_1);
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    w->dw_1->setSort("chehao A");
    w->dw_1->sort();
    expectPrintedPage(*w->uo_cb_3,
                      QString(DUEROLL_GOLDEN_DIR) + "/w_shoukuan_chezhujiekuan_huizong_search.txt");
}

}  // namespace
