// A retrieve a script starts while the same model's rows are still arriving (a retrieverow script, or a
// retrieveend or sqlpreview of another model read at once with it), on both back-ends: every way of reading
// ends the read under way and leaves the rows the retrieve started from inside reads, each once, as if the
// two had run one after the other; the read that was ended gives no retrieveend.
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

std::string listSyntax(bool asNeeded) {
    return std::string("release 6; datawindow(processing=1") + (asNeeded ? " retrieve.asneeded=yes" : "") +
           R"dw()
table(column=(type=long key=yes update=yes updatewhereclause=yes name=id dbname="lines.id" )
 column=(type=char(20) update=yes updatewhereclause=yes name=plate dbname="lines.plate" )
 retrieve="select id, plate from lines order by id"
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

TEST_F(RetrieveFromInsideTest, EndsTheReadUnderWayAndReadsAnew) {
    using Models = std::function<void(DataStore & a, DataStore & b)>;
    struct Case {
        const char* what;
        bool asNeeded, inDatabase;
        Scripts::At at;  // where a's script starts the inner call
        long row;        // for a retrieverow
        bool atOnce;     // a and b read at once; b is the model checked, else a
        Models before;   // the rows held before
        Models outer;    // the call whose read is under way
        Models inner;    // what the script calls meanwhile
    };
    const Models nothing = [](DataStore&, DataStore&) {};
    const Models retrieveA = [](DataStore& a, DataStore&) { a.retrieve(); };
    const Models retrieveB = [](DataStore&, DataStore& b) { b.retrieve(); };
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
    const Case cases[] = {
        {"a retrieve from one of the first rows as needed", true, false, Scripts::At::Row, 10, false, nothing,
         retrieveA, retrieveA},
        {"a retrieve from a row read on as the clerk scrolls", true, false, Scripts::At::Row, 250, false,
         retrieveA, [](DataStore& a, DataStore&) { a.readFurther(100); }, retrieveA},
        {"a retrieve from a row of the whole buffer read on", true, false, Scripts::At::Row, 250, false,
         retrieveA, [](DataStore& a, DataStore&) { a.rowCount(); }, retrieveA},
        {"a retrieve from a row read in full", false, false, Scripts::At::Row, 10, false, nothing, retrieveA,
         retrieveA},
        {"a filter the database reads again from a row read on", true, true, Scripts::At::Row, 250, false,
         retrieveA, [](DataStore& a, DataStore&) { a.readFurther(100); },
         [](DataStore& a, DataStore&) {
             a.setFilter("id > 300");
             a.filter();
         }},
        {"a retrieve from a row the database filter reads again", false, true, Scripts::At::Row, 10, false,
         [](DataStore& a, DataStore&) {
             a.setFilter("id > 100");
             a.retrieve();
             a.setFilter("id > 200");
         },
         [](DataStore& a, DataStore&) { a.filter(); }, retrieveA},
        {"a retrieve of a model read at once, from another's retrieveend", false, false, Scripts::At::End, 0,
         true, nothing, aThenB, retrieveB},
        {"a retrieve of a model read at once, from another's sqlpreview", false, false, Scripts::At::Preview,
         0, true, nothing, bThenA, retrieveB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows[2];
        long endsFromInside = 0;
        for (const bool fromInside : {false, true}) {
            DataStore a, b;
            Scripts sa, sb;
            for (auto [ds, s] : {std::pair{&a, &sa}, std::pair{&b, &sb}}) {
                ASSERT_EQ(ds->create(listSyntax(c.asNeeded)), 1);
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
            if (fromInside) endsFromInside = (c.atOnce ? sb : sa).ends;
        }
        EXPECT_EQ(rows[1], rows[0]);
        // The read started from inside ends once; the one it ended gives no end of its own.
        EXPECT_EQ(endsFromInside, 1);
        db().rollback();
    }
}

}  // namespace
}  // namespace vt::dw
