// A plate change renames the vehicle in the register and in every table that keys rows by plate, in the
// caller's unit of work: rows of another vehicle, rows that name the plate under another vehicle id, and
// the change log stay as they are.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "arrears_explained.h"
#include "plate_rename.h"
#include "schema/schema.h"
#include "testkit.h"

namespace {

struct Table {
    const char* name;
    const char* plate;
    const char* vehicleId;  // the register id beside the plate, or null
    const char* key;        // a key column without a default, or null
};

// Every table that holds a vehicle's plate.
constexpr Table kTables[] = {
    {"table_cheliangfeiyong_total", "车牌号", nullptr, "收费编号"},
    {"table_Car_feiyong_detail", "车牌号", nullptr, nullptr},
    {"应收款表", "车牌号", nullptr, nullptr},
    {"应付款表", "车牌号", nullptr, nullptr},
    {"tab_费用登记表", "车牌号", nullptr, nullptr},
    {"T_cheliang_guanlifei_jilubiao", "chepaiNO", nullptr, nullptr},
    {"T_cheliang_guanlifei_jilubiao_year", "chepaiNO", nullptr, nullptr},
    {"table_挂靠到期历史表", "车牌号", nullptr, "编号"},
    {"table_保险历史记录表", "车牌号", nullptr, "编号"},
    {"table_年审历史记录表", "车牌号", nullptr, "编号"},
    {"table_二级维护历史表", "车牌号", nullptr, "编号"},
    {"table_营运证到期历史表", "车牌号", nullptr, "编号"},
    {"table_车主异动记录表", "车牌号", nullptr, "车主异动编号"},
    {"table_挂靠注销记录表", "车牌号", nullptr, "挂靠注销编号"},
    {"table_车辆报停记录表", "车牌号", nullptr, "报停编号"},
    {"T_事故登记", "车辆牌号", nullptr, nullptr},
    {"Tab_事故理赔", "车牌号", nullptr, nullptr},
    {"Tab_车辆按揭登记", "车牌号", nullptr, nullptr},
    {"TAB_车辆按揭还款表", "车牌号", nullptr, nullptr},
    {"baoxianchuxian", "chehao", nullptr, "id"},
    {"CHELIANG_feiyongleixing_guding", "chehao", "danganhao", nullptr},
    {"cheliang_feiyongleixing_guding_year", "chehao", "danganhao", nullptr},
    {"shoukuan", "chehao", "danganhao", "id"},
    {"fapiaomingxi", "chehao", "danganhao", "fapiaohao"},
    {"qiankuanmingxi", "chehao", "danganhao", "id"},
    {"baoxianmingxi", "chehao", "danganhao", "id"},
    {"cheliang_jidujian", "chehao", "danganhao", "id"},
    {"cheliang_haikuanjihua", "chehao", "danganhao", "id"},
    {"cheliang_haikuanjihua_mingxi", "chehao", "danganhao", "id"},
};

constexpr const char* kOld = "湘A11111";
constexpr const char* kNew = "湘C33333";
constexpr const char* kOther = "湘B22222";

class PlateRename : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        for (const char* plate : {kOld, kOther})
            ASSERT_EQ(db().execute("insert into table_车辆登记表 (车牌号码, 车主姓名) values (:p, '张三')",
                                   {vt::Value(plate)}),
                      0);
        ASSERT_EQ(
            db().selectInto("select id from table_车辆登记表 where 车牌号码 = :p", {vt::Value(kOld)}, {&id_}),
            0);
        ASSERT_EQ(db().selectInto("select id from table_车辆登记表 where 车牌号码 = :p", {vt::Value(kOther)},
                                  {&otherId_}),
                  0);
        int key = 0;
        for (const Table& t : kTables) {
            // The vehicle's row, the other vehicle's row, and (where an id stands beside the plate) a row
            // with the plate under no vehicle of the register.
            insert(t, kOld, id_, ++key);
            insert(t, kOther, otherId_, ++key);
            if (t.vehicleId) insert(t, kOld, 0, ++key);
        }
        ASSERT_EQ(db().execute("insert into table_车牌变更记录表 (牌照变更编号, 原车牌号, 新车牌号) values "
                               "('00001', :o, :x)",
                               {vt::Value(kOld), vt::Value(kOther)}),
                  0);
        ASSERT_EQ(db().commit(), 0);
    }

    void insert(const Table& t, const char* plate, int id, int key) {
        std::string columns = t.plate;
        std::string values = ":plate";
        vt::Params params{vt::Value(plate)};
        if (t.vehicleId) {
            columns += std::string(", ") + t.vehicleId;
            values += ", :id";
            params.push_back(vt::Value(id));
        }
        if (t.key) {
            columns += std::string(", ") + t.key;
            values += ", :key";
            params.push_back(vt::Value(std::to_string(key)));
        }
        ASSERT_EQ(
            db().execute(std::string("insert into ") + t.name + " (" + columns + ") values (" + values + ")",
                         params),
            0)
            << t.name << ": " << db().SQLErrText;
    }

    long count(const std::string& table, const std::string& where, const vt::Params& params) {
        int32_t n = -1;
        EXPECT_EQ(db().selectInto("select count(*) from " + table + " where " + where, params, {&n}), 0)
            << table << ": " << db().SQLErrText;
        return n;
    }

    int32_t id_ = 0;
    int32_t otherId_ = 0;
};

