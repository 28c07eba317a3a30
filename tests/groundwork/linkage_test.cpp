// The master/detail linkage service: the link tree, key values as expression literals, details kept in
// step by filter, retrieve and scroll, and the ordered save of a tree as one unit of work.
#include <gtest/gtest.h>

#include "fixture.h"
#include "u_dw.h"
#include "u_ncs_dwsrv_linkage.h"

namespace {

// Three levels: orders (A), their lines (B), the parts of a line (C). The code of an order is shown
// through a code table, so its display text differs from the stored code.
const char* const kOrders = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
detail(height=80 )
table(column=(type=char(10) key=yes update=yes updatewhereclause=yes name=ono dbname="gw_lk_a.ono" values="甲单	A01/乙单	A02/" )
 column=(type=char(10) update=yes updatewhereclause=yes name=grp dbname="gw_lk_a.grp" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=amt dbname="gw_lk_a.amt" )
 column=(type=date update=yes updatewhereclause=yes name=d dbname="gw_lk_a.d" )
 retrieve="select ono, grp, amt, d from gw_lk_a order by ono" update="gw_lk_a" updatewhere=0 updatekeyinplace=no )
column(band=detail id=1 name=ono x="10" y="4" height="60" width="300" tabsequence=10 edit.codetable=yes )
column(band=detail id=2 name=grp x="320" y="4" height="60" width="200" tabsequence=20 )
column(band=detail id=3 name=amt x="530" y="4" height="60" width="200" tabsequence=30 format="#,##0.00" )
column(band=detail id=4 name=d x="740" y="4" height="60" width="200" tabsequence=40 format="yyyy年mm月dd日" )
)dw";

const char* const kLines = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
detail(height=80 )
table(column=(type=char(10) key=yes update=yes updatewhereclause=yes name=lno dbname="gw_lk_b.lno" )
 column=(type=char(10) update=yes updatewhereclause=yes name=ono dbname="gw_lk_b.ono" )
 column=(type=char(10) update=yes updatewhereclause=yes name=grp dbname="gw_lk_b.grp" )
 retrieve="select lno, ono, grp from gw_lk_b where ono = :as_ono order by lno" update="gw_lk_b" updatewhere=0 updatekeyinplace=no
 arguments=(("as_ono", string)) )
column(band=detail id=1 name=lno x="10" y="4" height="60" width="300" tabsequence=10 )
column(band=detail id=2 name=ono x="320" y="4" height="60" width="300" tabsequence=20 )
column(band=detail id=3 name=grp x="630" y="4" height="60" width="300" tabsequence=30 )
)dw";

const char* const kParts = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
detail(height=80 )
table(column=(type=char(10) key=yes update=yes updatewhereclause=yes name=pno dbname="gw_lk_c.pno" )
 column=(type=char(10) update=yes updatewhereclause=yes name=lno dbname="gw_lk_c.lno" )
 column=(type=long update=yes updatewhereclause=yes name=qty dbname="gw_lk_c.qty" )
 retrieve="select pno, lno, qty from gw_lk_c where lno = :as_lno order by pno" update="gw_lk_c" updatewhere=0 updatekeyinplace=no
 arguments=(("as_lno", string)) )
column(band=detail id=1 name=pno x="10" y="4" height="60" width="300" tabsequence=10 )
column(band=detail id=2 name=lno x="320" y="4" height="60" width="300" tabsequence=20 )
column(band=detail id=3 name=qty x="630" y="4" height="60" width="300" tabsequence=30 )
)dw";

