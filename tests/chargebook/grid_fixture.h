// A window holding one wfc_u_dw over a small grid of vehicles: plate, owner, kind (a drop-down list) and
// city (a drop-down data window whose list is d_cb_city, shown by name; rk shows the same list by its
// number column), with rows the tests fill in.
#pragma once

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datawindow/definition.h"
#include "register_chargebook.h"
#include "wfc_u_dw.h"
#include "window_fixture.h"

namespace chargebook_test {

// Column mingcheng supplies the text and bianma the code for the city drop-down. renkou is
// declared in the table without a control in the detail band, yet rk in kVehicles names it as its
// display column.
inline const char* const kCities = R"dw(release 6;
datawindow(units=0 processing=1 )
detail(height=80 )
table(column=(type=char(20) name=mingcheng dbname="mingcheng" )
 column=(type=char(4) name=bianma dbname="bianma" )
 column=(type=long name=renkou dbname="renkou" ) )
column(band=detail id=1 name=mingcheng x="0" y="4" height="64" width="400" )
column(band=detail id=2 name=bianma x="420" y="4" height="64" width="200" )
)dw";

// The order of the table columns fixes their numbers, 1 for chepai to 5 for rk, which addRows and
// "#n" descriptions depend on. Header texts are named after their column plus "_t" so that a
// header click can find the column; biaoti breaks that pattern and serves as the refused case. In
// kind, each entry pairs the shown text with its stored code, so 货车 is stored as "2".
inline const char* const kVehicles = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
detail(height=80 )
table(column=(type=char(10) name=chepai dbname="chepai" )
 column=(type=char(20) name=chezhu dbname="chezhu" )
 column=(type=char(1) name=kind dbname="kind" values="轿车	1/货车	2/客车	3/" )
 column=(type=char(4) name=city dbname="city" )
 column=(type=char(4) name=rk dbname="rk" ) )
text(band=header name=chepai_t text="车牌号码" x="0" y="4" height="64" width="400" )
text(band=header name=chezhu_t text="车主姓名" x="420" y="4" height="64" width="400" )
text(band=header name=kind_t text="类型" x="840" y="4" height="64" width="300" )
text(band=header name=city_t text="城市" x="1160" y="4" height="64" width="400" )
text(band=header name=biaoti text="备注" x="1580" y="4" height="64" width="300" )
column(band=detail id=1 name=chepai x="0" y="4" height="64" width="400" tabsequence=10 )
column(band=detail id=2 name=chezhu x="420" y="4" height="64" width="400" tabsequence=20 )
column(band=detail id=3 name=kind x="840" y="4" height="64" width="300" tabsequence=30 ddlb.allowedit=yes )
column(band=detail id=4 name=city x="1160" y="4" height="64" width="400" tabsequence=40 dddw.name=d_cb_city dddw.displaycolumn=mingcheng dddw.datacolumn=bianma dddw.allowedit=yes )
column(band=detail id=5 name=rk x="1580" y="84" height="64" width="300" tabsequence=50 dddw.name=d_cb_city dddw.displaycolumn=renkou dddw.datacolumn=bianma dddw.allowedit=yes )
)dw";

class w_finder_grid : public vt::Window {
  public:
    wfc_u_dw* dw_1;
    w_finder_grid() {
        setClassName("w_finder_grid");
        resize(2400, 1400);
        dw_1 = add<wfc_u_dw>("dw_1", {0, 0, 2300, 1200});
    }
};

class GridFixture : public vt::test::WindowFixture {
  protected:
    // The data objects and the window class are found by name, so they must be registered before
    // Open and setDataObject ask for them.
    void SetUp() override {
        WindowFixture::SetUp();
        register_chargebook();
        // This name must stay equal to the dddw.name of city and rk in kVehicles.
        vt::dw::registerDataObject("chargebook_test", "d_cb_city", kCities);
        vt::dw::registerDataObject("chargebook_test", "d_cb_vehicles", kVehicles);
        vt::registerClass<w_finder_grid>("w_finder_grid");
        w = vt::Open("w_finder_grid").as<w_finder_grid>();
        ASSERT_NE(w, nullptr);
        dw = w->dw_1;
        ASSERT_EQ(dw->setDataObject("d_cb_vehicles"), 1);
    }
    // Appends rows of (plate, owner, kind, city).
    void addRows(const std::vector<std::vector<const char*>>& rows) {
        for (const auto& r : rows) {
            // Row 0 means append at the end; the returned number is the new row.
            const long n = dw->insertRow(0);
            // Columns count from 1, the inner list from 0. Each row must bring at least four
            // texts, since r[c] is not checked; rk is left unset.
            for (int c = 0; c < 4; ++c) dw->setItem(n, c + 1, vt::Value(std::string(r[c])));
        }
    }
    // Every value is followed by a space, the last one too, so expected strings end with a space.
    std::string column(const char* name) const {
        std::string s;
        for (long r = 1; r <= dw->rowCount(); ++r) s += dw->getItem(r, name).toString() + " ";
        return s;
    }
    vt::DataWindowObject* object(const char* name) { return dw->dwObject(name); }
    // Both pointers are null until SetUp has run; dw is the window's own dw_1, not a second grid.
    w_finder_grid* w = nullptr;
    wfc_u_dw* dw = nullptr;
};

}  // namespace chargebook_test
