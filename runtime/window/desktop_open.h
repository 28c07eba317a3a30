// The desktop's program for an address: started, and asked whether it took the address.
#pragma once

#include <QUrl>

namespace vt {

// Hands `url` to the desktop's opener (xdg-open on X11 desktops) and answers whether a program took it:
// an opener that ends with a failure ("no method available") did not. One still running after a moment
// has started the program and waits for it: that is taken. Meanwhile the screen is painted and no input is
// taken. Elsewhere, the toolkit's own opener.
bool openWithDesktopProgram(const QUrl& url);

}  // namespace vt
