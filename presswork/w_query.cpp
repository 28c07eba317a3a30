#include "w_query.h"

#include <set>

#include "gf_setwhere.h"
#include "text/text.h"
#include "value/value.h"
#include "window/dialogs.h"

namespace {

constexpr long kButtonFace = 67108864;
constexpr long kWindowText = 33554432;

// The operators and connectors of the grid's fixed lists.
const std::set<std::string> kOperators = {"=", "<>", ">", ">=", "<", "<=", "like"};
const std::set<std::string> kConnectors = {"and", "or"};

const char* const kNotNumber = "数据类型错误，请输入数字!";
const char* const kNotDate = "数据类型错误，请输入日期型数据!";

// The type word of a column code "name/type".
std::string typeWord(const std::string& code) {
    const size_t slash = code.rfind('/');
    return slash == std::string::npos ? std::string() : code.substr(slash + 1);
}

bool isDateType(const std::string& type) {
    return type == "date" || type == "datetime";
}

std::optional<std::string> itemText(vt::DataWindow& dw, long row, const char* column) {
    const vt::Value v = dw.getItem(row, column);
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

}  // namespace

w_query::w_query() {
    setClassName("w_query");
    setWindowType(vt::WindowType::Response);
    setTitleBar(false);
    setControlMenu(false);
    move(5, 324);
    resize(3666, 1888);
    setBackColor(kButtonFace);

    tab_1 = add<vt::Tab>("tab_1", {0, 0, 3653, 1880});
    tab_1->setFont("Arial", -9);
    tab_1->setBackColor(kButtonFace);
    tabpage_1 = tab_1->addPage("tabpage_1", "输入检索条件");
    tabpage_1->setPictureName("UserObject!");
    tabpage_1->setTextColor(128 * 65536);
    tabpage_1->setBackColor(kButtonFace);
    tabpage_2 = tab_1->addPage("tabpage_2", "查看、修改检索条件");
    tabpage_2->setPictureName("Custom090!");
    tabpage_2->setBackColor(kButtonFace);

    auto button = [this](vt::CommandButton*& cb, const char* name, const char* text, int y, int tab) {
        cb = tabpage_1->add<vt::CommandButton>(name, {3145, y, 347, 96});
        cb->setText(text);
        cb->setFont("宋体", -9);
        cb->setTabOrder(tab);
    };
    button(cb_3, "cb_3", "取消", 660, 50);
    button(cb_2, "cb_2", "全部查询", 428, 40);
    button(cb_1, "cb_1", "条件查询", 196, 30);
    dw_1 = tabpage_1->add<vt::DataWindow>("dw_1", {37, 40, 2981, 1388});
    dw_1->setTabOrder(20);
    dw_1->setDataObject("d_query");

    // The SQL page stays hidden: its text is shown for reading only and never read back.
    st_1 = tabpage_2->add<vt::StaticText>("st_1", {3264, 64, 114, 1352});
    st_1->setText("经验丰富的程序员能随意修改，！请努力学习！");
    st_1->setFont("宋体", -12);
    st_1->setTextColor(255 * 65536);
    st_1->setBackColor(kButtonFace);
    st_1->setEnabled(false);
    mle_1 = tabpage_2->add<vt::MultiLineEdit>("mle_1", {37, 36, 2981, 1372});
    mle_1->setFont("Arial", -9, 700);
    mle_1->setTextColor(kWindowText);
    mle_1->setBackColor(kButtonFace);
    mle_1->setTabOrder(60);
    tab_1->setPageVisible(tabpage_2, false);

    on("open", [this](vt::Args&) { open(); });
    tab_1->on("selectionchanged", [this](vt::Args& a) {
        if (a.toLong(1) != 2) return;
        bool refused = false;
        const std::optional<std::string> conditions = wf_conditions(refused);
        if (!refused) mle_1->setText(wf_select(conditions));
    });
    dw_1->on("itemchanged", [this](vt::Args& a) -> vt::Value {
        auto* dwo = dynamic_cast<vt::DataWindowObject*>(a.object(1));
        return itemChanged(long(a.toLong(0)), dwo ? dwo->name() : std::string(), a[2].toString());
    });
    dw_1->on("buttonclicked", [this](vt::Args& a) {
        if (dw_1->rowCount() > 1) dw_1->deleteRow(long(a.toLong(0)));
    });
    dw_1->on("losefocus", [this](vt::Args&) { dw_1->acceptText(); });

    cb_3->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_2->on("clicked", [this](vt::Args&) {
        if (!dw_souse) return vt::error().signal(2, "Null object reference: dw_souse");
        dw_souse->model().setSQLSelect(is_oldsql);
        dw_souse->retrieve();
        cb_3->triggerEvent("clicked");
    });
    cb_1->on("clicked", [this](vt::Args&) {
        if (!dw_souse) return vt::error().signal(2, "Null object reference: dw_souse");
        bool refused = false;
        const std::optional<std::string> conditions = wf_conditions(refused);
        if (refused) return;
        if (conditions && !conditions->empty()) {
            setwhere_retrieve(dw_souse->model(), is_oldsql, *conditions);
        } else {
            dw_souse->model().setSQLSelect(is_oldsql);
            dw_souse->retrieve();
        }
        cb_3->triggerEvent("clicked");
    });
}

// Keeps the target's SELECT and offers its columns that have a header text, in the target's order.
void w_query::open() {
    dw_souse = openMessage().powerObjectParm.as<vt::DataWindow>();
    if (!dw_souse) {
        vt::error().signal(2, "Null object reference: dw_souse");
        return;
    }
    is_oldsql = dw_souse->describe("datawindow.table.select");
    const long count = vt::Long(dw_souse->describe("datawindow.column.count"));
    vt::dw::DataStore* child = dw_1->model().getChild("col_name");
    if (!child) return;
    for (long n = 1; n <= count; ++n) {
        const std::string name = dw_souse->describe("#" + std::to_string(n) + ".Name");
        const std::string header = dw_souse->describe(name + "_t.Text");
        std::string type = dw_souse->describe(name + ".ColType");
        if (const size_t paren = type.find('('); paren != std::string::npos) type.resize(paren);
        if (header == "!" || header == "?") continue;
        const long row = child->insertRow(0);
        child->setItem(row, "column_ch", vt::Value(header));
        child->setItem(row, "column_en", vt::Value(name + "/" + type));
    }
    if (child->rowCount() > 0) dw_1->insertRow(0);
}

bool w_query::offered(const std::string& code) {
    vt::dw::DataStore* child = dw_1->model().getChild("col_name");
    if (!child) return false;
    for (long row = 1; row <= child->rowCount(); ++row)
        if (child->getItem(row, "column_en").toString() == code) return true;
    return false;
}

long w_query::itemChanged(long row, const std::string& column, const std::string& data) {
    if (column == "col_name") {
        if (!offered(data)) return 1;
        dw_1->setItem(row, "bz", vt::Value(long(1)));
        const std::string type = typeWord(data);
        const bool dateEditor = isDateType(type) || type == "time";
        dw_1->modify(std::string("col_datetime.visible=") + (dateEditor ? "1" : "0") +
                     " col_value.visible=" + (dateEditor ? "0" : "1"));
        return 0;
    }
    if (column == "col_value") {
        const vt::Value code = dw_1->getItem(row, "col_name");
        if (code.isNull()) return 0;  // no column yet: checked when the conditions are built
        const std::string type = typeWord(code.toString());
        if (type == "char") return 0;
        if (isDateType(type) || type == "time") {
            if (type == "time" ? vt::IsTime(data) : vt::IsDate(data)) return 0;
            vt::MessageBox("错误", kNotDate, vt::MsgIcon::Information);
            return 1;
        }
        if (vt::Decimal::parse(data)) return 0;
        vt::MessageBox("错误", kNotNumber, vt::MsgIcon::Information);
        return 1;
    }
    if (column == "col_compare") {
        const long added = dw_1->insertRow(0);
        dw_1->setItem(added, "bz", vt::Value(long(0)));
    }
    return 0;
}

std::optional<std::string> w_query::wf_conditions(bool& refused) {
    refused = false;
    vt::DataWindow& dw = *dw_1;
    auto dateText = [&dw](long row) -> std::optional<std::string> {
        const vt::Value v = dw.getItem(row, "col_datetime");
        if (v.isNull()) return std::nullopt;
        return vt::String(v, "yyyy-mm-dd");
    };
    // Rows without a column, an operator, or both a value and a date go; so do rows naming a column or an
    // operator that the lists do not hold.
    for (long row = 1; row <= dw.rowCount();) {
        const auto code = itemText(dw, row, "col_name");
        const auto relation = itemText(dw, row, "col_relation");
        const bool complete = code && relation && (itemText(dw, row, "col_value") || dateText(row)) &&
                              offered(*code) && kOperators.count(*relation);
        if (complete) {
            ++row;
        } else {
            dw.deleteRow(row);
            row = 1;
        }
    }

    auto refuse = [&refused](const char* message) {
        vt::MessageBox("错误", message, vt::MsgIcon::Information);
        refused = true;
        return std::nullopt;
    };
    std::optional<std::string> ls_where = std::string();
    for (long row = 1; row <= dw.rowCount(); ++row) {
        const std::string code = *itemText(dw, row, "col_name");
        std::string op = *itemText(dw, row, "col_relation");
        const auto value = itemText(dw, row, "col_value");
        std::optional<std::string> compare = row == dw.rowCount() ? std::optional<std::string>(std::string())
                                                                  : itemText(dw, row, "col_compare");
        if (compare && !compare->empty() && !kConnectors.count(*compare)) compare.reset();
        const size_t slash = code.find('/');
        const std::string name = code.substr(0, slash);
        const std::string type = typeWord(code);

        std::optional<std::string> literal;
        if (type == "char") {
            if (value) literal = setwhere_literal(op == "like" ? *value + "%" : *value);
        } else if (isDateType(type)) {
            const std::optional<std::string> date = value && !value->empty() ? value : dateText(row);
            if (date) {
                if (!vt::IsDate(*date)) return refuse(kNotDate);
                // Written in the one form both databases read.
                const bool withTime = type == "datetime" && date->find(':') != std::string::npos;
                literal = " " +
                          setwhere_literal(
                              withTime ? vt::String(vt::Value(vt::ToDateTime(*date)), "yyyy-mm-dd hh:mm:ss")
                                       : vt::String(vt::Value(vt::ToDate(*date)), "yyyy-mm-dd")) +
                          " ";
            }
            if (op == "like") op = ">=";
        } else if (type == "time") {
            if (value) {
                if (!vt::IsTime(*value)) return refuse(kNotDate);
                literal = setwhere_literal(vt::String(vt::Value(vt::ToTime(*value)), "hh:mm:ss"));
            }
        } else if (value) {
            const std::optional<vt::Decimal> number = vt::Decimal::parse(*value);
            if (!number) return refuse(kNotNumber);
            literal = number->toString();
        }
        if (!literal || !compare || !ls_where) {
            ls_where.reset();
            continue;
        }
        *ls_where += " " + name + " " + op + " " + *literal + " " + *compare;
    }
    if (dw.rowCount() == 0) dw.insertRow(0);
    return ls_where;
}

std::string w_query::wf_select(const std::optional<std::string>& conditions) const {
    if (!conditions || conditions->empty()) return is_oldsql;
    return setwhere_splice(is_oldsql, *conditions).value_or(is_oldsql);
}
