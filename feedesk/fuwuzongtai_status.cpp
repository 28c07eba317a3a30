/*
 * Reads each status with a single selectInto whose targets start as typed nulls, so finding no row
 * leaves nulls to report, while only a result of -1 becomes nullopt.
 */
#include "fuwuzongtai_status.h"

std::optional<fee_type_status> desk_fee_type_status(vt::Transaction& tx, long danganhao,
                                                    long feiyongleixing) {
    // Typed, so that an amount reads with its cents whatever the statement read before.
    fee_type_status s{vt::Value::null(vt::Type::Long), vt::Value::null(vt::Type::Long),
                      vt::Value::null(vt::Type::Decimal), vt::Value::null(vt::Type::Decimal)};
    // The inner max(id) picks the line, and the sum then covers the lines sharing its fapiaohao,
    // feiyongleixing and bz_guding. With valid lines of 100 and then 50 on one receipt, jine is 50
    // and yijiaojine 150.
    const long rc = tx.selectInto(
        "select s.niandu, s.yuefen, s.jine,"
        " (select sum(t.jine) from shoukuan t where t.fapiaohao = s.fapiaohao"
        "   and t.feiyongleixing = s.feiyongleixing and t.bz_zuofei <> 1 and t.bz_guding = s.bz_guding)"
        " from shoukuan s"
        " where s.id = (select max(m.id) from shoukuan m where m.danganhao = :danganhao"
        "   and m.feiyongleixing = :feiyongleixing and m.bz_zuofei <> 1)",
        {vt::Value(danganhao), vt::Value(feiyongleixing)}, {&s.niandu, &s.yuefen, &s.jine, &s.yijiaojine});
    if (rc == -1) return std::nullopt;
    return s;
}

std::optional<vt::Value> desk_latest_expiry(vt::Transaction& tx, desk_expiry_kind kind, long danganhao) {
    // Both statements follow the highest id, not the latest date: if row 8 expires in June and row
    // 9 in March, the answer is March.
    const char* sql = kind == desk_expiry_kind::Policy
                          ? "select b.shixiaoriqi from baoxianmingxi b where b.id = (select max(m.id)"
                            " from baoxianmingxi m where m.danganhao = :danganhao and m.bz_zuofei <> 1)"
                          : "select j.shixiaoriqi from cheliang_jidujian j where j.id = (select max(m.id)"
                            " from cheliang_jidujian m where m.danganhao = :danganhao and m.bz_zuofei <> 1)";
    vt::Value expiry = vt::Value::null(vt::Type::DateTime);
    if (tx.selectInto(sql, {vt::Value(danganhao)}, {&expiry}) == -1) return std::nullopt;
    return expiry;
}

std::string desk_paid_up_to(const vt::Value& niandu, const vt::Value& yuefen) {
    // One missing part empties the whole text, so a year never shows without its month.
    if (niandu.isNull() || yuefen.isNull()) return {};
    return std::to_string(niandu.toInt64()) + "-" + vt::String(yuefen, "00");
}
