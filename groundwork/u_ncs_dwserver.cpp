#include "u_ncs_dwserver.h"

#include <algorithm>
#include <cctype>

#include "sql/kept_outcome.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "u_ncs_dwselectcodeattrib.h"
#include "u_ncs_string.h"
#include "window/window.h"

using vt::Value;
using vt::dw::Buffer;
using vt::dw::DataStore;

namespace {

std::string D(const DataStore& dw, std::string_view path) {
    return dw.describe(path);
}

std::string left5(std::string_view s) {
    return std::string(s.substr(0, std::min<size_t>(5, s.size())));
}

bool blank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

std::vector<std::string> splitTabs(std::string_view s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t tab = s.find('\t'); tab != std::string_view::npos; tab = s.find('\t', start)) {
        out.emplace_back(s.substr(start, tab - start));
        start = tab + 1;
    }
    out.emplace_back(s.substr(start));
    return out;
}

// Modify of one command; true when the engine accepted it.
bool modifyOk(DataStore& dw, const std::string& command) {
    return dw.modify(command).empty();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Object lists and header labels

int u_ncs_dwserver::uf_get_objects(const DataStore& dw, Strings& list) const {
    return uf_get_objects(dw, list, "*", "*", false);
}

int u_ncs_dwserver::uf_get_objects(const DataStore& dw, Strings& list, std::string_view type,
                                   std::string_view band) const {
    int count = 0;
    for (const std::string& name : splitTabs(D(dw, "datawindow.objects"))) {
        if (name.empty()) continue;
        const std::string t = D(dw, name + ".type");
        const std::string b = D(dw, name + ".band");
        if ((type == "*" || t == type) && (band == "*" || b == band)) {
            if (list.size() <= static_cast<size_t>(count)) list.resize(count + 1);
            list[count++] = name;
        }
    }
    return count;
}

int u_ncs_dwserver::uf_get_objects(const DataStore& dw, Strings& list, std::string_view type,
                                   std::string_view band, bool visibleOnly) const {
    int count = 0;
    for (const std::string& name : splitTabs(D(dw, "Datawindow.Objects"))) {
        if (name.empty()) continue;
        const std::string t = D(dw, name + ".type");
        const std::string b = D(dw, name + ".band");
        const std::string v = D(dw, name + ".visible");
        if ((type == "*" || t == type) && (band == "*" || b == band) && (v == "1" || !visibleOnly)) {
            if (list.size() <= static_cast<size_t>(count)) list.resize(count + 1);
            list[count++] = name;
        }
    }
    return count;
}

int u_ncs_dwserver::uf_get_objects(const DataStore& dw, Strings& list, Strings& columnTypes,
                                   std::string_view type, std::string_view band) const {
    const bool columns = vt::Lower(type) == "column";
    int count = 0;
    for (const std::string& name : splitTabs(D(dw, "datawindow.objects"))) {
        if (name.empty()) continue;
        const std::string t = D(dw, name + ".type");
        const std::string b = D(dw, name + ".band");
        if ((type == "*" || t == type) && (band == "*" || b == band)) {
            if (list.size() <= static_cast<size_t>(count)) list.resize(count + 1);
            if (columnTypes.size() <= static_cast<size_t>(count)) columnTypes.resize(count + 1);
            list[count] = name;
            columnTypes[count] = columns ? left5(D(dw, name + ".coltype")) : std::string();
            ++count;
        }
    }
    return count;
}

// The label of a column: its header text (x_t), its tag, the catalogue's header for its database column,
// else its name. The catalogue is read on sqlca, which may be in the middle of a save: the statement's
// outcome fields are put back afterwards, so the caller's commit or rollback decision never sees it.
std::string u_ncs_dwserver::uf_get_headerlabel(const DataStore& dw, std::string_view column) const {
    const std::string col(column);
    std::string label = D(dw, col + "_t.text");
    if (label != "!" && label != "?" && !blank(label)) return label;
    label = D(dw, col + ".tag");
    if (label != "?" && label != "!" && !blank(label)) return label;
    if (label == "!") return {};

    std::string dbname = D(dw, col + ".dbname");
    u_ncs_string str;
    const std::string table = str.uf_gettoken(dbname, ".");
    const std::string& colPart = dbname;
    label.clear();
    vt::Transaction& tr = vt::sqlca();
    if (tr.connected() && !tr.unitOfWorkFailed() && tr.tableExists("pbcatcol")) {
        const vt::KeptOutcome kept(tr);
        // Several owners may hold the table: the first owner in name order answers.
        tr.query(
            "select pbc_hdr from pbcatcol where pbc_tnam = :t and pbc_cnam = :c order by pbc_ownr",
            {table, colPart}, [](const std::vector<vt::ColumnInfo>&) {},
            [&label](const std::vector<Value>& row) {
                if (!row.empty() && !row[0].isNull()) label = row[0].toString();
                return false;
            });
    }
    if (blank(label)) return col;
    return label;
}

// ---------------------------------------------------------------------------------------------------------
// Column information

int u_ncs_dwserver::uf_getcolumninfo(const DataStore& dw, Attribs& out) const {
    const int count = vt::Integer(D(dw, "datawindow.column.count"));
    if (count < 1) return -1;
    if (out.size() < static_cast<size_t>(count)) out.resize(count);
    for (int n = 1; n <= count; ++n) {
        const std::string a = "#" + std::to_string(n);
        u_ncs_dwobjectattrib& r = out[n - 1];
        r.is_column = vt::Trim(D(dw, a + ".name"));
        r.is_coldbname = vt::Trim(D(dw, a + ".dbname"));
        r.is_header = uf_get_headerlabel(dw, r.is_column);
        r.is_datatype = left5(D(dw, a + ".coltype"));
        r.is_editstyle = D(dw, a + ".edit.style");
        r.is_percentwidth = D(dw, a + ".dddw.percentwidth");
        r.is_limit = D(dw, a + ".dddw.Limit");
        if (r.is_editstyle == "dddw") {
            r.is_dataobject = D(dw, a + ".dddw.name");
            r.is_valuecol = D(dw, a + ".dddw.datacolumn");
            r.is_displaycol = D(dw, a + ".dddw.displaycolumn");
        } else {
            r.is_value = D(dw, a + ".values");
        }
    }
    return 1;
}

std::string u_ncs_dwserver::uf_getcolumntype(const DataStore& dw, std::string_view column) const {
    const int count = vt::Integer(D(dw, "datawindow.column.count"));
    std::string result;
    const std::string wanted = vt::Lower(column);
    for (int n = 1; n <= count; ++n) {
        const std::string a = "#" + std::to_string(n);
        if (vt::Lower(vt::Trim(D(dw, a + ".name"))) == wanted) result = left5(D(dw, a + ".coltype"));
    }
    return result;
}

int u_ncs_dwserver::uf_getdwkeycolumn(const DataStore& dw, Strings& keys, Strings& keyTypes) const {
    const int count = vt::Integer(D(dw, "datawindow.column.count"));
    if (count < 1) return -1;
    for (int n = 1; n <= count; ++n) {
        const std::string a = "#" + std::to_string(n);
        const std::string name = vt::Trim(D(dw, a + ".name"));
        if (vt::Trim(D(dw, a + ".key")) == "yes") {
            keys.push_back(name);
            keyTypes.push_back(left5(D(dw, a + ".coltype")));
        }
    }
    return 1;
}

long u_ncs_dwserver::uf_getheight(const DataStore& dw) const {
    u_ncs_string str;
    Strings bands;
    const long n = str.uf_parsetoarray(D(dw, "DataWindow.Bands"), "\t", bands);
    long total = 0;
    for (long i = 0; i < n; ++i)
        if (bands[i] != "detail") total += vt::Integer(D(dw, "Datawindow." + bands[i] + ".Height"));
    return total + vt::Integer(D(dw, "Datawindow.Detail.Height"));
}

long u_ncs_dwserver::uf_getwidth(const DataStore& dw) const {
    Strings objects;
    const int n = uf_get_objects(dw, objects, "*", "*", true);
    long width = 0;
    for (int i = 0; i < n; ++i) {
        const long right = vt::Integer(D(dw, objects[i] + ".x")) + vt::Integer(D(dw, objects[i] + ".width"));
        width = std::max(width, right);
    }
    return width;
}

// ---------------------------------------------------------------------------------------------------------
// Typed item access

namespace {

std::string typeKey(const DataStore& dw, std::string_view column) {
    return vt::Lower(left5(dw.describe(std::string(column) + ".ColType")));
}

bool isNumberKey(std::string_view k) {
    return k == "numbe" || k == "long" || k == "ulong" || k == "real";
}

// The cleaning of written numbers: currency signs and grouping dropped, accounting brackets turned into a
// minus sign; `percent` tells whether a "%" was there (it is removed).
std::string cleanNumber(std::string_view text, bool* percent) {
    u_ncs_string str;
    std::string s = str.uf_globalreplace(text, "$", "");
    s = str.uf_globalreplace(s, ",", "");
    s = str.uf_globalreplace(s, "(", "-");
    s = str.uf_globalreplace(s, ")", "");
    *percent = s.find('%') != std::string::npos;
    if (*percent) s = str.uf_globalreplace(s, "%", "");
    return s;
}

std::string columnName(const DataStore& dw, int column) {
    return dw.describe("#" + std::to_string(column) + ".name");
}

}  // namespace

std::string u_ncs_dwserver::uf_getitem(const DataStore& dw, long row, int column, Buffer buffer,
                                       bool original) const {
    return uf_getitem(dw, row, columnName(dw, column), buffer, original);
}

// The item as the user sees it. Numbers keep their fraction (a key copied through this text must not change).
std::string u_ncs_dwserver::uf_getitem(const DataStore& dw, long row, std::string_view column, Buffer buffer,
                                       bool original) const {
    const std::string col(column);
    const std::string displayFormat = D(dw, col + ".format");
    const std::string mask = D(dw, col + ".editmask.mask");
    bool maskUsed = false;
    std::string format;
    if (mask == "!" || mask == "?") {
        format = displayFormat;
    } else {
        format = mask;
        maskUsed = true;
    }
    if (format == "!" || format == "?") format.clear();
    const std::string key = typeKey(dw, col);
    std::string text;
    auto formatted = [&](const Value& v) { return format.empty() ? vt::String(v) : vt::String(v, format); };
    if (key == "char(") {
        if (maskUsed) {
            u_ncs_string str;
            for (const char* m : {"^", "!", "#", "a", "x"}) format = str.uf_globalreplace(format, m, "@");
        }
        text = vt::String(dw.getItemString(row, col, buffer, original), format);
    } else if (key == "date") {
        text = formatted(dw.getItemDate(row, col, buffer, original));
    } else if (key == "datet") {
        text = formatted(dw.getItemDateTime(row, col, buffer, original));
    } else if (key == "decim") {
        text = formatted(dw.getItemDecimal(row, col, buffer, original));
    } else if (key == "time" || key == "times") {
        text = formatted(dw.getItemTime(row, col, buffer, original));
    } else if (isNumberKey(key)) {
        text = formatted(dw.getItemNumber(row, col, buffer, original));
    } else {
        if (D(dw, col + ".Type") != "compute") return {};
        const std::string value = dw.evaluate(D(dw, col + ".Expression"), row);
        if (!format.empty() && vt::IsNumber(value)) return vt::String(Value(vt::Double(value)), format);
        return vt::String(Value(value), format);
    }
    if (buffer != Buffer::Primary) return text;
    const bool codeTable = vt::Lower(D(dw, col + ".Edit.CodeTable")) == "yes";
    const bool maskCodeTable = vt::Lower(D(dw, col + ".EditMask.CodeTable")) == "yes";
    const std::string radio = D(dw, col + ".RadioButtons.Columns");
    const std::string dddw = D(dw, col + ".DDDW.DataColumn");
    const std::string lookup = "LookUpDisplay(" + col + ")";
    if (codeTable || maskCodeTable || radio != "0" || dddw > "?") return dw.evaluate(lookup, row);
    if (D(dw, col + ".CheckBox.On") != "?") return text + "\t" + dw.evaluate(lookup, row);
    return text;
}

Value u_ncs_dwserver::uf_getitemany(const DataStore& dw, long row, int column, Buffer buffer,
                                    bool original) const {
    return uf_getitemany(dw, row, columnName(dw, column), buffer, original);
}

Value u_ncs_dwserver::uf_getitemany(const DataStore& dw, long row, std::string_view column, Buffer buffer,
                                    bool original) const {
    const std::string col(column);
    const std::string key = typeKey(dw, col);
    if (key == "char(") return dw.getItemString(row, col, buffer, original);
    if (key == "date") return dw.getItemDate(row, col, buffer, original);
    if (key == "datet") return dw.getItemDateTime(row, col, buffer, original);
    if (key == "decim") return dw.getItemDecimal(row, col, buffer, original);
    if (key == "time" || key == "times") return dw.getItemTime(row, col, buffer, original);
    if (isNumberKey(key)) return dw.getItemNumber(row, col, buffer, original).as(vt::Type::Double);
    if (D(dw, col + ".Type") == "compute") return Value(dw.evaluate(D(dw, col + ".Expression"), row));
    return Value::null();
}

int u_ncs_dwserver::uf_setitem(DataStore& dw, long row, int column, std::string_view value) const {
    return uf_setitem(dw, row, dw.describe("#" + std::to_string(column) + ".Name"), value);
}

// Writes a text produced by uf_getitem (or typed by a user) into an item of any type. Numbers keep their
// fraction: 12.5% of a number column is 0.125, as in a decimal column.
int u_ncs_dwserver::uf_setitem(DataStore& dw, long row, std::string_view column,
                               std::string_view value) const {
    const std::string col(column);
    const std::string key = typeKey(dw, col);
    if (key == "char(") return dw.setItem(row, col, Value(std::string(value)));
    if (key == "date") return dw.setItem(row, col, Value(vt::ToDate(value)));
    if (key == "datet")
        return dw.setItem(row, col, Value(vt::DateTime(vt::ToDate(value), vt::ToTime(value))));
    if (key == "time" || key == "times") return dw.setItem(row, col, Value(vt::ToTime(value)));
    if (key == "decim") {
        bool percent = false;
        vt::Decimal d = vt::Dec(cleanNumber(value, &percent));
        if (percent) d = d / vt::Decimal(100);
        return dw.setItem(row, col, Value(d));
    }
    if (isNumberKey(key)) {
        bool percent = false;
        double d = vt::Double(cleanNumber(value, &percent));
        if (percent) d /= 100.0;
        return dw.setItem(row, col, Value(d));
    }
    return 0;
}

int u_ncs_dwserver::uf_setitem(vt::DataWindow& dw, long row, std::string_view column,
                               std::string_view value) const {
    return uf_setitem(dw.model(), row, column, value);
}

// ---------------------------------------------------------------------------------------------------------
// Attribute describe and modify

// Fills one record per matched object. A Describe fails when the engine answers "!" (no such object or
// attribute); a value that merely contains "!" is a value.
int u_ncs_dwserver::uf_describe(const DataStore& dw, Attribs& out, std::string_view attribute,
                                std::string_view objType, std::string_view band, bool visibleOnly) const {
    int result = 1;
    Strings list;
    const int n = uf_get_objects(dw, list, objType, band, visibleOnly);
    const std::string attr(attribute);
    if (n >= 1) {
        if (out.size() < static_cast<size_t>(n)) out.resize(n);
        for (int i = 1; i <= n; ++i) {
            const std::string& o = list[i - 1];
            u_ncs_dwobjectattrib& r = out[i - 1];
            const std::string nameError = "Error describing Name attribute of Column #" + std::to_string(i);
            r.is_column = D(dw, o + ".Name");
            if (r.is_column == "!") r.is_column = nameError, result = -1;
            r.is_coldbname = D(dw, o + ".dbName");
            if (r.is_coldbname == "!") r.is_coldbname = nameError, result = -1;
            r.is_header = uf_get_headerlabel(dw, r.is_column);
            if (r.is_header == "!") r.is_header = nameError, result = -1;
            r.is_datatype = vt::Lower(left5(D(dw, o + ".ColType")));
            if (r.is_datatype == "!")
                r.is_datatype = "Error describing ColType attribute of Column #" + std::to_string(i),
                result = -1;
            r.is_value = D(dw, o + "." + attr);
            if (r.is_value == "!")
                r.is_value = "Error describing " + attr + " attribute of Column #" + std::to_string(i),
                result = -1;
        }
    } else {
        if (out.empty()) out.resize(1);
        u_ncs_dwobjectattrib& r = out[0];
        const std::string o(objType);
        r.is_column = o;
        r.is_datatype = D(dw, o + ".ColType");
        if (r.is_datatype == "!") r.is_datatype = "Error describing ColType attribute of " + o, result = -1;
        r.is_value = D(dw, o + "." + attr);
        if (r.is_value == "!") r.is_value = "Error describing " + attr + " attribute of " + o, result = -1;
    }
    return result;
}

namespace {

// A value that the Modify parser reads as exactly one bare word: a number, a colour, a name. Anything else
// (blanks, quotes, brackets, "=", a tilde) could end the value early and start settings of its own.
bool plainModifyValue(std::string_view v) {
    if (v.empty()) return false;
    return std::all_of(v.begin(), v.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' || c == '+' ||
               c == '#';
    });
}

}  // namespace

