// A retrieve, a reset or another definition a script calls while the same model's rows are still arriving
// (a retrieverow script, or a retrieveend or sqlpreview of another model read at once with it), on both
// back-ends: every way of reading ends the read under way and leaves the rows the call from inside leaves,
// each once, as if the two had run one after the other; the read that was ended gives no retrieveend. A row a
// script inserts meanwhile ends no read: it stays where the script put it and every row read still arrives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dwmodel/datastore.h"
#include "testkit.h"

namespace vt::dw {
namespace {

constexpr long kRows = 600;  // more than a read as needed reads first

// How the model reads its rows.
enum class Read { InFull, AsNeeded, Procedure };

std::string listSyntax(Read read) {
    return std::string("release 6; datawindow(processing=1") +
           (read == Read::AsNeeded ? " retrieve.asneeded=yes" : "") + R"dw()
table(column=(type=long key=yes update=yes updatewhereclause=yes name=id dbname="lines.id" )
 column=(type=char(20) update=yes updatewhereclause=yes name=plate dbname="lines.plate" )
 )dw" +
           (read == Read::Procedure ? R"dw(procedure="1 execute dbo.p_lines;0")dw"
                                    : R"dw(retrieve="select id, plate from lines order by id")dw") +
           R"dw(
 update="lines" updatewhere=0 ) )dw";
}

// The owner's scripts: `inside` runs once, from the event `at` names.
struct Scripts final : ModelEvents {
    enum class At { Row, End, Preview } at = At::Row;
    long row = 0;  // the row whose retrieverow runs it
    bool watches = true;
    std::function<void()> inside;
    long ends = 0;

    long retrieveRow(long r) override {
        if (at == At::Row && r == row) run();
        return 0;
    }
    bool watchesRows() const override { return watches; }
    long retrieveEnd(long) override {
        ++ends;
        if (at == At::End) run();
        return 0;
    }
    long sqlPreview(SqlKind, std::string_view, const Params&, Buffer, long) override {
        if (at == At::Preview) run();
        return 0;
    }
    void run() {
        if (inside) std::exchange(inside, nullptr)();
    }
};

class RetrieveFromInsideTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_EQ(db().execute("create table lines (id int not null primary key, plate varchar(20) null)"), 0)
            << db().SQLErrText;
        std::vector<Value> values;
        for (long k = 1; k <= kRows; ++k) {
            values.push_back(Value(k));
            values.push_back(Value("湘A" + std::to_string(k)));
        }
        ASSERT_EQ(db().insertRows("lines", {"id", "plate"}, values), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
        registerSelectProcedure("p_lines", "select id, plate from lines order by id");
    }

    // Every row of the primary and filter buffers, as text.
    static std::vector<std::string> rowsOf(DataStore& ds) {
        std::vector<std::string> out;
        for (Buffer b : {Buffer::Primary, Buffer::Filter})
            for (long r = 1; r <= ds.rowCountOf(b); ++r)
                out.push_back((b == Buffer::Filter ? "filtered " : "") +
                              ds.getItemString(r, 1, b).toString() + "|" +
                              ds.getItemString(r, 2, b).toString());
        return out;
    }
};

