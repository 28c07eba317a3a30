/*
 * Paints the pictures with QPainter and hands them out as PNG bytes chosen by resource name.
 * coreframe_picture normalises the name, calls the matching drawing function and encodes the
 * result. coreframe_show_picture comes to it only when the control could not load the name itself.
 * Nothing is kept between calls, so each request draws afresh, and the splash picture shows
 * whatever str_sys.ver holds at that moment.
 */
#include "coreframe_pictures.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "str_system.h"
#include "window/window.h"

namespace {

QImage splash() {
    QImage img(450, 288, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 288);
    g.setColorAt(0, QColor(166, 202, 240));
    g.setColorAt(1, QColor(40, 90, 160));
    // A new QImage holds undefined pixels, so this fill has to cover the whole rectangle before
    // the half-transparent lines are blended onto it.
    p.fillRect(img.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 90), 3));
    // Parallel stripes 12 pixels apart that rise 40 pixels to the right: the first runs from y 230
    // to 190, the last from 266 to 226.
    for (int i = 0; i < 4; ++i) p.drawLine(0, 230 + i * 12, 450, 190 + i * 12);
    p.setPen(Qt::white);
    p.setFont(vt::makeFont("Arial", -28, 700));
    p.drawText(QRect(0, 70, 450, 60), Qt::AlignCenter, "Vantorel");
    p.setFont(vt::makeFont("宋体", -12, 400));
    p.drawText(QRect(0, 130, 450, 30), Qt::AlignCenter, QString::fromUtf8("欢迎使用"));
    // Before the session record has a version the line is left out, rather than drawn as a bare
    // "Version ".
    if (!str_sys.ver.empty()) {
        p.drawText(QRect(0, 160, 450, 30), Qt::AlignCenter, QString::fromStdString("Version " + str_sys.ver));
    }
    return img;
}

QImage banner() {
    QImage img(300, 50, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // White where the window's white heading overlaps its left part.
    QLinearGradient g(0, 0, 300, 0);
    g.setColorAt(0, Qt::white);
    // The second white stop keeps the first 45 of the 300 pixels (0.15) plain white; the blend
    // towards blue starts there.
    g.setColorAt(0.15, Qt::white);
    g.setColorAt(1, QColor(120, 160, 215));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        // Opacity climbs from 60 to 180 in steps of 30. The centres lie 24 apart with radius 9, so
        // the last dot ends at x 285, inside the picture.
        p.setBrush(QColor(255, 255, 255, 60 + i * 30));
        p.drawEllipse(QPointF(180 + i * 24, 25), 9, 9);
    }
    return img;
}

// Transparent around the rounded square: the logo sits on whatever colour its window has.
QImage logo() {
    QImage img(96, 84, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(40, 30), 50);
    g.setColorAt(0, QColor(120, 180, 240));
    g.setColorAt(1, QColor(20, 70, 150));
    p.setBrush(g);
    p.setPen(QPen(QColor(20, 50, 110), 2));
    p.drawRoundedRect(QRectF(8, 6, 80, 72), 14, 14);
    p.setPen(Qt::white);
    p.setFont(vt::makeFont("Arial", -30, 700));
    p.drawText(QRect(8, 6, 80, 72), Qt::AlignCenter, "V");
    return img;
}

QImage bulb() {
    QImage img(41, 54, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(17, 15), 20);
    g.setColorAt(0, QColor(255, 255, 200));
    g.setColorAt(1, QColor(250, 200, 40));
    p.setBrush(g);
    p.setPen(QPen(QColor(160, 120, 20), 1.5));
    // The parts are stacked by their numbers: the glass ends at y 33 where the socket begins, and
    // the socket ends at 45 where the foot begins. Move one and the others have to follow.
    p.drawEllipse(QRectF(5, 2, 31, 31));
    p.setBrush(QColor(170, 170, 170));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawRect(QRectF(13, 33, 15, 12));
    p.drawLine(QPointF(13, 37), QPointF(28, 37));
    p.drawLine(QPointF(13, 41), QPointF(28, 41));
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(16, 45, 9, 5), 2, 2);
    return img;
}

// The tall picture along the left edge of the backup window: the logo over a blue band.
QImage sidebar() {
    QImage img(140, 367, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 367);
    g.setColorAt(0, QColor(40, 90, 160));
    g.setColorAt(1, QColor(166, 202, 240));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 70), 3));
    for (int i = 0; i < 4; ++i) p.drawLine(0, 250 + i * 14, 140, 210 + i * 14);
    // The logo is 96 wide, so x 22 centres it in 140. Its transparent corners let the gradient
    // show through.
    p.drawImage(QPointF(22, 40), logo());
    p.setPen(Qt::white);
    p.setFont(vt::makeFont("Arial", -16, 700));
    p.drawText(QRect(0, 140, 140, 30), Qt::AlignCenter, "Vantorel");
    return img;
}

}  // namespace

vt::Blob coreframe_picture(std::string_view name) {
    std::string key = vt::lowerName(name);
    for (char& c : key) {
        if (c == '\\') c = '/';
    }
    // Runs after the slashes are unified, so that ".\" is caught as well: ".\PIC\Splash.jpg"
    // becomes "./pic/splash.jpg" and then "pic/splash.jpg". Starting rfind at 0 tests the
    // beginning of the name only.
    if (key.rfind("./", 0) == 0) key = key.substr(2);
    QImage img;
    if (key == "pic/splash.jpg") {
        img = splash();
    } else if (key == "bmp/bt_1.bmp") {
        img = banner();
    } else if (key == "pics/nvlogo.jpg") {
        img = logo();
    } else if (key == "pics/doyouknow.bmp") {
        img = bulb();
    } else if (key == "nvpic/about.bmp") {
        img = sidebar();
    } else {
        return {};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is PNG whatever extension the name carries, which also keeps the logo's
    // transparency.
    img.save(&buffer, "PNG");
    return vt::Blob(bytes.begin(), bytes.end());
}

bool coreframe_show_picture(vt::Picture* p, std::string_view name) {
    // The name is passed on as it came, not normalised; `p` must not be null.
    if (p->setPictureName(std::string(name))) return true;
    return p->setPicture(coreframe_picture(name));
}
