#include "voucher_generate.h"

#include "next_key.h"
#include "of_monthsafter.h"
#include "of_relativemonth.h"
#include "text/text.h"

namespace {

vt::Decimal amountOf(const vt::Value& v) {
    return v.isNull() ? vt::Decimal() : v.toDecimal();
}

// The first day of the month a period text "yyyy-mm" names; empty when it names none.
std::optional<vt::Date> monthOf(const vt::Value& text) {
    if (text.isNull()) return std::nullopt;
    const vt::Date d = vt::ToDate(text.toString() + "-01");
    if (d == vt::Date()) return std::nullopt;
    return d;
}

std::optional<vt::DateTime> at(const std::optional<vt::Date>& day, const vt::Time& time) {
    if (!day) return std::nullopt;
    return vt::DateTime(*day, time);
}

vt::Value valueOf(const std::optional<vt::DateTime>& when) {
    return when ? vt::Value(*when) : vt::Value::null(vt::Type::DateTime);
}

voucher_generated refused(voucher_generated run, std::string title, std::string text,
                          vt::MsgIcon icon = vt::MsgIcon::Information) {
    run.title = std::move(title);
    run.text = std::move(text);
    run.icon = icon;
    return run;
}

// Year, month and quarter of `day` into the row's niandu, yuefen and jidu; null for no day.
void stampMonth(vt::dw::DataStore& ds, long row, const std::optional<vt::Date>& day) {
    if (!day) {
        for (const char* c : {"niandu", "yuefen", "jidu"})
            ds.setItem(row, c, vt::Value::null(vt::Type::Long));
        return;
    }
    ds.setItem(row, "niandu", vt::Value(day->year()));
    ds.setItem(row, "yuefen", vt::Value(day->month()));
    ds.setItem(row, "jidu", vt::Value(voucher_quarter(day->month())));
}

}  // namespace

vt::Decimal voucher_owing(const std::string& typed) {
    return vt::Decimal::parse(vt::Trim(typed)).value_or(vt::Decimal()).round(2);
}

std::string voucher_line_of_month(const std::string& suffix) {
    return "(danganhao = :d" + suffix + " and niandu = :y" + suffix + " and yuefen = :m" + suffix +
           " and feiyongleixing = :k" + suffix + ")";
}

std::optional<int64_t> voucher_month_paid(vt::Transaction& tx, const vt::Value& vehicle,
                                          const vt::Value& year, const vt::Value& month,
                                          const vt::Value& kind) {
    int64_t count = 0;
    if (tx.selectInto("select count(*) from shoukuan where bz_zuofei <> 1 and " + voucher_line_of_month(""),
                      {vehicle, year, month, kind}, {&count}) < 0)
        return std::nullopt;
    return count;
}

