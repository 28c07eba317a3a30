// The renderer of a data window: lays out the bands of a definition over the rows of a model and paints
// them on any QPainter, so the on-screen control and the print module draw the same thing.
//
// Bands. The header and footer stand once per page (on screen: above and below the scrolling rows); the
// body is, for each row of the primary buffer, the headers of the groups that start at the row (outer
// level first), the detail band, and the trailers of the groups that end there (inner level first); the
// summary follows the last row. A band instance names its kind, its group level and its row: the detail's
// own row, the first row of a group header, the last row of a group trailer, the last row for the summary.
//
// Objects. text, column, compute, line, rectangle, roundrectangle, ellipse, bitmap, button, groupbox and
// report (a nested report). Geometry is in layout units (DataWindow.Units
// 0) converted per axis through the window model, any other unit setting is taken as pixels. Properties
// written as "default<TAB>expression" (color, background.color, visible, protect, font.weight,
// font.italic, font.underline, text) are evaluated per row through the model's expression language; the
// compiled expressions are cached until the definition changes.
//
// Nested reports. A report object draws the child model the holder keeps for the row (see
// DataStore::nestedReport) through a renderer of its own: the child's header once, its body bands, its
// footer once, from the object's top-left corner. page() and pageCount() inside a nested report answer
// the holder's page and the whole job's count. The object grows to fit them (never shrinks below its
// own height); objects of the band that lie wholly below it slide down by as much, and the band grows
// with it. A composite (processing 5) has one body block whatever its rows. The places between the
// nested bands are where a page may cut the holder's band (breakPoints), so a long nested report runs
// over as many pages as it needs.
//
// A column declared bitmapname=yes shows the picture file whose path it holds (through resolvePath);
// a path that names no readable picture draws nothing.
//
// Columns show their value through the code table (edit style values / drop-down list), the drop-down
// data window's display column, or the display format (or edit mask), in that order. DataWindow.Sparse
// suppresses a listed column's value while it repeats the row above (a later listed column only while
// every earlier one repeats too); the first row of a page always shows its values.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dwmodel/datastore.h"
#include "expression/expression.h"

