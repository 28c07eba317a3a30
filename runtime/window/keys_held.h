// The keys the clerk types while a window opens. From the moment a window is opened (a menu item, a toolbar
// button, a script) until it has the keyboard, keys and input-method text would reach whatever had it
// before (the frame, the form that opened it), or nothing: the window manager activates the new window
// some time after it is shown, and a long open lets events through meanwhile. They are held instead, in
// the order typed, and handed to the control that has the keyboard once the window has it, so that they
// act only as they would have acted had the clerk typed them into the open window. Keys meant for another
// window shown meanwhile (a message box of the open, a menu) are not held. Keys typed right after the click
// that opens the window are held too, whether the program read them with the click or before it (a window
// manager that looks at a click first holds it meanwhile). Private to the window module;
// the opening sequence (window_object.cpp) tells it where an open stands.
#pragma once

namespace vt {

class Window;

namespace keys_held {

// An open begins: keys typed from now on wait for the window it shows. Opens inside an open nest.
void opening();
// The open showed `w` and gave it its first focus: the keys wait until `w` has the keyboard.
void shown(Window* w);
// The open is done (returned, or waiting in a response window's own loop). Once every open is done, the
// keys go to the window shown last as soon as it has the keyboard; to wherever the keyboard is when it
// closed, none was shown, or it has not had the keyboard within a few seconds.
void opened();

// Marks an open from its start to its end, whichever way the open returns.
class Opening {
  public:
    Opening() { opening(); }
    ~Opening() { done(); }
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;
    // The open is done before the scope ends (a response window's loop starts).
    void done() {
        if (done_) return;
        done_ = true;
        opened();
    }

  private:
    bool done_ = false;
};

}  // namespace keys_held
}  // namespace vt
