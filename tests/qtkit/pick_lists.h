// The windows whose box shows a pick list as it takes the keyboard and whose pick hides the list again,
// each opened from its main-menu item: 保险单录入's 保险公司 and the fee reports' name. (会员卡日常操作查询
// carries the reports' picker on a list that holds no rows: nothing is picked there.) After the pick the
// keyboard is past the box, on the control Tab goes to from it, where the clerk's next keys land.
#pragma once

#include <string>
#include <vector>

#include "sql/transaction.h"

namespace vt::test {

struct PickListWindow {
    const char* item;  // of the main menu
    const char* window;
    const char* box;
    const char* list;
    // Typed into the box before the pick, so that the box's loss of the keyboard to the click confirms a
    // change and closes the list before the click picks. None before a double click, whose second click
    // would find that list closed.
    const char* typed;
    bool doubleClick;  // the list takes a row on a double click, else on a click
    long row;
    const char* picked;
    const char* next;                              // the control the keyboard goes on to
    enum class Then { DateTyped, QueryRun } then;  // what the clerk's next keys do there
};

inline const std::vector<PickListWindow>& pickListWindows() {
    using Then = PickListWindow::Then;
    static const std::vector<PickListWindow> rows = {
        {"m_vazarad_info_add", "w_car_vazarad_info_add", "sle_vazarad", "dw_baoxiangongsi", "", true, 4,
         "长运财产保险", "uo_3", Then::DateTyped},
        {"m_car_feiyong_daoqi_search", "w_car_feiyong_daoqi_search", "sle_1", "dw_2", "x", false, 2, "保险费",
         "uo_cb_1", Then::QueryRun},
        {"m_car_feiyong_qiankuan_search", "w_car_feiyong_qiankuan_search", "sle_1", "dw_2", "x", false, 2,
         "保险费", "uo_cb_1", Then::QueryRun},
        {"m_car_feiyong_shouru_search", "w_car_feiyong_shouru_search", "sle_1", "dw_2", "x", false, 2,
         "保险费", "uo_cb_1", Then::QueryRun},
    };
    return rows;
}

// The fee standards the reports' lists offer, 管理费 and then 保险费; the first statement refused, or "".
inline std::string fillPickedFeeStandards(Transaction& tx) {
    for (const char* sql :
         {"delete from tab_收费类别",
          "insert into tab_收费类别 (收费标准编号, 收费标准名称) values ('01', '管理费')",
          "insert into tab_收费类别 (收费标准编号, 收费标准名称) values ('02', '保险费')"}) {
        if (tx.execute(sql) != 0) return std::string(sql) + ": " + tx.SQLErrText;
    }
    return tx.commit() == 0 ? std::string() : "commit: " + tx.SQLErrText;
}

// The digits the clerk types into the date after 保险公司: 2026-03-15.
constexpr const char* kPickedDateDigits = "20260315";
// The message of a fee report's query over a period without data: Enter on 查询 ran the query.
constexpr const char* kQueryFoundNothing = "无此范围统计数据！";

}  // namespace vt::test
