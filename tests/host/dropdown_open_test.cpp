// The drop-down data window columns of the main road's windows list rows once the windows' open scripts
// ran, on a database holding the program's set-up rows: the registration form, the fee bill, the
// collection voucher and the fee registration form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clerk_keys.h"
#include "dwcontrol/datawindow_control.h"
#include "dwmodel/datastore.h"
#include "text/text.h"
#include "whole_program_fixture.h"
#include "window/registry.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

// The data windows shown on `holder` and on the holders inside it.
void dataWindows(const vt::Container& holder, std::vector<vt::DataWindow*>& out) {
    for (vt::Control* c : holder.controls()) {
        if (auto* dw = dynamic_cast<vt::DataWindow*>(c); dw && dw->visible()) out.push_back(dw);
        if (auto* inner = dynamic_cast<vt::Container*>(c)) dataWindows(*inner, out);
    }
}

class DropDownsAfterOpen : public WholeProgramTest {
  protected:
    void SetUp() override {
        WholeProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(db().execute("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values "
                               "('0001', '湘A10000', '赵六', '正常')"),
                  0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
};

TEST_F(DropDownsAfterOpen, TheMainRoadsDropDownGridsListRows) {
    for (const char* cls :
         {"w_guakao_dengji", "w_cheliang_feiyong_dengji_new", "w_shoukuan_add", "w_feiyong_dengji"}) {
        SCOPED_TRACE(cls);
        int grids = 0;
        bool opened = false;
        vt::test::whenOpen<vt::Window>(cls, [&](vt::Window& w) {
            opened = true;
            if (std::string(cls) == "w_shoukuan_add") {
                // The voucher's lines come with the vehicle the cashier calls up by its number.
                vt::test::activate(w);
                if (auto* id = w.control("sle_id")) id->setFocus();
                vt::test::typeText("0001");
                vt::test::pressEnter();
            }
            std::vector<vt::DataWindow*> dws;
            dataWindows(w, dws);
            for (vt::DataWindow* dw : dws) {
                const vt::dw::Definition& def = dw->model().definition();
                for (const vt::dw::Clause* c : def.objects()) {
                    if (!vt::equalsNoCase(c->kind, "column")) continue;
                    const std::string column(c->objectName());
                    if (dw->describe(column + ".edit.style") != "dddw") continue;
                    ++grids;
                    vt::dw::DataStore* child = dw->model().getChild(column);
                    ASSERT_NE(child, nullptr) << dw->name() << "." << column;
                    EXPECT_GT(child->rowCount(), 0)
                        << dw->name() << "." << column << " (" << dw->describe(column + ".dddw.name")
                        << ") lists no rows";
                }
            }
            vt::Close(&w);
        });
        vt::OpenWithParm(cls, std::string());
        vt::test::drain();
        EXPECT_TRUE(opened);
        EXPECT_GT(grids, 0);
    }
}

}  // namespace
