/*
 * Turns what a clerk types into an edit box into a vehicle's id and hands that id to the owner's
 * load callback. Each box gets a key-down handler that ignores keys that type nothing, blanks the
 * shown vehicle on any other key and searches on Enter. Name boxes count the matches in the
 * database and open the finder when several remain; number boxes run a find function that answers
 * an id. The finder exchanges its input and its pick through the shared popwindowreturn. The free
 * functions at the end create the labels and boxes and fill the vehicle card.
 */
#include "vehicle_lookup.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "f_dberror_box.h"
#include "finder_search.h"
#include "host_globals.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "window/dialogs.h"

namespace {

constexpr long kYellow = 65535;
constexpr long kWhite = 16777215;

// Empty text is refused, so a lone "-" or "+" is no whole number in isWholeNumber either.
bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A whole number: digits after an optional sign.
bool isWholeNumber(std::string_view s) {
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
    return allDigits(s);
}

}  // namespace

// The key handlers capture this object and call both callbacks without testing them. The lookup
// must therefore outlive the boxes it serves, and neither callback may be empty.
vehicle_lookup::vehicle_lookup(std::string finder, std::function<void()> blank,
                               std::function<void(long)> load)
    : finder_(std::move(finder)), blank_(std::move(blank)), load_(std::move(load)) {}

// A key that only leaves the box is no key of a new search and blanks nothing: Esc, which leaves the
// window (through its close request, which may ask to keep what hangs on the vehicle shown), Tab and
// Shift+Tab, which move the keyboard on, and the modifier pressed ahead of the key it changes (Shift of
// Shift+Tab).
bool vehicle_lookup::typesNothing(long key) {
    for (long leaving : {vt::KeyEscape, vt::KeyTab, vt::KeyShift, vt::KeyControl, vt::KeyAlt})
        if (key == leaving) return true;
    return false;
}

// Gaining the focus triggers the same event as a click, so in both cases the whole text is
// selected and the next key typed replaces it.
void vehicle_lookup::focusColours(vt::SingleLineEdit* box) {
    box->on("ue_clicked", [box](vt::Args&) { box->selectText(1, static_cast<int>(box->text().size())); });
    box->on("getfocus", [box](vt::Args&) {
        box->triggerEvent("ue_clicked");
        box->setBackColor(kYellow);
    });
    box->on("losefocus", [box](vt::Args&) { box->setBackColor(kWhite); });
}

// Answers 0 for text that is no whole number as well as for zero itself: " -0042" gives -42, "12a"
// gives 0.
long vehicle_lookup::wholeNumber(std::string_view text) {
    const std::string t = vt::Trim(text);
    if (!isWholeNumber(t)) return 0;
    std::string_view digits = t;
    const bool negative = digits[0] == '-';
    if (digits[0] == '-' || digits[0] == '+') digits.remove_prefix(1);
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
    // Counted after the leading zeros are gone, so "0000000000042" still gives 42. Nine digits fit
    // a 32-bit long, so std::stol cannot overflow here.
    if (digits.size() > 9) return 0;
    const long n = std::stol(std::string(digits));
    return negative ? -n : n;
}

// Answers the id, 0 when no record has the number, or null after a database error that was already
// reported. The LIKE merely narrows the rows: for 42 it fetches "0042", "142" and "A42", and the
// comparison in the loop keeps "0042". The sign is left out of the pattern so that -42 also finds
// "-042". Of several records with the same number, the lowest id wins.
std::optional<long> vehicle_lookup::idByArchiveNumber(long number) {
    // Registration numbers are text: only those that are whole numbers compare, as numbers.
    vt::Transaction& tx = vt::sqlca();
    auto cursor = tx.declareCursor(
        "select id, 登记编号 from table_车辆登记表 where ltrim(rtrim(登记编号)) like :p order by id",
        {vt::Value("%" + std::to_string(number < 0 ? -number : number))});
    if (cursor->open() != 0) {
        f_dberror_box(tx.SQLErrText);
        return std::nullopt;
    }
    long found = 0;
    int64_t id = 0;
    std::string code;
    long rc;
    while ((rc = cursor->fetch({&id, &code})) == 0) {
        const std::string t = vt::Trim(code);
        if (isWholeNumber(t) && wholeNumber(t) == number) {
            found = static_cast<long>(id);
            break;
        }
    }
    cursor->close();
    // rc still holds the last fetch's answer: 0 after a match, -1 after an error, anything else at
    // the end of the rows.
    if (rc == -1) {
        f_dberror_box(tx.SQLErrText);
        return std::nullopt;
    }
    return found;
}

