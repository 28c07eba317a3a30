// Static texts, command and picture buttons, pictures and hyperlinks, check boxes, radio buttons and
// group boxes.
#include "window/controls.h"

#include <QCheckBox>
#include <QCursor>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

#include "textfit/text_fit.h"
#include "window/controls_internal.h"
#include "window/graphics.h"
#include "window/keyboard.h"
#include "window/owner_button.h"
#include "window/window_object.h"

namespace vt {

using namespace controls_detail;

// ---------------------------------------------------------------------------------------------------------

namespace {

// A static text's label, which starts its first line with the top of its characters at the top of its
// text, as the classic Chinese face does whose line is as high as its characters: the text is raised by the
// room its face leaves above its characters, and a one-line text still higher or wider than the label is
// drawn smaller until it shows whole (textfit/text_fit.h); one too wide at the smallest size it may take is
// cut with "…", and its tooltip shows it whole.
class TextLabel : public QLabel {
  public:
    TextLabel() {
        // The margins above and below the text are negative: the screen's safe area would take them back
        // to none.
        setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
        fit();
    }
    // The text as it shows, without the markup of its access key (`shown`), and as the label is given it.
    void setShown(const QString& shown, const QString& text, Qt::TextFormat format) {
        shown_ = shown;
        text_ = text;
        format_ = format;
        fit();
    }

  protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange && !fitting_) {
            design_ = font();
            fit();
        }
    }
    // The size is fitted to the box the text was given: a smaller box fits it again, a larger one shows it
    // as it was, but for a text cut with an ellipsis, which a wider box may show whole.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (event->size().height() < fittedTo_.height() || event->size().width() < fittedTo_.width() ||
            fittedTo_.isEmpty() || (elided_ && event->size().width() > fittedTo_.width()))
            fit();
    }

  private:
    void fit() {
        if (fitting_) return;
        fitting_ = true;
        const QRect box =
            rect().marginsRemoved(QMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth()));
        const textfit::Fitted fitted =
            textfit::fitLine(design_.value_or(font()), shown_, box.size(), textfit::Place::Raised, this);
        const QFont& f = fitted.font;
        const int room = -int(fitted.top);
        if (f != font()) setFont(f);
        const Qt::TextFormat format = fitted.elided ? Qt::PlainText : format_;
        const QString& text = fitted.elided ? fitted.text : text_;
        if (textFormat() != format) setTextFormat(format);
        if (this->text() != text) setText(text);
        elided_ = fitted.elided;
        setToolTip(elided_ ? shown_ : QString());
        // The text's rectangle reaches a line below the label too, so that the toolkit never clips a
        // text to it (it does when the text's line is higher than the rectangle, and would cut the
        // overhang of an italic letter at the left): the label's own edges clip what shows.
        setContentsMargins(0, -room, 0, -QFontMetrics(f, this).lineSpacing());
        fittedTo_ = size();
        fitting_ = false;
    }

    std::optional<QFont> design_;
    QSize fittedTo_;
    QString shown_, text_;
    Qt::TextFormat format_ = Qt::PlainText;
    bool elided_ = false;
    bool fitting_ = false;
};

}  // namespace

StaticText::StaticText() : StaticText("statictext", ControlKind::StaticText) {}

StaticText::StaticText(std::string className, ControlKind kind) : Control(std::move(className), kind) {
    label_ = new TextLabel;
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text starts right inside the border, as a static text draws it: a framed QLabel would indent
    // it by half an "x" on the side it is aligned to, which pushes the lower half of a line out of a
    // label as high as one line.
    label_->setIndent(0);
    setWidget(label_);
}

// A static text shows "&x" as an underlined x and "&&" as one ampersand, as the labels of a dialog
// name their access keys; the text itself keeps the ampersands.
static QString accessKeyMarkup(const QString& text) {
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&' && i + 1 < text.size()) {
            const QChar next = text[++i];
            if (next == u'&')
                html += QStringLiteral("&amp;");
            else
                html += QStringLiteral("<u>") + QString(next).toHtmlEscaped() + QStringLiteral("</u>");
        } else if (c == u'&') {
            continue;
        } else if (c == u'\n') {
            html += QStringLiteral("<br>");
        } else if (c != u'\r') {
            html += QString(c).toHtmlEscaped();
        }
    }
    return html + QStringLiteral("</span>");
}