class Linkage : public gw_test::GroundworkDb {
  protected:
    void SetUp() override {
        GroundworkDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dialogs_ = &vt::test::scriptDialogs();
        vt::dw::registerDataObject("groundwork_test", "d_gw_lk_a", kOrders);
        vt::dw::registerDataObject("groundwork_test", "d_gw_lk_b", kLines);
        vt::dw::registerDataObject("groundwork_test", "d_gw_lk_c", kParts);
        for (const char* ddl :
             {"create table gw_lk_a (ono varchar(10) not null, grp varchar(10) null, amt decimal(12,2) null, "
              "d date null, primary key (ono))",
              "create table gw_lk_b (lno varchar(10) not null, ono varchar(10) not null, grp varchar(10) "
              "null, "
              "primary key (lno))",
              "create table gw_lk_c (pno varchar(10) not null, lno varchar(10) not null, qty int not null, "
              "primary key (pno))",
              "insert into gw_lk_a (ono, grp, amt, d) values ('A01', 'G1', 12.5, '2024-03-05'), "
              "('A02', 'G2', 7, '2024-03-06')",
              "insert into gw_lk_b (lno, ono, grp) values ('L1', 'A01', 'G1'), ('L2', 'A01', 'G9'), "
              "('L3', 'A02', 'G2')",
              "insert into gw_lk_c (pno, lno, qty) values ('P1', 'L1', 1), ('P2', 'L3', 2)"})
            ASSERT_EQ(db().execute(ddl), 0) << ddl << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        a = make("d_gw_lk_a");
        b = make("d_gw_lk_b");
        c = make("d_gw_lk_c");
    }
    void TearDown() override {
        vt::closeAllWindows();  // the error window a failed write opens
        c.reset();
        b.reset();
        a.reset();
        if (dialogs_) {
            EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        }
        vt::setDialogService(nullptr);
        GroundworkDb::TearDown();
    }
    static std::unique_ptr<u_dw> make(const char* dataObject) {
        auto dw = std::make_unique<u_dw>();
        dw->setDataObject(dataObject);
        dw->triggerEvent("constructor");
        dw->uf_setlinkage(true);
        return dw;
    }
    static u_ncs_dwsrv_linkage& svc(const std::unique_ptr<u_dw>& dw) {
        return *u_ncs_dwsrv_linkage::of(dw.get());
    }
    long count(const char* table) {
        long n = -1;
        db().selectInto(std::string("select count(*) from ") + table, {}, {&n});
        return n;
    }
    // A -> B -> C in the retrieve style, keyed by order and line number.
    void chain() {
        ASSERT_EQ(svc(b).uf_linkto(a.get()), 1);
        ASSERT_EQ(svc(b).uf_setarguments(std::string("ono"), std::string("ono")), 1);
        ASSERT_EQ(svc(c).uf_linkto(b.get()), 1);
        ASSERT_EQ(svc(c).uf_setarguments(std::string("lno"), std::string("lno")), 1);
        ASSERT_EQ(svc(c).uf_setusecollinks(2), 0);
    }
    std::unique_ptr<u_dw> a, b, c;
    vt::ScriptedDialogService* dialogs_ = nullptr;
};

TEST_F(Linkage, TreeLinksUnlinksAndSpreadsTheStyle) {
    u_ncs_dwsrv_linkage& sa = svc(a);
    std::vector<u_dw*> details;
    EXPECT_TRUE(sa.uf_isroot());
    EXPECT_FALSE(sa.uf_islinked());
    EXPECT_EQ(sa.uf_getdetails(details), 0);
    EXPECT_EQ(sa.uf_getusecollinks(), 1);
    EXPECT_FALSE(sa.uf_getupdatebottomup());

    EXPECT_EQ(svc(b).uf_setarguments(std::string("ono"), std::string("ono")), -1) << "no master yet";
    EXPECT_TRUE(svc(b).inv_linkargs.is_mastercolarg.empty());
    chain();
    EXPECT_EQ(sa.is_keycols, std::vector<std::string>{"ono"});
    EXPECT_EQ(svc(b).uf_setarguments(std::string("  "), std::string("x")), -1);
    EXPECT_EQ(sa.uf_setkeycols(std::string(" k ")), 1);
    EXPECT_EQ(sa.is_keycols.back(), " k ") << "appended untrimmed";

    // The style set two levels down reaches every master up to the root; bad codes change nothing.
    for (std::optional<int> bad : {std::optional<int>(0), std::optional<int>(4), std::optional<int>()})
        EXPECT_EQ(svc(c).uf_setusecollinks(bad), -1);
    EXPECT_EQ(svc(c).uf_setusecollinks(3), 0);
    EXPECT_EQ(sa.uf_getusecollinks(), 3);
    EXPECT_EQ(svc(b).uf_getusecollinks(), 3);

    u_dw* root = nullptr;
    EXPECT_EQ(svc(c).uf_findroot(root), 1);
    EXPECT_EQ(root, a.get());

    EXPECT_EQ(sa.uf_unlink(), -1) << "a root has nothing to leave";
    EXPECT_EQ(svc(b).uf_unlink(), 1);
    EXPECT_TRUE(svc(b).uf_isroot());
    EXPECT_TRUE(svc(c).uf_isroot()) << "everything below the unlinked control stands alone";
    EXPECT_FALSE(svc(b).uf_islinked());
    EXPECT_EQ(sa.uf_getdetails(details), 1);
    EXPECT_EQ(details[0], nullptr) << "the slot is cleared, not removed";
    EXPECT_FALSE(sa.uf_islinked());
    EXPECT_EQ(svc(c).inv_linkargs.is_detailcolarg, std::vector<std::string>{"lno"}) << "pairs are kept";

    // Linking twice lists the detail twice.
    EXPECT_EQ(svc(b).uf_linkto(a.get(), "lines"), 1);
    EXPECT_EQ(svc(b).uf_linkto(a.get()), 1);
    std::vector<std::string> descs;
    EXPECT_EQ(sa.uf_getdetails(details, descs), 3);
    EXPECT_EQ(descs, (std::vector<std::string>{"", "lines", ""}));
}