// One Modify for every matched object ("o.attr= value " each). A plain value goes bare first and, when
// refused, once more quoted; any other value goes quoted (with its quotes and tildes escaped) at once, so
// that it is always one value of one setting. The answer of the last try is returned ("" on success).
std::string u_ncs_dwserver::uf_modify(DataStore& dw, std::string_view attribute, std::string_view value,
                                      std::string_view objType, std::string_view band,
                                      bool visibleOnly) const {
    Strings list;
    const int n = uf_get_objects(dw, list, objType, band, visibleOnly);
    auto build = [&](std::string_view v) {
        std::string s;
        if (n >= 1) {
            for (int i = 0; i < n; ++i)
                s += list[i] + "." + std::string(attribute) + "= " + std::string(v) + " ";
        } else {
            s = std::string(objType) + "." + std::string(attribute) + "= " + std::string(v);
        }
        return s;
    };
    if (plainModifyValue(value)) {
        std::string answer = dw.modify(build(value));
        if (answer.empty()) return {};
    }
    return dw.modify(build(vt::dw::tildeQuote(value)));
}

// ---------------------------------------------------------------------------------------------------------
// Edit style from the catalogue

// Reads the style's entries through d_editstyle and applies them in one Modify, so a refused or incomplete
// style leaves the column as it was.
int u_ncs_dwserver::uf_setdwoeditstyle(DataStore& dw, std::string_view column,
                                       std::string_view styleName) const {
    const std::string col(column);
    if (D(dw, col + ".type") != "column") return -1;
    if (styleName.empty()) return modifyOk(dw, col + ".values=''") ? 0 : -1;
    DataStore ds("d_editstyle");
    ds.setTransObject(vt::sqlca());
    const long n = ds.retrieve({Value(std::string(styleName))});
    if (n < 0) return -2;
    if (n == 0) return -1;
    auto edit = [&](long r) { return ds.getItemString(r, "pbe_edit").toString(); };
    const Value typeValue = ds.getItemNumber(1, "pbe_type");
    const long type = typeValue.isNull() ? 0 : static_cast<long>(typeValue.toInt64());
    std::string cmd = col + ".edit.name=" + vt::dw::tildeQuote(ds.getItemString(1, "pbe_name").toString());
    if (type == 88) {
        if (n < 3) return -1;
        cmd += " " + col + ".dddw.name=" + vt::dw::tildeQuote(edit(1));
        cmd += " " + col + ".dddw.datacolumn=" + vt::dw::tildeQuote(edit(2));
        cmd += " " + col + ".dddw.displaycolumn=" + vt::dw::tildeQuote(edit(3));
        const std::string work = ds.getItemString(3, "pbe_work").toString();
        const std::string width = vt::Trim(work.substr(0, work.find(',')));
        if (vt::IsNumber(width))
            cmd += " " + col + ".dddw.percentwidth=" + std::to_string(vt::Integer(width));
        cmd += " " + col + ".dddw.vscrollbar=yes " + col + ".dddw.autohscroll=yes";
    } else if (type == 85) {
        if (n < 3) return -1;
        cmd += " " + col + ".checkbox.text=" + vt::dw::tildeQuote(edit(1));
        cmd += " " + col + ".checkbox.on=" + vt::dw::tildeQuote(edit(2));
        cmd += " " + col + ".checkbox.off=" + vt::dw::tildeQuote(edit(3));
    } else if (type == 87) {
        std::string values;
        for (long r = 2; r <= n; ++r) {
            values += vt::Trim(edit(r));
            values += (r % 2 == 0) ? "\t" : "/";
        }
        cmd += " " + col + ".ddlb.limit=0 " + col + ".ddlb.allowedit=no " + col +
               ".values=" + vt::dw::tildeQuote(values);
    }
    return modifyOk(dw, cmd) ? 0 : -1;
}