void vehicle_lookup::plateBox(vt::SingleLineEdit* box, std::string notFoundText, Match match) {
    // The column is what the count searches, while the second name is the kind handed to the
    // finder; here the two differ.
    nameBox(box, "table_车辆登记表", "车牌号码", "车号尾数", "提示", std::move(notFoundText), match);
}

void vehicle_lookup::ownerBox(vt::SingleLineEdit* box, std::string notFoundText, Match match) {
    nameBox(box, "table_车辆登记表", "车主姓名", "车主姓名", "提示", std::move(notFoundText), match);
}

void vehicle_lookup::nameBox(vt::SingleLineEdit* box, const char* table, const char* column,
                             const char* finderKind, std::string title, std::string notFoundText,
                             Match match) {
    // The vector type has to be spelled out: bare braces around one pointer would match this same
    // overload again and recurse without end.
    nameBox(box, table, std::vector<std::string>{column}, finderKind, std::move(title),
            std::move(notFoundText), match);
}

void vehicle_lookup::nameBox(vt::SingleLineEdit* box, const char* table, std::vector<std::string> columns,
                             const char* finderKind, std::string title, std::string notFoundText,
                             Match match) {
    focusColours(box);
    box->bindEvent("en_downkey", vt::EventId::KeyDown);
    box->on("en_downkey",
            [this, box, table, columns, finderKind, title, notFoundText, match](vt::Args& a) -> vt::Value {
                if (typesNothing(a.toLong(0))) return 0;
                // Runs for Enter too, so a search that finds nothing leaves a blank card, not the
                // previous vehicle. The box is read after this call, so the blank callback must
                // leave its text alone.
                blank_();
                if (a.toLong(0) != vt::KeyEnter) return 0;
                search(table, columns, finderKind, vt::Trim(box->text()), title, notFoundText, match);
                return 0;
            });
}

// Counts first and then chooses: none gives the message, one loads at once, several go to the
// finder. A failed statement is reported where it happens and ends the search.
void vehicle_lookup::search(const char* table, const std::vector<std::string>& columns,
                            const char* finderKind, const std::string& text, const std::string& title,
                            const std::string& notFoundText, Match match) {
    vt::Transaction& tx = vt::sqlca();
    // Builds the part that the count and the id query share, so both see the same condition.
    // Columns a and b with Contains give "where a like :p0 or b like :p1", with the pattern added
    // once per placeholder. Table and column names are joined in as they stand and must be the
    // program's own; the typed text goes as a parameter.
    const auto condition = [&](Match m) {
        if (m == Match::WholeOrPart) m = Match::Contains;
        const vt::Value pattern(m == Match::Contains ? "%" + text + "%" : text);
        std::pair<std::string, std::vector<vt::Value>> c{std::string(" from ") + table + " where ", {}};
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) c.first += " or ";
            c.first += columns[i] + (m == Match::Contains ? " like :p" : " = :p") + std::to_string(i);
            c.second.push_back(pattern);
        }
        return c;
    };
    // The vehicles matched, and the one vehicle when there is one (0 when there are none or several);
    // null on a failed statement, which is reported.
    const auto matched = [&](Match m) -> std::optional<std::pair<int64_t, int64_t>> {
        const auto [where, params] = condition(m);
        int64_t count = 0;
        tx.selectInto("select count(*)" + where, params, {&count});
        // A missing SQLCode counts as a failure, the same as -1.
        if (tx.SQLCode.value_or(-1) == -1) {
            f_dberror_box(tx.SQLErrText);
            return std::nullopt;
        }
        int64_t id = 0;
        // The id is read only for a single match, since the query has room for one row. If that
        // row is gone by the second query, id stays 0 and the caller loads nothing.
        if (count == 1) {
            tx.selectInto("select id" + where, params, {&id});
            if (tx.SQLCode.value_or(-1) == -1) {
                f_dberror_box(tx.SQLErrText);
                return std::nullopt;
            }
        }
        return std::pair{count, id};
    };
    auto found = matched(match);
    if (!found) return;
    if (found->first <= 0) {
        vt::MessageBox(title, notFoundText);
        return;
    }
    // A whole plate typed into a box that takes it so is that vehicle, whatever other plates contain it;
    // every other box that finds a part asks the clerk to pick among all the plates holding the text.
    if (found->first > 1 && match == Match::WholeOrPart) {
        const auto exact = matched(Match::Equals);
        if (!exact) return;
        // Typing "A123" when "A123" and "A1234" exist counts two parts but one whole match, which
        // is loaded directly. With no whole match, or several, the wider result stands and the
        // finder opens.
        if (exact->first == 1) found = exact;
    }
    if (found->first == 1) {
        if (found->second > 0) load_(static_cast<long>(found->second));
        return;
    }
    if (const long id = openFinder(finderKind, text, title, notFoundText); id > 0) load_(id);
}

