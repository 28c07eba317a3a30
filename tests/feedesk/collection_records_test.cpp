// The data objects through which a collection voucher is written, on both back-ends: the rows they insert
// read back as live, ordinary and unprinted, and the receipt header resolves to the sixteen-column object.
#include <gtest/gtest.h>

#include "datawindow/definition.h"
#include "dwmodel/datastore.h"
#include "register_costbook.h"
#include "register_feedesk.h"
#include "schema/schema.h"
#include "testkit.h"

namespace {

using vt::Value;

// Installs the schema and registers the data objects, then fills three data stores with one
// voucher, saves them in a single commit and checks the stored rows with plain SQL counts. Two
// further tests look up data objects by name, so they too depend on the registration done during
// set-up.
class CollectionRecords : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so it has to
        // be tested again here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        register_feedesk();
        register_costbook();
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    int64_t count(const std::string& sql) {
        // Starts at -1 so that a select which stores nothing cannot pass for a count of zero.
        int64_t n = -1;
        EXPECT_EQ(db().selectInto(sql, {}, {&n}), 0) << sql << ": " << db().SQLErrText;
        return n;
    }
};

TEST_F(CollectionRecords, VoucherRowsWrittenThroughTheDataObjectsReadBackLiveOrdinaryAndUnprinted) {
    vt::dw::DataStore lines("d_shoukuan_updata");
    vt::dw::DataStore head("d_fapiaomingxi");
    vt::dw::DataStore owing("d_qiankuanmingxi");
    for (auto* ds : {&lines, &head, &owing}) ASSERT_EQ(ds->setTransObject(db()), 1);
    for (int month = 1; month <= 2; ++month) {
        // The void and fixed-fee flags are left unset on these rows; the counts at the end show
        // what gets stored for them.
        const long row = lines.insertRow(0);
        lines.setItem(row, "id", Value(month));
        lines.setItem(row, "fapiaohao", Value(1));
        lines.setItem(row, "danganhao", Value(7));
        lines.setItem(row, "niandu", Value(2026));
        lines.setItem(row, "yuefen", Value(month));
        lines.setItem(row, "feiyongleixing", Value(3));
        lines.setItem(row, "jine", Value(vt::Decimal::parse("150.50").value()));
    }
    head.insertRow(0);
    head.setItem(1, "fapiaohao", Value(1));
    // The amounts agree across the voucher: two lines of 150.50 make 301 due, and with 0 paid all
    // 301 is owing, as in the arrears row below.
    head.setItem(1, "yingfu", Value(vt::Decimal::parse("301").value()));
    head.setItem(1, "qiankuan", Value(vt::Decimal::parse("301").value()));
    head.setItem(1, "shifu", Value(vt::Decimal::parse("0").value()));
    head.setItem(1, "huankuanriqi",
                 Value(vt::DateTime(*vt::Date::make(2026, 3, 1), *vt::Time::make(0, 0, 0))));
    owing.insertRow(0);
    owing.setItem(1, "id", Value(1));
    owing.setItem(1, "fapiaohao", Value(1));
    owing.setItem(1, "qiankuan", Value(vt::Decimal::parse("301").value()));
    owing.setItem(1, "qiankuanleixing", Value(1));
    for (auto* ds : {&lines, &head, &owing}) ASSERT_EQ(ds->update(), 1) << db().SQLErrText;
    // One commit covers the lines, the header and the arrears row.
    ASSERT_EQ(db().commit(), 0);

    // A null flag would not match "= 0", so both rows must hold real zeros.
    EXPECT_EQ(count("select count(*) from shoukuan where bz_zuofei = 0 and bz_guding = 0 and jine = 150.5"),
              2);
    EXPECT_EQ(count("select count(*) from fapiaomingxi where bz_zuofei = 0 and bz_dayin = 0 and "
                    "huankuanriqi is not null"),
              1);
    EXPECT_EQ(count("select count(*) from qiankuanmingxi where bz_zuofei = 0"), 1);
}

TEST_F(CollectionRecords, PaymentKindDropDownsListEveryKind) {
    for (const char* name : {"dd_fukuanleixing", "ddw_car_feiyonglei"}) {
        vt::dw::DataStore kinds(name);
        ASSERT_EQ(kinds.setTransObject(db()), 1);
        EXPECT_EQ(kinds.retrieve(), count("select count(*) from cheliang_fukuanleixing")) << name;
        // Expecting 1 requires the cash kind to be the first row, not merely present.
        EXPECT_EQ(kinds.find("fukuanleixing = '现金'", 1, kinds.rowCount()), 1) << name;
    }
}

TEST_F(CollectionRecords, ReceiptHeaderObjectHasTheRepaymentDate) {
    auto def = vt::dw::findDataObject("d_fapiaomingxi");
    // Stops the test here on a null definition, which the next line would dereference.
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->describe("huankuanriqi.dbname"), "fapiaomingxi.huankuanriqi");
}

}  // namespace