TEST_F(RetrieveFromInsideTest, EndsTheReadUnderWay) {
    using Models = std::function<void(DataStore & a, DataStore & b)>;
    struct Case {
        const char* what;
        Read read;
        bool inDatabase;
        Scripts::At at;  // where a's script starts the inner call
        long row;        // for a retrieverow
        bool atOnce;     // a and b read at once; b is the model checked, else a
        Models before;   // the rows held before
        Models outer;    // the call whose read is under way
        Models inner;    // what the script calls meanwhile
        long ends;       // the retrieveends from inside: the inner call's own
    };
    const Models nothing = [](DataStore&, DataStore&) {};
    const Models retrieveA = [](DataStore& a, DataStore&) { a.retrieve(); };
    const Models retrieveB = [](DataStore&, DataStore& b) { b.retrieve(); };
    const Models resetA = [](DataStore& a, DataStore&) { a.reset(); };
    const Models resetB = [](DataStore&, DataStore& b) { b.reset(); };
    // Another definition drops the rows: the one the model has, created anew.
    const Models recreateA = [](DataStore& a, DataStore&) { a.create(a.definition().syntax()); };
    const Models readOn = [](DataStore& a, DataStore&) { a.readFurther(100); };
    const Models readToEnd = [](DataStore& a, DataStore&) { a.rowCount(); };
    // Rows the database found under one filter, then a Filter under another that reads them again.
    const Models readUnderFilter = [](DataStore& a, DataStore&) {
        a.setFilter("id > 100");
        a.retrieve();
        a.setFilter("id > 200");
    };
    const Models refilter = [](DataStore& a, DataStore&) { a.filter(); };
    // The models read at once start in turn and end in turn: b's end is still to come after a's, and
    // b has started before a's start.
    const Models aThenB = [](DataStore& a, DataStore& b) {
        std::vector<DataStore::AtOnce> models{{&a, {}}, {&b, {}}};
        DataStore::retrieveAtOnce(models);
    };
    const Models bThenA = [](DataStore& a, DataStore& b) {
        std::vector<DataStore::AtOnce> models{{&b, {}}, {&a, {}}};
        DataStore::retrieveAtOnce(models);
    };
    using enum Read;
    using enum Scripts::At;
    const Case cases[] = {
        {"a retrieve from one of the first rows as needed", AsNeeded, false, Row, 10, false, nothing,
         retrieveA, retrieveA, 1},
        {"a retrieve from a row read on as the clerk scrolls", AsNeeded, false, Row, 250, false, retrieveA,
         readOn, retrieveA, 1},
        {"a retrieve from a row of the whole buffer read on", AsNeeded, false, Row, 250, false, retrieveA,
         readToEnd, retrieveA, 1},
        {"a retrieve from a row read in full", InFull, false, Row, 10, false, nothing, retrieveA, retrieveA,
         1},
        {"a retrieve from a row a procedure answers", Procedure, false, Row, 10, false, nothing, retrieveA,
         retrieveA, 1},
        {"a filter the database reads again from a row read on", AsNeeded, true, Row, 250, false, retrieveA,
         readOn,
         [](DataStore& a, DataStore&) {
             a.setFilter("id > 300");
             a.filter();
         },
         1},
        {"a retrieve from a row the database filter reads again", InFull, true, Row, 10, false,
         readUnderFilter, refilter, retrieveA, 1},
        {"a retrieve of a model read at once, from another's retrieveend", InFull, false, End, 0, true,
         nothing, aThenB, retrieveB, 1},
        {"a retrieve of a model read at once, from another's sqlpreview", InFull, false, Preview, 0, true,
         nothing, bThenA, retrieveB, 1},
        {"a reset from a row read in full", InFull, false, Row, 10, false, nothing, retrieveA, resetA, 0},
        {"a reset from a row a procedure answers", Procedure, false, Row, 10, false, nothing, retrieveA,
         resetA, 0},
        {"a reset from one of the first rows as needed", AsNeeded, false, Row, 10, false, nothing, retrieveA,
         resetA, 0},
        {"a reset from a row read on as the clerk scrolls", AsNeeded, false, Row, 250, false, retrieveA,
         readOn, resetA, 0},
        {"a reset from a row of the whole buffer read on", AsNeeded, false, Row, 250, false, retrieveA,
         readToEnd, resetA, 0},
        {"a reset from a row the database filter reads again", InFull, true, Row, 10, false, readUnderFilter,
         refilter, resetA, 0},
        {"another definition from a row read in full", InFull, false, Row, 10, false, nothing, retrieveA,
         recreateA, 0},
        {"another definition from a row read on as the clerk scrolls", AsNeeded, false, Row, 250, false,
         retrieveA, readOn, recreateA, 0},
        {"a reset of a model read at once, from another's retrieveend", InFull, false, End, 0, true, nothing,
         aThenB, resetB, 0},
        {"a reset of a model read at once, from another's sqlpreview", InFull, false, Preview, 0, true,
         nothing, bThenA, resetB, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows[2];
        long answers[2] = {0, 0};  // what the checked model's rows count after both
        long endsFromInside = 0;
        for (const bool fromInside : {false, true}) {
            DataStore a, b;
            Scripts sa, sb;
            for (auto [ds, s] : {std::pair{&a, &sa}, std::pair{&b, &sb}}) {
                ASSERT_EQ(ds->create(listSyntax(c.read)), 1);
                ds->setTransObject(db());
                ds->setFilterInDatabase(c.inDatabase);
                ds->setEvents(s);
                s->watches = !c.atOnce;
            }
            sa.at = c.at, sa.row = c.row;
            c.before(a, b);
            sa.ends = sb.ends = 0;
            if (fromInside) sa.inside = [&] { c.inner(a, b); };
            c.outer(a, b);
            ASSERT_FALSE(sa.inside) << "the script never ran";
            if (!fromInside) c.inner(a, b);
            DataStore& checked = c.atOnce ? b : a;
            rows[fromInside] = rowsOf(checked);
            answers[fromInside] = checked.rowCount();
            if (fromInside) endsFromInside = (c.atOnce ? sb : sa).ends;
        }
        EXPECT_EQ(rows[1], rows[0]);
        EXPECT_EQ(answers[1], answers[0]);
        // The call from inside ends the read once at most; the read it ended gives no end of its own.
        EXPECT_EQ(endsFromInside, c.ends);
        db().rollback();
    }
}

// A call from the model's own sqlpreview ends its retrieve before the read: the retrieve answers the rows
// that call left, as if it had run after the retrieve, and reads nothing more; where it took the
// transaction object away (another data object, a full state) nothing is read.
TEST_F(RetrieveFromInsideTest, ACallFromItsOwnSqlpreviewEndsTheRetrieve) {
    registerDataObject("tests", "d_lines_inside", listSyntax(Read::InFull));
    Blob state;
    {
        DataStore read;
        ASSERT_EQ(read.create(listSyntax(Read::InFull)), 1);
        read.setTransObject(db());
        ASSERT_EQ(read.retrieve(), kRows);
        ASSERT_GT(read.getFullState(state), 0);
    }
    struct Case {
        const char* what;
        std::function<void(DataStore&)> inside;
        long answer;  // of the retrieve, and the rows after it
        long ends;    // the retrieveends: the inner retrieve's own
    };
    const Case cases[] = {
        {"a retrieve", [](DataStore& ds) { ds.retrieve(); }, kRows, 1},
        {"a reset", [](DataStore& ds) { ds.reset(); }, 0, 0},
        {"another data object", [](DataStore& ds) { ds.setDataObject("d_lines_inside"); }, 0, 0},
        {"a full state", [&](DataStore& ds) { ds.setFullState(state); }, kRows, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataStore ds;
        Scripts s;
        ASSERT_EQ(ds.create(listSyntax(Read::InFull)), 1);
        ds.setTransObject(db());
        ds.setEvents(&s);
        s.at = Scripts::At::Preview;
        s.inside = [&] { c.inside(ds); };
        EXPECT_EQ(ds.retrieve(), c.answer) << ds.lastError();
        ASSERT_FALSE(s.inside) << "the script never ran";
        EXPECT_EQ(ds.rowCountOf(Buffer::Primary) + ds.rowCountOf(Buffer::Filter), c.answer);
        EXPECT_EQ(s.ends, c.ends) << "only the inner retrieve ends";
        db().rollback();
    }
}

// A model that another model's script destroys while the two are read at once (its window closed from a
// retrieveend, or from an sqlpreview before or after the destroyed one started) is not touched again; the
// other is read as it would be alone.
TEST_F(RetrieveFromInsideTest, AModelDestroyedWhileReadAtOnceIsLeftAlone) {
    using enum Scripts::At;
    struct Case {
        const char* what;
        Scripts::At at;  // the script of the survivor that destroys the other
        bool survivorFirst;
    };
    const Case cases[] = {
        {"from the retrieveend of the one read before it", End, true},
        {"from the sqlpreview of one started after it", Preview, false},
        {"from the sqlpreview of one started before it", Preview, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataStore survivor;
        auto doomed = std::make_unique<DataStore>();
        Scripts ss, sd;
        for (auto [ds, s] : {std::pair{&survivor, &ss}, std::pair{doomed.get(), &sd}}) {
            ASSERT_EQ(ds->create(listSyntax(Read::InFull)), 1);
            ds->setTransObject(db());
            ds->setEvents(s);
            s->watches = false;
        }
        ss.at = c.at;
        ss.inside = [&] { doomed.reset(); };
        std::vector<DataStore::AtOnce> models{{&survivor, {}}, {doomed.get(), {}}};
        if (!c.survivorFirst) std::swap(models[0], models[1]);
        DataStore::retrieveAtOnce(models);
        ASSERT_FALSE(doomed);
        const size_t first = c.survivorFirst ? 0 : 1;
        EXPECT_EQ(models[first].answer, kRows);
        EXPECT_EQ(models[1 - first].answer, -1);
        EXPECT_EQ(survivor.rowCount(), kRows);
        EXPECT_EQ(ss.ends, 1);
        db().rollback();
    }
}

// A row a retrieverow script inserts at the end of the rows held: the read goes on, each row it reads comes
// once after the inserted one, in order, and the inserted row stays a new row where it was put.
TEST_F(RetrieveFromInsideTest, RowInsertedMeanwhileStaysWhereItWasPut) {
    struct Case {
        const char* what;
        Read read;
        long row;     // whose retrieverow inserts
        bool readOn;  // the row comes as the clerk scrolls
    };
    const Case cases[] = {
        {"read in full", Read::InFull, 10, false},
        {"answered by a procedure", Read::Procedure, 10, false},
        {"one of the first rows as needed", Read::AsNeeded, 10, false},
        {"read on as the clerk scrolls", Read::AsNeeded, 250, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataStore ds;
        Scripts s;
        ASSERT_EQ(ds.create(listSyntax(c.read)), 1);
        ds.setTransObject(db());
        ds.setEvents(&s);
        s.row = c.row;
        long inserted = 0;
        s.inside = [&] { inserted = ds.insertRow(0); };
        ds.retrieve();
        if (c.readOn) ds.readFurther(100);
        ASSERT_EQ(inserted, c.row + 1) << "the row goes after those held";
        ASSERT_EQ(ds.rowCount(), kRows + 1);
        EXPECT_EQ(s.ends, 1);
        EXPECT_TRUE(ds.getItem(inserted, 1).isNull());
        EXPECT_EQ(ds.getItemStatus(inserted, 0), RowStatus::New);
        long id = 0;
        for (long r = 1; r <= ds.rowCount(); ++r) {
            if (r == inserted) continue;
            EXPECT_EQ(ds.getItem(r, 1).toInt64(), ++id) << "row " << r;
        }
        EXPECT_EQ(id, kRows);
        db().rollback();
    }
}

}  // namespace
}  // namespace vt::dw