TEST_F(Linkage, ValuesAreStoredDataWrittenAsLiterals) {
    a->retrieve();
    chain();
    u_ncs_dwsrv_linkage& sb = svc(b);
    // The order code is shown as 甲单 but compared as the code; the formats play no part.
    EXPECT_EQ(sb.uf_getvalue(1, "ono"), "'A01'");
    EXPECT_EQ(sb.uf_getvalue(1, "amt"), "12.50");
    EXPECT_EQ(sb.uf_getvalue(1, "d"), "Date(2024-03-05)");
    EXPECT_EQ(sb.uf_getvalue(0, "ono"), "");
    EXPECT_EQ(sb.uf_getvalue(3, "ono"), "") << "beyond the master's rows";
    a->setItem(1, "grp", vt::Value("O'Neil"));
    EXPECT_EQ(sb.uf_getvalue(1, "grp"), "'O~'Neil'") << "a quote inside stays a literal";
    a->setItem(1, "grp", vt::Value::null(vt::Type::String));
    EXPECT_EQ(sb.uf_getvalue(1, "grp"), std::nullopt);
    EXPECT_EQ(svc(a).uf_getvalue(1, "ono"), "") << "a root has no master to read";
}

TEST_F(Linkage, FilterStyleWritesThePairsAndSkipsAnUnchangedText) {
    a->retrieve();
    b->retrieve({vt::Value("A01")});
    b->setFilter("");
    ASSERT_EQ(svc(b).uf_linkto(a.get()), 1);
    svc(b).uf_setarguments(std::string("ono"), std::string("ono"));
    svc(b).uf_setarguments(std::string("grp"), std::string("grp"));
    int rowchanged = 0;
    b->on("ue_rowchanged", [&](vt::Args&) { ++rowchanged; });

    EXPECT_EQ(svc(b).uf_filterdetails(1), 1);
    EXPECT_EQ(svc(b).is_filterexp, "ono = 'A01'AND grp = 'G1'");
    EXPECT_EQ(b->rowCount(), 1);
    EXPECT_EQ(svc(b).uf_filterdetails(1), 0) << "unchanged text";
    const int before = rowchanged;
    EXPECT_EQ(svc(b).uf_filterdetails(0), 1);
    EXPECT_EQ(svc(b).is_filterexp, "1 = 2");
    EXPECT_EQ(b->rowCount(), 0);
    EXPECT_EQ(svc(b).uf_filterdetails(0), 1) << "1 = 2 is applied every time";
    EXPECT_EQ(rowchanged, before + 2);

    // A null value drops its pair; an empty text stays a condition.
    a->setItem(1, "grp", vt::Value::null(vt::Type::String));
    EXPECT_EQ(svc(b).uf_filterdetails(1), 1);
    EXPECT_EQ(svc(b).is_filterexp, "ono = 'A01'");
    a->setItem(1, "grp", vt::Value(""));
    EXPECT_EQ(svc(b).uf_filterdetails(1), 1);
    EXPECT_EQ(svc(b).is_filterexp, "ono = 'A01'AND grp = ''");

    // A text the engine refuses is not remembered, so the same row is tried again (and fails again).
    svc(b).inv_linkargs.is_detailcolarg[0] = "nosuch";
    EXPECT_EQ(svc(b).uf_filterdetails(1), -1);
    EXPECT_EQ(svc(b).uf_filterdetails(1), -1);
}

