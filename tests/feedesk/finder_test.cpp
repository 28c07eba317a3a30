// The modal fee vehicle finder on both back-ends: the pre-selection by kind (what a search of the text
// shows, sorted by the column) and the answer through popwindowreturn, as its openers use them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "database_window_fixture.h"
#include "host_globals.h"
#include "register_chargebook.h"
#include "register_feedesk.h"
#include "schema/schema.h"
#include "w_car_find_feiyong_new.h"
#include "window_fixture.h"

namespace {

// Runs the modal finder the way its callers do, with the request and the answer both passing
// through the global popwindowreturn. The fixture stores four vehicles; pick fills in the request,
// queues a callback and opens the window, which holds the test until the callback has closed it.
// Whatever a test wants to know of the window is therefore copied out inside the callback, while
// outputvalue is read after pick returns.
class FeeFinder : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it is checked here
        // before the database is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        // 湘F312 contains 12 as well, but is 已报停 and belongs to none of the expected lists; 粤A1299
        // is 已注销 and is still expected.
        for (const char* sql : {"insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) "
                                "values ('0001', '粤B123', '张三', '正常')",
                                "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) "
                                "values ('0002', '粤A1299', '张三丰', '已注销')",
                                "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) "
                                "values ('0003', '湘F312', '李四', '已报停')",
                                "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) "
                                "values ('0004', '沪C9', '王五', '正常')"})
            ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        register_chargebook();
        register_feedesk();
    }

    // Opens the finder as the openers do and runs `act` on it while the opener waits.
    void pick(const std::string& leixing, const std::string& input,
              std::function<void(w_car_find_feiyong_new&)> act) {
        popwindowreturn.leixing = leixing;
        // Cleared so that an answer left by an earlier case cannot pass for this one.
        popwindowreturn.outputvalue = "";
        popwindowreturn.inputvalue = input;
        // A marker the finder has no reason to touch; the OK test checks that it survives.
        popwindowreturn.id = 42;
        // Queued before the open, because OpenWithParm returns only once the window has closed.
        vt::test::whenOpen<w_car_find_feiyong_new>("w_car_find_feiyong_new", std::move(act));
        vt::OpenWithParm("w_car_find_feiyong_new", std::string("请选择车辆  [回车确认]"));
    }
    static std::vector<std::string> plates(const w_car_find_feiyong_new& f) {
        std::vector<std::string> out;
        // DataWindow rows count from 1.
        for (long r = 1; r <= f.dw_1->rowCount(); ++r)
            out.push_back(f.dw_1->getItem(r, "车牌号码").toString());
        return out;
    }
    int64_t idOf(const char* plate) {
        int64_t id = 0;
        db().selectInto("select id from table_车辆登记表 where 车牌号码 = :p", {plate}, {&id});
        return id;
    }
};

TEST_F(FeeFinder, PreselectsByKind) {
    struct Case {
        const char* leixing;
        const char* input;
        std::vector<std::string> plates;
        const char* box;  // the search box, as a search of what the list shows would leave it
        bool owner;       // the option of that search
    };
    // The order is part of the expectation: 12 lists 粤A1299 before 粤B123 by plate, while 张三 lists
    // 粤B123 first, its owner 张三 sorting before 张三丰. In b%3 the % spans the 12 of B123, and in 1_9
    // the _ stands for the 2 of 1299.
    for (const Case& c : {Case{"车号尾数", "12", {"粤A1299", "粤B123"}, "12", false},
                          Case{"车号尾数", "b12", {"粤B123"}, "b12", false},
                          // a search box hands its text over with the wildcards it counted by
                          Case{"车号尾数", "b%3", {"粤B123"}, "b%3", false},
                          Case{"车号尾数", "1_9", {"粤A1299"}, "1_9", false},
                          Case{"车主姓名", "张三", {"粤B123", "粤A1299"}, "张三", true},
                          Case{"其它", "x", {"粤B123", "粤A1299", "沪C9"}, "", false},
                          Case{"", "x", {"粤B123", "粤A1299", "沪C9"}, "", false}}) {
        std::vector<std::string> shown;
        pick(c.leixing, c.input, [&](w_car_find_feiyong_new& f) {
            // Read before anything is clicked, so this is the list as the opening request left it.
            shown = plates(f);
            vt::test::activate(f);
            EXPECT_EQ(f.sle_1->text(), c.box);
            EXPECT_EQ(f.rb_1->checked(), c.owner);
            EXPECT_EQ(f.rb_2->checked(), !c.owner);
            EXPECT_EQ(f.focusedControl(), f.dw_1) << "the keyboard is in the list";
            vt::test::clickButton(f.cb_3);
        });
        EXPECT_EQ(shown, c.plates) << c.leixing << " " << c.input;
        EXPECT_EQ(popwindowreturn.outputvalue, "") << "cancel answers nothing";
    }
}

TEST_F(FeeFinder, OkAnswersTheCurrentVehiclesId) {
    pick("车号尾数", "12", [&](w_car_find_feiyong_new& f) {
        EXPECT_EQ(f.title(), "查询车牌号");
        EXPECT_TRUE(f.dw_1->hScrollBar());
        // The search moves from plate to owner, where 丰 matches 张三丰 alone, so OK has to answer
        // with the id of 粤A1299.
        vt::test::clickMark(f.rb_1);
        vt::test::typeOver(f.sle_1, "丰");
        vt::test::clickButton(f.cb_1);
        vt::test::clickButton(f.cb_2);
    });
    EXPECT_EQ(popwindowreturn.outputvalue, std::to_string(idOf("粤A1299")));
    EXPECT_EQ(popwindowreturn.id, 42);
    EXPECT_EQ(popwindowreturn.leixing, "车号尾数");
}

TEST_F(FeeFinder, OkOnAnEmptyListWaitsAndTheCloseBoxAnswersNothing) {
    bool stayed = false;
    pick("车主姓名", "nobody", [&](w_car_find_feiyong_new& f) {
        vt::test::clickButton(f.cb_2);
        stayed = f.isOpen();
        // OK left the window open, so the callback closes it; otherwise pick would not return.
        vt::Close(&f);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(popwindowreturn.outputvalue, "");
}

}  // namespace
