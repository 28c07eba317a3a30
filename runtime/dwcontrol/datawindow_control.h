// The data-window control: a control of the window model (dw_1, dw_main, ...) that shows a data object's
// rows through the renderer and edits them through the edit styles of its columns.
//
// The control holds a model (dw::DataStore) that scripts reach with model(); the usual calls pass through
// (SetTransObject, Retrieve, InsertRow, SetItem, Update, ...) and keep the current row in step with the
// rows. Presentations follow the definition: free-form and tabular (processing 0), grid (processing 1:
// grid lines, header clicks, columns resized by dragging a heading's right edge) and group bands. The
// header and footer stay in place while the rows scroll vertically.
//
// The view follows the model. Rows a script writes through model() (inserted, set, copied, shared, read,
// filtered, sorted or dropped there, or through another model sharing them) are laid out and drawn once
// that script is done, as rows written through the control are at once: the scroll bars, the editor of
// the current item and the layout watcher follow. The current row stays where the model has it (a row
// past the end falls back silently); SetRow or ScrollToRow makes one current with its events.
//
// Current row and column. SetRow raises rowfocuschanging(currentrow, newrow) (1 refuses the move), then
// rowfocuschanged(currentrow) and itemfocuschanged(row, dwo). The current column is a table column
// number; SetColumn raises itemfocuschanged. Moving away from an edited item first runs AcceptText; a
// refused value keeps the focus where it is. Tab from another stop of the window enters a form (not a
// grid) at the first field of its tab order that takes input on the current row, Shift+Tab at its last.
// With the keyboard in the rows themselves (no item's editor holds it) the current row is framed.
//
// Editing. The current item of an editable column (tab sequence above 0, not protected, the data window
// not read-only) carries an editor after its edit style: edit (limit, case), edit mask, drop-down list
// (code table), drop-down data window (the child's rows), check box and radio buttons (which accept at
// once). GetText/SetText read and write the editor's pending text; for code tables that text is the data
// value. AcceptText converts the pending text to the column's type and checks the validation rule
// (gettext() is the pending text): a failure raises itemerror(row, dwo, data) - 0 refuses with the
// engine's own message box (through the dialog service), 1 refuses without it (a script that shows no
// box of its own gets the engine's all the same: a refusal always says why), 2 accepts the value, 3
// refuses and lets the focus move. A value that passes raises itemchanged(row, dwo, data) - 0 writes it,
// 1 refuses and keeps the focus (told as a silent itemerror's 1 is), 2 refuses and lets the focus move
// (the editor shows the stored value again). A value refused and kept in its item comes back with its whole
// text selected, so that the clerk's next try replaces it, and a click elsewhere in the control tries it
// again (telling the refusal again) until the clerk changes it. AcceptText called while itemchanged runs does
// nothing and answers 1. SetItem never raises itemchanged.
//
// Events raised by name through the window model: clicked(xpos, ypos, row, dwo), doubleclicked(...),
// rbuttondown(...), buttonclicked(row, actionreturncode, dwo), editchanged(row, dwo, data),
// itemchanged, itemerror, itemfocuschanged, rowfocuschanging, rowfocuschanged, getfocus, losefocus,
// scrollvertical(scrollpos) - 1 keeps the view where it was, retrievestart, retrieverow(row),
// retrieveend(rowcount), updatestart, updateend(inserted, updated, deleted), dberror(sqldbcode, sqlerrtext,
// sqlsyntax, buffer, row) - 1 suppresses the engine's message box; when the control's dberror answers no
// value (no script, or a script that returns nothing) the program-wide default set with setDbErrorDefault
// answers instead. Positions are layout units; dwo is a DataWindowObject ("datawindow" when no object lies
// there). Bound key-down user events run before the control's own keys; a non-zero result swallows the key.
// Enter that neither they nor the ProcessEnter events take, nor the window's default button, in a cell of a
// grid or a tabular data window (rows as lines under the header's headings) takes the entry and goes on to
// the same column of the next row, its text selected; on the last row the cell keeps the keyboard, its text
// selected; the repeats of an Enter held since it was pressed outside the control act on no cell. A
// free-form data window leaves Enter to the window.
//
// Sideways. The item the keyboard goes to scrolls into view whole; a field the view's left edge cuts shows
// its value from its first character. A retrieve and an update that wrote the rows show them from their
// first column again (the item the keyboard is in staying in view), and the keyboard coming back by Tab
// or a script brings its item into view.
//
// Preview. With DataWindow.Print.Preview on, the control shows one printed page at a time (the pages of
// the print layout, at DataWindow.Print.Preview.Zoom, with rulers in centimetres when
// DataWindow.Print.Preview.Rulers is on) and does not edit. ScrollNextPage and ScrollPriorPage move by
// printed page (not past the ends), ScrollToRow shows the page that holds the row; each makes the page's
// first row current (rowfocuschanged), shows the page from its top and raises scrollvertical. A page
// larger than the view at its zoom scrolls both ways: the scroll bars (where switched on), the wheel
// (Shift or a sideways wheel for across) and the arrow keys move over the page, the rulers staying at the
// edges; the wheel and the up and down arrows go on to the next or prior page at the page's end, Page
// Down and Page Up move by page. A vertical move raises scrollvertical as well. FirstRowOnPage and
// LastRowOnPage answer the rows of the page in view. Evaluate through Describe answers page() and pagecount()
// from the print layout, in preview or not: page() of a row is the page that row prints on.
//
// Zoom. Out of preview the control shows its rows at DataWindow.Zoom: positions, sizes and fonts, the
// editor over the current item and where a click lands all follow it (the renderer lays out at the zoom).
// In preview the page is drawn at the print zoom instead (see print/print.h), at the preview zoom.
//
// Two answers come from the export module: Describe("DataWindow.Data.HTMLTable") is the rows as an HTML
// table, and a DataObject that names a report file (".psr") loads that file's layout and rows.
#pragma once

