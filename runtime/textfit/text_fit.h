// One line of text in a box its design sized for the classic Chinese face, whose line is as high as its
// characters. The faces of this desktop leave room inside their line above and below their characters
// (WenQuanYi a tenth of its size, Noto CJK nearly a third), and some fill more of their size than the
// classic face: a box as high as one line of the classic face would lose the foot of the characters. The
// rule, the same wherever a text is drawn in such a box:
// - a box as high as two lines of the face holds its text as it is (on more lines when it is too wide);
// - otherwise the line is placed so that its characters show (a static text raises its line by the room
//   its face leaves above its characters; a centred text moves from the middle just enough);
// - and a text whose ink is still higher than the box, or whose line is wider, is drawn a pixel size
//   smaller at a time until it shows whole, down to a size a clerk still reads (smallestPixels: some four
//   fifths of the design's size); a text too wide for its box at that size is cut with an ellipsis at the
//   size its height takes, and the control that draws it shows it whole where the pointer rests (a
//   static text's tooltip, a data window's tooltip for the item under the pointer); one too high at every
//   such size stands at the smallest, its characters centred in the box. Paper has a rule of its own
//   (PaperScope): it keeps every text whole as far as it can. A caption and a value
//   alike: a date or a name a little wider than its box under a face wider than the classic one shows
//   whole, a little smaller; an address twice as long as its box shows its start and "…".
// The toolkit's buttons, check boxes and radio buttons follow the same rule (fitInk): their style draws the
// caption itself, inside margins of its own and beside an indicator, and with a mnemonic's underline, so
// their caption's ink is read from a picture of what the style draws rather than from the font's outlines;
// the box it must show in is the one the style gives the caption, and the sizes it tries and the way it
// is moved into that box are the ones fitLine tries. A window's group title is fitted by fitInk too, to the
// room above the control set over its frame.
#pragma once

#include <QFont>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <functional>

class QPaintDevice;

namespace vt::textfit {

// How far the top of a Chinese character lies below the top of the line the face lays out, in whole
// pixels of `device` (the screen's when null).
int roomAbove(const QFont& font, QPaintDevice* device);

enum class Place {
    Raised,   // from the top of the box, the line raised by the room above its characters
    Centred,  // in the middle of the box, moved up or down only as far as its characters need
    Top,      // from the top of the box, as the toolkit aligns a line to it, moved only as far as its
              // characters need: a title over a frame, on one line however high its box
};

struct Fitted {
    QFont font;           // the design's font or, when its text would not show whole in it, a smaller one
    qreal top = 0;        // where the top of the line stands, down from the top of the box
    bool byInk = false;   // placed by its characters: they show whole in the box though its line does not
    qreal ascent = 0;     // how far below the top of the line its baseline stands (on a row when byInk)
    QString text;         // the text as drawn: the text, or its start and "…" when elided
    bool elided = false;  // too wide at every size it may take: cut with an ellipsis
};

// Whether a line `ascent` and `descent` high in `font`, centred in a box `height` high, shows whole as it
// stands: the line inside the box, and a Chinese character's ink too. What is drawn centred needs fitLine
// only where it does not.
bool showsCentred(const QFont& font, qreal ascent, qreal descent, qreal height, QPaintDevice* device);

// The same for the line `text` centred in a box `height` high of which only the rows from `top` to above
// `bottom` show (the rest lies outside the object drawing it): the line inside the box, and its characters
// and a Chinese character's ink inside those rows. A line at the top of a box `bottom` high is the line
// centred in a box as high as itself.
bool showsCentredIn(const QFont& font, const QString& text, qreal ascent, qreal descent, qreal height,
                    int top, int bottom, QPaintDevice* device);

// Where the one line `text` stands in a box of `box`, in `font` on `device` (the screen's when null).
Fitted fitLine(const QFont& font, const QString& text, QSizeF box, Place place, QPaintDevice* device);

// The smallest size a text designed at `designPixels` is drawn at to show whole: four fifths of it,
// rounded, below which a clerk no longer reads it at a glance (12 pixels down to 10, 14 to 11).
inline constexpr int smallestPixels(int designPixels) {
    return designPixels < 2 ? designPixels : (designPixels * 4 + 2) / 5;
}

// The smallest size a text is drawn at on paper, in pixels of the screen.
inline constexpr int kSmallestOnPaper = 6;

// While one lives, texts fitted on this thread are fitted for paper (a printed page and its preview): no
// pointer rests on a printed page to show a text cut with an ellipsis whole, so a text is drawn smaller
// until it shows whole down to kSmallestOnPaper, and one too wide even at that size is cut at the side at
// the size its height takes; one too high at every size stands as its design has it.
class PaperScope {
  public:
    PaperScope();
    ~PaperScope();
    PaperScope(const PaperScope&) = delete;
    PaperScope& operator=(const PaperScope&) = delete;

  private:
    bool was_;
};

// A text whose ink `inkAt` reads as it is drawn in a font (in the coordinates of `box`): the design's font
// where its ink fits the box, else a pixel size smaller at a time (one pixel of `device`, the screen's when
// null) down to smallestPixels of the design's, and moved up or down by as little as brings the ink inside
// the box.
struct InkFitted {
    QFont font;
    int shift = 0;  // how far the text moves down (up when negative)
    QRect ink;      // where its ink shows, moved
};
InkFitted fitInk(const QFont& design, const QRect& box, const std::function<QRect(const QFont&)>& inkAt,
                 QPaintDevice* device);

}  // namespace vt::textfit
