// Describe and Modify: the property paths of a definition ("DataWindow.*", "#n.*", "<object>.<property>")
// and the commands that change it (assignments, "create kind(...)", "destroy [column] name").
//
// Describe answers "!" for an object or property that does not exist and "?" for a known property that
// has no value; every answer is text, object kinds and bands in lower case, visibility as "1"/"0".
// Modify works on a copy of the clause list and replaces the definition only when every command of the
// text succeeded, so a rejected command changes nothing; its answer is the error text or "".
#include <algorithm>
#include <array>

#include "datawindow/internal.h"

namespace vt::dw {
using namespace detail;

namespace {

constexpr std::string_view kNoSuch = "!";
constexpr std::string_view kNoValue = "?";

std::string_view firstSegment(std::string_view prop) {
    size_t dot = prop.find('.');
    return dot == std::string_view::npos ? prop : prop.substr(0, dot);
}

template <size_t N>
bool inList(std::string_view word, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Properties of a visual object, by their first segment (lower case).
bool knownObjectRoot(std::string_view root) {
    static constexpr std::array<std::string_view, 56> roots = {"x",
                                                               "y",
                                                               "width",
                                                               "height",
                                                               "x1",
                                                               "y1",
                                                               "x2",
                                                               "y2",
                                                               "band",
                                                               "tag",
                                                               "text",
                                                               "expression",
                                                               "format",
                                                               "alignment",
                                                               "border",
                                                               "color",
                                                               "background",
                                                               "visible",
                                                               "protect",
                                                               "tabsequence",
                                                               "filename",
                                                               "font",
                                                               "pen",
                                                               "brush",
                                                               "pointer",
                                                               "moveable",
                                                               "resizeable",
                                                               "slideleft",
                                                               "slideup",
                                                               "criteria",
                                                               "case",
                                                               "required",
                                                               "limit",
                                                               "multiline",
                                                               "dataobject",
                                                               "nest_arguments",
                                                               "trail_footer",
                                                               "newspaper",
                                                               "cornerheight",
                                                               "cornerwidth",
                                                               "originalsize",
                                                               "action",
                                                               "picturename",
                                                               "vtextalign",
                                                               "htextalign",
                                                               "suppress",
                                                               "suppressevents",
                                                               "defaultpicture",
                                                               "html",
                                                               "accessiblename",
                                                               "accessibledescription",
                                                               "accessiblerole",
                                                               "transparency",
                                                               "hidesnaked",
                                                               "enabled",
                                                               "display"};
    return inList(root, roots);
}

// Edit styles of a column, each a group of "<style>.*" properties.
constexpr std::array<std::string_view, 6> kStyles = {"dddw",         "ddlb",     "checkbox",
                                                     "radiobuttons", "editmask", "edit"};
bool isStyleRoot(std::string_view root) {
    return inList(root, kStyles);
}

// Properties that live in the column's "column=(...)" item of the table clause.
bool isTableColumnProp(std::string_view prop) {
    static constexpr std::array<std::string_view, 9> props = {
        "dbname", "key",        "update",        "updatewhereclause", "initial",
        "values", "validation", "validationmsg", "identity"};
    return inList(prop, props);
}

bool isYesNoColumnProp(std::string_view prop) {
    return prop == "key" || prop == "update" || prop == "updatewhereclause" || prop == "identity";
}

bool isGeometry(std::string_view prop) {
    static constexpr std::array<std::string_view, 8> props = {"x",  "y",  "width", "height",
                                                              "x1", "y1", "x2",    "y2"};
    return inList(prop, props);
}

// yes/no switches of edit styles: true/false are written back as yes/no.
bool isEditSwitch(std::string_view prop) {
    static constexpr std::array<std::string_view, 15> last = {
        "autoselect",  "autohscroll", "autovscroll", "vscrollbar",     "hscrollbar",
        "displayonly", "required",    "nilisnull",   "codetable",      "allowedit",
        "showlist",    "useellipsis", "spin",        "focusrectangle", "password"};
    size_t dot = prop.rfind('.');
    return inList(dot == std::string_view::npos ? prop : prop.substr(dot + 1), last);
}

bool isExpression(std::string_view v) {
    return v.find('\t') != std::string_view::npos;
}

// "yes"/"no" for the boolean words the scripts write; nullopt for anything else.
std::optional<std::string> yesNo(std::string_view v) {
    v = trim(v);
    if (equalsNoCase(v, "yes") || equalsNoCase(v, "true") || v == "1") return "yes";
    if (equalsNoCase(v, "no") || equalsNoCase(v, "false") || v == "0") return "no";
    return std::nullopt;
}

// "1"/"0" for visible and protect, whatever boolean word was written; expressions stay as they are.
std::optional<std::string> bit(std::string_view v) {
    if (isExpression(v)) return std::string(v);
    std::string_view t = trim(v);
    if (t == "1" || equalsNoCase(t, "yes") || equalsNoCase(t, "true")) return "1";
    if (t == "0" || equalsNoCase(t, "no") || equalsNoCase(t, "false")) return "0";
    return std::nullopt;
}

bool isIntegerOrExpression(std::string_view v) {
    long long n = 0;
    return isExpression(v) || parseInt(v, n);
}

std::string editStyleOf(const Clause& obj) {
    if (std::string_view explicitStyle = obj.get("edit.style"); !explicitStyle.empty())
        return Lower(explicitStyle);
    for (std::string_view style : kStyles) {
        for (const Item& it : obj.items) {
            std::string_view n = it.name;
            if (n.size() > style.size() && n[style.size()] == '.' && startsWithNoCase(n, style))
                return std::string(style);
        }
    }
    return "edit";
}

// A column or object reached by a path: the visual object, the table column item and its number.
struct Target {
    Clause* obj = nullptr;
    Item* tcol = nullptr;
    int number = 0;
    bool isColumn() const { return tcol != nullptr || (obj && equalsNoCase(obj->kind, "column")); }
};

Clause* columnObjectWithId(std::vector<Clause>& clauses, int id) {
    for (Clause& c : clauses) {
        long long n = 0;
        if (equalsNoCase(c.kind, "column") && parseInt(c.get("id"), n) && n == id) return &c;
    }
    return nullptr;
}

Target targetByNumber(std::vector<Clause>& clauses, int number) {
    Target t;
    std::vector<Item*> cols = tableColumns(findClause(clauses, "table"));
    if (number < 1 || number > int(cols.size())) return t;
    t.tcol = cols[number - 1];
    t.number = number;
    t.obj = columnObjectWithId(clauses, number);
    if (!t.obj) {
        Clause* named = findObject(clauses, listGet(*t.tcol, "name"));
        if (named && equalsNoCase(named->kind, "column")) t.obj = named;
    }
    return t;
}

Target targetByName(std::vector<Clause>& clauses, std::string_view name) {
    Target t;
    t.obj = findObject(clauses, name);
    std::vector<Item*> cols = tableColumns(findClause(clauses, "table"));
    if (t.obj) {
        if (!equalsNoCase(t.obj->kind, "column")) return t;
        long long id = 0;
        if (parseInt(t.obj->get("id"), id) && id >= 1 && id <= (long long)cols.size()) {
            t.number = int(id);
            t.tcol = cols[id - 1];
            return t;
        }
    }
    for (size_t k = 0; k < cols.size(); ++k) {
        if (equalsNoCase(listGet(*cols[k], "name"), name)) {
            t.number = int(k + 1);
            t.tcol = cols[k];
            if (!t.obj) t.obj = columnObjectWithId(clauses, t.number);
            break;
        }
    }
    return t;
}

// Resolves "#n" or a name.
Target target(std::vector<Clause>& clauses, std::string_view head) {
    if (!head.empty() && head.front() == '#') {
        long long n = 0;
        if (!parseInt(head.substr(1), n)) return {};
        return targetByNumber(clauses, int(n));
    }
    return targetByName(clauses, head);
}

// The value of a list property, answered as the syntax writes it: ("a", "b").
std::string listText(const Item& item) {
    std::string out;
    out += '(';
    for (size_t k = 0; k < item.list.size(); ++k) {
        if (k) out += ", ";
        const Item& e = item.list[k];
        if (e.isList) {
            out += listText(e);
        } else {
            if (!e.name.empty()) out += e.name + "=";
            emitValue(out, e);
        }
    }
    out += ')';
    return out;
}

// ---- Describe ----

std::string describeObject(const Target& t, std::string_view propOrig) {
    std::string prop = Lower(propOrig);
    std::string_view root = firstSegment(prop);
    if (prop == "type") return t.obj ? Lower(t.obj->kind) : "column";
    if (prop == "name") {
        if (t.obj && !t.obj->objectName().empty()) return std::string(t.obj->objectName());
        return t.tcol ? std::string(listGet(*t.tcol, "name")) : std::string(kNoSuch);
    }
    if (prop == "coltype")
        return t.tcol ? std::string(listGet(*t.tcol, "type", kNoValue)) : std::string(kNoSuch);
    if (prop == "id") {
        if (t.tcol) return std::to_string(t.number);
        return t.obj && t.obj->find("id") ? std::string(t.obj->get("id")) : std::string(kNoSuch);
    }
    if (prop == "values" && t.obj && t.obj->find("values")) return std::string(t.obj->get("values"));
    if (isTableColumnProp(prop)) {
        if (!t.tcol) return std::string(kNoSuch);
        for (const Item& it : t.tcol->list) {
            if (!equalsNoCase(it.name, prop)) continue;
            if (isYesNoColumnProp(prop)) return yesNo(it.value).value_or(it.value);
            return it.value;
        }
        return std::string(isYesNoColumnProp(prop) ? "no" : kNoValue);
    }
    if (prop == "edit.style") {
        if (!t.isColumn()) return std::string(kNoSuch);
        return t.obj ? editStyleOf(*t.obj) : "edit";
    }
    if (isStyleRoot(root)) {
        if (!t.isColumn()) return std::string(kNoSuch);
        if (t.obj) {
            if (const Item* it = t.obj->find(prop); it && !it->isList) {
                return isEditSwitch(prop) ? yesNo(it->value).value_or(it->value) : it->value;
            }
        }
        return std::string(prop == "radiobuttons.columns" ? "0" : kNoValue);
    }
    if (!t.obj || !knownObjectRoot(root)) return std::string(kNoSuch);
    if (const Item* it = t.obj->find(prop)) {
        if (it->isList) return listText(*it);
        if (prop == "visible" || prop == "protect") return bit(it->value).value_or(it->value);
        if (prop == "band") return Lower(it->value);
        return it->value;
    }
    // Defaults of properties the object does not write.
    if (prop == "visible") return "1";
    if (prop == "band") return "detail";
    if (prop == "protect" || prop == "border" || prop == "alignment" || prop == "tabsequence" ||
        isGeometry(prop))
        return "0";
    if (prop == "format" && (equalsNoCase(t.obj->kind, "column") || equalsNoCase(t.obj->kind, "compute")))
        return "[general]";
    return std::string(kNoValue);
}

// Datawindow-level properties (after "datawindow.", lower case) with the answer they have when unset.
struct DwDefault {
    std::string_view name;
    std::string_view value;
};
constexpr std::array<DwDefault, 25> kDwDefaults = {{
    {"units", "0"},
    {"timer_interval", "0"},
    {"zoom", "100"},
    {"readonly", "no"},
    {"color", "?"},
    {"print.preview", "no"},
    {"print.preview.rulers", "no"},
    {"print.preview.zoom", "100"},
    {"print.preview.buttons", "no"},
    {"print.orientation", "0"},
    {"print.paper.size", "0"},
    {"print.paper.source", "0"},
    {"print.margin.left", "0"},
    {"print.margin.right", "0"},
    {"print.margin.top", "0"},
    {"print.margin.bottom", "0"},
    {"print.scale", "0"},
    {"print.copies", "0"},
    {"print.collate", "yes"},
    {"print.page.range", ""},
    {"print.page.rangeinclude", "0"},
    {"print.filename", ""},
    {"print.documentname", ""},
    {"print.prompt", "no"},
    {"print.buttons", "no"},
}};

// Datawindow-level properties stored in the datawindow clause without a default of their own.
bool knownDwProp(std::string_view prop) {
    for (const DwDefault& d : kDwDefaults)
        if (d.name == prop) return true;
    static constexpr std::array<std::string_view, 12> names = {"sparse",
                                                               "verticalscrollposition",
                                                               "horizontalscrollposition",
                                                               "horizontalscrollposition2",
                                                               "horizontalscrollsplit",
                                                               "row.resize",
                                                               "selected.mouse",
                                                               "brushmode",
                                                               "transparency",
                                                               "hidegrayline",
                                                               "htmldw",
                                                               "nodata"};
    if (inList(prop, names)) return true;
    static constexpr std::array<std::string_view, 8> prefixes = {
        "print.", "grid.", "label.", "crosstab.", "richtext.", "tree.", "picture.", "gradient."};
    for (std::string_view p : prefixes)
        if (prop.starts_with(p)) return true;
    return false;
}

bool knownBandProp(std::string_view prop) {
    return prop == "height" || prop == "color" || prop == "pointer" || prop == "height.autosize";
}

std::string bandDefault(std::string_view prop) {
    if (prop == "height") return "0";
    if (prop == "color") return "536870912";
    return std::string(kNoValue);
}

// The table clause's item behind "datawindow.table.<prop>".
std::string_view tableItemFor(std::string_view prop) {
    if (prop == "select") return "retrieve";
    if (prop == "updatetable") return "update";
    if (prop == "updatewhere" || prop == "updatekeyinplace" || prop == "sort" || prop == "filter" ||
        prop == "procedure")
        return prop;
    return {};
}

// Splits "header.1.height" into band, group level (0 for none) and the band property.
struct BandPath {
    std::string_view band;
    int level = 0;
    std::string_view prop;
};

std::optional<BandPath> bandPath(std::string_view rest) {
    size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    BandPath p;
    p.band = rest.substr(0, dot);
    p.prop = rest.substr(dot + 1);
    if (!isBandName(p.band) && p.band != "trailer") return std::nullopt;
    size_t dot2 = p.prop.find('.');
    long long n = 0;
    if (dot2 != std::string_view::npos && parseInt(p.prop.substr(0, dot2), n)) {
        if (p.band != "header" && p.band != "trailer") return std::nullopt;
        p.level = int(n);
        p.prop = p.prop.substr(dot2 + 1);
    } else if (p.band == "trailer") {
        return std::nullopt;
    }
    return p;
}

std::string objectList(const std::vector<Clause>& clauses) {
    std::string out;
    for (const Clause& c : clauses) {
        if (!isVisualKind(c.kind) || c.objectName().empty()) continue;
        if (!out.empty()) out += '\t';
        out += c.objectName();
    }
    return out;
}

std::string bandList(const Definition& d) {
    std::vector<GroupSpec> groups = d.groups();
    std::string out = "header";
    for (const GroupSpec& g : groups) out += "\theader." + std::to_string(g.level);
    out += "\tdetail";
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) out += "\ttrailer." + std::to_string(g->level);
    out += "\tsummary\tfooter";
    return out;
}

std::string describeDataWindow(const Definition& d, std::string_view restOrig) {
    std::string rest = Lower(restOrig);
    if (rest == "column.count") return std::to_string(d.columnCount());
    if (rest == "objects") return objectList(d.clauses());
    if (rest == "bands") return bandList(d);
    if (rest == "syntax") return d.syntax();
    if (rest == "processing") return std::string(d.datawindowClause().get("processing", "0"));
    if (rest.starts_with("table.")) {
        std::string_view prop = std::string_view(rest).substr(6);
        const Clause* t = d.tableClause();
        std::string_view item = tableItemFor(prop);
        if (item.empty()) {
            const Item* it = t ? t->find(prop) : nullptr;
            return it && !it->isList ? it->value : std::string(kNoSuch);
        }
        const Item* it = t ? t->find(item) : nullptr;
        std::string_view v = it && !it->isList ? std::string_view(it->value) : std::string_view();
        if (prop == "select") return std::string(v);
        if (prop == "sort") return v.empty() ? std::string(kNoValue) : normalizeSort(v);
        if (prop == "updatewhere") return v.empty() ? "0" : std::string(v);
        if (prop == "updatekeyinplace") return v.empty() ? "no" : yesNo(v).value_or(std::string(v));
        return v.empty() ? std::string(kNoValue) : std::string(v);
    }
    if (std::optional<BandPath> bp = bandPath(rest)) {
        if (!knownBandProp(bp->prop)) return std::string(kNoSuch);
        if (bp->level > 0) {
            const Clause* g = findGroup(d.clauses(), bp->level);
            if (!g) return std::string(kNoSuch);
            std::string item = std::string(bp->band) + "." + std::string(bp->prop);
            const Item* it = g->find(item);
            return it && !it->isList ? it->value : bandDefault(bp->prop);
        }
        const Clause* band = findClause(d.clauses(), bp->band);
        const Item* it = band ? band->find(bp->prop) : nullptr;
        return it && !it->isList ? it->value : bandDefault(bp->prop);
    }
    if (!knownDwProp(rest)) return std::string(kNoSuch);
    if (const Item* it = d.datawindowClause().find(rest); it && !it->isList) return it->value;
    for (const DwDefault& def : kDwDefaults)
        if (def.name == rest) return std::string(def.value);
    return std::string(kNoValue);
}

// Finds the end of "Evaluate('expr', row)" starting at `at`; the expression ends at the quote that is
// followed by ", <row> )", so quotes inside it need no escape. npos when the text is no such call.
size_t evaluateEnd(std::string_view s, size_t at, std::string_view* expr = nullptr,
                   long long* row = nullptr) {
    if (!startsWithNoCase(s.substr(at), "evaluate")) return std::string_view::npos;
    size_t k = at + 8;
    auto blanks = [&](size_t& p) {
        while (p < s.size() && isBlank(s[p])) ++p;
    };
    blanks(k);
    if (k >= s.size() || s[k] != '(') return std::string_view::npos;
    ++k;
    blanks(k);
    if (k >= s.size() || (s[k] != '\'' && s[k] != '"')) return std::string_view::npos;
    char q = s[k++];
    for (size_t j = k; j < s.size(); ++j) {
        if (s[j] != q) continue;
        size_t m = j + 1;
        blanks(m);
        if (m >= s.size() || s[m] != ',') continue;
        ++m;
        blanks(m);
        size_t digits = m;
        if (digits < s.size() && (s[digits] == '-' || s[digits] == '+')) ++digits;
        size_t firstDigit = digits;
        while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') ++digits;
        if (digits == firstDigit) continue;
        size_t close = digits;
        blanks(close);
        if (close >= s.size() || s[close] != ')') continue;
        if (expr) *expr = s.substr(k, j - k);
        if (row) parseInt(s.substr(m, digits - m), *row);
        return close + 1;
    }
    return std::string_view::npos;
}

// ---- Modify ----

std::string validBand(const std::vector<Clause>& clauses, std::string_view band) {
    std::string b = Lower(trim(band));
    if (isBandName(b) || b == "foreground" || b == "background") return {};
    for (std::string_view prefix : {std::string_view("header."), std::string_view("trailer.")}) {
        long long n = 0;
        if (b.starts_with(prefix) && parseInt(std::string_view(b).substr(prefix.size()), n) &&
            findGroup(clauses, int(n)))
            return {};
    }
    return "Invalid band '" + std::string(band) + "'";
}

std::string assignObject(std::vector<Clause>& clauses, std::string_view head, std::string_view propOrig,
                         Item value) {
    Target t = target(clauses, head);
    if (!t.obj && !t.tcol) return "Unknown object '" + std::string(head) + "'";
    std::string prop = Lower(propOrig);
    std::string_view root = firstSegment(prop);
    if (prop == "type" || prop == "coltype" || prop == "name" || prop == "id" || prop == "edit.style")
        return "Property '" + std::string(propOrig) + "' cannot be changed";
    if (prop == "values" && t.obj && t.obj->find("values")) {
        t.obj->set(propOrig, std::move(value.value), value.quoted);
        return {};
    }
    if (isTableColumnProp(prop)) {
        if (!t.tcol) return "Unknown property '" + std::string(propOrig) + "' of '" + std::string(head) + "'";
        if (isYesNoColumnProp(prop)) {
            std::optional<std::string> v = yesNo(value.value);
            if (!v) return "Invalid value '" + value.value + "' for " + std::string(propOrig);
            value.value = *v;
        }
        listSet(*t.tcol, propOrig, std::move(value.value), value.quoted);
        return {};
    }
    if (!t.obj) return "Column '" + std::string(listGet(*t.tcol, "name")) + "' has no object to change";
    if (isStyleRoot(root)) {
        if (!t.isColumn())
            return "Unknown property '" + std::string(propOrig) + "' of '" + std::string(head) + "'";
        // Setting a property of another edit style switches the column to that style; a property of the
        // plain edit (displayonly, limit, ...) set on a column of another style changes that property only.
        if (editStyleOf(*t.obj) != root && root != "edit") {
            std::erase_if(t.obj->items, [&](const Item& it) {
                std::string_view r = firstSegment(it.name);
                return r.size() < it.name.size() && isStyleRoot(Lower(r)) && !equalsNoCase(r, root);
            });
            t.obj->remove("edit.style");
        }
        if (isEditSwitch(prop)) value.value = yesNo(value.value).value_or(value.value);
        t.obj->set(propOrig, std::move(value.value), value.quoted);
        return {};
    }
    if (!knownObjectRoot(root))
        return "Unknown property '" + std::string(propOrig) + "' of '" + std::string(head) + "'";
    if (isGeometry(prop) && !isIntegerOrExpression(value.value))
        return "Invalid value '" + value.value + "' for " + std::string(propOrig);
    if (prop == "band") {
        if (std::string e = validBand(clauses, value.value); !e.empty()) return e;
    }
    if (prop == "visible" || prop == "protect") {
        std::optional<std::string> v = bit(value.value);
        if (!v) return "Invalid value '" + value.value + "' for " + std::string(propOrig);
        value.value = *v;
    }
    t.obj->set(propOrig, std::move(value.value), value.quoted);
    return {};
}

std::string assignDataWindow(std::vector<Clause>& clauses, std::string_view restOrig, Item value) {
    std::string rest = Lower(restOrig);
    auto invalid = [&] {
        return "Invalid value '" + value.value + "' for DataWindow." + std::string(restOrig);
    };
    if (rest == "column.count" || rest == "objects" || rest == "bands" || rest == "syntax" ||
        rest == "processing")
        return "Property 'DataWindow." + std::string(restOrig) + "' cannot be changed";
    if (rest.starts_with("table.")) {
        std::string_view prop = std::string_view(rest).substr(6);
        std::string_view item = tableItemFor(prop);
        if (item.empty()) return "Unknown property 'DataWindow." + std::string(restOrig) + "'";
        if (prop == "updatewhere") {
            long long n = -1;
            if (!parseInt(value.value, n) || n < 0 || n > 2) return invalid();
        } else if (prop == "updatekeyinplace") {
            std::optional<std::string> v = yesNo(value.value);
            if (!v) return invalid();
            value.value = *v;
        }
        Clause& table = ensureClause(clauses, "table");
        if (value.value.empty() && prop != "select") {
            table.remove(item);
        } else {
            table.set(item, std::move(value.value),
                      prop == "select" || prop == "sort" || prop == "filter" || value.quoted);
        }
        return {};
    }
    if (std::optional<BandPath> bp = bandPath(rest)) {
        if (!knownBandProp(bp->prop)) return "Unknown property 'DataWindow." + std::string(restOrig) + "'";
        if (bp->prop == "height" && !isIntegerOrExpression(value.value)) return invalid();
        if (bp->level > 0) {
            Clause* g = findGroup(clauses, bp->level);
            if (!g) return "Unknown band 'DataWindow." + std::string(restOrig) + "'";
            g->set(std::string(bp->band) + "." + std::string(bp->prop), std::move(value.value), value.quoted);
            return {};
        }
        ensureClause(clauses, bp->band).set(bp->prop, std::move(value.value), value.quoted);
        return {};
    }
    if (!knownDwProp(rest)) return "Unknown property 'DataWindow." + std::string(restOrig) + "'";
    if (rest == "zoom" || rest == "print.preview.zoom") {
        std::string_view v = trim(value.value);
        if (v.ends_with('%')) v.remove_suffix(1);
        long long n = 0;
        if (!parseInt(v, n) || n <= 0) return invalid();
        value.value = std::to_string(n);
        value.quoted = false;
    } else if (rest == "readonly" || rest == "print.preview" || rest == "print.preview.rulers" ||
               rest == "print.prompt" || rest == "print.buttons" || rest == "print.preview.buttons" ||
               rest == "print.collate") {
        std::optional<std::string> v = yesNo(value.value);
        if (!v) return invalid();
        value.value = *v;
    } else if (rest == "units" || rest == "print.orientation" || rest == "print.paper.size" ||
               rest == "print.paper.source" || rest.starts_with("print.margin.") || rest == "print.copies" ||
               rest == "print.scale") {
        long long n = 0;
        if (!parseInt(value.value, n)) return invalid();
    }
    // Keep the spelling the syntax uses for a new datawindow property: lower case.
    Clause& dw = clauses.front();
    if (Item* it = dw.find(rest)) {
        it->value = std::move(value.value);
        it->quoted = value.quoted;
    } else {
        dw.items.push_back(Item{rest, std::move(value.value), {}, false, value.quoted});
    }
    return {};
}

std::string assign(std::vector<Clause>& clauses, std::string_view path, Item value) {
    size_t dot = path.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == path.size())
        return "Invalid property '" + std::string(path) + "'";
    std::string_view head = path.substr(0, dot);
    std::string_view rest = path.substr(dot + 1);
    if (equalsNoCase(head, "datawindow")) return assignDataWindow(clauses, rest, std::move(value));
    return assignObject(clauses, head, rest, std::move(value));
}

std::string createObject(std::vector<Clause>& clauses, std::string kind, std::vector<Item> items) {
    if (!isVisualKind(kind)) return "Unknown object type '" + kind + "'";
    Clause obj{std::move(kind), std::move(items)};
    std::string_view name = obj.objectName();
    if (!name.empty() && findObject(clauses, name))
        return "Object '" + std::string(name) + "' already exists";
    if (const Item* band = obj.find("band")) {
        if (std::string e = validBand(clauses, band->value); !e.empty()) return e;
    }
    if (Item* visible = obj.find("visible")) {
        std::optional<std::string> v = bit(visible->value);
        if (!v) return "Invalid value '" + visible->value + "' for visible";
        visible->value = *v;
    }
    clauses.push_back(std::move(obj));
    return {};
}

// Removes an object; "destroy column" also removes its table column and renumbers the columns after it.
// A name that is no object changes nothing.
void destroyObject(std::vector<Clause>& clauses, std::string_view name, bool column) {
    if (column) {
        Target t = targetByName(clauses, name);
        if (t.tcol) {
            Clause* table = findClause(clauses, "table");
            Item* gone = t.tcol;
            std::erase_if(table->items, [&](const Item& it) { return &it == gone; });
            int removed = t.number;
            std::erase_if(clauses, [&](const Clause& c) {
                long long id = 0;
                return equalsNoCase(c.kind, "column") && parseInt(c.get("id"), id) && id == removed;
            });
            for (Clause& c : clauses) {
                long long id = 0;
                if (equalsNoCase(c.kind, "column") && parseInt(c.get("id"), id) && id > removed)
                    c.set("id", std::to_string(id - 1));
            }
        }
    }
    if (Clause* obj = findObject(clauses, name)) {
        std::erase_if(clauses, [&](const Clause& c) { return &c == obj; });
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

std::vector<std::string_view> splitDescribePaths(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        if (i >= s.size()) break;
        size_t start = i;
        size_t end = evaluateEnd(s, i);
        if (end != std::string_view::npos) {
            i = end;
        } else {
            while (i < s.size() && !isBlank(s[i])) ++i;
        }
        out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::vector<SortTerm> parseSortTerms(std::string_view criteria) {
    std::vector<SortTerm> out;
    auto addTerm = [&](std::string_view term) {
        term = trim(term);
        if (term.empty()) return;
        SortTerm t{term, false};
        size_t blank = term.find_last_of(" \t");
        if (blank != std::string_view::npos) {
            std::string_view word = term.substr(blank + 1);
            if (equalsNoCase(word, "a") || equalsNoCase(word, "asc") || equalsNoCase(word, "d") ||
                equalsNoCase(word, "desc")) {
                t.descending = lowerAscii(word[0]) == 'd';
                t.expression = trim(term.substr(0, blank));
            }
        }
        out.push_back(t);
    };
    int depth = 0;
    char quote = 0;
    size_t start = 0;
    for (size_t k = 0; k < criteria.size(); ++k) {
        char ch = criteria[k];
        if (quote) {
            if (ch == '~' && k + 1 < criteria.size())
                ++k;
            else if (ch == quote)
                quote = 0;
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
        } else if (ch == '(') {
            ++depth;
        } else if (ch == ')') {
            --depth;
        } else if (ch == ',' && depth == 0) {
            addTerm(criteria.substr(start, k - start));
            start = k + 1;
        }
    }
    addTerm(criteria.substr(start));
    return out;
}

std::string normalizeSort(std::string_view criteria) {
    std::string out;
    for (const SortTerm& t : parseSortTerms(criteria)) {
        if (!out.empty()) out += ", ";
        out += t.expression;
        out += t.descending ? " D" : " A";
    }
    return out;
}

std::string Definition::describeOne(std::string_view path) const {
    path = trim(path);
    std::string_view expr;
    long long row = 0;
    if (evaluateEnd(path, 0, &expr, &row) != std::string_view::npos)
        return hook_.fn ? hook_.fn(expr, row) : std::string(kNoSuch);
    size_t dot = path.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == path.size()) return std::string(kNoSuch);
    std::string_view head = path.substr(0, dot);
    std::string_view rest = path.substr(dot + 1);
    if (equalsNoCase(head, "datawindow")) return describeDataWindow(*this, rest);
    Target t = target(const_cast<std::vector<Clause>&>(clauses_), head);
    if (!t.obj && !t.tcol) return std::string(kNoSuch);
    return describeObject(t, rest);
}

std::string Definition::describe(std::string_view paths) const {
    std::string out;
    bool first = true;
    for (std::string_view p : splitDescribePaths(paths)) {
        if (!first) out += '\n';
        first = false;
        out += describeOne(p);
    }
    return out;
}

std::string Definition::modify(std::string_view commands) {
    std::vector<Clause> work = clauses_;
    Cursor c;
    c.s = commands;
    auto failed = [&](std::string what) {
        c.fail(std::move(what));
        return c.error;
    };
    for (;;) {
        c.skipBlanks();
        if (c.atEnd()) break;
        std::string word = readName(c);
        if (word.empty()) return failed(std::string("unexpected '") + c.peek() + "'");
        std::string error;
        if (equalsNoCase(word, "create")) {
            c.skipBlanks();
            std::string kind = readName(c);
            c.skipBlanks();
            if (kind.empty() || c.peek() != '(') return failed("expecting an object type and '('");
            ++c.i;
            std::vector<Item> items;
            if (!readItems(c, items, false)) return c.error;
            error = createObject(work, std::move(kind), std::move(items));
        } else if (equalsNoCase(word, "destroy")) {
            c.skipBlanks();
            std::string name = readName(c);
            bool column = false;
            if (equalsNoCase(name, "column")) {
                size_t back = c.i;
                c.skipBlanks();
                std::string next = readName(c);
                if (next.empty()) {
                    c.i = back;
                } else {
                    column = true;
                    name = std::move(next);
                }
            }
            if (name.empty()) return failed("expecting an object name after destroy");
            destroyObject(work, name, column);
        } else {
            c.skipBlanks();
            if (c.peek() != '=') return failed("expecting '=' after " + word);
            ++c.i;
            c.skipBlanks();
            if (c.atEnd()) return failed("missing value for " + word);
            Item value;
            if (!readValue(c, value, false)) return c.error;
            if (value.isList) return failed("a list is no value for " + word);
            error = assign(work, word, std::move(value));
        }
        if (!error.empty()) return error;
    }
    clauses_ = std::move(work);
    ++revision_;
    return {};
}

// Objects are drawn in the order of their clauses: the front is after every other object, the back before
// the first one.
int Definition::setPosition(std::string_view name, std::string_view band, bool toFront) {
    Clause* found = detail::findObject(clauses_, name);
    if (!found) return -1;
    Clause moved = std::move(*found);
    clauses_.erase(clauses_.begin() + (found - clauses_.data()));
    if (!band.empty()) moved.set("band", std::string(band));
    auto at = clauses_.end();
    if (!toFront) {
        at = std::find_if(clauses_.begin(), clauses_.end(),
                          [](const Clause& c) { return isVisualKind(c.kind) && !c.objectName().empty(); });
    }
    clauses_.insert(at, std::move(moved));
    ++revision_;
    return 1;
}

}  // namespace vt::dw
