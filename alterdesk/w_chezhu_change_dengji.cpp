#include "w_chezhu_change_dengji.h"

#include <string_view>
#include <utility>

#include "datawindow/definition.h"
#include "f_num2rmb.h"
#include "gf_dw_printpreview_popup.h"
#include "record_number.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace {

// The register columns a transfer writes, from the form's columns, in the order they are written.
constexpr std::pair<const char*, const char*> kOwnerColumns[] = {
    {"车主姓名", "新车主"},    {"所在区域", "所在区域"}, {"联系电话", "固定电话"},
    {"电话号码2", "手机号码"}, {"身份证号", "身份证号"}, {"车主地址", "新车主住址"},
};

}  // namespace

w_chezhu_change_dengji::w_chezhu_change_dengji()
    : change_form(Look{{.className = "w_chezhu_change_dengji",
                        .title = "车主异动管理",
                        .width = 3264,
                        .height = 1772,
                        .dataObject = "dw_chezhu_change_dengji",
                        .table = "table_车主异动记录表",
                        .numberColumn = "车主异动编号",
                        .finder = "w_find_chezhu",
                        .list = "w_chezhu_change_dengji_view",
                        .addCaption = "车主异动登记",
                        .modifyCaption = "车主异动修改",
                        .leaveName = "cb_1",
                        .pick = {2830, 314, 101, 72},
                        .grid = {110, 296, 3000, 1040},
                        .frame = {60, 250, 3120, 1120},
                        .saveX = 1060,
                        .buttonsY = 1420,
                        .enterToFirst = 16},
                       "变更时间",
                       true,
                       true,
                       true}) {
    cb_1 = cb_leave;
    cb_2 = add<vt::CommandButton>("cb_2", {cb_1->x(), cb_1->y(), 366, 108});
    cb_2->setText("[F6]打印");
    cb_2->setFont("Arial", -9);
    cb_2->setVisible(false);
    cb_1->move(cb_1->x() + 384, cb_1->y());
    dw_print = add<vt::DataWindow>("dw_print", {1143, 160, 827, 560});
    dw_print->setVisible(false);
    dw_print->setDataObject("dw_chezhu_change_dengji_print");

    on("open", [this](vt::Args&) {
        is_车主异动登记编号 = is_key;
        if (!is_key.empty()) cb_2->setVisible(true);
    });
    cb_2->on("clicked", [this](vt::Args&) { wf_print(); });
}

change_form::Check w_chezhu_change_dengji::wf_check(long row, bool add) {
    if (const Check plate = wf_check_plate(row); plate != Check::Passed) return plate;
    if (numberBlank(row)) {
        refuse("车主异动编号", "车主异动编号不能为空，请填写<车主异动编号>再登记!.....");
        return Check::Refused;
    }
    // Each required field with the name its message gives it.
    constexpr std::pair<const char*, const char*> kRequired[] = {
        {"原车主", "原车主"},       {"新车主", "新车主"},       {"操作员", "录入员"},
        {"固定电话", "新固定电话"}, {"所在区域", "新所在区域"}, {"新车主住址", "新地址"},
        {"手机号码", "新手机号码"}, {"身份证号", "新身份证号"},
    };
    for (const auto& [column, name] : kRequired) {
        if (blank(dw_1->getItem(row, column))) {
            refuse(column, std::string(name) + "不能为空，请填写<" + name + ">再登记!.....");
            return Check::Refused;
        }
    }
    return wf_check_duplicate(row, add);
}

namespace {

// Whether the digits `a` are a larger number than the digits `b`, of any length (leading zeros ignored).
bool greaterDigits(std::string_view a, std::string_view b) {
    auto strip = [](std::string_view s) {
        const size_t k = s.find_first_not_of('0');
        return k == std::string_view::npos ? std::string_view() : s.substr(k);
    };
    a = strip(a);
    b = strip(b);
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

}  // namespace

bool w_chezhu_change_dengji::latestTransfer(long row, bool& failed) const {
    const std::string number = dw_1->getItem(row, "车主异动编号").toString();
    const vt::Value time = dw_1->getItem(row, "变更时间");
    const bool ownNumeric = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
    bool latest = true;
    const long rc = vt::sqlca().query(
        "select 车主异动编号, 变更时间 from table_车主异动记录表 where 车牌号 = :plate and 车主异动编号 <> "
        ":no",
        {dw_1->getItem(row, "车牌号"), vt::Value(number)}, [](const std::vector<vt::ColumnInfo>&) {},
        [&](const std::vector<vt::Value>& other) {
            // Times first (an empty time is the earliest), then the numbers.
            const vt::Value& t = other[1];
            if (!t.isNull() && (time.isNull() || t.toDateTime() > time.toDateTime())) latest = false;
            if (latest && (t.isNull() == time.isNull()) &&
                (t.isNull() || t.toDateTime() == time.toDateTime())) {
                const std::string n = vt::Trim(other[0].toString());
                const bool numeric = !n.empty() && n.find_first_not_of("0123456789") == std::string::npos;
                if (numeric && ownNumeric ? greaterDigits(n, number) : n > number) latest = false;
            }
            return latest;
        });
    failed = rc < 0;
    return latest;
}

long w_chezhu_change_dengji::wf_register(long row, bool add) {
    vt::Transaction& tx = vt::sqlca();
    if (!add) {
        bool failedRead = false;
        const bool latest = latestTransfer(row, failedRead);
        if (failedRead) return -1;
        if (!latest) return 0;
    }
    const vt::Value plate = dw_1->getItem(row, "车牌号");
    for (const auto& [registerColumn, formColumn] : kOwnerColumns) {
        const long rc = tx.execute(std::string("update table_车辆登记表 set ") + registerColumn +
                                       " = :value where 车牌号码 = :plate",
                                   {dw_1->getItem(row, formColumn), plate});
        if (rc < 0) return -1;  // the database failed: the save reports it as a failure
        if (rc == 100) {        // no register row of that plate
            // Shown once the save's ROLLBACK has let go of the record and the series lock.
            tip("更新资料失败，请检查车牌号是否正确！");
            return 1;
        }
    }
    return 0;
}

std::string w_chezhu_change_dengji::agreementWords(const vt::Value& price) {
    std::string words = f_num2rmb(price);
    if (!words.empty() && words.front() == ' ') words.erase(0, 1);
    const std::string whole = "元整";
    if (words.size() >= whole.size() && words.compare(words.size() - whole.size(), whole.size(), whole) == 0)
        words.erase(words.size() - whole.size());
    return words;
}

void w_chezhu_change_dengji::wf_print() {
    dw_print->setTransObject(vt::sqlca());
    dw_print->retrieve({vt::Value(is_车主异动登记编号)});
    const vt::Value price = dw_print->rowCount() > 0 ? dw_print->getItem(1, "车辆价格") : vt::Value();
    dw_print->modify("t_8.text=" + vt::dw::tildeQuote(agreementWords(price)));
    gf_dw_printpreview_popup(dw_print);
}
