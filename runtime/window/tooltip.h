// The tooltip service: the program's one tooltip window, the stand-in for the desktop's common tooltip
// control, behind every tooltip object of the system. A tooltip window belongs to the object that
// created it and is addressed by a handle (a number above 0); it holds tools (a control or a window area,
// an id, flags, a text and a rectangle in the owner's client pixels) and decides itself when a tip shows: a
// relayed mouse move that rests inside a tool's rectangle shows that tool's text after a short delay, a
// move outside every tool or a relayed button press hides it. A tool added with kToolSubclass needs no
// relaying: the window watches the control's mouse moves, presses and leaving itself. The owner shows a
// tool as a tracking tip (trackActivate, trackPosition): it stays where it was put until the owner hides
// it. Plain or balloon look, an optional bold title with an icon, background and text colours, font and
// maximum width apply to every tool of the window.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace vt {

// A rectangle in pixels, laid out like the platform's RECT record: it includes its left and top edges
// and excludes its right and bottom edges.
struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const PixelRect&) const = default;
};

class TooltipWindow {
  public:
    // Window styles and tool flags the callers pass (the platform's values).
    static constexpr unsigned kStyleNoPrefix = 2;    // TTS_NOPREFIX
    static constexpr unsigned kStyleBalloon = 0x40;  // TTS_BALLOON
    static constexpr unsigned kToolSubclass = 16;    // TTF_SUBCLASS
    static constexpr unsigned kToolTrack = 32;       // TTF_TRACK
    static constexpr unsigned kToolAbsolute = 128;   // TTF_ABSOLUTE
    // Relayed messages.
    static constexpr int kMouseMove = 512;
    static constexpr int kLButtonDown = 513;
    // The rest time before a tip shows, and how long it stays.
    static constexpr int kInitialDelayMs = 500;
    static constexpr int kAutoPopMs = 5000;

    struct Tool {
        QPointer<QWidget> owner;
        long uid = 0;
        unsigned flags = 0;
        std::string text;
        PixelRect rect;
    };

    // A point packed into a message's lParam as the platform packs it (x in the low 16 bits, y in the high
    // 16 bits), and back (each half a signed 16-bit number).
    static unsigned long packPoint(int x, int y);
    static QPoint unpackPoint(long long lParam);

    // Creates a tooltip window with the window style `style` (balloon when it carries kStyleBalloon).
    // Returns its handle, or 0 when no window can be made (no application object).
    static long create(unsigned style);
    // The window of a handle, or null for 0, a negative or a destroyed handle.
    static TooltipWindow* find(long handle);
    // Destroys the window and its tools; false when the handle names no window.
    static bool destroy(long handle);

    ~TooltipWindow();
    TooltipWindow(const TooltipWindow&) = delete;
    TooltipWindow& operator=(const TooltipWindow&) = delete;

    bool balloon() const { return balloon_; }
    const std::vector<Tool>& tools() const { return tools_; }
    // The tool (owner, uid), or null.
    const Tool* tool(QWidget* owner, long uid) const;

    // Adds a tool; 1 when added, 0 when refused (no control window to attach it to).
    int addTool(QWidget* owner, long uid, unsigned flags, std::string text, PixelRect rect);
    // Removes the tool (owner, uid) if it exists; always answers 1.
    int delTool(QWidget* owner, long uid);
    void updateTipText(QWidget* owner, long uid, std::string text);
    void newToolRect(QWidget* owner, long uid, PixelRect rect);
    // Shows (true) the tool as a tracking tip at the last tracking position, or hides (false) it.
    void trackActivate(QWidget* owner, long uid, bool on);
    // The tracking position in screen pixels; a shown tracking tip moves there.
    void trackPosition(int x, int y);
    void setMaxTipWidth(int pixels);
    int maxTipWidth() const { return maxWidth_; }
    void setTipBkColor(const QColor& c);
    void setTipTextColor(const QColor& c);
    void setTitle(int icon, std::string title);
    void setFont(const QFont& f);
    const QFont& font() const { return font_; }
    // Hands a mouse message of `owner` (position in its client pixels) to the window.
    void relayEvent(QWidget* owner, int message, QPoint pos);
    // Whether a tip is on screen, and its text.
    bool isVisible() const;
    std::string shownText() const;

  private:
    explicit TooltipWindow(unsigned style);
    Tool* findTool(QWidget* owner, long uid);
    void showTool(const Tool& tool, QPoint globalPos);
    void hide();
    // Starts or stops watching the control of a subclassing tool (and its child widgets, whose mouse
    // events Qt delivers to them rather than to the control).
    void watch(QWidget* owner);
    void unwatch(QWidget* owner);
    // The pointer left the control: a pending or shown tip of it goes.
    void leave(QWidget* owner);
    friend class SubclassWatcher;

    bool balloon_ = false;
    std::vector<Tool> tools_;
    std::unique_ptr<QWidget> popup_;
    QTimer* delay_ = nullptr;
    QTimer* autoPop_ = nullptr;
    QObject* watcher_ = nullptr;  // the event filter of subclassing tools; a child of popup_
    QPointer<QWidget> pendingOwner_;
    long pendingUid_ = 0;
    QPoint pendingPos_;
    QPointer<QWidget> shownOwner_;
    long shownUid_ = 0;
    QPoint trackPos_;
    bool tracking_ = false;  // the tip on screen was shown by its owner and stays until hidden
    int maxWidth_ = -1;
    QColor background_{255, 255, 225};
    QColor foreground_{Qt::black};
    QFont font_;
    int titleIcon_ = 0;
    std::string title_;
    std::string text_;
};

}  // namespace vt