#include <QMetaObject>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dwmodel/datastore.h"
#include "dwrender/pagination.h"
#include "dwrender/printing.h"
#include "dwrender/renderer.h"
#include "window/controls.h"

class QScrollBar;

namespace vt {

class DataWindow;
class DwCanvas;
class DwEditor;

// The dwo argument of the control's events: an object of the definition by name, with its properties
// read through Describe ("datawindow" when the event is not over an object).
class DataWindowObject : public Object {
  public:
    DataWindowObject(DataWindow* owner, std::string objectName);
    // Describe of "<name>.<property>" ("type", "band", "coltype", "tag", "tabsequence", "edit.style", ...);
    // for the "datawindow" object: "type" answers "datawindow".
    std::string property(std::string_view prop) const;
    std::string type() const { return property("type"); }
    std::string band() const { return property("band"); }

  private:
    DataWindow* owner_;
};

// The program's answer to a database error that a control's dberror event leaves unanswered: given the
// control, the database's error code and the row, it returns what dberror would (1 suppresses the
// engine's message box, 0 lets it show).
using DbErrorDefault = std::function<long(DataWindow&, long dbCode, long row)>;
// Sets the default for every data-window control (an empty function removes it).
void setDbErrorDefault(DbErrorDefault handler);

class DataWindow : public Control, private dw::ModelEvents {
  public:
    DataWindow();
    ~DataWindow() override;

    // ---- the model ----
    dw::DataStore& model() { return *model_; }
    const dw::DataStore& model() const { return *model_; }
    dw::Renderer& renderer() { return renderer_; }
    // DataObject: loads a data object by name; drops the rows, the transaction and the current row.
    int setDataObject(std::string_view name);
    const std::string& dataObject() const { return model_->dataObject(); }
    int create(std::string_view syntax, std::string* error = nullptr);
    int setTransObject(Transaction& t) { return model_->setTransObject(t); }

    // Retrieve: when `args` lacks retrieval arguments that the SELECT reads, the user is first asked for the
    // missing ones through the dialog service, each prefilled with the value of the last retrieve; when the
    // user cancels, nothing is read, the rows stay and the answer is -1. Arguments the SELECT does not read
    // are null without a question.
    long retrieve(const std::vector<Value>& args = {});
    // Several lists retrieved at once, for a window that fills them all while it opens: each as its
    // Retrieve with `args` would (same question for missing arguments, same answer, its events but
    // retrieverow raised in turn), with the reads run at the same time where the lists can read so
    // (dw::DataStore::retrieveAtOnce). A failure several lists share (the same code and text; the server
    // gone, or a lock held past the limit, whatever the text) raises each list's dberror, but the
    // program's report of it that follows a dberror without an answer is shown once. Answers each list's
    // Retrieve answer, in order.
    struct AtOnce {
        DataWindow* list = nullptr;
        std::vector<Value> args;
    };
    static std::vector<long> retrieveAtOnce(const std::vector<AtOnce>& lists);
    // The value of retrieval argument `index` (from 0) at the last retrieve; null when there was none.
    Value retrievalArgument(size_t index) const;
    long insertRow(long row);
    // ImportFile: appends the rows of a tab-separated text file (see dw::DataStore::importFile for the
    // arguments and answers). An empty name first asks for the file with the file-open dialog of the
    // dialog service; when the person cancels it nothing is read and the answer is -1.
    long importFile(const std::string& path, long startRow = 1, long endRow = -1, int startColumn = 1,
                    int endColumn = -1, int dwStartColumn = 1);
    int deleteRow(long row);
    int reset();
    int update(bool accept = true, bool resetFlags = true);
    int setFilter(std::string_view e) { return model_->setFilter(e); }
    int filter();
    int setSort(std::string_view criteria) { return model_->setSort(criteria); }
    int sort();
    long find(std::string_view e, long start, long end) { return model_->find(e, start, end); }
    long rowCount() const { return model_->rowCount(); }
    Value getItem(long row, std::string_view column) const { return model_->getItem(row, column); }
    Value getItem(long row, int column) const { return model_->getItem(row, column); }
    int setItem(long row, std::string_view column, const Value& v);
    int setItem(long row, int column, const Value& v);