// ---------------------------------------------------------------------------------------------------------
// Drop-down set-up

namespace {

// Puts a column back to a plain editable field; false when the engine refused one of the three changes.
bool plainEdit(DataStore& dw, const std::string& c) {
    bool ok = modifyOk(dw, c + ".Edit.AutoHScroll=yes");
    ok = modifyOk(dw, c + ".Edit.Required='no'") && ok;
    ok = modifyOk(dw, c + ".Required=no") && ok;
    return ok;
}

void retrieveChild(DataStore* child) {
    if (!child) return;
    child->setTransObject(vt::sqlca());
    child->retrieve();
}

}  // namespace

int u_ncs_dwserver::uf_add_checkbox(DataStore& dw, std::string_view column, const u_ncs_dwobjectattrib&,
                                    bool) const {
    return plainEdit(dw, std::string(column)) ? 1 : -1;
}

int u_ncs_dwserver::uf_add_radiobuttons(DataStore& dw, std::string_view column, const u_ncs_dwobjectattrib& a,
                                        bool flag) const {
    return uf_add_checkbox(dw, column, a, flag);
}

int u_ncs_dwserver::uf_add_dddw(DataStore& dw, std::string_view column, const u_ncs_dwobjectattrib& r,
                                bool flag) const {
    const std::string c(column);
    if (!flag) return plainEdit(dw, c) ? 1 : -1;
    bool ok = true;
    for (const std::string& cmd :
         {c + ".dddw.Name=" + vt::dw::tildeQuote(r.is_dataobject), c + ".Case='Any'",
          c + ".dddw.DataColumn=" + vt::dw::tildeQuote(r.is_valuecol),
          c + ".dddw.displaycolumn=" + vt::dw::tildeQuote(r.is_displaycol), c + ".dddw.Limit=10",
          c + ".dddw.PercentWidth=100", c + ".dddw.AllowEdit=yes"})
        ok = modifyOk(dw, cmd) && ok;
    // The record's width and limit replace the defaults when it holds them.
    if (!r.is_percentwidth.empty()) ok = modifyOk(dw, c + ".dddw.PercentWidth=" + r.is_percentwidth) && ok;
    if (!r.is_limit.empty()) ok = modifyOk(dw, c + ".dddw.Limit=" + r.is_limit) && ok;
    ok = modifyOk(dw, c + ".dddw.vscrollbar=yes") && ok;
    retrieveChild(dw.getChild(c));
    return ok ? 1 : -1;
}

