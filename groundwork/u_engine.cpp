/*
 * Cuts SELECT statements into clauses by text search and builds on that to add a rights condition
 * to a statement. split_sql looks for keywords outside parentheses in an upper-case copy and cuts
 * the original at the same positions; qx_read_mk_sql calls it repeatedly to take a statement apart
 * and put it together again. The right checks read their flags through the shared transaction
 * sqlca. Creating the object also records the screen size, folder and computer name, and one
 * method sets the protection of a data window's columns.
 */
#include "u_engine.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

#include <array>
#include <filesystem>

#include "dwcontrol/datawindow_control.h"
#include "sql/transaction.h"
#include "window/dialogs.h"
#include "window/graphics.h"
#include "window/registry.h"

namespace {

// The splitter's keywords in search order.
const std::array<QString, 8> kKeywords = {u"SELECT"_qs,   u"INTO"_qs,   u"FROM"_qs,     u"WHERE"_qs,
                                          u"GROUP BY"_qs, u"HAVING"_qs, u"ORDER BY"_qs, u"COMPUTE"_qs};

// Strips only the space character; tabs and line breaks at the ends stay, unlike with
// QString::trimmed.
QString trimBlanks(QString s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

// Only the Latin letters change, so that positions in the copy and in the original agree.
QString upperAscii(QString s) {
    // A full upper-casing could change the length, as "ß" becomes "SS", and every later position
    // would then be off.
    for (auto& c : s)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return s;
}

// Parentheses open before 1-based position `pos` (quoted literals are not told apart).
int depthBefore(const QString& text, qsizetype pos) {
    int depth = 0;
    for (qsizetype i = 0; i < pos - 1 && i < text.size(); ++i) {
        if (text[i] == u'(')
            ++depth;
        else if (text[i] == u')')
            --depth;
    }
    return depth;
}

// Doubles single quotes, so that a'b becomes a''b and can stand inside a quoted SQL literal.
std::string doubled(std::string_view s) {
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

bool blank(const std::optional<std::string>& s) {
    return !s || s->empty();
}

std::string trim(std::string_view s) {
    return trimBlanks(QString::fromUtf8(s.data(), qsizetype(s.size()))).toStdString();
}

}  // namespace

u_engine::u_engine() : dt_buf(std::make_unique<vt::dw::DataStore>()) {
    setClassName("u_engine");
    // Without a GUI application or a primary screen both sizes stay 0.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = app->primaryScreen()) {
            screenwidth = vt::pixelsToUnitsX(screen->geometry().width());
            screenheight = vt::pixelsToUnitsY(screen->geometry().height());
        }
    }
    // With the error code, current_path reports a failure through ec instead of throwing, and
    // current_dir is then empty.
    std::error_code ec;
    current_dir = trim(std::filesystem::current_path(ec).string());
    computer_name = trim(QSysInfo::machineHostName().toStdString());
}

u_engine::~u_engine() = default;

std::string u_engine::split_sql(std::string_view sql_source, std::string_view key_word,
                                std::string_view part_name) const {
    const QString keyword =
        upperAscii(trimBlanks(QString::fromUtf8(key_word.data(), qsizetype(key_word.size()))));
    // The keyword must match the list exactly after trimming and upper-casing, so "group by" is
    // found but the same words with two blanks between them are not.
    if (std::find(kKeywords.begin(), kKeywords.end(), keyword) == kKeywords.end()) {
        vt::MessageBox("错误", "SQL 语句无此关键字！", vt::MsgIcon::StopSign, vt::MsgButtons::OK);
        return {};
    }
    const QString part =
        upperAscii(trimBlanks(QString::fromUtf8(part_name.data(), qsizetype(part_name.size()))));

    QString padded = trimBlanks(QString::fromUtf8(sql_source.data(), qsizetype(sql_source.size())));
    // Keywords are searched with a blank on each side. Turning line breaks into blanks and padding
    // both ends lets a keyword match at the start of a line or of the whole text. The results can
    // carry these extra blanks, so callers trim them.
    padded.replace(u'\r', u' ').replace(u'\n', u' ');
    padded = u' ' + padded + u' ';
    const QString upper = upperAscii(padded);

    // The keyword at depth 0; positions are 1-based, as the clause arithmetic below counts them.
    const QString searched = u' ' + keyword + u' ';
    qsizetype from = 1, at = 0;
    for (;;) {
        at = upper.indexOf(searched, from - 1) + 1;
        if (at == 0) return {};
        // A match inside parentheses belongs to a subquery: in "select (select b from c) from t"
        // the first FROM has depth 1 and is passed over.
        if (depthBefore(upper, at) == 0) break;
        from = at + keyword.size() + 2;
    }
    // at is the blank before the keyword and start the first character after the blank behind it.
    // For "select a from t" and FROM, at is 10 and start is 10 + 4 + 2 = 16, the "t".
    const qsizetype start = at + keyword.size() + 2;

    // The clause ends at the first following keyword at depth 0 that starts before character 10,000.
    constexpr qsizetype kNoEnd = 10000;
    qsizetype end = kNoEnd;
    for (auto other : kKeywords) {
        if (other == keyword) continue;
        const QString next = u' ' + other + u' ';
        qsizetype search = start;
        for (;;) {
            const qsizetype p = upper.indexOf(next, search - 1) + 1;
            // Only a match before the current end is of interest, so end shrinks to the nearest
            // following keyword whatever the order of the list.
            if (p == 0 || p >= end) break;
            if (depthBefore(upper, p) == 0) {
                end = p;
                break;
            }
            search = p + next.size();
        }
    }
    // With no further keyword the clause ends at the closing pad blank. For "select a from t" that
    // is position 17, so the clause is the single character at 16 and BEHIND returns just that
    // blank.
    if (end == kNoEnd) end = padded.size();
    // A keyword at the very end has no clause: "select a from" pads to 15 characters while start
    // is 16. FORWARD and BEHIND come back empty in that case too.
    if (start >= end) return {};

    if (part == u"FORWARD") return padded.left(start - keyword.size() - 3).toStdString();
    if (part == u"BEHIND") return padded.mid(end - 1).toStdString();
    return padded.mid(start - 1, end - start).toStdString();
}