    // Describe answers the display paths here (DataWindow.FirstRowOnPage, LastRowOnPage,
    // VerticalScrollMaximum, VerticalScrollPosition, HorizontalScrollPosition) and passes the rest on. The
    // rows in view count the rows the model holds now, those a rule put into the model itself included,
    // whether or not the view was painted since.
    std::string describe(std::string_view paths) const;
    // Modify through the model; the picture follows.
    std::string modify(std::string_view commands);
    // SetPosition: an object into another band (empty: its own) and in front of or behind the others.
    int setPosition(std::string_view name, std::string_view band, bool toFront);

    // ---- current row and column ----
    long getRow() const { return model_->currentRow(); }
    int setRow(long row);
    int getColumn() const { return column_; }
    std::string getColumnName() const;
    int setColumn(int column);
    int setColumn(std::string_view name);
    // VScrollBar and HScrollBar: whether each scroll bar shows when the rows or the objects do not fit
    // (both on unless switched off). Without its bar the view still scrolls by keys and by program.
    void setScrollBars(bool vertical, bool horizontal);
    bool vScrollBar() const { return vScrollBar_; }
    bool hScrollBar() const { return hScrollBar_; }
    // Border: the sunken frame around the control (on unless switched off).
    void setBorder(bool on);
    bool border() const { return border_; }
    // Makes the row current and visible; 0 or past the end mean the first or the last row.
    long scrollToRow(long row);
    long scrollNextPage();
    long scrollPriorPage();
    long scrollNextRow();
    long scrollPriorRow();
    // The user's Tab (Shift+Tab backwards): next column in the tab order, past the last one the next row.
    // 1 moved, 0 nothing further that way (no row, no column in the tab order, or the last column of the
    // last row, whose entry is taken all the same), -1 the current item or row refused to be left.
    int sendTab(bool backwards = false);

    // ---- selection ----
    // SelectRow(0, b) selects or clears every row.
    int selectRow(long row, bool select);
    // The one way a list lights its current row: the row a list's Enter, double-click or OK takes, the row
    // a grid's clerk works on, shows selected (lit), and only it. Once switched on, after every retrieve,
    // filter, sort, row added or removed and every move of the current row, the current row is the one
    // selected row (none while the list has no rows). A script's SelectRow still selects and clears rows
    // until the next of those: a value written into a row and a SetRow to the row already current leave
    // them as they are.
    void setCurrentRowLit(bool on);
    bool currentRowLit() const { return currentRowLit_; }
    bool isSelected(long row) const;
    // The first selected row after `after`, 0 when none.
    long getSelectedRow(long after) const;

    // ---- hit tests (the pointer is the last mouse position over the control) ----
    long getClickedRow() const { return clickedRow_; }
    std::string getObjectAtPointer() const;
    std::string getBandAtPointer() const;
    // The same at a point given in pixels relative to the control.
    std::string objectAt(QPoint pixel, long* row = nullptr) const;
    std::string bandAt(QPoint pixel, long* row = nullptr) const;

    // ---- where a band or an object shows ----
    // Where the control shows band `band` (named as GetBandAtPointer names it: "header", "detail",
    // "summary", "footer", "header.1", "trailer.1") or object `name` of row `row` (the detail band of that
    // row, the group band holding it; the header, footer and summary take no row), as the view stands:
    // below the rows above it, moved by both scroll positions. In the window's layout units from the
    // control's top left corner, so that a control of the window can be placed beside it. Nothing when it
    // does not lie wholly in the view (scrolled away, below the rows shown, a row not held, an object not
    // shown on that row, a preview).
    std::optional<Rect> shownBand(std::string_view band, long row = 0);
    std::optional<Rect> shownObject(std::string_view name, long row = 0);
    // Runs `watcher` after every change that may move what the control shows: rows added, removed, changed
    // or sorted, a scroll either way, a resize, a new definition. One per control; an empty function
    // removes it.
    void setLayoutWatcher(std::function<void()> watcher) { layoutWatcher_ = std::move(watcher); }

