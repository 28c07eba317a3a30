// m_work: builds the operation menu on the inherited tree of m_root and wires each item to its sheet event.
#include "m_work.h"

#include <string>

namespace {

// A command item of the operation menu with its caption, shortcut code, micro-help, tag and toolbar button.
vt::MenuItem* command(vt::MenuItem* parent, std::string name, std::string_view caption, int shortcut,
                      std::string micro, std::string tag, std::string picture, std::string toolbarText) {
    // The item must exist before anything is set on it, and the pointer returned is the one the
    // constructor keeps in a member for the later wiring.
    vt::MenuItem* i = parent->addItem(std::move(name), caption);
    // Zero means no shortcut. The four record movement items pass 0, so the keys in their captions
    // are plain text and this menu does not act on them.
    if (shortcut) i->setShortcut(shortcut);
    i->setMicroHelp(std::move(micro));
    i->setTag(std::move(tag));
    // Either a picture or a text is enough to give the item a toolbar button; with both empty the
    // toolbar is left alone.
    if (!picture.empty() || !toolbarText.empty())
        i->setToolbarItem(std::move(picture), std::move(toolbarText));
    return i;
}

// Added to a character code to form a Ctrl shortcut. 'A' is 65, so Ctrl+A becomes 256 + 65 = 321,
// and '9' is 57, so Ctrl+9 becomes 313. Character codes below 256 cannot collide with this offset.
constexpr int kCtrl = 256;

}  // namespace

// Triggers the event by name on the menu's window. A menu without a window is a program error: it is
// reported as the runtime's null-object-reference error and the click does nothing else.
void m_work::triggers(vt::MenuItem* item, std::string_view event) {
    // The handler keeps its own std::string copy of the event name, because a string_view could
    // dangle by the time of the click. The owning window is looked up at each click, not here, so
    // items can be wired in the constructor before a window has the menu.
    item->on("clicked", [this, name = std::string(event)](vt::Args&) {
        vt::Window* sheet = parentWindow();
        if (!sheet) {
            vt::error().signal(3, "Null object reference: the menu has no window");
            return;
        }
        // The event's result is dropped, so a sheet that refuses the operation has to tell the
        // user itself.
        sheet->triggerEvent(name);
    });
}

