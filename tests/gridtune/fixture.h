// The target grid the grid tools' tests work on, and a fixture that registers gridtune, opens a dialog on
// the target and acts on it while it waits for the user.
#pragma once

#include <QTimer>

#include <functional>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "register_gridtune.h"
#include "window/window.h"
#include "window_fixture.h"

namespace gt_test {

// Columns with a header text of two characters, of one Chinese character, of one letter, one ending in a
// colon, one without a header, one placed in a group header band; a computed field with a header and one
// without; a group whose trailer is 0 high after one that is not.
inline const char* const kGrid = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
summary(height=80 )
detail(height=72 )
table(column=(type=char(20) name=name dbname="name" )
 column=(type=decimal(2) name=amount dbname="amount" )
 column=(type=long name=qty dbname="qty" )
 column=(type=real name=price dbname="price" )
 column=(type=char(10) name=note dbname="note" )
 column=(type=char(10) name=kind dbname="kind" ) )
group(level=1 header.height=60 trailer.height=40 by=("kind" ) )
group(level=2 header.height=50 trailer.height=0 by=("name" ) )
text(band=header name=name_t text="姓名" x="10" y="4" height="60" width="300" )
text(band=header name=amount_t text="金额:" x="320" y="4" height="60" width="200" )
text(band=header name=qty_t text="数" x="530" y="4" height="60" width="100" )
text(band=header name=price_t text="P" x="640" y="4" height="60" width="100" )
text(band=header.1 name=kind_t text="类别" x="750" y="4" height="60" width="100" )
text(band=header name=c_double_t text="双倍" x="970" y="4" height="60" width="100" )
column(band=detail id=1 name=name x="10" y="4" height="60" width="300" tabsequence=10 )
column(band=detail id=2 name=amount x="320" y="4" height="60" width="200" tabsequence=20 )
column(band=detail id=3 name=qty x="530" y="4" height="60" width="100" tabsequence=30 visible="1~tif(qty > 100, 0, 1)" )
column(band=detail id=4 name=price x="640" y="4" height="60" width="100" tabsequence=40 )
column(band=detail id=5 name=note x="860" y="4" height="60" width="100" tabsequence=50 )
column(band=header.1 id=6 name=kind x="750" y="4" height="60" width="100" tabsequence=60 )
compute(band=detail name=c_double expression="qty * 2" x="970" y="4" height="60" width="100" )
compute(band=summary name=c_total expression="sum(qty for all)" x="530" y="4" height="60" width="100" )
)dw";

class GridFixture : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_gridtune();
        target.setName("dw_1");
        std::string error;
        ASSERT_EQ(target.create(kGrid, &error), 1) << error;
        guard_.setSingleShot(true);
        QObject::connect(&guard_, &QTimer::timeout, [] {
            ADD_FAILURE() << "the dialog did not close";
            vt::closeAllWindows();
        });
        guard_.start(10000);
    }
    void TearDown() override {
        guard_.stop();
        WindowFixture::TearDown();
    }

    // Appends a row of the target.
    void addRow(const std::string& name, const std::string& amount, long qty, const std::string& kind = "a") {
        const long row = target.insertRow(0);
        target.setItem(row, "name", vt::Value(name));
        target.setItem(row, "amount", vt::Value(vt::Dec(amount)));
        target.setItem(row, "qty", vt::Value(qty));
        target.setItem(row, "kind", vt::Value(kind));
    }

    // Runs `act` on the open dialog of class W once it waits for the user; `act` ends by closing it (a
    // dialog left open is closed and fails the test, so that the opener's call returns).
    template <class W>
    static void whenOpen(const char* className, std::function<void(W&)> act) {
        vt::test::whenOpen<W>(className, std::move(act));
    }

    vt::DataWindow target;
    QTimer guard_;
};

}  // namespace gt_test