    // ---- editing ----
    std::string getText() const;
    // SetText: replaces the pending text of the current item (-1 when it has no editor).
    int setEditText(std::string_view text);
    void setText(std::string_view text) override { setEditText(text); }
    int acceptText();
    // Something the user entered that is not saved yet: a pending edit, a row holding a value the user
    // entered (the model's markEntered: the editor marks what it writes, a finder what it hands over), or
    // deleted rows. Values a script set alone do not count.
    bool holdsUserInput() const override;
    // The clerk works in a grid by keys: types into its cells or chooses its row with the arrows.
    bool takesInput() const override { return true; }
    // The headings and the current row (the top of the rows when there is none).
    QRect focusArea() const override;
    // Inside itemchanged: writes the value being changed into its row now, as the engine will when the
    // event accepts it, so that the script's follow-up work sees it there. 1, or -1 outside itemchanged.
    int writeChangingItem();
    // SelectText: selects `length` characters of the current item's edit from character `start` (1-based;
    // one past the end puts the caret there). The number of characters selected; 0 when the item has no
    // text edit or `start` lies outside the text. Counted in characters, so no character is split.
    int selectText(int start, int length);
    std::string selectedText() const;
    // The widget of the current editor (null when the current item is not editable); for tests.
    QWidget* editorWidget() const;
    // The painted area (events for tests are sent to it).
    QWidget* canvas() const;

    // The object the dwo argument names (kept while the definition lasts).
    DataWindowObject* dwObject(std::string_view name);

    // Paints the whole control (header, visible rows, footer) into a pixmap of its size.
    QPixmap grab();

    // ---- preview (see the top of this file) ----
    bool previewing() const;
    // The page in view in preview (1-based).
    long previewPage() const { return previewPage_; }
    // How far the preview's view is scrolled over the page, in pixels from its left and top.
    QPoint previewOffset() const { return previewOffset_; }
    // The print layout of the current rows and print set-up (used by the preview and by Evaluate).
    const dw::Pagination& pages() const;

    // ---- printing ----
    // Print(): sends the rows to the current printer (or the print file) through the installed printer,
    // raising this control's printstart(pagesmax), printpage(pagenumber, copy) - 1 skips the page - and
    // printend(pagesprinted), so that the control's owners see them by name. Answers 1, or -1 with `error`
    // (also when no printer is installed: the print module installs it, see dwrender/printing.h).
    int print(std::string* error = nullptr);