voucher_generated voucher_generate(vt::Transaction& tx, const vt::dw::DataStore& fees,
                                   const voucher_entry& entry, vt::dw::DataStore& lines,
                                   vt::dw::DataStore& head, vt::dw::DataStore& owing) {
    voucher_generated run;
    // What stays owing is held at the receipt's places before the paid share is worked out from it.
    const vt::Decimal owed = entry.owing.round(2);
    lines.reset();
    owing.reset();

    // What stays owing is weighed against the whole receivable, a deduction included.
    vt::Decimal receivable;
    for (long r = 1; r <= fees.rowCount(); ++r) receivable = receivable + amountOf(fees.getItem(r, "jine"));
    if (owed > receivable) return refused(run, "提示", "欠款不能多于应收金额,请核实!");
    if (owed.sign() < 0) {
        run.owingReset = true;
        return refused(run, "提示", "欠款不能为负数,请核实!");
    }
    run.received = receivable - owed;

    if (entry.plate.isNull() || entry.plate.toString().empty())
        return refused(run, "提示", "请输入车号或车辆档案号!", vt::MsgIcon::Exclamation);
    // A receipt without its collection day is in no date-ranged report; an amount owed without its
    // repayment day is in no reminder.
    if (!entry.collected) return refused(run, "提示", "请选择收款日期!", vt::MsgIcon::Exclamation);
    if (owed.sign() > 0 && !entry.repayment)
        return refused(run, "提示", "请选择还欠款日期!", vt::MsgIcon::Exclamation);

    // Provisional numbers; the save takes the final ones.
    long nextLine = next_key_provisional(tx, "shoukuan", "id");
    run.fapiaohao = next_key_provisional(tx, "fapiaomingxi", "fapiaohao");

    const std::optional<vt::DateTime> collectedAt = at(entry.collected, entry.timeOfDay);
    const std::optional<vt::DateTime> repaymentAt = at(entry.repayment, entry.timeOfDay);
    std::optional<vt::Date> month;  // the month walked; after the last fee row, the month after its period
    for (long r = 1; r <= fees.rowCount(); ++r) {
        const vt::Decimal amount = amountOf(fees.getItem(r, "jine"));
        // A line with nothing paid is no line of the voucher, whatever period it was given: the receipt
        // would print it as a payment of 0.
        if (amount.sign() == 0) continue;
        const std::optional<vt::Date> first = monthOf(fees.getItem(r, "date1"));
        const std::optional<vt::Date> last = monthOf(fees.getItem(r, "date2"));
        // An amount without months to carry it would be on the receipt and on no line.
        if (amount.sign() > 0 && (!first || !last))
            return refused(run, "提示", "第" + std::to_string(r) + "项费用未指定所属日期范围,请核实!");
        const std::optional<long> span = of_monthsafter(first, last);
        const long months = span ? *span + 1 : 0;
        if (span && months < 1) return refused(run, "提示", "结束日期必需大于/等开始日期!");

        const vt::Value kind = fees.getItem(r, "id");
        month = first;
        for (long k = 1; k <= months; ++k) {
            const std::optional<int64_t> paid = voucher_month_paid(
                tx, entry.vehicle, vt::Value(month->year()), vt::Value(month->month()), kind);
            if (paid.value_or(0) > 0)
                return refused(run, "提示",
                               "该车" + std::to_string(month->year()) + "年" +
                                   std::to_string(month->month()) + "月,已经交过第" + std::to_string(r) +
                                   "项费用,请核实!");
            month = of_relativemonth(month, 1);
        }
        month = first;

        if (entry.sameDayRepaymentRefused && owed.sign() > 0 && collectedAt && repaymentAt &&
            *collectedAt == *repaymentAt)
            return refused(run, "友情提示", "收款时间和客户计划还欠款时间不能相同，请重新设置还欠款时间!");

        // Equal shares cut at the cent; the last month takes what is left.
        const vt::Decimal share = months > 0 ? (amount / vt::Decimal(months)).truncate(2) : vt::Decimal();
        vt::Decimal given;
        for (long k = 1; k <= months; ++k) {
            const long row = lines.insertRow(0);
            lines.setItem(row, "id", vt::Value(nextLine++));
            lines.setItem(row, "fapiaohao", vt::Value(*run.fapiaohao));
            lines.setItem(row, "chehao", entry.plate);
            lines.setItem(row, "danganhao", entry.vehicle);
            stampMonth(lines, row, month);
            lines.setItem(row, "feiyongleixing", kind);
            lines.setItem(row, "fukuanleixing", fees.getItem(r, "fukuanleixing"));
            lines.setItem(row, "jine", vt::Value(k < months ? share : amount - given));
            lines.setItem(row, "beizhu", fees.getItem(r, "beizhu"));
            lines.setItem(row, "shoukuanriqi", valueOf(collectedAt));
            lines.setItem(row, "caozuoyuan", vt::Value(entry.operatorName));
            given = given + share;
            month = of_relativemonth(month, 1);
        }
    }
    if (lines.rowCount() < 1) return refused(run, "提示", "先输入车主所交费用的金额及选择相应的日期范围!");

    head.reset();
    head.insertRow(0);
    head.setItem(1, "fapiaohao", vt::Value(*run.fapiaohao));
    head.setItem(1, "chehao", entry.plate);
    head.setItem(1, "danganhao", entry.vehicle);
    stampMonth(head, 1, entry.collected);
    head.setItem(1, "yingfu", vt::Value(receivable));
    head.setItem(1, "qiankuan", vt::Value(owed));
    head.setItem(1, "shifu", vt::Value(receivable - owed));
    head.setItem(1, "beizhu", vt::Value("交款"));
    head.setItem(1, "shoukuanriqi", valueOf(collectedAt));
    head.setItem(1, "pingzhenghao1", lines.getItem(1, "id"));
    head.setItem(1, "pingzhenghao2", lines.getItem(lines.rowCount(), "id"));
    head.setItem(1, "caozuoyuan", vt::Value(entry.operatorName));
    if (owed.sign() > 0) {
        const bool promised = !(collectedAt && repaymentAt && *collectedAt == *repaymentAt);
        head.setItem(1, "huankuanriqi", valueOf(promised ? repaymentAt : std::nullopt));
        owing.insertRow(0);
        owing.setItem(1, "id", vt::Value(next_key_provisional(tx, "qiankuanmingxi", "id")));
        owing.setItem(1, "fapiaohao", vt::Value(*run.fapiaohao));
        owing.setItem(1, "chehao", entry.plate);
        owing.setItem(1, "danganhao", entry.vehicle);
        stampMonth(owing, 1, month);
        owing.setItem(1, "qiankuan", vt::Value(owed));
        owing.setItem(1, "qiankuanleixing", vt::Value(1));
        owing.setItem(1, "beizhu", vt::Value("交款"));
        owing.setItem(1, "qiankuanriqi", valueOf(collectedAt));
        owing.setItem(1, "caozuoyuan", vt::Value(entry.operatorName));
    }
    run.complete = true;
    return run;
}