// The m_root constructor has already run, so the inherited items can be changed here. The new
// items are created first and wired afterwards, since triggers dereferences the item pointer it is
// given. A descendant can rely on all the members being set once this returns.
m_work::m_work() {
    setClassName("m_work");

    m_help->setTag("帮助");
    m_help_sys->setTag("系统帮助信息");
    m_system_closesheet->setTag("你需要的结果");
    m_window->setTag("窗口");
    m_window_cascade->setTag("级联排列子窗口");
    triggers(m_help_sys, "ue_help");

    m_0 = addItem("m_0", "&O.操作");
    m_operation_add = command(m_0, "m_operation_add", "增加记录\tCtrl+A", kCtrl + 'A', "输入新记录", "03",
                              "SelectScript!", "增加");
    m_operation_modify = command(m_0, "m_operation_modify", "修改数据\tCtrl+E", kCtrl + 'E',
                                 "打开/关闭数据修改状态", "01", "Custom072!", "修改");
    m_operation_del = command(m_0, "m_operation_del", "删除记录\tCtrl+D", kCtrl + 'D', "删除当前记录", "05",
                              "Clear!", "删除");
    m_operation_save = command(m_0, "m_operation_save", "数据存盘\tCtrl+S", kCtrl + 'S', "存入当前数据", "",
                               "Save!", "存盘");
    m_operation_refrash = command(m_0, "m_operation_refrash", "数据刷新\tCtrl+F", kCtrl + 'F', "刷新窗口数据",
                                  "", "Retrieve!", "刷新");
    m_operation_addcopy = command(m_0, "m_operation_addcopy", "拷加记录\tCtrl+9", kCtrl + '9',
                                  "拷贝当前行记录到一新增加的记录", "04", "Copy!", "拷加");
    m_operation_reselectrow = command(m_0, "m_operation_reselectrow", "取消操作\tCtrl+R", kCtrl + 'R',
                                      "从库中重新检索出当前记录", "", ".\\bmp\\cmd\\qxcz.gif", "取消操作");
    m_sp1 = m_0->addItem("m_sp1", "-");
    m_operation_query = command(m_0, "m_operation_query", "定位查询\tCtrl+Q", kCtrl + 'Q', "简单查询检索", "",
                                "Find!", "模糊查询");
    m_operation_print = command(m_0, "m_operation_print", "数据打印\tCtrl+P", kCtrl + 'P',
                                "打印当前活动窗口的数据", "06", "Print!", "数据打印");
    // A submenu inside m_0: the four movement items are added to m_move, not to m_0.
    m_move = m_0->addItem("m_move", "&M.移动");
    m_move_first = command(m_move, "m_move_first", "记录首      Ctrl+Home", 0, "移动到记录首", "",
                           "VCRFirst!", "移动到记录首");
    m_move_prior = command(m_move, "m_move_prior", "上一记录  UpArrow", 0, "移动到上一记录", "", "VCRPrior!",
                           "上一记录");
    m_move_next = command(m_move, "m_move_next", "下一记录  DownArrow", 0, "移动到下一记录", "", "VCRNext!",
                          "下一记录");
    m_move_last = command(m_move, "m_move_last", "记录尾      Ctrl+End", 0, "移动到记录尾", "", "VCRLast!",
                          "移动到记录尾");
    m_f = m_0->addItem("m_f", "&F.返回\tCtrl+F4");
    // 371 is kCtrl + 115, the key code of F4, which agrees with the Ctrl+F4 in the caption.
    m_f->setShortcut(371);
    m_f->setMicroHelp("返回上级菜单");
    m_f->setToolbarItem("Exit!", "返回", 100);
    m_operation_4 = m_0->addItem("m_operation_4", "-");
    m_operation_4->setVisible(false);
    m_operation_rept = m_0->addItem("m_operation_rept", "&T.统计报表");
    // Hidden, but still wired below to the same ue_action_rept as the visible m_rept on the menu
    // bar.
    m_operation_rept->setVisible(false);
    m_lsjl = m_0->addItem("m_lsjl", "历史记录");
    m_lsjl->setVisible(false);
    m_lsjl->setToolbarItem("Custom070!", "历史记录");
    // The toolbar button has a visibility of its own, so a descendant that reveals this item has
    // to switch on both the item and its button.
    m_lsjl->setToolbarItemVisible(false);

    // Added to the menu itself rather than to m_0, so it stands beside the operation menu as a
    // top-level entry.
    m_rept = addItem("m_rept", "&T.统计报表");
    m_rept->setTag("07");
    m_sj = addItem("m_sj", "设计缴款单");
    m_sj->setVisible(false);

    // The event names are plain strings that the compiler does not check against the sheets.
    // Renaming one means changing it here and in each sheet that handles it.
    triggers(m_operation_add, "ue_action_new");
    triggers(m_operation_modify, "ue_action_OpenEdit");
    triggers(m_operation_del, "ue_action_del");
    triggers(m_operation_save, "ue_action_save");
    triggers(m_operation_refrash, "ue_action_refresh");
    triggers(m_operation_addcopy, "ue_action_newcopy");
    triggers(m_operation_reselectrow, "ue_action_reselectrow");
    triggers(m_operation_query, "ue_action_query");
    triggers(m_operation_print, "ue_action_print");
    triggers(m_move_first, "ue_move_first");
    triggers(m_move_prior, "ue_move_prior");
    triggers(m_move_next, "ue_move_next");
    triggers(m_move_last, "ue_move_last");
    triggers(m_operation_rept, "ue_action_rept");
    triggers(m_rept, "ue_action_rept");
    triggers(m_lsjl, "ue_lsjl");
    triggers(m_sj, "ue_sj");
    // This item closes the sheet instead of triggering an event, so it cannot use triggers and
    // repeats the check for a menu without a window.
    m_f->on("clicked", [this](vt::Args&) {
        if (vt::Window* sheet = parentWindow()) {
            vt::Close(sheet);
        } else {
            vt::error().signal(3, "Null object reference: the menu has no window");
        }
    });
}
