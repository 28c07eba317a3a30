#include "office_fill.h"

#include <cstdio>
#include <random>
#include <vector>

#include "dwmodel/datastore.h"
#include "monthly_accrual.h"
#include "schema/schema.h"
#include "sql/backend.h"
#include "value/value.h"

namespace vt::bench {

namespace {

constexpr size_t kSinkRows = 5000;

// Rows of one table gathered and written kSinkRows at a time through the back-end's bulk insert.
class RowSink {
  public:
    RowSink(vt::Transaction& tx, std::string table, std::vector<std::string> columns)
        : tx_(tx), table_(std::move(table)), columns_(std::move(columns)) {}
    template <class... V>
    bool add(V&&... v) {
        (values_.emplace_back(std::forward<V>(v)), ...);
        return values_.size() < kSinkRows * columns_.size() || flush();
    }
    bool flush() {
        if (values_.empty()) return ok_;
        ok_ = ok_ && tx_.insertRows(table_, columns_, values_) == 0;
        values_.clear();
        return ok_;
    }

  private:
    vt::Transaction& tx_;
    std::string table_;
    std::vector<std::string> columns_;
    std::vector<vt::Value> values_;
    bool ok_ = true;
};

vt::DateTime at(int year, int month, int day, int hour = 9, int minute = 0) {
    return {*vt::Date::make(year, month, day), *vt::Time::make(hour, minute, 0)};
}

// The aged shape's plates: six letters, the numbers out of the register's order (7919 is prime to 100000,
// so no two vehicles share one).
std::string plate(const OfficeSize& size, int v) {
    static const char* const kLetters[] = {"A", "B", "C", "E", "F", "H"};
    char s[16];
    if (size.shape == FillShape::Aged) {
        std::snprintf(s, sizeof s, "%05lld", static_cast<long long>(v) * 7919 % 100000);
        return std::string("鄂") + kLetters[v % 6] + s;
    }
    std::snprintf(s, sizeof s, "%05d", v);
    return std::string("鄂A") + s;
}

// The aged shape's owners: names of three characters, a quarter of four (a surname of two), some shared.
std::string owner(const OfficeSize& size, int v) {
    if (size.shape != FillShape::Aged) return "车主" + std::to_string(v);
    static const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "周", "吴", "徐",
                                            "孙", "胡", "朱", "高", "林", "何", "郭", "马", "罗", "梁", "宋",
                                            "郑", "谢", "韩", "唐", "冯", "于", "董", "萧", "程"};
    static const char* const kDouble[] = {"欧阳", "司马", "上官", "诸葛", "东方", "皇甫", "尉迟", "公孙"};
    static const char* const kGiven[] = {"建", "国", "明", "华", "志", "强", "军", "平", "伟", "芳", "敏",
                                         "静", "丽", "勇", "杰", "涛", "超", "磊", "洋", "艳", "娟", "霞",
                                         "刚", "斌", "鹏", "辉", "波", "宁", "峰", "琳", "红", "春", "海",
                                         "文", "兰", "玉", "德", "成", "立", "新", "荣"};
    const std::string surname = v % 4 == 1 ? kDouble[v / 4 % 8] : kSurnames[v % 31];
    return surname + kGiven[v * 7 % 41] + kGiven[v / 41 % 41];
}

// A month as a number (year * 12 + month - 1).
int monthIndex(int year, int month) {
    return year * 12 + month - 1;
}

// The month vehicle `v` joined the register: the first of the records for every vehicle of the even shape
// and a quarter of the aged one, any month of them for the rest.
int joinedIn(const OfficeSize& size, int v) {
    const int first = monthIndex(kLastYear + 1 - size.years, 1);
    if (size.shape != FillShape::Aged || v % 4 == 0) return first;
    return first + static_cast<int>(static_cast<long long>(v) * 40503 % (size.years * 12));
}

// The first month vehicle `v` is no longer kept: one in nine of the aged shape leaves two to six years after
// it joined.
int leftIn(const OfficeSize& size, int v) {
    if (size.shape != FillShape::Aged || v % 9 != 0) return monthIndex(kLastYear + 100, 1);
    return joinedIn(size, v) + 24 + v % 48;
}

bool keptIn(const OfficeSize& size, int v, int year, int month) {
    const int m = monthIndex(year, month);
    return joinedIn(size, v) <= m && m < leftIn(size, v);
}

bool keptInYear(const OfficeSize& size, int v, int year) {
    return joinedIn(size, v) <= monthIndex(year, 12) && monthIndex(year, 1) < leftIn(size, v);
}

// The monthly dues of vehicle `v` (its first fee type): one amount for the even shape, several for the aged.
vt::Decimal monthlyDues(const OfficeSize& size, int v) {
    static const int kAmounts[] = {80, 100, 150, 200, 120};
    return vt::Decimal(size.shape == FillShape::Aged ? kAmounts[v / 3 % 5] : 100);
}

const char* const kOperators[] = {"张敏", "李强", "王芳", "赵磊"};

// The `kind`-th yearly due date of vehicle `v`: any day of the year around the office's day, from half a
// year before it (lapsed) to half a year after.
vt::Value dueDate(int v, int kind) {
    const int64_t offset = (static_cast<int64_t>(v) * 7919 + kind * 12347) % 365 - 182;
    return vt::Value(vt::DateTime(officeDay().addDays(offset), *vt::Time::make(0, 0, 0)));
}

// The instant of the `k`-th monthly instalment (from 1) of a loan taken in `month` of `year`.
vt::DateTime instalment(int year, int month, int k, int day) {
    const int m = month - 1 + k;
    return at(year + m / 12, 1 + m % 12, day);
}

bool beforeOfficeDay(const vt::DateTime& when) {
    return when.date() < officeDay();
}

bool fillRegister(vt::Transaction& tx, const OfficeSize& size, std::mt19937& random) {
    static const char* const kRegions[] = {"东区", "西区", "南区", "北区", "城关"};
    static const char* const kKinds[] = {"货车", "客车", "挂车", "专用车"};
    RowSink sink(tx, "table_车辆登记表",
                 {"登记编号",        "车主姓名",         "车牌号码",     "车辆状态",     "车辆类型",
                  "所在区域",        "联系电话",         "身份证号",     "车主地址",     "入籍日期",
                  "管理费金额",      "电话号码2",        "是否有挂车",   "保险到期时间", "强险到期时间",
                  "年审到期时间",    "二级维护到期时间", "营运证期时间", "挂靠到期时间", "挂车商险到期时间",
                  "挂车强险到期时间"});
    for (int v = 1; v <= size.vehicles; ++v) {
        char number[16];
        std::snprintf(number, sizeof number, "%06d", v);
        const bool stopped =
            random() % 100 == 0 || leftIn(size, v) <= monthIndex(officeDay().year(), officeDay().month());
        const int joined = joinedIn(size, v);
        const bool trailer = v % 4 == 2;
        if (!sink.add(number, owner(size, v), plate(size, v), stopped ? "已报停" : "正常经营", kKinds[v % 4],
                      kRegions[v % 5], "1380000" + std::to_string(v), "4201" + std::to_string(10000000 + v),
                      "幸福路" + std::to_string(v % 300) + "号",
                      vt::Value(at(joined / 12, 1 + joined % 12, 1 + v % 28)), vt::Decimal(100),
                      "1390000" + std::to_string(v), trailer ? "是" : "否", dueDate(v, 1), dueDate(v, 2),
                      dueDate(v, 3), dueDate(v, 4), dueDate(v, 5), dueDate(v, 6),
                      trailer ? dueDate(v, 7) : vt::Value(), trailer ? dueDate(v, 8) : vt::Value()))
            return false;
    }
    return sink.flush();
}

bool fillPlans(vt::Transaction& tx, const OfficeSize& size, int year) {
    std::vector<std::string> columns = {"danganhao", "chehao", "feiyongleixing", "yearwhich", "bz_zuofei"};
    for (int m = 1; m <= 12; ++m) columns.push_back("YUEFEN" + std::to_string(m));
    RowSink sink(tx, "CHELIANG_feiyongleixing_guding", columns);
    for (int v = 1; v <= size.vehicles; ++v) {
        if (!keptInYear(size, v, year)) continue;
        for (int type = 1; type <= (v % 10 == 0 ? 2 : 1); ++type) {
            std::vector<vt::Value> row = {v, plate(size, v), std::to_string(type), year, 0};
            // A month the vehicle is not kept owes nothing: the accrual writes no receipt for it.
            for (int m = 1; m <= 12; ++m)
                row.emplace_back(!keptIn(size, v, year, m) ? vt::Decimal(0)
                                 : type == 1               ? monthlyDues(size, v)
                                                           : vt::Decimal(50));
            for (vt::Value& value : row) sink.add(std::move(value));
        }
    }
    return sink.flush();
}

bool accrueYear(vt::Transaction& tx, int year) {
    for (int month = 1; month <= 12; ++month) {
        vt::dw::DataStore receipts("d_fapiaomingxi"), lines("d_shoukuan_updata"), arrears("d_qiankuanmingxi"),
            log("d_cheliang_gudingkoukuan");
        accrual_buffers buffers{receipts, lines, arrears, log};
        const money_answer<accrual_run> r =
            money_commit(tx, accrue_month(tx, kMonthlyPlan, year, month, at(year, month, 1, 1), buffers));
        if (r.state != money_result::status::done) {
            tx.SQLErrText =
                "accrual of " + std::to_string(year) + "-" + std::to_string(month) + ": " + r.error;
            return false;
        }
    }
    return true;
}

// The dues payments of the year: most vehicles pay most months, a payment a month, printed; a few voided.
bool fillDuesPayments(vt::Transaction& tx, const OfficeSize& size, int year, std::mt19937& random) {
    RowSink sink(tx, "T_cheliang_guanlifei_jilubiao",
                 {"chezhu", "chepaiNO", "jiaokuanyear", "jiaokuanyue", "jiankuanjine", "shoukuantime",
                  "shoukuanren", "beizhu", "autoid", "bz_ZUOFEI", "bz_print", "feiyongleixing"});
    for (int month = 1; month <= 12; ++month) {
        for (int v = 1; v <= size.vehicles; ++v) {
            if (random() % 1000 < 35 || !keptIn(size, v, year, month)) continue;
            const std::string voucher = "G" + std::to_string(year * 100 + month) + "-" + std::to_string(v);
            if (!sink.add(owner(size, v), plate(size, v), year, month, monthlyDues(size, v),
                          vt::Value(at(year, month, 1 + v % 28, 8 + v % 9, v % 60)), kOperators[v % 4], "",
                          voucher, size.spread == FlagSpread::Voided && v % 3 == 0 ? 1 : 0,
                          size.spread == FlagSpread::HalfDone && v % 2 == 0 ? "0" : "1", "1"))
                return false;
        }
    }
    return sink.flush();
}

// The plans' months a dues payment paid, settled as the payment settles them: what the month owes received.
// A payment voided settles nothing.
bool settlePaidMonths(vt::Transaction& tx, int year) {
    // The database plans the settling by what it knows of the two tables: a year of payments it has not
    // counted yet it takes for a few rows, and looks each plan's plate up among all of the month's.
    for (const char* table : {"T_cheliang_guanlifei_jilubiao", "CHELIANG_feiyongleixing_guding"}) {
        vt::DbError err;
        if (vt::Backend* be = tx.backend(); be && !be->exec(std::string("ANALYZE ") + table, err)) {
            tx.SQLErrText = err.text;
            return false;
        }
    }
    for (int month = 1; month <= 12; ++month) {
        const std::string m = std::to_string(month);
        const long code = tx.execute(
            "update CHELIANG_feiyongleixing_guding set yuefen" + m + "yishou = YUEFEN" + m +
                " where yearwhich = :y and feiyongleixing = '1' and YUEFEN" + m +
                " > 0 and exists (select 1 from T_cheliang_guanlifei_jilubiao p where p.chepaiNO = "
                "CHELIANG_feiyongleixing_guding.chehao and p.jiaokuanyear = :y2 and p.jiaokuanyue = :m and "
                "p.bz_ZUOFEI = 0)",
            {vt::Value(year), vt::Value(year), vt::Value(month)});
        if (code != 0 && code != 100) return false;
    }
    return true;
}

// The older fee registration: one vehicle in ten registers its yearly fee there, in the month of its fee
// bill, due a year later; one of those in four leaves 100 owed.
bool fillFeeRegistrations(vt::Transaction& tx, const OfficeSize& size, int year) {
    RowSink sink(tx, "tab_费用登记表",
                 {"收费编号", "车牌号", "车主姓名", "收费时间", "费用名称", "收费标准", "所交年月",
                  "所交季度", "所交年", "本次交费金额", "本次是否欠款", "所欠金额", "费用到期时间"});
    for (int v = 10; v <= size.vehicles; v += 10) {
        if (!keptInYear(size, v, year)) continue;
        char number[16];
        std::snprintf(number, sizeof number, "%02d%06d", year % 100, v);
        const int month = 1 + v % 12;
        char period[16];
        std::snprintf(period, sizeof period, "%d-%02d", year, month);
        const bool owes = v % 40 == 0;
        if (!sink.add(number, plate(size, v), owner(size, v), vt::Value(at(year, month, 1 + v % 28, 11)),
                      "管理费", "1200", period, std::to_string((month + 2) / 3), std::to_string(year),
                      vt::Decimal(owes ? 1100 : 1200), owes ? "是" : "否", vt::Decimal(owes ? 100 : 0),
                      vt::Value(at(year + 1, month, 1 + v % 28, 0))))
            return false;
    }
    return sink.flush();
}

// One fee bill a vehicle a year, every second with two lines, each bill with its receivable row.
bool fillFeeBills(vt::Transaction& tx, const OfficeSize& size, int year) {
    RowSink bills(tx, "table_cheliangfeiyong_total",
                  {"档案号", "收费编号", "车牌号", "车主姓名", "收费时间", "业务员", "制单人", "审核状态"});
    RowSink lines(tx, "table_Car_feiyong_detail",
                  {"收费编号", "车牌号", "费用名称", "费用类别", "收费标准", "应收欠款", "本次应收",
                   "本次实收", "欠款余额", "审核状态"});
    RowSink ledger(tx, "应收款表",
                   {"车主姓名", "车牌号", "期初余额", "摘要", "增加欠款", "减少欠款", "应收余额", "记录时间",
                    "收费编号"});
    for (int v = 1; v <= size.vehicles; ++v) {
        if (!keptInYear(size, v, year)) continue;
        char number[32];
        std::snprintf(number, sizeof number, "SF%d%06d", year, v);
        char archive[16];
        std::snprintf(archive, sizeof archive, "%06d", v);
        const vt::DateTime when = at(year, 1 + v % 12, 1 + v % 28, 10);
        bool ok =
            bills.add(archive, number, plate(size, v), owner(size, v), vt::Value(when), kOperators[v % 4],
                      kOperators[(v + 1) % 4], "1") &&
            lines.add(number, plate(size, v), "管理费", "1", vt::Decimal(1200), vt::Decimal(0),
                      vt::Decimal(1200), vt::Decimal(1200), vt::Decimal(0), "1") &&
            (v % 2 == 1 || lines.add(number, plate(size, v), "保证金", "2", vt::Decimal(500), vt::Decimal(0),
                                     vt::Decimal(500), vt::Decimal(400), vt::Decimal(100), "1")) &&
            ledger.add(owner(size, v), plate(size, v), vt::Decimal(0), "收费", vt::Decimal(v % 2 ? 0 : 100),
                       vt::Decimal(0), vt::Decimal(v % 2 ? 0 : 100), vt::Value(when), number);
        if (!ok) return false;
    }
    return bills.flush() && lines.flush() && ledger.flush();
}

// A policy a vehicle a year; an accident case for one vehicle in a hundred.
bool fillInsurance(vt::Transaction& tx, const OfficeSize& size, int year, long& policyId, long& caseId) {
    static const char* const kInsurers[] = {"安泰财产保险", "华信财产保险", "国瑞保险"};
    RowSink policies(tx, "baoxianmingxi",
                     {"id", "baoxiandanhao", "chehao", "danganhao", "niandu", "yuefen", "jidu",
                      "baoxianleixing", "baofei", "baoe", "toubaoriqi", "kaishiriqi", "shixiaoriqi",
                      "bz_zuofei", "caozuoyuan", "baoxiangongsi", "yibanli"});
    RowSink cases(tx, "baoxianchuxian",
                  {"id", "baoxiandanhao", "baoxiangongsi", "chehao", "danganhao", "chezhu", "niandu",
                   "yuefen", "jidu", "chuxianriqi", "caozuoyuan", "bz_zuofei"});
    for (int v = 1; v <= size.vehicles; ++v) {
        if (!keptInYear(size, v, year)) continue;
        const int month = 1 + v % 12;
        const std::string number = "BX" + std::to_string(year) + "-" + std::to_string(v);
        if (!policies.add(++policyId, number, plate(size, v), v, year, month, (month + 2) / 3, "商业险",
                          vt::Decimal(3000), vt::Decimal(500000), vt::Value(at(year, month, 1)),
                          vt::Value(at(year, month, 1)), vt::Value(at(year + 1, month, 1)), 0,
                          kOperators[v % 4], kInsurers[v % 3], 1))
            return false;
        if (v % 100 == 0 &&
            !cases.add(++caseId, number, kInsurers[v % 3], plate(size, v), std::to_string(v), owner(size, v),
                       year, month, (month + 2) / 3, vt::Value(at(year, month, 15)), kOperators[v % 4], 0))
            return false;
    }
    return policies.flush() && cases.flush();
}

// A car loan for one vehicle in a hundred, taken in the year, with its twelve instalments.
bool fillLoans(vt::Transaction& tx, const OfficeSize& size, int year) {
    RowSink contracts(
        tx, "tb_xs_ajblb",
        {"fds_ajbm", "fds_ajbh", "fdn_dkje", "fdn_dknx", "fdn_dkqs", "购车人", "购车日期", "bz_zuofei"});
    RowSink schedule(tx, "tb_xs_ajhkb",
                     {"fds_hkbm", "fds_ajbm", "fds_ajqs", "fds_yjrq", "fdn_yjbj", "fdn_yjlx", "fdn_yjje",
                      "fdb_sfjk", "客户名称", "手机号码"});
    for (int v = 50; v <= size.vehicles; v += 100) {
        if (!keptInYear(size, v, year)) continue;
        const std::string code = "AJ" + std::to_string(year) + "-" + std::to_string(v);
        const int month = 1 + v / 100 % 12;
        if (!contracts.add(code, code.substr(0, 15), vt::Decimal(120000), 1, 12, owner(size, v),
                           vt::Value(at(year, month, 10)), 0))
            return false;
        // Twelve instalments from the next month, paid up to the office's day.
        for (int k = 1; k <= 12; ++k) {
            const vt::DateTime due = instalment(year, month, k, 10);
            if (!schedule.add(code + "-" + std::to_string(k), code, std::to_string(k), vt::Value(due),
                              vt::Decimal(10000), vt::Decimal(400), vt::Decimal(10400),
                              beforeOfficeDay(due) ? 1 : 0, owner(size, v), "1370000" + std::to_string(v)))
                return false;
        }
    }
    return contracts.flush() && schedule.flush();
}

// A loan from the company for one vehicle in fifty, taken in the year, repaid in twelve monthly instalments
// from the next month, paid up to the office's day.
bool fillOwnerLoans(vt::Transaction& tx, const OfficeSize& size, int year, long& loanId, long& instalmentId) {
    RowSink loans(tx, "cheliang_haikuanjihua",
                  {"id", "danganhao", "chehao", "qiankuanxiangmu", "qishu", "zongqiankuan", "beizhu",
                   "lururiqi", "bz_zuofei", "caozuoyuan", "yihaiqiankuan"});
    RowSink instalments(tx, "cheliang_haikuanjihua_mingxi",
                        {"id", "parentid", "danganhao", "chehao", "qihao", "jine", "jihuahaikuanriqi",
                         "bz_zuofei", "caozuoyuan", "bz_yihaikuan", "chezhuname", "tele", "mobil",
                         "qiankuanxiangmu", "zongqishu", "haikuanriqi"});
    for (int v = 25; v <= size.vehicles; v += 50) {
        if (!keptInYear(size, v, year)) continue;
        const int month = 1 + v / 50 % 12;
        const long loan = ++loanId;
        int paid = 0;
        for (int k = 1; k <= 12; ++k) {
            const vt::DateTime due = instalment(year, month, k, 1 + v % 28);
            const bool done = beforeOfficeDay(due);
            paid += done;
            if (!instalments.add(++instalmentId, loan, v, plate(size, v), k, vt::Decimal(1000),
                                 vt::Value(due), 0, kOperators[v % 4], done ? 1 : 0, owner(size, v),
                                 "027-8" + std::to_string(v), "1390000" + std::to_string(v), "购车借款", 12,
                                 done ? vt::String(vt::Value(due), "yyyy-mm-dd") : std::string()))
                return false;
        }
        if (!loans.add(loan, v, plate(size, v), "购车借款", 12, vt::Decimal(12000), "",
                       vt::Value(at(year, month, 1)), 0, kOperators[v % 4], vt::Decimal(1000 * paid)))
            return false;
    }
    return loans.flush() && instalments.flush();
}

// The yearly dues plan of every vehicle: the years before the last paid up, the last paid in part.
bool fillYearlyPlans(vt::Transaction& tx, const OfficeSize& size, int year) {
    RowSink sink(
        tx, "cheliang_feiyongleixing_guding_year",
        {"danganhao", "chehao", "feiyongleixing", "yearwhich", "zongjine", "yishoujine", "bz_zuofei"});
    for (int v = 1; v <= size.vehicles; ++v)
        if (keptInYear(size, v, year) && !sink.add(v, plate(size, v), "1", year, vt::Decimal(1200),
                                                   vt::Decimal(year < kLastYear ? 1200 : 600 * (v % 3)), 0))
            return false;
    return sink.flush();
}

}  // namespace