std::string StaticText::text() const {
    return text_;
}
void StaticText::setText(std::string_view t) {
    text_ = std::string(t);
    const QString shown = q(t);
    const bool markup = shown.contains(u'&');
    const QString text = markup ? accessKeyMarkup(shown) : shown;
    const Qt::TextFormat format = markup ? Qt::RichText : Qt::PlainText;
    if (auto* fitted = dynamic_cast<TextLabel*>(label_)) {
        QString plain = shown;
        plain.replace(QLatin1String("&&"), QString(QChar(1))).remove(u'&').replace(QChar(1), u'&');
        fitted->setShown(plain.remove(u'\r'), text, format);
    } else {
        label_->setTextFormat(format);
        label_->setText(text);
    }
}

void StaticText::setBorder(Border b) {
    switch (b) {
        case Border::None:
            label_->setFrameStyle(QFrame::NoFrame);
            break;
        case Border::Box:
            label_->setFrameStyle(QFrame::Box | QFrame::Plain);
            break;
        case Border::ShadowBox:
            label_->setFrameStyle(QFrame::Box | QFrame::Raised);
            break;
        case Border::Lowered:
            label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            break;
        case Border::Raised:
            label_->setFrameStyle(QFrame::Panel | QFrame::Raised);
            break;
    }
}

void StaticText::setAlignment(Align a) {
    const Qt::Alignment h =
        a == Align::Left ? Qt::AlignLeft : (a == Align::Center ? Qt::AlignHCenter : Qt::AlignRight);
    label_->setAlignment(h | Qt::AlignTop);
}

StaticHyperLink::StaticHyperLink() : StaticText("statichyperlink", ControlKind::StaticHyperLink) {
    QFont f = label_->font();
    f.setUnderline(true);
    label_->setFont(f);
    label_->setCursor(Qt::PointingHandCursor);
    setTextColor(RGB(0, 0, 255));
}

void StaticHyperLink::click() {
    Ref<Control> alive(this);
    const Value r = triggerEvent("clicked");
    if (alive.isValid() && r.toInt64() != 1 && !url_.empty()) openUrl(url_);
}

// ---------------------------------------------------------------------------------------------------------

namespace {

// The pixels a text drew on a clear picture, those it covers by `least` of 255 or more.
QRect inkOn(const QImage& picture, int least = 1) {
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(line[x]) >= least) ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

// Where a button's caption shows. The style centres the caption's line in the box it gives the text (a
// push button's face inside its frame, a check box's or radio button's whole height right of its
// indicator) and clips it there when the line is higher than the box. The faces of this desktop have
// higher lines than the classic face the windows were designed with, and some draw their characters
// lower in their line: in the lowest boxes the foot of the characters was cut. The caption is fitted to
// that box by the rule of every one-line text (textfit::fitInk), its ink read from a picture of what the
// style draws: where the ink would leave the box, the line is moved by as little as brings the ink inside,
// unclipped; where the ink is higher or wider than the box, the caption is drawn a pixel size smaller at a
// time until it fits. A caption that shows whole is drawn as the style draws it.
class CaptionFit {
  public:
    struct Fit {
        bool moved = false;  // drawn by the fit, not as the style draws it
        QFont font;
        int shift = 0;  // how far the line moves down (up when negative)
        QRect ink;      // where the caption's ink shows, in the button
    };

    // The fit of the caption of `option` (its rectangle the button's) whose style draws it with `label`
    // in `labelRect`, to show inside `box`.
    const Fit& fit(const QWidget* button, const QStyleOptionButton& option, QStyle::ControlElement label,
                   const QRect& labelRect, const QRect& box) {
        const QString key = option.text + QChar(0) + button->font().key() + QChar(0) +
                            QString::number(labelRect.x()) + ',' + QString::number(labelRect.y()) + ',' +
                            QString::number(labelRect.width()) + ',' + QString::number(labelRect.height()) +
                            ',' + QString::number(box.x()) + ',' + QString::number(box.y()) + ',' +
                            QString::number(box.height()) + ',' + QString::number(box.width());
        if (key == key_) return fit_;
        key_ = key;
        fit_ = Fit{};
        fit_.font = button->font();
        if (option.text.isEmpty() || box.isEmpty()) return fit_;
        const textfit::InkFitted fitted = textfit::fitInk(
            button->font(), box, [&](const QFont& f) { return inkOf(button, option, label, labelRect, f); },
            const_cast<QWidget*>(button));
        fit_.font = fitted.font;
        fit_.shift = fitted.shift;
        fit_.ink = fitted.ink;
        fit_.moved = !fitted.ink.isEmpty() && (fitted.shift != 0 || fitted.font != button->font());
        return fit_;
    }

