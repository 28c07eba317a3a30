// The toolkit's own message boxes, shown as the program shows them to the clerk, with every file dialog
// answering the path a test names.
#pragma once

#include <string>

#include "window/dialogs.h"

namespace vt::test {

class ToolkitBoxes : public QtDialogService {
  public:
    std::string path;
    int fileOpen(FileRequest& r) override {
        r.path = path;
        return 1;
    }
    int fileSave(FileRequest& r) override {
        r.path = path;
        return 1;
    }
};

}  // namespace vt::test