// Answers the id picked, or 0 when nothing was picked, nothing is on offer or the offer could not
// be read.
long vehicle_lookup::openFinder(const char* kind, const std::string& text, const std::string& title,
                                const std::string& notFoundText) {
    // The finder leaves out vehicles the count took (laid up, or of no status): where it would list none
    // of them, there is nothing to pick.
    const std::optional<long> offered = finder_offers(kFinderList, kind, text);
    if (!offered) return 0;
    if (*offered < 1) {
        vt::MessageBox(title, notFoundText);
        return 0;
    }
    popwindowreturn.leixing = kind;
    // Cleared before opening, or a finder left without a pick would hand back the vehicle chosen
    // last time.
    popwindowreturn.outputvalue = "";
    popwindowreturn.inputvalue = text;
    vt::OpenWithParm(finder_, std::string("请选择车辆  [回车确认]"));
    // The pick is read straight after the open, so the finder has to be a window that keeps the
    // caller waiting until it closes.
    return popwindowreturn.outputvalue.empty() ? 0 : wholeNumber(popwindowreturn.outputvalue);
}

void vehicle_lookup::idBox(vt::SingleLineEdit* box, std::string title, std::string notFoundText) {
    numberBox(box, std::move(title), std::move(notFoundText), [](long number) -> std::optional<long> {
        vt::Transaction& tx = vt::sqlca();
        // Stays 0 when no row matches, which numberBox takes as not found.
        int64_t id = 0;
        tx.selectInto("select id from chedui_cheliang where id = :n", {vt::Value(number)}, {&id});
        if (tx.SQLCode.value_or(-1) == -1) {
            f_dberror_box(tx.SQLErrText);
            return std::nullopt;
        }
        return static_cast<long>(id);
    });
}

void vehicle_lookup::archiveBox(vt::SingleLineEdit* box, std::string title, std::string notFoundText) {
    numberBox(box, std::move(title), std::move(notFoundText), idByArchiveNumber);
}

// The handler shared by the number boxes; find supplies the query. Null from find means the error
// was already shown, so nothing more is said; an id below 1 brings up notFoundText; any other id
// is loaded.
void vehicle_lookup::numberBox(vt::SingleLineEdit* box, std::string title, std::string notFoundText,
                               std::function<std::optional<long>(long)> find) {
    focusColours(box);
    box->bindEvent("en_downkey", vt::EventId::KeyDown);
    box->on("en_downkey", [this, box, title, notFoundText, find](vt::Args& a) -> vt::Value {
        if (typesNothing(a.toLong(0))) return 0;
        // Taken before blank_ runs, so the number survives even if the callback clears the box.
        // Text that is no whole number is looked up as 0.
        const long number = wholeNumber(box->text());
        blank_();
        if (a.toLong(0) != vt::KeyEnter) return 0;
        const std::optional<long> id = find(number);
        if (!id) return 0;
        if (*id < 1) {
            vt::MessageBox(title, notFoundText);
            return 0;
        }
        load_(*id);
        return 0;
    });
}

vt::StaticText* lookup_label(vt::Window& w, const char* name, vt::Rect r, const char* text, long color) {
    auto* st = w.add<vt::StaticText>(name, r);
    st->setText(text);
    st->setFont("宋体", -14, 700);
    st->setTextColor(color);
    return st;
}

vt::SingleLineEdit* lookup_box(vt::Window& w, const char* name, vt::Rect r, int tab) {
    auto* e = w.add<vt::SingleLineEdit>(name, r);
    e->setFont("宋体", -12);
    e->setTabOrder(tab);
    return e;
}

// The inserted row leaves the card with one empty record, so its fields remain on show instead of
// an empty grid.
void lookup_blank_card(vt::DataWindow* card) {
    card->reset();
    card->insertRow(0);
}

// Loads the card first, then empties the work grid, lets fill load what belongs to the vehicle,
// and moves the focus last, when the rows are there. work may be null for a window without such a
// grid; card may not.
void lookup_load_card(vt::DataWindow* card, vt::DataWindow* work, long id,
                      const std::function<void(long)>& fill) {
    card->setTransObject(vt::sqlca());
    card->retrieve({vt::Value(id)});
    // A vehicle that returned no row shows as a blank card; fill is still called with its id.
    if (card->rowCount() == 0) card->insertRow(0);
    if (work) work->reset();
    fill(id);
    if (work) work->setFocus();
}