    // Internal: the canvas and editors call these.
    void paintCanvas(QPainter& p);
    void mousePress(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void mouseRelease(QPoint pos, Qt::MouseButton button);
    void mouseMove(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
    void mouseDoubleClick(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    // `repeat`: the press repeats a key held down.
    bool keyPress(int key, Qt::KeyboardModifiers mods, int qtKey, bool repeat = false);
    void editorTextEdited();
    void focusChanged(bool in);
    void layoutChildren();

  private:
    friend class DwCanvas;
    friend class DataWindowObject;

    // ModelEvents
    long retrieveStart() override;
    long retrieveRow(long row) override;
    bool watchesRows() const override;
    long retrieveEnd(long rowCount) override;
    long updateStart() override;
    long updateEnd(long inserted, long updated, long deleted) override;
    long dbError(long dbCode, std::string_view text, std::string_view sql, dw::Buffer buffer,
                 long row) override;
    void dbErrorMessage(std::string_view text) override;
    void rowsTouched() override;

    enum class Accept { Done, RefusedStay, RefusedMove };
    Accept acceptPending();
    void tellRefused(const std::string& name, std::string validationMessage);
    void keepRefused(long row, int column);
    // A click in the control away from the item that holds a refused entry tries to leave that item: true
    // when the click goes on.
    bool letGoOfRefused(long row, const dw::RenderObject* at);
    // The keyboard entering a form by Tab from another stop of its window: its first field (its last
    // for Shift+Tab).
    void enterByTab(bool backwards);
    void markCurrentRow(QPainter& p, const QRect& band, bool keyboard) const;

    struct Placed {
        dw::BandInstance band;
        int y = 0;  // pixels from the top of the body
    };

    bool retrievalArguments(const std::vector<Value>& given, std::vector<Value>& args);
    void startRetrieve(const std::vector<Value>& args);
    void definitionChanged();
    void rowsChanged();
    void syncRows();
    void lightCurrentRow();
    void layoutBody();
    int changeRow(long row, bool scroll);
    int changeColumn(int column);
    bool leaveItem();
    bool rowsAsLines() const;
    bool enterOnLine();
    void scrollIntoView(long row);
    void setScroll(int pixels);
    void scrollColumnIntoView();
    int columnScroll(int x) const;
    void setScrollX(int pixels);
    void readOnNearEnd();
    // The rows a list reading as needed reads each time the clerk scrolls near the last one read.
    static constexpr long kReadOnRows = 1000;
    int bodyHeight() const;
    int headerHeight() const;
    int footerHeight() const;
    const dw::RenderObject* columnObject(int column) const;
    bool editable(const dw::RenderObject& o, long row) const;
    std::vector<const dw::RenderObject*> tabOrder() const;
    void loadEditor();
    void placeEditor();
    std::string itemText(long row, int column) const;
    Value convert(const dw::RenderObject& o, const std::string& text, bool* ok);
    bool hitBand(QPoint pixel, dw::BandInstance& band, QPoint& local) const;
    std::optional<Rect> shownRect(dw::BandKind kind, int level, long row, const dw::RenderObject* o);
    void layoutMoved();
    Args mouseArgs(QPoint pos, long row, const std::string& object);
    void repaint();
    long firstRowOnPage() const;
    long lastRowOnPage() const;
    bool readOnly() const;
    void paintPreview(QPainter& p);
    long movePreview(long page, bool atEnd = false);
    QSize previewExtent() const;
    QPoint previewLimit() const;
    long previewScrollPosition() const;
    void layoutPreview(const QRect& inner, int barW, int barH);
    bool scrollPreviewTo(QPoint offset);
    void stepPreview(int dx, int dy);
    void wheel(QPoint angleDelta, Qt::KeyboardModifiers mods);
    std::optional<std::string> evaluatePaged(std::string_view path) const;

    std::unique_ptr<dw::DataStore> model_;
    dw::Renderer renderer_;
    QWidget* frame_ = nullptr;
    DwCanvas* canvas_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    std::unique_ptr<DwEditor> editor_;

    std::vector<Placed> body_;
    std::vector<int> detailAt_;  // row - 1 -> index of its detail band in body_
    int bodyTotal_ = 0;
    int scrollY_ = 0;
    int scrollX_ = 0;
    std::function<void()> layoutWatcher_;
    bool watching_ = false;
    uint64_t layoutGeneration_ = 0;
    std::array<int, 6> lastLayout_{-1, -1, -1, -1, -1, -1};
    bool vScrollBar_ = true;
    bool hScrollBar_ = true;
    bool border_ = true;
    bool followPosted_ = false;  // a look at the rows the model changed is queued
    uint64_t seenVersion_ = UINT64_MAX;
    uint64_t seenRevision_ = UINT64_MAX;
    const void* seenDefinition_ = nullptr;

    int column_ = 0;
    std::vector<bool> selected_;
    bool currentRowLit_ = false;
    std::vector<Value> lastArguments_;
    long clickedRow_ = 0;
    QPoint pointer_{-1, -1};
    bool hasFocus_ = false;
    QPointer<QWidget> focusOutside_;  // the widget outside the control that had the keyboard last
    bool enterPressedHere_ = false;   // since the keyboard came, an Enter was pressed (not repeated) here
    bool inItemChanged_ = false;
    struct Changing {
        long row = 0;
        int column = 0;
        Value value;
    };
    std::optional<Changing> changing_;  // the item of the running itemchanged
    bool inAccept_ = false;

    // Column resizing in a grid: the heading being dragged, its right edge when the drag began.
    struct Snapshot {
        std::string name;
        int x = 0;
        int width = 0;
    };
    std::vector<Snapshot> resizeSnapshot_;
    std::string resizing_;
    int resizeStartX_ = 0;
    int resizeOrigRight_ = 0;

    std::map<std::string, std::unique_ptr<DataWindowObject>> dwos_;
    // The print layout: its own renderer so that page() answers do not leak into the screen's painting.
    mutable std::unique_ptr<dw::Renderer> printRenderer_;
    mutable std::unique_ptr<dw::Pagination> pages_;
    mutable dw::PreviewPage pageSpec_;
    mutable uint64_t specRevision_ = UINT64_MAX;  // the definition the page set-up was read from
    mutable const void* specDefinition_ = nullptr;
    long previewPage_ = 1;
    QPoint previewOffset_;  // the preview's view over the page
    QMetaObject::Connection focusConnection_;
};

}  // namespace vt