TEST_F(PlateRename, EveryPlateColumnOfTheVehicleFollows) {
    ASSERT_TRUE(alterdesk_rename_plate(db(), kOld, kNew).ok()) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);

    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = :p and id = :id", {vt::Value(kNew), vt::Value(id_)}), 1);
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = :p", {vt::Value(kOld)}), 0);
    for (const Table& t : kTables) {
        const std::string plate = t.plate;
        if (t.vehicleId) {
            const std::string idc = t.vehicleId;
            EXPECT_EQ(count(t.name, plate + " = :p and " + idc + " = :id", {vt::Value(kNew), vt::Value(id_)}),
                      1)
                << t.name;
            EXPECT_EQ(count(t.name, plate + " = :p and " + idc + " = 0", {vt::Value(kOld)}), 1)
                << t.name << ": a row of no registered vehicle keeps its plate";
        } else {
            EXPECT_EQ(count(t.name, plate + " = :p", {vt::Value(kNew)}), 1) << t.name;
            EXPECT_EQ(count(t.name, plate + " = :p", {vt::Value(kOld)}), 0) << t.name;
        }
        EXPECT_EQ(count(t.name, plate + " = :p", {vt::Value(kOther)}), 1) << t.name << ": the other vehicle";
    }
    EXPECT_EQ(count("table_车牌变更记录表", "原车牌号 = :o", {vt::Value(kOld)}), 1)
        << "the log keeps the old plate";
}

TEST_F(PlateRename, RolledBackWithTheSaveAndNothingForAnUnknownPlate) {
    ASSERT_TRUE(alterdesk_rename_plate(db(), kOld, kNew).ok());
    ASSERT_EQ(db().rollback(), 0);
    EXPECT_EQ(count("table_Car_feiyong_detail", "车牌号 = :p", {vt::Value(kOld)}), 1);
    EXPECT_EQ(count("shoukuan", "chehao = :p", {vt::Value(kNew)}), 0);

    EXPECT_EQ(alterdesk_rename_plate(db(), "湘Z00000", kNew).state, money_result::status::changed);
    db().rollback();
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = :p", {vt::Value(kNew)}), 0);
}

// A plate changed back to one the vehicle had takes the rows stored under that plate meanwhile (a fee bill
// of a desk that still showed the old plate finds no vehicle under it and moves no arrears): its running
// arrears take what their ledger rows say, so that its records still explain them.
TEST_F(PlateRename, APlateChangedBackTakesTheArrearsOfTheRowsStoredUnderItMeanwhile) {
    ASSERT_TRUE(money_commit(db(), alterdesk_rename_plate(db(), kOld, kNew)).ok()) << db().SQLErrText;
    ASSERT_EQ(db().execute("insert into 应收款表 (车牌号, 增加欠款, 减少欠款) values (:p, 50, 19.70)",
                           {vt::Value(kOld)}),
              0);
    ASSERT_EQ(db().execute("insert into 应付款表 (车牌号, 增加付款, 减少付款) values (:p, 0, 5.05)",
                           {vt::Value(kOld)}),
              0);
    ASSERT_EQ(db().commit(), 0);

    ASSERT_TRUE(money_commit(db(), alterdesk_rename_plate(db(), kNew, kOld)).ok()) << db().SQLErrText;
    vt::Value held;
    ASSERT_EQ(
        db().selectInto("select 欠费总数 from table_车辆登记表 where id = :id", {vt::Value(id_)}, {&held}),
        0);
    const vt::Decimal adopted = *vt::Decimal::parse("25.25");
    EXPECT_TRUE(held.toDecimal() == adopted) << held.toString();
    const vt::Decimal explained = vt::test::explainedArrears(db(), id_);
    EXPECT_TRUE(explained == adopted) << explained.toString();
}

// Every plate column of the schema catalogue is one of the tables above (the change log and the trailer
// plate excepted), so a table that gains a plate column is noticed here.
TEST(PlateColumns, TheCatalogueHasNoOtherPlateColumn) {
    std::ifstream in(VANTOREL_CATALOGUE);
    ASSERT_TRUE(in) << VANTOREL_CATALOGUE;
    std::set<std::string> known{"table_车辆登记表\t车牌号码"};
    for (const Table& t : kTables) known.insert(std::string(t.name) + "\t" + t.plate);
    const std::set<std::string> plateNames{"车牌号", "车牌号码", "车辆牌号", "chehao", "chepaiNO"};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string table, column;
        if (!std::getline(fields, table, '\t') || !std::getline(fields, column, '\t')) continue;
        if (plateNames.count(column)) {
            EXPECT_TRUE(known.count(table + "\t" + column)) << line;
        }
    }
}

}  // namespace
