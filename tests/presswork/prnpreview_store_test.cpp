// The classic preview opened with a data store: it previews the store's data object read afresh from the
// database, not the rows the store holds, on both back-ends.
#include <gtest/gtest.h>

#include "database_window_fixture.h"
#include "datawindow/definition.h"
#include "dwcontrol/datastore_object.h"
#include "register_presswork.h"
#include "w_dw_prnpreview.h"
#include "window_fixture.h"

namespace {

// The table, the data object and the store are set apart so that the test can tell a fresh read
// from a copy: t_slip holds 1, 2 and 3, while the store gets a single row of 99.
class PreviewStore : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked here before db() is used.
        if (IsSkipped() || HasFatalFailure()) return;
        register_presswork();
        ASSERT_EQ(db().execute("create table t_slip (n integer NOT NULL, PRIMARY KEY (n))"), 0)
            << db().SQLErrText;
        // Put in out of order, so it is the ORDER BY of the data object that makes row 1 the 1 and
        // row 3 the 3.
        for (int n : {3, 1, 2}) ASSERT_EQ(db().execute("insert into t_slip (n) values (:n)", {n}), 0);
        ASSERT_EQ(db().commit(), 0);
        vt::dw::registerDataObject(
            "test", "d_slip",
            "release 6; datawindow(units=1 processing=1) detail(height=20) "
            "table(column=(type=long name=n dbname=\"t_slip.n\") "
            "retrieve=\"SELECT n FROM t_slip ORDER BY n\") "
            "column(band=detail id=1 name=n x=\"2\" y=\"2\" height=\"16\" width=\"100\")");
    }
};

TEST_F(PreviewStore, ReadsTheStoresDataObjectAfreshAndIgnoresItsRows) {
    auto store = vt::Create<vt::DataStoreObject>("d_slip");
    ASSERT_EQ(store->model().dataObject(), "d_slip");
    // 99 is not in the table: a preview copying the store would show one row of 99 instead of
    // three rows.
    store->model().setItem(store->model().insertRow(0), "n", vt::Value(99));
    auto* w = vt::OpenWithParm("w_dw_prnpreview", store.get()).as<w_dw_prnpreview>();
    ASSERT_NE(w, nullptr);
    vt::test::drain();
    EXPECT_EQ(w->dw_print->dataObject(), "d_slip");
    ASSERT_EQ(w->dw_print->rowCount(), 3);
    EXPECT_EQ(w->dw_print->getItem(1, "n").toInt64(), 1);
    EXPECT_EQ(w->dw_print->getItem(3, "n").toInt64(), 3);
    EXPECT_TRUE(w->cb_print->enabled());
    EXPECT_EQ(store->model().rowCount(), 1) << "the store keeps its own rows";
}

}  // namespace
