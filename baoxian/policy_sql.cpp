#include "policy_sql.h"

#include "window/window.h"

void policy_dberror(vt::Transaction& tx) {
    vt::MessageBox("错误", "数据库错误!\n" + vt::maskPasswords(tx.SQLErrText), vt::MsgIcon::StopSign);
}

std::optional<long> policy_live_count(vt::Transaction& tx, const std::string& number) {
    int64_t count = 0;
    tx.selectInto("select count(id) from baoxianmingxi where baoxiandanhao = :n and bz_zuofei = 0",
                  {vt::Value(number)}, {&count});
    if (tx.SQLCode.value_or(-1) == -1) {
        policy_dberror(tx);
        return std::nullopt;
    }
    return static_cast<long>(count);
}

std::optional<long> policy_next_id(vt::Transaction& tx) {
    int64_t highest = 0;
    tx.selectInto("select max(id) from baoxianmingxi", {}, {&highest});
    if (tx.SQLCode.value_or(-1) == -1) {
        policy_dberror(tx);
        return std::nullopt;
    }
    return highest > 0 ? static_cast<long>(highest) + 1 : 1;
}