    // The rectangle the style lays the line out in, as high as the line wherever the box is lower: the
    // style never clips the caption then, and the line keeps its middle.
    static QRect unclipped(const QRect& labelRect, const QFont& f, const QWidget* button) {
        const int line = QFontMetrics(f, button).height();
        const int grow = labelRect.height() < line + 2 ? (line + 2 - labelRect.height() + 1) / 2 : 0;
        return labelRect.adjusted(0, -grow, 0, grow);
    }

  private:
    // Where the style draws the caption's ink in a rectangle high enough for its line, read from a
    // picture of it.
    static QRect inkOf(const QWidget* button, const QStyleOptionButton& option, QStyle::ControlElement label,
                       const QRect& labelRect, const QFont& f) {
        QStyleOptionButton o = option;
        o.icon = QIcon();
        o.fontMetrics = QFontMetrics(f, button);
        o.palette.setColor(QPalette::ButtonText, Qt::black);
        o.palette.setColor(QPalette::WindowText, Qt::black);
        o.rect = unclipped(labelRect, f, button);
        const QRect area = o.rect.adjusted(-8, -8, 8, 8);
        QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.translate(-area.topLeft());
            p.setFont(f);
            button->style()->drawControl(label, &o, &p, button);
        }
        return inkOn(picture).translated(area.topLeft());
    }

    QString key_;
    Fit fit_;
};

// A push button that shows when it has the keyboard, however the focus came to it (Tab, a click, the
// window's script at open): the dotted focus rectangle inside its face, as the owner-drawn buttons draw
// it, so the clerk sees which button Enter and Space will press. The style's own mark shows only after a
// key moved the focus, and never for a button a script gave it. The rectangle stays clear of the
// caption: in a low button it goes round the caption's ink, never through it.
//
// A caption that is a triangle alone (▲, ▼, ◄, ►: a step button's) is drawn as a triangle filling the
// button's face: the glyph's size differs from one Chinese family to another (the monospaced face of
// WenQuanYi Micro Hei has a half-width dot of it), the button's is the design's.
class FocusShowingButton : public QPushButton {
  protected:
    // The corners of the triangle `caption` stands for in `face`, pointing where it points; empty for
    // any other caption.
    static QPolygonF triangleOf(const QString& caption, const QRect& face) {
        if (caption.size() != 1) return {};
        const char16_t c = caption.at(0).unicode();
        const bool upDown = c == u'\u25B2' || c == u'\u25BC';
        if (!upDown && c != u'\u25C4' && c != u'\u25BA') return {};
        // The base across the face as far as a triangle twice as wide as high takes it.
        const QRectF r = QRectF(face).adjusted(1, 1, -1, -1);
        const qreal along = upDown ? r.width() : r.height();
        const qreal across = upDown ? r.height() : r.width();
        const qreal base = std::max<qreal>(4, std::min(along, 2 * across));
        const qreal height = std::ceil(base / 2);
        const QPointF centre = r.center();
        const qreal b = base / 2, h = height / 2;
        switch (c) {
            case u'\u25B2':
                return QPolygonF({centre + QPointF(-b, h), centre + QPointF(b, h), centre + QPointF(0, -h)});
            case u'\u25BC':
                return QPolygonF({centre + QPointF(-b, -h), centre + QPointF(b, -h), centre + QPointF(0, h)});
            case u'\u25C4':
                return QPolygonF({centre + QPointF(h, -b), centre + QPointF(h, b), centre + QPointF(-h, 0)});
            default:
                return QPolygonF({centre + QPointF(-h, -b), centre + QPointF(-h, b), centre + QPointF(h, 0)});
        }
    }

