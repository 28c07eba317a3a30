#include "uo_progress.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include "window/graphics.h"

namespace {

// Point sizes and the matching LOGFONT heights (minus points x 96 / 72, rounded).
constexpr struct {
    int points;
    int height;
} kSizes[] = {{9, -12}, {10, -13}, {11, -15}, {12, -16}, {14, -19}, {16, -21}, {18, -24}};

// Paints the bar into the label, under the label's own frame.
class ProgressPainter : public QObject {
  public:
    explicit ProgressPainter(uo_progress* bar) : bar_(bar) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) bar_->paint();
        return false;
    }

  private:
    uo_progress* bar_;
};

}  // namespace

uo_progress::uo_progress() {
    setClassName("uo_progress");
    setBorder(Border::Lowered);
    setTextColor(vt::RGB(0, 0, 128));
    setBackColor(vt::RGB(255, 255, 255));
    setFont("宋体", -9, 700);
    // The control's own text stays empty: the bar draws its text itself.
    setText("");
    il_textforecor = textColor();
    il_textbkcor = backColor();
    il_forecor = il_textforecor;
    il_bkcor = il_textbkcor;
    const QFont f = label_->font();
    of_setitalic(f.italic());
    of_setbold(f.weight() == QFont::Bold);
    label_->installEventFilter(new ProgressPainter(this));
    triggerEvent("ue_paint");
}

vt::Decimal uo_progress::of_setpos(const vt::Decimal& position) {
    const vt::Decimal before = ide_pos;
    // A forward step of less than half a percentage point is not stored: small steps add up first.
    const vt::Decimal step = (position - ide_pos) * vt::Decimal(100);
    if (step.sign() > 0 && step < *vt::Decimal::parse("0.5")) return before;
    ide_pos = position;
    label_->repaint();
    return before;
}

long uo_progress::of_settextforecolor(long c) {
    return std::exchange(il_textforecor, c);
}
long uo_progress::of_settextbkcolor(long c) {
    return std::exchange(il_textbkcor, c);
}
long uo_progress::of_setforecolor(long c) {
    return std::exchange(il_forecor, c);
}
long uo_progress::of_setbkcolor(long c) {
    return std::exchange(il_bkcor, c);
}
std::string uo_progress::of_setshowtext(const std::string& t) {
    return std::exchange(is_showtext, t);
}

bool uo_progress::of_setitalic(bool on) {
    return std::exchange(istr_logfont.lfitalic, on ? 1 : 0) == 1;
}
bool uo_progress::of_setbold(bool on) {
    return std::exchange(istr_logfont.lfweight, on ? 700 : 400) == 700;
}
bool uo_progress::of_setunderline(bool on) {
    return std::exchange(istr_logfont.lfunderline, on ? 1 : 0) == 1;
}
bool uo_progress::of_setstrikeout(bool on) {
    return std::exchange(istr_logfont.lfstrikeout, on ? 1 : 0) == 1;
}

int uo_progress::of_gettextsize() const {
    for (const auto& s : kSizes)
        if (s.height == istr_logfont.lfheight) return s.points;
    return 0;
}

int uo_progress::of_settextsize(int points) {
    const int before = of_gettextsize();
    istr_logfont.lfheight = -12;  // any size not in the table paints at 9 points
    for (const auto& s : kSizes)
        if (s.points == points) istr_logfont.lfheight = s.height;
    return before;
}

std::string uo_progress::of_setfamily(const std::string& family) {
    std::string before = istr_logfont.lffacename;
    if (family == "宋体") {
        istr_logfont.lffacename = "宋体";
        istr_logfont.lfcharset = 134;
        istr_logfont.lfpitchandfamily = 2;
    } else {
        istr_logfont.lffacename = family == "Arial" ? "Arial" : "System";
        istr_logfont.lfcharset = 0;
        istr_logfont.lfpitchandfamily = 34;
    }
    return before;
}

std::string uo_progress::paintedText() const {
    if (!is_showtext.empty()) return is_showtext;
    // The largest whole number not above the position x 100.
    const vt::Decimal pct = ide_pos * vt::Decimal(100);
    long long whole = pct.toLongLong();
    if (pct.sign() < 0 && vt::Decimal(whole) != pct) --whole;
    return std::to_string(whole) + "%";
}

int uo_progress::boundary(int width) const {
    return static_cast<int>((vt::Decimal(width) * ide_pos).toLongLong());
}

void uo_progress::paint() {
    // The control's font properties decide italic, weight, underline, face and size at every paint.
    const QFont cf = label_->font();
    of_setitalic(cf.italic());
    of_setbold(cf.weight() == QFont::Bold);
    of_setunderline(cf.underline());
    of_setfamily(cf.family().toStdString());
    of_settextsize(cf.pointSize() > 0 ? cf.pointSize() : 9);

    const QRect client = label_->contentsRect();
    if (client.width() <= 0 || client.height() <= 0) return;
    const int split = client.left() + boundary(client.width());
    const QRect filled(client.left(), client.top(), std::max(0, split - client.left()), client.height());
    const QRect empty(split, client.top(), std::max(0, client.right() + 1 - split), client.height());

    QPainter p(label_);
    p.fillRect(filled, vt::colorFromLong(il_forecor));
    p.fillRect(empty, vt::colorFromLong(il_bkcor));

    QFont f = vt::makeFont(istr_logfont.lffacename == "System" ? "Arial" : istr_logfont.lffacename,
                           -of_gettextsize(), istr_logfont.lfweight, istr_logfont.lfitalic == 1,
                           istr_logfont.lfunderline == 1);
    f.setStrikeOut(istr_logfont.lfstrikeout == 1);
    p.setFont(f);
    const QString text = QString::fromStdString(paintedText());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
    p.setClipRect(filled);
    p.setPen(vt::colorFromLong(il_textbkcor));
    p.drawText(client, flags, text);
    p.setClipRect(empty);
    p.setPen(vt::colorFromLong(il_textforecor));
    p.drawText(client, flags, text);
}