int u_ncs_dwserver::uf_add_ddlb(DataStore& dw, std::string_view column, const u_ncs_dwobjectattrib& r,
                                bool flag) const {
    const std::string c(column);
    if (!flag) return plainEdit(dw, c) ? 1 : -1;
    bool ok = modifyOk(dw, c + ".values = " + vt::dw::tildeQuote(r.is_value, '"'));
    ok = modifyOk(dw, c + ".ddlb.allowedit = yes") && ok;
    return ok ? 1 : -1;
}

int u_ncs_dwserver::uf_setdwodddw(DataStore& dw, std::string_view column, std::string_view dataObject,
                                  std::string_view displayColumn, std::string_view dataColumn) const {
    return uf_setdwodddwpercent(dw, column, dataObject, displayColumn, dataColumn, -1);
}

// percent < 0: the width is left as it is (uf_setdwodddw).
int u_ncs_dwserver::uf_setdwodddwpercent(DataStore& dw, std::string_view column, std::string_view dataObject,
                                         std::string_view displayColumn, std::string_view dataColumn,
                                         int percent) const {
    const std::string c(column);
    if (D(dw, c + ".type") != "column") return -1;
    if (dataObject.empty()) {
        dw.modify(c + ".values=''");
        return -1;
    }
    std::string cmd = c + ".dddw.name=" + vt::dw::tildeQuote(dataObject) + " " + c +
                      ".dddw.datacolumn=" + vt::dw::tildeQuote(dataColumn) + " " + c +
                      ".dddw.displaycolumn=" + vt::dw::tildeQuote(displayColumn);
    if (percent >= 0) cmd += " " + c + ".dddw.percentwidth=" + std::to_string(percent);
    cmd += " " + c + ".dddw.vscrollbar=yes " + c + ".dddw.autohscroll=yes";
    return modifyOk(dw, cmd) ? 0 : -1;
}

