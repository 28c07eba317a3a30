/*
 * Runs a dialog whose query button rebuilds the whole report and whose print button hands on
 * whatever the grid then holds, without querying again. A query stores the picked range in w_start
 * and w_end, binds both to its four reads, fills the grid from a cursor grouped by fee type, then
 * writes three arrears sums and the amount received into text objects of the same grid. The
 * collected total is added up while the rows are fetched, so the totals have to come after the
 * loop.
 */
#include "w_chezhu_feiyong_huizong_list.h"

#include <memory>

#include "datawindow/definition.h"
#include "list_output.h"
#include "sql/transaction.h"

namespace {

// Plain digits, with two decimals only when there are cents: "150", "150.50".
std::string amountText(const vt::Decimal& d) {
    // Rounding comes before the test for cents: 149.999 becomes 150.00 and shows as "150", while
    // 150.5 shows as "150.50".
    const vt::Decimal cents = d.round(2);
    if (cents.truncate(0) == cents) return std::to_string(cents.toLongLong());
    return vt::String(vt::Value(cents), "0.00");
}

// The sum of `sql`'s one column; 0 when nothing is summed or the read fails.
vt::Decimal sumOf(const std::string& sql, const vt::DateTime& start, const vt::DateTime& end) {
    vt::Value sum;
    // An SQL sum over no rows still answers one row holding null, so the status alone does not
    // tell that nothing was summed.
    if (vt::sqlca().selectInto(sql, {vt::Value(start), vt::Value(end)}, {&sum}) != 0 || sum.isNull())
        return vt::Decimal(0);
    return sum.toDecimal();
}

// The collection (or arrears) day of a row, as the day's text compared with the range's ends.
constexpr const char* kCollectionDay =
    " and convert(char(10), shoukuanriqi, 121) >= :start and convert(char(10), shoukuanriqi, 121) <= :end";
constexpr const char* kArrearsDay =
    " and convert(char(10), qiankuanriqi, 121) >= :start and convert(char(10), qiankuanriqi, 121) <= :end";
// Left open at the end: the caller appends 0 for cash or 1 for remittance. Repayments are stored
// as negative amounts, so the sum is negative too.
constexpr const char* kRepayments =
    "select sum(qiankuan) from qiankuanmingxi where bz_zuofei <> 1 and qiankuanleixing = 2 and qiankuan < 0 "
    "and qiankuanriqi >= :start and qiankuanriqi <= :end and huikuan = ";

}  // namespace

w_chezhu_feiyong_huizong_list::w_chezhu_feiyong_huizong_list() {
    setClassName("w_chezhu_feiyong_huizong_list");
    setTitle("车主缴费汇总查询");
    resize(3483, 2264);
    st_3->setText("车主缴费汇总查询");
    st_3->resize(1000, st_3->height());
    dw_1->setDataObject("d_ribao");
    uo_1->resize(1879, uo_1->height());
    p_1->setOriginalSize(false);
    dw_print = add<vt::DataWindow>("dw_print", {2400, 40, 686, 400});
    dw_print->setDataObject("dw_xshz_yyr_dy");
    dw_print->setVisible(false);
    dw_print->setTabOrder(0);

    uo_cb_1->on("clicked", [this](vt::Args&) { wf_query(); });
    uo_cb_3->on("clicked", [this](vt::Args&) { wf_print(); });
}

void w_chezhu_feiyong_huizong_list::wf_query() {
    uo_1->getdatetime(w_start, w_end);
    // Equal ends pass, which allows a single day. A refused range returns before the reset, so the
    // earlier result stays in the grid.
    if (w_start > w_end) {
        vt::MessageBox("提示", "开始时间大于结束时间!");
        return;
    }
    dw_1->reset();
    dw_1->setTransObject(vt::sqlca());  // the fee type names of the drop-down
    dw_1->modify("t_title.text=" +
                 vt::dw::tildeQuote(vt::globals().get("is_报表标题").toString() + "收款日报表"));
    dw_1->modify("t_date.text=" + vt::dw::tildeQuote(vt::String(vt::Value(w_start), "yyyy年mm月dd日") + "-" +
                                                     vt::String(vt::Value(w_end), "yyyy年mm月dd日")));

    vt::Transaction& tx = vt::sqlca();
    vt::Decimal collected(0);
    const std::unique_ptr<vt::Cursor> ribao = tx.declareCursor(
        std::string("select feiyongleixing, sum(jine), count(id) from shoukuan where bz_zuofei <> 1") +
            kCollectionDay + " group by feiyongleixing",
        {vt::Value(w_start), vt::Value(w_end)});
    if (ribao && ribao->open() == 0) {
        vt::Value kind;
        vt::Decimal amount;
        int32_t lines = 0;
        while (ribao->fetch({&kind, &amount, &lines}) == 0) {
            const long row = dw_1->insertRow(0);
            dw_1->setItem(row, "feiyongleixing", kind);
            dw_1->setItem(row, "jine", vt::Value(amount));
            dw_1->setItem(row, "danjushu", vt::Value(lines));
            collected = collected + amount;
            // Cleared so that a sum the fetch might leave unwritten cannot repeat the amount of
            // the previous fee type.
            amount = vt::Decimal(0);
        }
        ribao->close();
    }
    if (dw_1->rowCount() < 1) dw_1->insertRow(0);

    vt::Decimal arisen =
        sumOf(std::string("select sum(qiankuan) from qiankuanmingxi where bz_zuofei <> 1 and "
                          "qiankuanleixing = 1 and qiankuan > 0") +
                  kArrearsDay,
              w_start, w_end);
    if (arisen < vt::Decimal(0)) arisen = vt::Decimal(0);
    // The sign is turned here: stored repayments of -150 and -50 give cash of 200.
    const vt::Decimal cash = -sumOf(std::string(kRepayments) + "0", w_start, w_end);
    const vt::Decimal remitted = -sumOf(std::string(kRepayments) + "1", w_start, w_end);

    const auto show = [this](const char* object, const vt::Decimal& amount) {
        dw_1->modify(std::string(object) + ".text=" + vt::dw::tildeQuote(amountText(amount)));
    };
    show("t_qiankuan", arisen);
    show("t_huanqiankuan_huikuan", remitted);
    // With 1000 collected, 300 newly owed, 200 repaid in cash and 50 remitted, this is 700 and
    // t_shifu shows 900; the 50 appears just in its own text. Both branches below write the same
    // two texts, so no figure from an earlier range remains.
    const vt::Decimal received = collected - arisen;
    if (cash > vt::Decimal(0)) {
        show("t_huanqiankuan_xianjin", cash);
        show("t_shifu", received + cash);
    } else {
        show("t_huanqiankuan_xianjin", vt::Decimal(0));
        show("t_shifu", received);
    }
}

void w_chezhu_feiyong_huizong_list::wf_print() {
    list_print(dw_1, "收款日报表", vt::globals().get("is_报表标题").toString(), 1);
}