    void paintEvent(QPaintEvent* event) override {
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect labelRect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        if (const QPolygonF triangle = triangleOf(option.text, labelRect); !triangle.isEmpty()) {
            QStylePainter p(this);
            p.drawControl(QStyle::CE_PushButtonBevel, option);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(option.palette.color(isEnabled() ? QPalette::Normal : QPalette::Disabled,
                                            QPalette::ButtonText));
            p.drawPolygon(triangle);
            if (hasFocus()) OwnerDrawnButton::drawFocusRect(p, rect().adjusted(2, 2, -2, -2));
            return;
        }
        const CaptionFit::Fit& fit = fit_.fit(this, option, QStyle::CE_PushButtonLabel, labelRect, labelRect);
        if (!fit.moved) {
            QPushButton::paintEvent(event);
        } else {
            // The style's own button in its parts, the caption where the fit puts it.
            QStylePainter p(this);
            p.drawControl(QStyle::CE_PushButtonBevel, option);
            QStyleOptionButton caption = option;
            caption.fontMetrics = QFontMetrics(fit.font, this);
            caption.rect = CaptionFit::unclipped(labelRect, fit.font, this).translated(0, fit.shift);
            p.setFont(fit.font);
            p.drawControl(QStyle::CE_PushButtonLabel, caption);
            if (option.state & QStyle::State_HasFocus) {
                QStyleOptionFocusRect focus;
                focus.QStyleOption::operator=(option);
                focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
                p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
            }
        }
        if (!hasFocus()) return;
        QRect mark = rect().adjusted(4, 4, -4, -4);
        if (!fit.ink.isEmpty()) {
            // Clear of the ink by a pixel where the face has room, inside the frame always.
            const QRect inner = rect().adjusted(2, 2, -2, -2);
            mark.setTop(std::max(inner.top(), std::min(mark.top(), fit.ink.top() - 2)));
            mark.setBottom(std::min(inner.bottom(), std::max(mark.bottom(), fit.ink.bottom() + 2)));
            mark.setLeft(std::max(inner.left(), std::min(mark.left(), fit.ink.left() - 2)));
            mark.setRight(std::min(inner.right(), std::max(mark.right(), fit.ink.right() + 2)));
        }
        QPainter p(this);
        OwnerDrawnButton::drawFocusRect(p, mark);
    }

  private:
    CaptionFit fit_;
};

// A check box or radio button whose caption the fit places: the style draws the whole control in a
// rectangle as high as the caption's line with the control's middle, moved by the fit's shift (the
// indicator with its caption).
template <class Button, QStyle::ControlElement Control, QStyle::ControlElement Label,
          QStyle::SubElement Contents>
class FittedCheckButton : public Button {
  protected:
    void paintEvent(QPaintEvent* event) override {
        QStyleOptionButton option;
        this->initStyleOption(&option);
        const QRect labelRect = this->style()->subElementRect(Contents, &option, this);
        const QRect box(labelRect.left(), 0, this->width() - labelRect.left(), this->height());
        const CaptionFit::Fit& fit = fit_.fit(this, option, Label, labelRect, box);
        if (!fit.moved) {
            Button::paintEvent(event);
            return;
        }
        QStylePainter p(this);
        const int line = QFontMetrics(fit.font, this).height();
        const int grow = option.rect.height() < line + 2 ? (line + 2 - option.rect.height() + 1) / 2 : 0;
        option.rect.adjust(0, -grow, 0, grow);
        option.fontMetrics = QFontMetrics(fit.font, this);
        p.translate(0, fit.shift);
        p.setFont(fit.font);
        p.drawControl(Control, option);
    }

  private:
    CaptionFit fit_;
};

