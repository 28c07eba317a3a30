// Inside the data-window control: what its source files share and nobody else includes.
#pragma once

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "dwrender/fitted_line.h"
#include "window/date_typing.h"

class QKeyEvent;

namespace vt {

namespace control_detail {

inline QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), int(s.size()));
}
inline std::string ss(const QString& s) {
    return s.toStdString();
}

inline long resultOf(const Value& v) {
    return v.isNull() ? 0 : long(v.toInt64());
}

}  // namespace control_detail

// The editor of the current item. Text edits and masks use a line edit, drop-down lists a combo box
// whose items carry the data values, drop-down data windows a combo box whose pop-up is a small grid of
// the child's visible columns (the display column's cells carry the data values); check boxes and radio
// buttons have no widget and keep their pending value here.
class DwEditor : public QObject {
  public:
    DwEditor(DataWindow* owner, QWidget* parent) : owner_(owner), parent_(parent) {}

    bool active() const { return active_; }
    long row() const { return row_; }
    int column() const { return column_; }
    const std::string& style() const { return style_; }
    bool edited() const { return edited_; }
    void setEdited(bool e) {
        edited_ = e;
        heldRefused_ = false;
    }
    // The entry the data window refused stays in the item with its whole text selected, so that what the
    // clerk types next replaces it; until the clerk changes it, the item holds a refused entry.
    void keepRefused();
    bool holdsRefused() const { return active_ && heldRefused_; }
    // A script moved the keyboard into the item while the editor kept it (SetRow, SetColumn): its text
    // is selected, as on entering it, so that the clerk types over it.
    void selectIfFocused();

    QWidget* widget() const;
    // Whether the insertion point is in an edit field: a line editor, or a drop-down whose text is typed.
    bool typing() const;

    void clear();

    // Prepares the editor for an item: its style, limits, list items and the item's current text, in the
    // font and on the line the item's text is drawn with in the cell.
    void load(const dw::RenderObject& o, long row, const std::string& text, dw::DataStore& model,
              const textfit::Fitted& line);

    // The pending text: the typed text, or the data value of the chosen list entry.
    std::string text() const;

    // Puts a text in the editor (a data value for lists) without marking it as the user's edit.
    void showText(const std::string& text);

    // A date typed into the mask that is none, as it was typed, while the data window refuses it.
    const std::optional<std::string>& refusedDate() const { return refusedDate_; }
    // What the item's itemerror answered to the last value refused.
    void noteItemError(long result) { itemError_ = result; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    static std::string name(const dw::RenderObject& o) { return o.name; }

    QComboBox* list() const { return style_ == "dddw" ? grid_ : combo_; }

    // Fills the drop-down grid from the child model: one grid column per visible column object of the
    // child's detail band, left to right, cells as the child shows them; the display column (added hidden
    // when the child does not show it) is what the closed box shows and its cells carry the data values.
    // The pop-up is dddw.percentwidth percent of the column's width and dddw.lines rows high when given.
    // Getting the data role wrong writes the display text into the column instead of its code.
    void loadGrid(const dw::RenderObject& o, dw::DataStore& model);

    void ensureLine();
    void caretToMaskStart();
    // A key typed into a date or time mask, read as every date field reads its keys. True when the key
    // was taken here.
    bool typeIntoDateMask(const QKeyEvent& k);
    void refuseDate(const QString& entry);
    void showInMask(const QString& shown);
    void selectWhole();
    void selectIfKeyboard();
    void ensureCombo();

    void ensureGrid();

    DataWindow* owner_;
    QWidget* parent_;
    QLineEdit* line_ = nullptr;
    QComboBox* combo_ = nullptr;
    QComboBox* grid_ = nullptr;
    bool active_ = false;
    bool edited_ = false;
    bool autoSelect_ = false;  // an edit cell that selects its text on entry
    bool away_ = false;        // the cell's window lost the keyboard to another window (a message box)
    long row_ = 0;
    int column_ = 0;
    std::string style_;
    std::string pending_;
    bool dateMask_ = false;                               // the item's edit mask holds a date or a time
    std::string maskText_;                                // the date mask, as the item gives it
    size_t timeAt_ = std::string::npos;                   // where the time of a date-and-time mask starts
    std::vector<std::pair<DatePart, size_t>> dateParts_;  // the mask's parts, where each stands in it
    std::optional<QString> dateRun_;  // what was typed into it since the clerk reached it, clicked, Ctrl+A
    int dateFrom_ = 0;                // the part that typing began on
    QString dateBefore_;              // what the cell showed then
    bool editedBefore_ = false;       // and whether it was typed into
    bool dateWhole_ = false;          // whether that was a whole date
    QDateTime dateBase_;              // what the entry is read over: that date, or today
    bool refused_ = false;            // an entry was refused, and the keyboard has not moved since
    bool heldRefused_ = false;        // the item holds the entry refused last, as it was refused
    std::optional<std::string> refusedDate_;
    long itemError_ = -1;
};

}  // namespace vt
