/*
 * Describes four list windows as data and registers them by name. The button helpers build the row
 * of buttons, ledgerList wraps it with the common geometry and texts, and register_ledger_lists
 * hands the result to the frame. The two arrears lists are registered as plain frame members; the
 * two ledger lists, which can delete, go through ledger_list, which adds its own handling of
 * database errors.
 */
#include "ledger_lists.h"

#include <memory>
#include <string>
#include <utility>

#include "list_frame.h"

namespace {

using Role = list_frame_button::Role;

constexpr const char* kNotFound = "没有找到指定条件的数据资料！\r\n现在重新显示所有数据资料！";

// A list of the frame's model: its title (banner, heading and print title alike), its data object, and the
// x of each button, left to right: query, [delete,] print, export, close.
list_frame_settings ledgerList(const char* className, const char* title, const char* headings,
                               const char* dataObject, std::vector<list_frame_button> buttons) {
    // The title serves as window caption and print title, headings as banner and heading; the
    // ledger lists pass two different texts, such as 应收款列表 and 应收款对账列表.
    return list_frame_settings{
        .className = className,
        .title = title,
        .banner = headings,
        .heading = headings,
        .grid = {73, 352, 4535, 1756},
        .buttonsY = 2176,
        .dataObject = dataObject,
        .query = list_query::Retrieve,
        .notFound = kNotFound,
        .printTitle = title,
        .buttons = std::move(buttons),
    };
}

// Shared tail of every button row here; these three give no y of their own, unlike the query and
// delete buttons placed before them.
std::vector<list_frame_button> outputButtons(int print, int exportX, int close) {
    return {{"cb_保存", "[F6] 打印数据", print, 375, Role::Print},
            {"cb_导入excel", "[F9]导入excel", exportX, 375, Role::Export},
            {"cb_退出", "[F10]退出", close, 375, Role::Exit}};
}

// The last argument moves the query button alone: with queryY 2180 it sits 4 units below the row's
// buttonsY of 2176.
std::vector<list_frame_button> arrearsButtons(int query, int print, int exportX, int close, int queryY) {
    std::vector<list_frame_button> b{{"cb_1", "[F6] 查询数据", query, 375, Role::Query, nullptr, queryY}};
    for (const list_frame_button& o : outputButtons(print, exportX, close)) b.push_back(o);
    return b;
}

// Here y applies to both query and delete; the receivables ledger passes 2172, 4 units above
// buttonsY, and the payables ledger 2176, level with it.
std::vector<list_frame_button> ledgerButtons(int query, int del, int print, int exportX, int close, int y) {
    std::vector<list_frame_button> b{{"cb_1", "[F6] 查询数据", query, 375, Role::Query, nullptr, y},
                                     {"cb_删除", "[F5]删除记录", del, 375, Role::Delete, nullptr, y}};
    for (const list_frame_button& o : outputButtons(print, exportX, close)) b.push_back(o);
    return b;
}

// A ledger list: a deletion the database refuses is rolled back without a message.
class ledger_list : public list_frame {
  public:
    explicit ledger_list(list_frame_settings settings) : list_frame(std::move(settings)) {
        // Returning 1 from dberror suppresses the DataWindow's own error message; with 0 it would
        // appear.
        dw_1->on("dberror", [](vt::Args&) -> vt::Value { return 1; });
    }
};

void registerLedgerList(list_frame_settings settings) {
    const std::string name = settings.className;
    // The settings are captured by value because the factory runs long after this call's parameter
    // is gone, and each window built gets its own copy.
    vt::classes().add(name, [settings] { return std::make_unique<ledger_list>(settings); });
}

}  // namespace

void register_ledger_lists() {
    // The numbers are x positions in the order of the helper's parameters: here query 2546, print
    // 2926, export 3305, close 3680, then the query button's y.
    list_frame::registerMember(ledgerList("w_cheliang_feiyong_yingfu_list", "应付款列表", "应付款列表",
                                          "dw_caiwu_qiankuan_list",
                                          arrearsButtons(2546, 2926, 3305, 3680, 2180)));
    list_frame::registerMember(ledgerList("w_cheliang_feiyong_yingshou_list", "应收款列表", "应收款列表",
                                          "dw_caiwu_yingshou_list",
                                          arrearsButtons(2464, 2848, 3223, 3602, 2180)));
    registerLedgerList(ledgerList("w_cheliang_feiyong_yingshou_new_list", "应收款列表", "应收款对账列表",
                                  "dw_caiwu_yingfshou_new_list",
                                  ledgerButtons(2098, 2473, 2848, 3223, 3602, 2172)));
    registerLedgerList(ledgerList("w_cheliang_feiyong_yingfu_new_list", "应付款列表", "应付款对账列表",
                                  "dw_caiwu_yingfu_new_list",
                                  ledgerButtons(2171, 2546, 2926, 3305, 3680, 2176)));
}