vt::Date officeDay() {
    return *vt::Date::make(kLastYear, 12, 28);
}

bool fillYearPlans(vt::Transaction& tx, int year) {
    int32_t vehicles = 0;
    if (tx.selectInto("select count(*) from table_车辆登记表", {}, {&vehicles}) != 0) return false;
    return fillPlans(tx, {.vehicles = vehicles}, year) && tx.commit() == 0;
}

std::string fillOffice(vt::Transaction& tx, const OfficeSize& size) {
    if (vt::installSchema(tx) != 0) return "schema: " + tx.SQLErrText;
    std::mt19937 random(size.seed);
    auto failed = [&](const char* step) { return std::string(step) + ": " + tx.SQLErrText; };
    if (!fillRegister(tx, size, random) || tx.commit() != 0) return failed("register");
    long policyId = 0, caseId = 0, loanId = 0, instalmentId = 0;
    for (int year = kLastYear + 1 - size.years; year <= kLastYear; ++year) {
        std::fprintf(stderr, "year %d\n", year);
        if (!fillPlans(tx, size, year) || tx.commit() != 0) return failed("plans");
        if (!size.lean && !accrueYear(tx, year)) return failed("accrual");
        if (!fillDuesPayments(tx, size, year, random) || tx.commit() != 0) return failed("dues payments");
        if (!settlePaidMonths(tx, year) || tx.commit() != 0) return failed("paid months");
        if (!fillFeeRegistrations(tx, size, year) || tx.commit() != 0) return failed("fee registrations");
        if (size.lean) {
            // The payments have settled their months: a lean office keeps the plans as they left them.
            const long code = tx.execute("delete from T_cheliang_guanlifei_jilubiao");
            if ((code != 0 && code != 100) || tx.commit() != 0) return failed("dues payments");
            continue;
        }
        if (!fillFeeBills(tx, size, year) || tx.commit() != 0) return failed("fee bills");
        if (!fillInsurance(tx, size, year, policyId, caseId) || tx.commit() != 0) return failed("insurance");
        if (!fillLoans(tx, size, year) || tx.commit() != 0) return failed("loans");
        if (!fillOwnerLoans(tx, size, year, loanId, instalmentId) || tx.commit() != 0)
            return failed("owner loans");
        if (!fillYearlyPlans(tx, size, year) || tx.commit() != 0) return failed("yearly plans");
    }
    // The receipts printed and voided (with their lines) as the spread says.
    const char* printed = size.spread == FlagSpread::HalfDone
                              ? "update fapiaomingxi set bz_dayin = fapiaohao % 2"
                              : "update fapiaomingxi set bz_dayin = 1";
    auto ran = [&](const char* sql) {
        const long code = tx.execute(sql);
        return code == 0 || code == 100;
    };
    if (!ran(printed) || tx.commit() != 0) return failed("prints");
    if (size.spread == FlagSpread::Voided &&
        (!ran("update shoukuan set bz_zuofei = 1 where fapiaohao % 3 = 0") ||
         !ran("update fapiaomingxi set bz_zuofei = 1 where fapiaohao % 3 = 0") || tx.commit() != 0))
        return failed("voids");
    // Three receipts in ten of the last month with a repayment promised within the widest window.
    const vt::Value from(at(kLastYear, 12, 1, 0)), day(vt::DateTime(officeDay(), *vt::Time::make(0, 0, 0)));
    const long promised = tx.execute("update fapiaomingxi set huankuanriqi = dateadd(day, fapiaohao % " +
                                         std::to_string(kWidestReminderDays) +
                                         ", :day) where shoukuanriqi >= :from and fapiaohao % 10 < 3",
                                     {day, from});
    if ((promised != 0 && promised != 100) || tx.commit() != 0) return failed("promised repayments");
    // Every reminder switched on at its widest window, the year list on the last year.
    if (tx.execute("update b_tx set io = 't', shu = :days where id <> 105",
                   {vt::Value(kWidestReminderDays)}) != 0 ||
        tx.execute("update b_tx set io = 't', shu = :year where id = 105", {vt::Value(kLastYear)}) != 0 ||
        tx.commit() != 0)
        return failed("reminder settings");
    // The statistics the program gathers, over the rows as they now stand.
    vt::DbError err;
    if (vt::Backend* be = tx.backend(); be && !be->gatherStatistics(err)) return "statistics: " + err.text;
    return {};
}