namespace vt::dw {

enum class BandKind : uint8_t { Header, Detail, GroupHeader, GroupTrailer, Summary, Footer };

// One occurrence of a band in the layout.
struct BandInstance {
    BandKind kind = BandKind::Detail;
    int level = 0;   // group level (1-based) for group headers and trailers
    long row = 0;    // see the top of this file
    int height = 0;  // pixels
    // A piece of a band cut by a page end: the pixels of the band above the piece, and the whole band's
    // height (0: the band is whole).
    int offset = 0;
    int fullHeight = 0;
};

// The band name as Describe and GetBandAtPointer use it: "header", "detail", "header.1", "trailer.1", ...
std::string bandName(BandKind kind, int level);
// The other way: the kind and group level of a band name ("summary", "header.2"); false for no band name.
bool parseBand(std::string_view text, BandKind& kind, int& level);

// A property that may carry a per-row expression.
struct DynamicProperty {
    std::string fixed;                       // the default (the whole value when there is no expression)
    std::shared_ptr<Expression> expression;  // null when the value is fixed or the expression does not parse
    bool present = false;                    // the object sets this property at all
};

// One visual object of the definition, resolved for drawing.
struct RenderObject {
    std::string name;
    std::string kind;  // "text", "column", "compute", "line", "rectangle", ...
    BandKind band = BandKind::Detail;
    int level = 0;
    QRect rect;           // pixels, relative to the band's top-left corner
    QPoint p1, p2;        // end points of a line, pixels
    int column = 0;       // table column number of a column object (1-based)
    int tabSequence = 0;  // 0: not in the tab order
    int alignment = 0;    // 0 left, 1 right, 2 centre
    int border = 0;       // 0 none, 1 shadow, 2 box, 4 underline, 5 lowered, 6 raised
    std::string format;
    std::string editStyle;  // "edit", "editmask", "ddlb", "dddw", "checkbox", "radiobuttons"
    std::string editMask;
    std::string codeTable;  // "display<TAB>data/..." of the edit style or the column
    std::string checkOn, checkOff, checkText;
    int radioColumns = 1;
    std::string fileName;      // bitmap
    bool picture = false;      // a column shown as the picture file it holds
    bool growsToText = false;  // a column or computed field of height.autosize: as high as its text
    std::string fontFace;
    int fontHeight = -9;
    bool fixedPitch = false;              // font.pitch 1: its text is laid out in cells (shaped_line.h)
    std::shared_ptr<Expression> compute;  // the expression of a compute object
    DynamicProperty text, color, backColor, backMode, visible, protect, fontWeight, fontItalic, fontUnderline,
        penColor, brushColor;
    std::optional<QFont> fixedFont;  // the font, when no font property is an expression of the row
};

// How a band is painted.
struct PaintOptions {
    bool selected = false;    // the row is highlighted (SelectRow)
    long firstRowOnPage = 1;  // Sparse never suppresses the page's first row
    std::string hideObject;   // an object not painted (the cell under the control's editor)
    bool gridLines = false;   // grid presentation: lines between cells
    // Takes a whole band's grid lines instead of the band drawing them, so that a page strokes the lines of
    // its bands at once (strokeGridLines); a piece of a band cut by the page draws its own, clipped.
    std::vector<QLine>* gridSink = nullptr;
    // The left edge of the view, in the painter's coordinates, on a view scrolled sideways: the text of a
    // field the edge cuts is drawn from there on, so that its value reads from its first character (the
    // field's box, background and lines stay where they are).
    std::optional<int> viewLeft;
};

class LineCache;
class TextBatch;

class Renderer {
  public:
    explicit Renderer(DataStore& model);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Keeps the texts it draws shaped, by font and text, for as long as the renderer lives (a print job
    // repeats its headings and values page after page), and draws them as a print job wants them: the
    // glyph runs of a band's one-line texts together, one for each face and colour, so a PDF page holds a
    // text object a band, not one a field. A plain text (Latin, digits, signs, Han) in a face that neither
    // kerns nor joins glyphs is placed from the face's character map and advances, without the text
    // engine, once the face's first texts came out the same both ways. Off by default: a window's renderer
    // lives long, and the screen draws each text as laid out.
    void cacheLines(bool on);

    DataStore& model() const { return model_; }
    // The context expressions are evaluated against: the model, or (while printing) a paged view of it
    // that answers page(), pagecount() and "for page". Null restores the model. Getting it wrong prints
    // page 1 on every page.
    void setContext(const ExpressionContext* context) { context_ = context; }
    const ExpressionContext& context() const { return context_ ? *context_ : model_; }
    // Rebuilds the object list when the definition changed since the last call; cheap otherwise.
    void refresh();

    // The screen's magnification. A renderer that follows it lays out and draws the definition at its
    // DataWindow.Zoom: every position, size and font, so what it draws and where it answers a point agree
    // at any zoom. Off by default: a print job's renderer draws at 100 and the page scales by the print
    // zoom itself, which would otherwise apply twice. A nested report draws at its holder's zoom.
    void followZoom(bool on);
    // The magnification in percent the layout was last built at.
    int zoom() const { return zoom_; }

    // Processing: 0 free-form or tabular, 1 grid, ...
    int processing() const { return processing_; }
    bool pixelUnits() const { return pixelUnits_; }
    // Layout units to the pixels drawn (at the zoom) and back.
    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    int toUnitsX(int pixels) const;
    int toUnitsY(int pixels) const;

    // Band heights in pixels (a band height may be an expression of the row; 0 when the band is absent).
    int bandHeight(BandKind kind, int level = 0, long row = 0) const;
    // The rows the body walks: the model's rows, or the one block of a composite.
    long bodyRows() const;
    // The scrolling part of the layout for the current rows: group headers, details, trailers, summary.
    std::vector<BandInstance> bodyBands() const;
    // The whole report as one strip, as a nested report shows it: header, body bands, footer.
    std::vector<BandInstance> stripBands() const;
    // The height an object takes on a row: its own height or, when taller, its nested report's (a report)
    // or its text's laid out in its width (a column or computed field of height.autosize).
    int reportHeight(const RenderObject& o, long row) const;
    // How far an object of a band slides down on a row because nested reports or texts above it grew.
    int slide(const RenderObject& o, long row) const;
    // The y offsets inside a band (whole, as bandHeight gives it) where a page may cut it: the places
    // between the bands of its nested reports, ascending. Empty for a band without nested reports.
    std::vector<int> breakPoints(const BandInstance& band) const;
    // The width the objects cover, in pixels (for horizontal scrolling).
    int contentWidth() const;
    int groupLevels() const { return groupLevels_; }

    const std::vector<RenderObject>& objects() const { return objects_; }
    const RenderObject* object(std::string_view name) const;
    // Objects of one band in drawing order.
    std::vector<const RenderObject*> objectsIn(BandKind kind, int level) const;

    // Paints the objects of the foreground layer (band=foreground), placed from the control's top-left
    // corner at `origin` and drawn over the bands; the screen draws them, printing does not.
    void paintForeground(QPainter& p, QPoint origin) const;
    // Paints a band with its top-left corner at `origin`, clipped by the painter's clip. The painter's pen,
    // brush and font are left as the band's objects set them (each object sets its own, so a band of the
    // same fonts as the one before sets none).
    void paintBand(QPainter& p, const BandInstance& band, QPoint origin, const PaintOptions& options) const;
    // Strokes grid lines as the grid presentation draws them, in one path.
    static void strokeGridLines(QPainter& p, const std::vector<QLine>& lines);
    // The topmost visible object under a point given relative to the band's corner; null when none.
    const RenderObject* objectAt(const BandInstance& band, QPoint local) const;

    // Per-row answers used by painting and by the control.
    bool isVisible(const RenderObject& o, long row) const;
    bool isProtected(const RenderObject& o, long row) const;
    // The text a text, column or compute object shows for a row.
    std::string displayText(const RenderObject& o, long row) const;
    // A column value as its edit style shows it (code tables and drop-down data windows), else formatted.
    std::string columnDisplay(const RenderObject& o, long row) const;
    // Whether Sparse hides this column object's value on `row`.
    bool suppressed(const RenderObject& o, long row, long firstRowOnPage) const;
    QFont font(const RenderObject& o, long row) const;
    // A text an object draws on one line beside what it marks, and the box its line stands in (relative to
    // the band's corner, as the object's rectangle): a check box's text beside its box, each radio
    // button's caption in its cell beside its circle, a group box's title at the top of the group box. A
    // box may reach out of the object (a row of radio buttons higher than a low field): a line that would
    // not show whole inside the object is then laid in the part of the box inside it (fitted_line.h).
    struct Label {
        QString text;
        QRect box;
        bool atTop = false;  // the line stands at the top of the box (a title), else in its middle
    };
    // The labels of an object on a row, in the order they are drawn; none for an object of other kinds.
    std::vector<Label> labels(const RenderObject& o, long row) const;
    long evalLong(const DynamicProperty& p, long row, long fallback) const;
    std::string evalText(const DynamicProperty& p, long row) const;

  private:
    void rebuild();
    DynamicProperty property(const Clause& c, std::string_view name) const;
    // Paints one object; a print job's band hands in where its one-line texts are gathered.
    void paintObject(QPainter& p, const RenderObject& o, long row, QPoint origin, const PaintOptions& options,
                     TextBatch* texts = nullptr) const;
    QColor bandColor(BandKind kind, int level, long row) const;
    // The renderer of a nested report's model, kept while the holder's rows stay the same; its page
    // functions answer the holder's page.
    Renderer* nestedRenderer(DataStore& child, long row) const;
    // How much the band grows on a row for the nested reports it holds.
    int growth(BandKind kind, int level, long row) const;
    void paintReport(QPainter& p, const RenderObject& o, long row, const QRect& r) const;
    void paintPicture(QPainter& p, const RenderObject& o, long row, const QRect& r) const;
    // The labels of an object drawn in `r` in `font` on `device` (the screen when null).
    std::vector<Label> labelsIn(const RenderObject& o, long row, const QRect& r, const QFont& font,
                                QPaintDevice* device) const;

    DataStore& model_;
    const ExpressionContext* context_ = nullptr;
    uint64_t revision_ = UINT64_MAX;
    const Definition* definition_ = nullptr;
    int processing_ = 0;
    bool pixelUnits_ = false;
    bool followZoom_ = false;
    int zoom_ = 100;        // percent, as the layout was built
    int holderZoom_ = 100;  // a nested report's: its holder's zoom
    int groupLevels_ = 0;
    std::vector<RenderObject> objects_;
    std::vector<RenderObject> foreground_;  // objects of the foreground layer (band=foreground)
    std::vector<size_t> reports_;           // indexes of the objects that grow on a row (reports, texts)
    struct Nested;
    mutable std::map<const DataStore*, std::shared_ptr<Nested>> nestedRenderers_;
    mutable uint64_t nestedVersion_ = UINT64_MAX;
    std::vector<std::string> sparse_;
    DynamicProperty dwColor_;
    // Band heights and colours: header, detail, summary, footer, then per group level header/trailer.
    struct BandSpec {
        DynamicProperty height;
        DynamicProperty color;
    };
    const BandSpec* bandSpec(BandKind kind, int level) const;
    BandSpec header_, detail_, summary_, footer_;
    std::vector<BandSpec> groupHeaders_, groupTrailers_;
    std::shared_ptr<LineCache> lines_;  // shared with the nested reports' renderers
    // A pen of a field's colour, as QPainter::setPen(QColor) makes one, kept from field to field: the
    // painter compares a pen it holds by its object first.
    const QPen& penOf(const QColor& color) const;
    mutable QPen pen_;
    // The font the last field set, the device and the painter's copy of the font (paintObject).
    mutable QFont fontGiven_, fontHeld_;
    mutable const QPaintDevice* fontDevice_ = nullptr;
};

}  // namespace vt::dw