// A group box whose title stands as the classic face drew it, whose line is as high as its characters: the
// top of its characters at the top of the box, never cut at the foot. The style clips the title to a
// rectangle as high as the line of the font's first face, which a Chinese face drawing the characters in
// its stead overhangs; and the faces of this desktop leave room above their characters, so that a control
// the design set right below the title (a data window at the frame's top) covered the title's foot. The
// title is fitted to the room above that control by the rule of every one-line text (textfit::fitInk),
// its ink read from a picture of it; the frame stays where the style draws it.
class FittedGroupBox : public QGroupBox {
  protected:
    void paintEvent(QPaintEvent* event) override {
        if (title().isEmpty()) {
            QGroupBox::paintEvent(event);
            return;
        }
        const QString text = title();
        const int room = titleRoom();
        const QString key = text + QChar(0) + font().key() + QChar(0) + QString::number(width()) + ',' +
                            QString::number(room);
        if (key != key_) {
            // The title's characters, their top at the top of the box, drawn smaller where they are
            // higher than the room above the control over them or wider than the box.
            key_ = key;
            titleFont_ = textfit::fitInk(
                             font(), QRect(0, 0, width(), room),
                             [&](const QFont& f) {
                                 const QRect ink = inkOf(text, f);
                                 return ink.translated(0, -ink.top());
                             },
                             this)
                             .font;
            titleTop_ = -inkOf(text, titleFont_).top();
        }
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        QStylePainter p(this);
        QStyleOptionGroupBox frame = option;
        frame.subControls &= ~QStyle::SC_GroupBoxLabel;
        p.drawComplexControl(QStyle::CC_GroupBox, frame);
        const QRect label =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        const int top = titleTop_;
        const QRect line(label.left(), top, std::max(label.width(), width() - label.left()), height() - top);
        int flags = Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop;
        if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) flags |= Qt::TextHideMnemonic;
        p.setFont(titleFont_);
        p.setPen(QPen(option.palette.windowText(), 1));
        style()->drawItemText(&p, line, flags, option.palette, isEnabled(), text, QPalette::NoRole);
    }

  private:
    // Where the line of `text` in `f` leaves its ink, from the top-left corner of the line drawn as the
    // title is.
    QRect inkOf(const QString& text, const QFont& f) const {
        const QFontMetrics m(f, this);
        const QPoint at(m.height(), m.height());
        QImage picture(m.horizontalAdvance(text) + 2 * at.x(), m.height() + 2 * at.y(),
                       QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(QRect(at, QSize(picture.width(), m.height())),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, text);
        }
        // The pixels it darkens plainly, by a sixteenth or more: the faint edge of a stroke a pixel row
        // further is no part of the title the clerk reads.
        return inkOn(picture, 16).translated(-at);
    }

    // The height the title has: the box's, or down to the first control over it that lies across the
    // title's line (a data window at the frame's top).
    int titleRoom() const {
        int room = height();
        const QWidget* parent = parentWidget();
        if (!parent) return room;
        const QRect line(geometry().topLeft(), QSize(width(), QFontMetrics(font(), this).height() * 2));
        bool above = false;
        for (const QObject* o : parent->children()) {
            if (o == this) {
                above = true;  // the siblings after it are drawn over it
                continue;
            }
            const auto* w = qobject_cast<const QWidget*>(o);
            if (!above || !w || w->isWindow() || !w->isVisible() || qobject_cast<const QGroupBox*>(w))
                continue;
            const QRect r = w->geometry();
            if (r.intersects(line) && r.top() > line.top()) room = std::min(room, r.top() - line.top());
        }
        return room;
    }

    QString key_;  // the title, font, width and room the title was fitted to
    QFont titleFont_;
    int titleTop_ = 0;
};

using FittedCheckBox =
    FittedCheckButton<QCheckBox, QStyle::CE_CheckBox, QStyle::CE_CheckBoxLabel, QStyle::SE_CheckBoxContents>;
using FittedRadioButton = FittedCheckButton<QRadioButton, QStyle::CE_RadioButton, QStyle::CE_RadioButtonLabel,
                                            QStyle::SE_RadioButtonContents>;

}  // namespace

CommandButton::CommandButton() : CommandButton("commandbutton", ControlKind::CommandButton) {}

CommandButton::CommandButton(std::string className, ControlKind kind) : Control(std::move(className), kind) {
    button_ = new FocusShowingButton;
    button_->setAutoDefault(false);
    setWidget(button_);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { triggerEvent("clicked"); });
}

std::string CommandButton::text() const {
    return button_->text().toStdString();
}
void CommandButton::setText(std::string_view t) {
    button_->setText(q(t));
}

void CommandButton::setDefault(bool d) {
    default_ = d;
    button_->setDefault(d);
}

// A click from the program (default/cancel keys, scripts) runs "clicked" only when the button can be
// clicked, as the platform's button does.
void CommandButton::click() {
    if (button_->isEnabled() && button_->isVisible()) button_->click();
}