std::string topUpOffice(vt::Transaction& tx, const OfficeSize& size) {
    for (int year = kLastYear + 1 - size.years; year <= kLastYear; ++year) {
        if (!settlePaidMonths(tx, year) || tx.commit() != 0) return "paid months: " + tx.SQLErrText;
        if (!fillFeeRegistrations(tx, size, year) || tx.commit() != 0)
            return "fee registrations: " + tx.SQLErrText;
    }
    vt::DbError err;
    if (vt::Backend* be = tx.backend(); be && !be->gatherStatistics(err)) return "statistics: " + err.text;
    return {};
}

FillShape fillShape(const std::string& name) {
    return name == "aged" ? FillShape::Aged : FillShape::Even;
}

FlagSpread flagSpread(const std::string& name) {
    if (name == "voided") return FlagSpread::Voided;
    if (name == "half") return FlagSpread::HalfDone;
    return FlagSpread::Done;
}

namespace {
const char* const kTables[] = {"table_车辆登记表",
                               "CHELIANG_feiyongleixing_guding",
                               "fapiaomingxi",
                               "shoukuan",
                               "qiankuanmingxi",
                               "cheliang_gudingkoukuan",
                               "T_cheliang_guanlifei_jilubiao",
                               "table_cheliangfeiyong_total",
                               "table_Car_feiyong_detail",
                               "应收款表",
                               "baoxianmingxi",
                               "baoxianchuxian",
                               "tb_xs_ajblb",
                               "tb_xs_ajhkb",
                               "cheliang_haikuanjihua",
                               "cheliang_haikuanjihua_mingxi",
                               "cheliang_feiyongleixing_guding_year",
                               "tab_费用登记表"};
}  // namespace

std::string officeTables() {
    std::string list;
    for (const char* table : kTables) list += (list.empty() ? "" : ", ") + std::string(table);
    return list;
}

void printOfficeRows(vt::Transaction& tx) {
    std::printf("| table | rows |\n|---|---:|\n");
    for (const char* table : kTables) {
        int64_t rows = 0;
        tx.selectInto(std::string("select count(*) from ") + table, {}, {&rows});
        std::printf("| %s | %lld |\n", table, static_cast<long long>(rows));
    }
    tx.commit();
}

}  // namespace vt::bench