std::string u_engine::qx_read_mk_sql(std::string_view sql_source,
                                     const std::optional<std::string>& mscode) const {
    if (blank(mscode)) return std::string(sql_source);
    const std::string oldWhere = trim(split_sql(sql_source, "where", "middle"));
    // The WHERE clause is taken out first, so that what follows FROM begins with GROUP BY, ORDER
    // BY or the like and the new WHERE can go between. "select A from T where B=1 order by A"
    // splits into "select A", "T" and "order by A".
    const std::string noWhere = oldWhere.empty() ? std::string(sql_source)
                                                 : split_sql(sql_source, "where", "forward") + " " +
                                                       split_sql(sql_source, "where", "behind");
    const std::string oldFrom = trim(split_sql(noWhere, "from", "middle"));
    const std::string forward = trim(split_sql(noWhere, "from", "forward"));
    const std::string behind = trim(split_sql(noWhere, "from", "behind"));
    // The module code serves as a table name here: for "AB" the column is AB.YWY, so the statement
    // must select from a table or alias AB.
    const std::string person = *mscode + ".YWY";
    if (qx_gs_rw(*mscode, "R")) return std::string(sql_source);

    const vt::Value who = vt::globals().get("g_ry_code");
    const std::string rights = "BMRY.RY_CODE=" + person +
                               (qx_bm_rw(*mscode, "R") ? " AND (BMRY.BM_CODE='" : " AND (BMRY.RY_CODE='") +
                               "' OR BMRY.QXBM LIKE '" + "'" + " OR " + person +
                               " in (select BDTR from QXRZD where MS_CODE='" + doubled(*mscode) +
                               "' AND DTR='" + doubled(who.isNull() ? std::string() : who.toString()) + "'))";
    // The parentheses keep an OR in the old condition from reaching past the rights condition:
    // "B=1 or C=2" must not let rows through on C=2 alone.
    const std::string where = oldWhere.empty() ? rights : "(" + rights + ") AND (" + oldWhere + ")";
    // BMRY joins the FROM list because the rights condition refers to its columns.
    return forward + " from " + oldFrom + ",BMRY" + " where " + where + " " + behind;
}

bool u_engine::qx_gs_rw(std::string_view ms_code, std::string_view rwbj) const {
    // The flag starts at 0, so an rwbj other than exactly "R" or "W" runs no query and gives
    // false.
    int16_t flag = 0;
    if (rwbj == "R")
        vt::sqlca().selectInto("select TGSKDBJ from CTMS where MS_CODE = :a", {vt::Value(ms_code)}, {&flag});
    else if (rwbj == "W")
        vt::sqlca().selectInto("select TGSKXBJ from CTMS where MS_CODE = :a", {vt::Value(ms_code)}, {&flag});
    return flag == 1;
}

bool u_engine::qx_bm_rw(std::string_view, std::string_view rwbj) const {
    if (rwbj == "R") return false;
    if (rwbj == "W") return false;
    return false;
}

bool u_engine::qx_enter(const std::optional<std::string>& mk_code) const {
    return blank(mk_code);
}
bool u_engine::qx_sign(const std::optional<std::string>& mk_code) const {
    return blank(mk_code);
}
bool u_engine::qx_write(const std::optional<std::string>& mk_code) const {
    return blank(mk_code);
}

bool u_engine::qx_write_one_record(const std::optional<std::string>& mscode_in,
                                   const std::optional<std::string>& ywy) const {
    // A null ywy is allowed straight away, while an empty one goes on to the checks.
    if (blank(mscode_in) || !ywy) return true;
    const std::string mscode = upperAscii(QString::fromStdString(trim(*mscode_in))).toStdString();
    // A code made only of blanks passes the first test and becomes empty through trimming, so it
    // is tested again.
    if (mscode.empty()) return true;
    if (qx_gs_rw(mscode, "W")) return true;
    std::string code;
    if (qx_bm_rw(mscode, "W"))
        vt::sqlca().selectInto("select BM_CODE from BMRY where RY_CODE = :a", {vt::Value(*ywy)}, {&code});
    vt::sqlca().selectInto("select QXBM from BMRY where RY_CODE = :a", {vt::Value(*ywy)}, {&code});
    return code == mscode;
}

int u_engine::set_dw_edit_protect(vt::DataWindow& data_win, std::optional<bool> value_bool) const {
    // A null value counts as false and unprotects the columns.
    const char* value = value_bool.value_or(false) ? "1" : "0";
    const long count = std::atol(data_win.describe("DataWindow.Column.Count").c_str());
    std::string text;
    for (long n = 1; n <= count; ++n) {
        const std::string band = trim(data_win.describe("#" + std::to_string(n) + ".band"));
        // Columns whose band cannot be read are left out. For two usable columns and true, the
        // text is "#1.PROTECT=1 #2.PROTECT=1 ".
        if (band.empty() || band == "?" || band == "!") continue;
        text += "#" + std::to_string(n) + ".PROTECT=" + value + " ";
    }
    data_win.modify(text);
    return 1;
}
