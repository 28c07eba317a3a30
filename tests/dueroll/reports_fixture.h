// The fixture of the fixed-dues and financial report tests: the report dialog fixture (a fresh database
// with the program's schema, stand-ins for the progress window and the print tool, scripted message boxes,
// clocks pinned at 2024-03-15 10:00:00) with the dueroll classes, and a stand-in filter dialog that
// applies the filter a test sets.
#pragma once

#include <string>

#include "register_chargebook.h"
#include "register_dueroll.h"
#include "register_feedesk.h"
#include "report_fixture.h"
#include "text/text.h"
#include "year_report.h"

inline std::string& nextFilter() {
    static std::string f;
    return f;
}

// Stands in for the custom filter dialog: applies nextFilter() to the list it was given.
class w_dw_filter_probe : public vt::Window {
  public:
    w_dw_filter_probe() {
        setClassName("w_dw_filter");
        setWindowType(vt::WindowType::Response);
        on("open", [this](vt::Args&) {
            if (auto* dw = openMessage().powerObjectParm.as<vt::DataWindow>()) {
                dw->setFilter(nextFilter());
                dw->filter();
            }
            vt::Close(this);
        });
    }
};

class DuesReportTest : public vt::test::ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_chargebook();
        register_feedesk();
        register_dueroll();
        vt::registerClass<vt::test::w_message_probe>("w_message");
        if (!realPrintTool()) vt::registerClass<vt::test::w_printtool_probe>("w_printtool");
        vt::registerClass<w_dw_filter_probe>("w_dw_filter");
        nextFilter().clear();
    }

    template <class W>
    W* openAs(const char* className) {
        vt::Open(className);
        vt::test::drain();
        return vt::openInstance<W>(className);
    }
    // The values of `column` in the grid's rows, in the grid's order, as text ("null" for none).
    static std::vector<std::string> column(vt::DataWindow& dw, const std::string& name) {
        std::vector<std::string> out;
        for (long r = 1; r <= dw.rowCount(); ++r) {
            const vt::Value v = dw.getItem(r, name);
            out.push_back(v.isNull() ? "null" : vt::Trim(v.toString()));
        }
        return out;
    }
    // The sum of a money column over the grid's rows.
    static vt::Decimal rowSum(vt::DataWindow& dw, const std::string& name) {
        vt::Decimal s(0);
        for (long r = 1; r <= dw.rowCount(); ++r) {
            const vt::Value v = dw.getItem(r, name);
            if (!v.isNull()) s = s + v.toDecimal();
        }
        return s;
    }
    // A summary total of the grid as a decimal (-1 when it cannot be read).
    static vt::Decimal total(vt::DataWindow& dw, const std::string& compute) {
        const std::string text = dw.describe("Evaluate('" + compute + "', 1)");
        return vt::Decimal::parse(text).value_or(vt::Decimal(-1));
    }
};
