// uo_toolbar: a bar of buttons read from a menu, one button per menu item, each running its item's
// "clicked"; uo_toolbar_button is such a button and uo_toolbar_space the gap between two top-level
// groups.
//
// Use: of_readmenu(menu), then the settings (of_setalign, of_setbuttonsize, of_hidebottom), then of_draw.
// Items that are invisible or separators get no button; a disabled item gives a disabled button.
#pragma once

#include <string>
#include <vector>

#include "window/window.h"

namespace vt {

class uo_toolbar_button : public CommandButton {
  public:
    uo_toolbar_button();
    // The item the button runs.
    MenuItem* item() const { return item_.get(); }
    void setItem(MenuItem* item) { item_ = item; }

  private:
    Ref<MenuItem> item_;
};

class uo_toolbar_space : public StaticText {
  public:
    uo_toolbar_space();
};

class uo_toolbar : public UserObject {
  public:
    uo_toolbar();

    // Takes the items of `menu` (null forgets them). 1, or -1 for null.
    int of_readmenu(Menu* menu);
    // Where the text goes on a button: "botton" (below the picture, the default), "right"; 1.
    int of_setalign(std::string align);
    // Button size in layout units; 1, or -1 for a size below 1.
    int of_setbuttonsize(int width, int height);
    // Buttons without text (pictures only); 1.
    int of_hidebottom();
    // Lays out the buttons left to right. Drawing again refreshes texts and enabled states of the buttons
    // already made. Returns the number of buttons.
    int of_draw();
    // Lays the bar out for its present width: one row of buttons, as high as a button. 1.
    int of_resize();

    const std::vector<uo_toolbar_button*>& buttons() const { return buttons_; }

  private:
    void collect(MenuItem* item, std::vector<MenuItem*>& out, bool& gap);

    Ref<Menu> menu_;
    std::vector<uo_toolbar_button*> buttons_;
    std::string align_ = "botton";
    int buttonWidth_ = 300;
    int buttonHeight_ = 200;
    bool hideText_ = false;
    bool drawn_ = false;
};

}  // namespace vt