PictureButton::PictureButton() : CommandButton("picturebutton", ControlKind::PictureButton) {}

void PictureButton::setPictureName(std::string name) {
    picture_ = std::move(name);
    updateIcon();
}

void PictureButton::setDisabledName(std::string name) {
    disabled_ = std::move(name);
    updateIcon();
}

void PictureButton::updateIcon() {
    QIcon icon = iconFromName(picture_);
    if (!disabled_.empty()) {
        const QIcon off = iconFromName(disabled_);
        for (const QSize& s : off.availableSizes()) icon.addPixmap(off.pixmap(s), QIcon::Disabled);
    }
    button_->setIcon(icon);
}

// ---------------------------------------------------------------------------------------------------------

Picture::Picture() : Picture("picture", ControlKind::Picture) {}

Picture::Picture(std::string className, ControlKind kind) : Control(std::move(className), kind) {
    label_ = new QLabel;
    label_->setScaledContents(true);
    setWidget(label_);
}

bool Picture::setPictureName(std::string name) {
    name_ = std::move(name);
    const QPixmap p = pixmapFromName(name_);
    label_->setPixmap(p);
    if (original_ && !p.isNull()) resize(pixelsToUnitsX(p.width()), pixelsToUnitsY(p.height()));
    return !p.isNull();
}

bool Picture::setPicture(const Blob& bytes) {
    QPixmap p;
    if (!p.loadFromData(bytes.data(), static_cast<uint>(bytes.size()))) {
        label_->clear();
        return false;
    }
    label_->setPixmap(p);
    if (original_) resize(pixelsToUnitsX(p.width()), pixelsToUnitsY(p.height()));
    return true;
}

void Picture::setOriginalSize(bool original) {
    original_ = original;
    label_->setScaledContents(!original);
    const QPixmap p = label_->pixmap();
    if (original && !p.isNull()) resize(pixelsToUnitsX(p.width()), pixelsToUnitsY(p.height()));
}

PictureHyperLink::PictureHyperLink() : Picture("picturehyperlink", ControlKind::PictureHyperLink) {
    label_->setCursor(Qt::PointingHandCursor);
}

void PictureHyperLink::click() {
    Ref<Control> alive(this);
    const Value r = triggerEvent("clicked");
    if (alive.isValid() && r.toInt64() != 1 && !url_.empty()) openUrl(url_);
}

// ---------------------------------------------------------------------------------------------------------

CheckBox::CheckBox() : Control("checkbox", ControlKind::CheckBox) {
    box_ = new FittedCheckBox;
    setWidget(box_);
    QObject::connect(box_, &QCheckBox::clicked, box_, [this] { triggerEvent("clicked"); });
}

std::string CheckBox::text() const {
    return box_->text().toStdString();
}
void CheckBox::setText(std::string_view t) {
    box_->setText(q(t));
}
bool CheckBox::checked() const {
    return box_->isChecked();
}
void CheckBox::setChecked(bool c) {
    box_->setChecked(c);
}
void CheckBox::click() {
    if (box_->isEnabled()) box_->click();
}

RadioButton::RadioButton() : Control("radiobutton", ControlKind::RadioButton) {
    radio_ = new FittedRadioButton;
    setWidget(radio_);
    QObject::connect(radio_, &QRadioButton::clicked, radio_, [this] { triggerEvent("clicked"); });
}

std::string RadioButton::text() const {
    return radio_->text().toStdString();
}
void RadioButton::setText(std::string_view t) {
    radio_->setText(q(t));
}
bool RadioButton::checked() const {
    return radio_->isChecked();
}
void RadioButton::setChecked(bool c) {
    radio_->setChecked(c);
}
void RadioButton::click() {
    if (radio_->isEnabled()) radio_->click();
}

GroupBox::GroupBox() : Control("groupbox", ControlKind::GroupBox) {
    box_ = new FittedGroupBox;
    // The frame is drawn around other controls: it must not take their clicks.
    box_->setAttribute(Qt::WA_TransparentForMouseEvents);
    box_->setFocusPolicy(Qt::NoFocus);
    setWidget(box_);
}

std::string GroupBox::text() const {
    return box_->title().toStdString();
}
void GroupBox::setText(std::string_view t) {
    box_->setTitle(q(t));
}

}  // namespace vt