int u_ncs_dwserver::uf_dwc_retrieve(DataStore& dw) const {
    Attribs cols;
    if (uf_getcolumninfo(dw, cols) != 1) return 0;
    const int count = vt::Integer(D(dw, "datawindow.column.count"));
    int found = 0;
    for (int i = 0; i < count; ++i) {
        if (cols[i].is_editstyle != "dddw") continue;
        retrieveChild(dw.getChild(cols[i].is_column));
        ++found;
    }
    return found;
}

// Retrieves every drop-down child that takes no retrieval argument, keeping the transaction it has. The
// child is asked for under the column's own name.
int u_ncs_dwserver::uf_refreshdddws(DataStore& dw) const {
    const long m = vt::Long(D(dw, "DataWindow.Column.Count"));
    int k = 0;
    Strings names, types;
    for (long i = 1; i <= m; ++i) {
        const std::string a = "#" + std::to_string(i);
        const std::string dataColumn = D(dw, a + ".DDDW.DataColumn");
        if (dataColumn.empty() || dataColumn == "?" || dataColumn == "!") continue;
        ++k;
        DataStore* child = dw.getChild(vt::Trim(D(dw, a + ".name")));
        if (!child) continue;
        if (uf_dwarguments(dwchild{child}, names, types) < 1) child->retrieve();
    }
    return k;
}

