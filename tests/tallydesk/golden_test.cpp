// The printed page of one report, compared with its reference in golden/: the accident report of the
// small accident log, as the print tool builds it with the operator's title, the report's title, the
// rows in the grid's order, the total and the print date. VANTOREL_UPDATE_GOLDEN=1 writes the reference
// anew from what is printed now.
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "clerk_keys.h"
#include "register_presswork.h"
#include "report_fixture.h"
#include "text_device.h"
#include "w_printtool.h"

namespace {

using vt::test::dt;

class PrintedPage : public vt::test::ReportTest {
  protected:
    bool realPrintTool() const override { return true; }
};

TEST_F(PrintedPage, TheAccidentReportPrintsAsItsReference) {
    fillBooks();
    vt::globals().set("is_报表标题", vt::Value("示范运输公司"));
    range_report* w = open("w_car_shigu_time_search");
    ASSERT_NE(w, nullptr);
    setRange(*w, dt(2024, 3, 1), dt(2024, 3, 31, 23, 59, 59));
    vt::test::clickButton(w->uo_cb_1);
    ASSERT_EQ(w->dw_1->rowCount(), 3);
    expectPrintedPage(*w->uo_cb_3, QString(TALLYDESK_GOLDEN_DIR) + "/w_car_shigu_time_search.txt");
}

}  // namespace
