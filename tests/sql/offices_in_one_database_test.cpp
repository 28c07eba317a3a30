// Two offices keep their books in two schemas of one database that neither has used before: each first
// start installs what the program needs of the server, and the second office's books are made and compare
// text without case, add texts and compare a text with a number as the first office's do (the second
// office sees none of the first's operators). Runs on a server of the test program's own, where a database
// can be made new.
#include <gtest/gtest.h>

#include <string>

#include "private_server.h"
#include "sql/transaction.h"

namespace vt {
namespace {

TEST(OfficesInOneDatabase, EachOfficesFirstStartMakesBooksThatCompareTextWithoutCaseAndWithNumbers) {
    std::string why;
    test::PrivateServer* server = test::privateServer(why);
    if (!server) GTEST_SKIP() << "no server of this program's own to make a database on: " << why;
    ASSERT_TRUE(server->adminOn("postgres", "CREATE DATABASE offices OWNER vantorel TEMPLATE template0"));
    ASSERT_TRUE(server->adminOn("offices", "CREATE SCHEMA north AUTHORIZATION vantorel"));
    ASSERT_TRUE(server->adminOn("offices", "CREATE SCHEMA south AUTHORIZATION vantorel"));
    std::string url = server->url();
    url = url.substr(0, url.rfind('/')) + "/offices?options=-csearch_path%3D";
    for (const char* office : {"north", "south"}) {
        SCOPED_TRACE(office);
        Transaction t;
        t.Database = url + office + "%2Cpublic";
        ASSERT_EQ(t.connect(), 0) << t.SQLErrText;
        ASSERT_EQ(
            t.execute("create table owner (id int not null primary key, name varchar(20), due varchar(10))"),
            0)
            << t.SQLErrText;
        ASSERT_EQ(t.execute("insert into owner (id, name, due) values (1, 'Chen Ya', '10')"), 0)
            << t.SQLErrText;
        long found = -1;
        ASSERT_EQ(t.selectInto("select count(*) from owner where name = 'CHEN YA'", {}, {&found}), 0)
            << t.SQLErrText;
        EXPECT_EQ(found, 1);
        found = -1;
        ASSERT_EQ(t.selectInto("select count(*) from owner where due = 10", {}, {&found}), 0) << t.SQLErrText;
        EXPECT_EQ(found, 1);
        std::string joined;
        ASSERT_EQ(t.selectInto("select name + '!' from owner where id = 1", {}, {&joined}), 0)
            << t.SQLErrText;
        EXPECT_EQ(joined, "Chen Ya!");
        ASSERT_EQ(t.commit(), 0) << t.SQLErrText;
        t.disconnect();
    }
}

}  // namespace
}  // namespace vt
