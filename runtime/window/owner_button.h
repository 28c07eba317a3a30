// The base of the command buttons that paint their whole face themselves (owner-drawn buttons). The
// standard push button keeps its window, its place in the Tab chain and its focus; everything it would
// draw or do with the mouse and the button keys is handed to the class instead:
//
// - Messages become user events by name, with the platform's arguments: a left press, release and
//   double-click and every mouse move (flags, x, y in layout units relative to the button), key presses
//   and releases (key, flags), a paint, a resize (sizetype, width, height) and an enable change (enabled).
//   Each class chooses its event names; an empty name drops that message. The class's own keys (Space
//   and Enter, say) never reach the standard button, so it never clicks by itself.
// - The face is an image of the button's pixel size that the class draws into (faceImage()) and shows
//   (showFrame()); a paint message runs the paint event and then copies the image to the screen.
// - A class that keeps the mouse capture the platform's way asks for two more things (Capture::Platform):
//   the pointer leaving the button is reported as a move to (-1, -1), outside every button, as the
//   platform reports a move to a button that holds the capture; and a left release away from the button
//   belongs to the window under the pointer, not to the button (Qt hands a press's release to the pressed
//   widget wherever it happens).
// - postClicked() posts "clicked", so the owner's click script runs after the event that completed the
//   press has repainted the face.
//
// Shared drawing pieces: the centred place of a picture (halves rounded down), the dotted focus
// rectangle and the greyed picture of a disabled button.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <string>
#include <vector>

#include "window/controls.h"

class QPainter;

namespace vt {

class OwnerDrawnButton : public CommandButton {
  public:
    struct EventNames {
        std::string paint;
        std::string mouseDown;
        std::string mouseUp;
        std::string mouseDoubleClick;
        std::string mouseMove;
        std::string keyDown;
        std::string keyUp;
        std::string resize;
        std::string enable;
    };

    // The face as last shown (for tests and the host's diagnostics).
    const QImage& face() const { return frame_; }

    // The top-left corner of a picture of `size` centred in `area`, each half rounded down (toward minus
    // infinity), so a picture wider than the area starts left of it.
    static QPoint centredOrigin(const QRect& area, QSize size);
    // The dotted focus rectangle along the inside of `r`.
    static void drawFocusRect(QPainter& p, const QRect& r);
    // The picture as a disabled button shows it.
    static QPixmap greyed(const QPixmap& picture);

  protected:
    enum class Capture { Qt, Platform };
    // `ownKeys`: the virtual-key codes the class handles itself (kept from the standard button).
    OwnerDrawnButton(EventNames names, std::vector<int> ownKeys, Capture capture = Capture::Qt);
    ~OwnerDrawnButton() override;

    // The face image, sized to the button's client area in pixels (cleared to the button face colour when
    // the size changed).
    QImage& faceImage();
    // Puts the face on the screen (at once while a paint message is being handled, else with the next
    // paint).
    void showFrame();
    void postClicked() { postEvent("clicked"); }
    // Whether a paint message is being handled (its paint event is running).
    bool inPaint() const { return inPaint_; }

  private:
    friend class OwnerDrawnFilter;
    EventNames names_;
    std::vector<int> ownKeys_;
    Capture capture_;
    bool inPaint_ = false;
    QImage frame_;
    // A child of the widget: gone with it when the window system deletes the widget first.
    QPointer<QObject> filter_;
};

}  // namespace vt