// ---------------------------------------------------------------------------------------------------------
// Retrieval arguments

int u_ncs_dwserver::uf_dwarguments(const DataStore& dw, Strings& names, Strings& types) const {
    std::string s = vt::Lower(D(dw, "DataWindow.Syntax"));
    const std::string key = "arguments=(";
    const size_t p = s.find(key);
    if (p == std::string::npos) return -1;
    s = s.substr(p + key.size());
    u_ncs_string str;
    Strings n, t;
    while (!s.empty()) {
        str.uf_gettoken(s, "\"");
        s = vt::Trim(s);
        n.push_back(str.uf_gettoken(s, "\""));
        s = vt::Trim(s);
        str.uf_gettoken(s, ",");
        s = vt::Trim(s);
        t.push_back(str.uf_gettoken(s, ")"));
        s = vt::Trim(s);
        if (!s.empty() && s.front() == ')') break;
    }
    names = std::move(n);
    types = std::move(t);
    return static_cast<int>(names.size());
}

int u_ncs_dwserver::uf_dwarguments(dwchild target, Strings& names, Strings& types) const {
    if (!target.child) {
        names.clear();
        types.clear();
        return -1;
    }
    const std::string s = vt::Lower(target.child->describe("DataWindow.Syntax"));
    u_ncs_string str;
    Strings n, t;
    size_t from = 0;
    for (;;) {
        const size_t p1 = s.find("arg(", from);
        if (p1 == std::string::npos) break;
        const size_t p2 = s.find("name", p1);
        const size_t p3 = p2 == std::string::npos ? std::string::npos : s.find("type", p2);
        if (p3 == std::string::npos) {
            // A clause without its keywords still counts; the text holds nothing more to read.
            n.emplace_back();
            t.emplace_back();
            break;
        }
        const std::string w = str.uf_globalreplace(s.substr(p2, p3 - p2), "~\"", "");
        n.push_back(vt::Trim(str.uf_getkeyvalue(w, "name", "=")));
        size_t p4 = s.find(')', p3);
        if (p4 == std::string::npos) p4 = s.size();
        t.push_back(vt::Trim(str.uf_getkeyvalue(s.substr(p3, p4 - p3), "type", "=")));
        from = p4;
    }
    names = std::move(n);
    types = std::move(t);
    return static_cast<int>(names.size());
}