TEST_F(Linkage, ScrollStyleFindsTheFirstRowOfTheKey) {
    a->retrieve();
    b->model().setTransObject(db());
    // All lines, whatever the order.
    ASSERT_EQ(b->model().setSQLSelect("select lno, ono, grp from gw_lk_b order by lno"), 1);
    ASSERT_EQ(b->retrieve(), 3);
    ASSERT_EQ(svc(b).uf_linkto(a.get()), 1);
    svc(b).uf_setarguments(std::string("ono"), std::string("ono"));
    svc(b).uf_setarguments(std::string("grp"), std::string("grp"));
    ASSERT_EQ(svc(b).uf_setusecollinks(3), 0);
    EXPECT_EQ(svc(b).uf_scrolldetails(2), 1);
    EXPECT_EQ(b->getRow(), 3);
    a->setItem(2, "grp", vt::Value("none"));
    EXPECT_EQ(svc(b).uf_scrolldetails(2), 0) << "no row carries the key: nothing moves";
    EXPECT_EQ(b->getRow(), 3);
    EXPECT_EQ(svc(b).uf_scrolldetails(0), -1);
}

TEST_F(Linkage, RetrieveStyleFollowsTheMasterDownTheChain) {
    chain();
    ASSERT_EQ(svc(a).uf_settransobject(&db()), 1);
    ASSERT_EQ(svc(a).uf_retrieve(), 1);
    ASSERT_EQ(a->rowCount(), 2);
    a->setRow(1);
    EXPECT_EQ(b->rowCount(), 2);
    EXPECT_EQ(c->rowCount(), 1) << "the parts of the first line of A01";
    EXPECT_EQ(svc(b).uf_retrievedetails(1), 1) << "the first row already carries the key";

    a->setRow(2);
    EXPECT_EQ(b->rowCount(), 1);
    EXPECT_EQ(b->getItem(1, "lno").toString(), "L3");
    EXPECT_EQ(c->getItem(1, "pno").toString(), "P2");

    // A new master row empties the details; the master row stays current.
    const long fresh = a->insertRow(0);
    a->setRow(fresh);
    EXPECT_EQ(b->rowCount(), 0);
    EXPECT_EQ(c->rowCount(), 0);
    EXPECT_EQ(svc(a).il_priorrow, 2);
}

TEST_F(Linkage, NewDetailRowTakesTheMastersStoredKey) {
    chain();
    svc(a).uf_settransobject(&db());
    svc(a).uf_retrieve();
    a->setRow(2);
    const long row = b->insertRow(0);
    EXPECT_EQ(svc(b).ue_insertrow(row), 1);
    EXPECT_EQ(b->getItem(row, "ono").toString(), "A02") << "the code, not the text 乙单 shown for it";
    EXPECT_EQ(svc(a).uf_setkeyvalues(1), -1) << "the root has no master";
}

TEST_F(Linkage, WritesPreOrderOrItsReverse) {
    auto d = make("d_gw_lk_c");
    // A has the details B and C; D is a detail of B.
    svc(b).uf_linkto(a.get());
    svc(d).uf_linkto(b.get());
    svc(c).uf_linkto(a.get());
    std::vector<std::string> order;
    const std::pair<u_dw*, const char*> named[] = {
        {a.get(), "A"}, {b.get(), "B"}, {c.get(), "C"}, {d.get(), "D"}};
    for (const auto& [dw, name] : named)
        dw->on("ue_update", [&order, name = name](vt::Args&) { order.push_back(name); });
    EXPECT_EQ(svc(a).uf_update(), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "D", "C"}));
    order.clear();
    svc(a).uf_setupdatebottomup(true);
    EXPECT_EQ(svc(a).uf_update(false), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"C", "D", "B", "A"}));
    order.clear();
    EXPECT_EQ(svc(b).uf_update(std::optional<bool>()), -1);
    EXPECT_EQ(svc(b).uf_update(true, false), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "D"})) << "a detail's service saves only its subtree";
    EXPECT_EQ(svc(a).uf_validation(), 0);
    d->uf_setlinkage(false);
    EXPECT_EQ(svc(a).uf_validation(), -1);
    EXPECT_EQ(svc(a).uf_update(), -1) << "a control without its service stops the save before any write";
}

