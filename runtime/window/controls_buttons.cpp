// Static texts, command and picture buttons, pictures and hyperlinks, check boxes, radio buttons and
// group boxes.
#include "window/controls.h"

#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include <algorithm>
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
// drawn smaller until it shows whole (textfit/text_fit.h).
class TextLabel : public QLabel {
  public:
    TextLabel() {
        // The margins above and below the text are negative: the screen's safe area would take them back
        // to none.
        setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
        fit();
    }
    // The text as it shows, without the markup of its access key.
    void setShown(const QString& text) {
        shown_ = text;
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
    // as it was.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (event->size().height() < fittedTo_.height() || event->size().width() < fittedTo_.width() ||
            fittedTo_.isEmpty())
            fit();
    }

  private:
    void fit() {
        if (fitting_) return;
        fitting_ = true;
        const QRect box =
            rect().marginsRemoved(QMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth()));
        const textfit::Fitted fitted =
            textfit::fitLine(design_.value_or(font()), shown_, box.size(), textfit::Place::Raised,
                             textfit::Across::Counts, this);
        const QFont& f = fitted.font;
        const int room = -int(fitted.top);
        if (f != font()) setFont(f);
        // The text's rectangle reaches a line below the label too, so that the toolkit never clips a
        // text to it (it does when the text's line is higher than the rectangle, and would cut the
        // overhang of an italic letter at the left): the label's own edges clip what shows.
        setContentsMargins(0, -room, 0, -QFontMetrics(f, this).lineSpacing());
        fittedTo_ = size();
        fitting_ = false;
    }

    std::optional<QFont> design_;
    QSize fittedTo_;
    QString shown_;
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
    if (shown.contains(u'&')) {
        label_->setTextFormat(Qt::RichText);
        label_->setText(accessKeyMarkup(shown));
    } else {
        label_->setTextFormat(Qt::PlainText);
        label_->setText(shown);
    }
    if (auto* fitted = dynamic_cast<TextLabel*>(label_)) {
        QString plain = shown;
        plain.replace(QLatin1String("&&"), QString(QChar(1))).remove(u'&').replace(QChar(1), u'&');
        fitted->setShown(plain.remove(u'\r'));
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

// A push button that shows when it has the keyboard, however the focus came to it (Tab, a click, the
// window's script at open): the dotted focus rectangle inside its face, as the owner-drawn buttons draw
// it, so the clerk sees which button Enter and Space will press. The style's own mark shows only after a
// key moved the focus, and never for a button a script gave it.
class FocusShowingButton : public QPushButton {
  protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (!hasFocus()) return;
        QPainter p(this);
        OwnerDrawnButton::drawFocusRect(p, rect().adjusted(4, 4, -4, -4));
    }
};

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
    box_ = new QCheckBox;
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
    radio_ = new QRadioButton;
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
    box_ = new QGroupBox;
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