// ---------------------------------------------------------------------------------------------------------
// Select-code pop-up

// Offers the code picker for an editable character cell with a drop-down data window. The picked code
// passes through the data window's itemchanged first: a rejection (1 or 2) leaves the cell as it was.
int u_ncs_dwserver::uf_selectcode(vt::DataWindow& adw, vt::DataWindowObject* dwo, long row) const {
    if (!dwo || dwo->type() != "column") return 0;
    const DataStore& dw = adw.model();
    const std::string name = dwo->property("name");
    if (D(dw, name + ".protect") != "0") return 0;
    const int tab = vt::Integer(D(dw, name + ".tabsequence"));
    if (tab == 0 || tab > 30000) return 0;
    if (D(dw, name + ".coltype").substr(0, 4) != "char") return 1;
    const std::string d = D(dw, name + ".dddw.name");
    if (d == "?" || d == "!" || d.empty()) return 0;
    const std::string c = D(dw, name + ".dddw.datacolumn");
    if (c == "?" || c == "!" || c.empty()) return 0;
    std::string parm = "[dataobject=" + d + "][valuecolumn=" + c + "]";
    const Value current = dw.getItemString(row, name);
    parm += current.isNull() ? std::string("[value=]") : "[value=" + current.toString() + "]";

    u_ncs_dwselectcodeattrib rec;
    rec.adw = &adw;
    rec.dwo = dwo;
    rec.row = row;
    rec.stringparm = parm;
    vt::Ref<vt::DataWindow> alive(&adw);
    vt::OpenWithParm("w_dwselectcode", rec);
    const int rtn = static_cast<int>(vt::message().doubleParm);
    const std::string code = vt::message().stringParm;
    if (rtn < 0) return rtn;
    if (!alive) return 0;
    if (rtn == 0 && code.empty()) {
        adw.setFocus();
        return 0;
    }
    adw.setRedraw(false);
    if (!code.empty()) {
        const long answer = adw.triggerEvent("itemchanged", {row, dwo, code}).toInt64();
        if (alive && answer != 1 && answer != 2) adw.setItem(row, name, Value(code));
    }
    if (alive) adw.setRedraw(true);
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// Database error report

std::string u_ncs_dwserver::dbErrorReport(const vt::Transaction& tr, std::string_view sqlError) {
    u_ncs_string str;
    std::string r = vt::maskPasswords(std::string(sqlError));
    r += "\r\n\r\n";
    auto line = [&](std::string_view label, std::string_view value) {
        r += label;
        r += value;
        r += "\r\n";
    };
    line("事务错误代码 : ", std::to_string(tr.SQLCode.value_or(0)));
    line("数据库错误代码 : ", std::to_string(tr.SQLDBCode));
    line("数据库管理系统 : ", tr.DBMS);
    line("数据库    : ", vt::maskPasswords(tr.Database));
    line("用户标识号 : ", tr.UserID);
    line("DBParm  : ", vt::maskPasswords(tr.DBParm));
    line("注册标识号 : ", tr.LogID);
    line("服务器名  : ", vt::maskPasswords(tr.ServerName));
    line("自动提交  : ", str.uf_boolean_to_string(tr.AutoCommit));
    line("数据库错误信息 : ", vt::maskPasswords(tr.SQLErrText));
    return r;
}

// "Not found" (100) is an answer, not an error: only negative codes are reported.
int u_ncs_dwserver::uf_db_error(vt::Transaction& tr, std::string_view sqlError) const {
    const long code = tr.SQLCode.value_or(0);
    if (code == 0 || code == 100) return 0;
    vt::OpenWithParm("w_system_error", dbErrorReport(tr, sqlError));
    return 1;
}