// A failure in the third control of the chain, written by the database or refused by the control, writes
// nothing and keeps every row marked; its box (on, as by default) shows once the chain's writes are rolled
// back, never while the first two controls' writes are held; the retry writes each row once.
TEST_F(Linkage, ChainSaveIsOneUnitOfWork) {
    chain();
    svc(a).uf_settransobject(&db());
    const struct {
        const char* failure;
        const char* key;
        bool required;  // the control requires the empty quantity: refused before its write
        const char* told;
    } cases[] = {{"the database refuses the row", "9", false, "数据库保存错误！"},
                 {"the control refuses the empty value", "8", true, "第1条记录的qty不允许为空！"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.failure);
        const long before[] = {count("gw_lk_a"), count("gw_lk_b"), count("gw_lk_c")};
        if (k.required) {
            ASSERT_EQ(c->modify("qty.edit.required=yes"), "");
        }
        long r = a->insertRow(0);
        a->setItem(r, "ono", vt::Value(std::string("A0") + k.key));
        a->setRow(r);
        r = b->insertRow(0);
        svc(b).ue_insertrow(r);
        b->setItem(r, "lno", vt::Value(std::string("L") + k.key));
        b->setRow(r);
        r = c->insertRow(0);
        svc(c).ue_insertrow(r);
        c->setItem(r, "pno", vt::Value(std::string("P") + k.key));  // qty stays null
        EXPECT_EQ(c->getItem(r, "lno").toString(), std::string("L") + k.key);

        const size_t shown = dialogs_->shown().size();
        dialogs_->answerMessageBox(1);
        EXPECT_EQ(svc(a).uf_update(), -1);
        ASSERT_EQ(dialogs_->shown().size(), shown + 1);
        EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "错误");
        EXPECT_EQ(vt::test::lastShown(*dialogs_).text, k.told);
        EXPECT_EQ(vt::isOpen("w_system_error"), !k.required) << "the failed write is reported";
        vt::closeAllWindows();
        EXPECT_EQ(db().openTransactions(), 0);
        EXPECT_EQ(count("gw_lk_a"), before[0]);
        EXPECT_EQ(count("gw_lk_b"), before[1]);
        EXPECT_EQ(count("gw_lk_c"), before[2]);
        EXPECT_EQ(svc(a).uf_getupdatespending(), 1);
        for (u_dw* dw : {a.get(), b.get(), c.get()})
            EXPECT_EQ(dw->model().modifiedCount(), 1) << dw->dataObject();

        c->setItem(r, "qty", vt::Value(3));
        EXPECT_EQ(svc(a).uf_update(), 1);
        EXPECT_EQ(count("gw_lk_a"), before[0] + 1);
        EXPECT_EQ(count("gw_lk_b"), before[1] + 1);
        EXPECT_EQ(count("gw_lk_c"), before[2] + 1);
        EXPECT_EQ(svc(a).uf_getupdatespending(), 0);
        EXPECT_EQ(svc(a).uf_update(), 1) << "nothing left to write";
        EXPECT_EQ(count("gw_lk_c"), before[2] + 1);
    }
}

// Inside the caller's transaction the tree only writes; the caller's rollback gives the flags back.
TEST_F(Linkage, InsideTheCallersTransactionTheCallerDecides) {
    chain();
    svc(a).uf_settransobject(&db());
    const long r = a->insertRow(0);
    a->setItem(r, "ono", vt::Value("A08"));
    ASSERT_EQ(db().execute("begin transaction"), 0);
    EXPECT_EQ(svc(a).uf_update(), 1);
    EXPECT_EQ(db().openTransactions(), 1) << "the service left the caller's transaction open";
    EXPECT_EQ(db().execute("rollback transaction"), 0);
    EXPECT_EQ(count("gw_lk_a"), 2);
    EXPECT_EQ(svc(a).uf_getupdatespending(), 1);
    EXPECT_EQ(svc(a).uf_update(), 1);
    EXPECT_EQ(count("gw_lk_a"), 3);
}

}  // namespace
