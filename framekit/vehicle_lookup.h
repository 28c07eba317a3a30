// vehicle_lookup: the search boxes above a vehicle card. Every key pressed in a box first blanks the card
// (and whatever hangs on the vehicle shown), but the keys that only leave it: Esc, which leaves the
// window, and Tab and Shift+Tab (with the modifier pressed ahead), which move on, leave the vehicle
// loaded. Enter searches the vehicle register:
//
//   plate box    vehicles whose plate contains the trimmed text (or equals it): none gives the box's
//                message, one is loaded, several open the vehicle finder preset to the text, also when
//                one of them carries the whole text as its plate (粤T1 beside 粤T10), where the finder's
//                search of the text keeps a vehicle (it leaves out the laid-up ones and those of no
//                status): where it keeps none, the box's message as for none; the monthly dues plan box
//                labelled "车号尾数:" alone (WholeOrPart) loads that one at once;
//   owner box    the same on the owner's name;
//   archive box  the vehicle whose registration number, read as a whole number, equals the text read as
//                one (text that is no whole number reads as 0); none gives the box's message.
//
// "%" and "_" typed into a plate or owner box keep their wildcard meaning. A statement that fails shows
// the database error report and loads nothing. A box's own window supplies `blank` and `load`; the box
// keeps its text after a search. Every box turns yellow while it has the focus and selects its text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

// The parts of the search template around the boxes: a box's bold label, the box itself, and the card
// the chosen vehicle is shown on (`card`, with `work` the window's own grid that `fill` fills for it, or
// null when the window has none).
vt::StaticText* lookup_label(vt::Window& w, const char* name, vt::Rect r, const char* text, long color);
vt::SingleLineEdit* lookup_box(vt::Window& w, const char* name, vt::Rect r, int tab);
void lookup_blank_card(vt::DataWindow* card);
void lookup_load_card(vt::DataWindow* card, vt::DataWindow* work, long id,
                      const std::function<void(long)>& fill);

class vehicle_lookup {
  public:
    // Contains: the text anywhere in the value, several matches open the finder; Equals: the whole value;
    // WholeOrPart (the monthly dues plan window's plate box): the one vehicle whose value is the whole text,
    // else as Contains.
    enum class Match { Contains, Equals, WholeOrPart };

    // `finder` is the vehicle finder window several matches open, by class name.
    vehicle_lookup(std::string finder, std::function<void()> blank, std::function<void(long)> load);

    void plateBox(vt::SingleLineEdit* box, std::string notFoundText, Match match = Match::Contains);
    void ownerBox(vt::SingleLineEdit* box, std::string notFoundText, Match match = Match::Contains);
    void archiveBox(vt::SingleLineEdit* box, std::string title, std::string notFoundText);
    // A name box over any table of vehicles that carries the register's id: `column` of `table` contains
    // (or equals) the trimmed text; the not-found message under `title`; several matches open the finder
    // with the search kind `finderKind`.
    void nameBox(vt::SingleLineEdit* box, const char* table, const char* column, const char* finderKind,
                 std::string title, std::string notFoundText, Match match);
    // The same over several columns: a match in any of them counts.
    void nameBox(vt::SingleLineEdit* box, const char* table, std::vector<std::string> columns,
                 const char* finderKind, std::string title, std::string notFoundText, Match match);
    // The id box: the vehicle whose id in the fleet table chedui_cheliang (the register's id) equals the
    // text read as a whole number.
    void idBox(vt::SingleLineEdit* box, std::string title, std::string notFoundText);

    // Opens the finder on the vehicles a box's search matched, several of them: preset to `text` by the
    // finder's search kind `kind` where that search keeps a vehicle, else `notFoundText` under `title`, as
    // for no match. Answers the vehicle picked, 0 when none.
    long openFinder(const char* kind, const std::string& text, const std::string& title,
                    const std::string& notFoundText);

    // The focus colours and select-all of a search box.
    static void focusColours(vt::SingleLineEdit* box);
    // Whether the key pressed in a search box only leaves it (it blanks nothing).
    static bool typesNothing(long key);
    // A text read as a whole number; 0 for anything else.
    static long wholeNumber(std::string_view text);
    // The register id of the vehicle whose registration number reads as `number`; 0 when none, null on a
    // failed statement (reported).
    static std::optional<long> idByArchiveNumber(long number);

  private:
    // A box whose text is read as a whole number that `find` turns into a vehicle id (0 when none, null
    // on a failed statement, which it has reported).
    void numberBox(vt::SingleLineEdit* box, std::string title, std::string notFoundText,
                   std::function<std::optional<long>(long)> find);
    void search(const char* table, const std::vector<std::string>& columns, const char* finderKind,
                const std::string& text, const std::string& title, const std::string& notFoundText,
                Match match);

    std::string finder_;
    std::function<void()> blank_;
    std::function<void(long)> load_;
};
