// The data objects the groundwork tests work on, and a fixture with the system's schema on sqlca.
#pragma once

#include "datawindow/definition.h"
#include "register_groundwork.h"
#include "schema/schema.h"
#include "testkit.h"
#include "window/window.h"
#include "window_fixture.h"

namespace gw_test {

// A form with one column of each kind the services branch on: masked text, decimal, number, date,
// datetime, a code table, a drop-down data window, a check box, a long, a computed field and a hidden
// column; header texts with blanks, a tag, a group header band.
inline const char* const kCar = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=100 )
summary(height=0 )
footer(height=20 )
detail(height=80 )
table(column=(type=char(20) key=yes name=code dbname="car.code" )
 column=(type=decimal(2) name=amount dbname="car.amount" )
 column=(type=number name=qty dbname="car.qty" )
 column=(type=date name=d dbname="car.d" )
 column=(type=datetime name=dt dbname="car.dt" )
 column=(type=char(1) name=flag dbname="car.flag" values="作废	1/正常	0/" )
 column=(type=char(10) key=yes name=kind dbname="car.kind" )
 column=(type=char(1) name=cb dbname="car.cb" )
 column=(type=long name=n dbname="car.n" )
 column=(type=char(10) name=hidden dbname="car.hidden" )
 retrieve="select code, amount, qty, d, dt, flag, kind, cb, n, hidden from car" )
group(level=1 header.height=60 trailer.height=0 by=("kind" ) )
text(band=header name=code_t text=" 编码 " x="10" y="4" height="60" width="300" )
text(band=header name=amount_t text="   " x="320" y="4" height="60" width="200" )
text(band=header.1 name=kind_t text="类型" x="750" y="4" height="60" width="100" )
column(band=detail id=1 name=code x="10" y="4" height="60" width="300" tabsequence=10 editmask.mask="!!-##" )
column(band=detail id=2 name=amount x="320" y="4" height="60" width="200" tabsequence=20 format="#,##0.00" tag="金额" )
column(band=detail id=3 name=qty x="530" y="4" height="60" width="100" tabsequence=30 )
column(band=detail id=4 name=d x="640" y="4" height="60" width="100" tabsequence=40 format="yyyy-mm-dd" )
column(band=detail id=5 name=dt x="640" y="4" height="60" width="100" tabsequence=50 )
column(band=detail id=6 name=flag x="640" y="4" height="60" width="100" tabsequence=60 edit.codetable=yes )
column(band=detail id=7 name=kind x="750" y="4" height="60" width="100" tabsequence=70 dddw.name=dd_gw_kind dddw.displaycolumn=mc dddw.datacolumn=bm dddw.percentwidth=150 dddw.limit=4 )
column(band=detail id=8 name=cb x="860" y="4" height="60" width="100" tabsequence=80 checkbox.text="x" checkbox.on="1" checkbox.off="0" )
column(band=detail id=9 name=n x="970" y="4" height="60" width="100" tabsequence=90 )
column(band=detail id=10 name=hidden visible="0" x="5000" y="4" height="60" width="100" tabsequence=0 )
compute(band=detail name=c_total expression="amount * 2" x="1080" y="4" height="60" width="100" format="0.0" )
)dw";

// The drop-down of kind: code bm, name mc.
inline const char* const kKind = R"dw(release 6;
datawindow(units=0 processing=1 )
detail(height=68 )
table(column=(type=char(10) name=bm dbname="gw_kind.bm" )
 column=(type=char(30) name=mc dbname="gw_kind.mc" )
 column=(type=long name=px dbname="gw_kind.px" )
 retrieve="select bm, mc, px from gw_kind order by bm" )
text(band=header name=bm_t text="编码" x="0" y="0" height="56" width="200" )
text(band=header name=mc_t text="名称" x="210" y="0" height="56" width="200" )
column(band=detail id=1 x="0" y="0" height="56" width="200" name=bm )
column(band=detail id=2 x="210" y="0" height="56" width="200" name=mc )
column(band=detail id=3 x="420" y="0" height="56" width="100" name=px )
)dw";

// A drop-down whose painter-form statement takes one argument.
inline const char* const kPainterChild = R"dw(release 6;
datawindow(units=0 processing=0 )
detail(height=68 )
table(column=(type=char(10) name=bm dbname="gw_kind.bm" )
 column=(type=char(30) name=mc dbname="gw_kind.mc" )
 retrieve="PAINTER( VERSION(400) TABLE(NAME=~"gw_kind~" ) COLUMN(NAME=~"gw_kind.bm~") WHERE( EXP1 =~"gw_kind.bm~" OP =~"=~" EXP2 =~":as_cartype~" ) ) ARG(NAME = ~"as_cartype~" TYPE = string) "
 arguments=(("as_cartype", string)) )
column(band=detail id=1 x="0" y="0" height="56" width="200" name=bm )
)dw";

inline void registerFixtures() {
    register_groundwork();
    vt::dw::registerDataObject("groundwork_test", "dd_gw_kind", kKind);
    vt::dw::registerDataObject("groundwork_test", "dd_gw_painter", kPainterChild);
}

class GroundworkDb : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        registerFixtures();
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        ASSERT_EQ(
            db().execute("create table gw_kind (bm varchar(10) not null, mc varchar(30) null, px int null, "
                         "primary key (bm))"),
            0)
            << db().SQLErrText;
        for (auto [bm, mc, px] :
             {std::tuple{"01", "轿车", 1}, {"010", "小轿车", 2}, {"101", "客车", 3}, {"02", "货车", 4}})
            ASSERT_EQ(db().execute("insert into gw_kind (bm, mc, px) values (:a, :b, :c)", {bm, mc, px}), 0)
                << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
};

}  // namespace gw_test
