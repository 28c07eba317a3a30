#include "m_dw_popmenu.h"

m_dw_popmenu::m_dw_popmenu() {
    setClassName("m_dw_popmenu");
    m_item = addItem("m_item", "m_1");
    m_addrow = command("m_addrow", "增加行", "ue_addrow");
    m_delrow = command("m_delrow", "删除行", "ue_delrow");
    m_1 = m_item->addItem("m_1", "-");
    m_sort = command("m_sort", "综合排序", "ue_sort");
    m_filter = command("m_filter", "条件过滤", "ue_filter");
    m_find = command("m_find", "字符查找", "ue_find");
    m_replace = command("m_replace", "字符替换", "ue_replace");
    m_count = command("m_count", "统计指标", "ue_statistic");
    m_visible = command("m_visible", "字段显示", "ue_visible");
    m_2 = m_item->addItem("m_2", "-");
    m_preview = command("m_preview", "打印预览", "ue_print_preview", "ue_printpreview");
    m_print = command("m_print", "打印设置", "ue_print_setup", "ue_printsetup");
}

// A command item: its click triggers `event` on the target at once and ignores the result. Without a
// target the click raises the runtime's null-object error (reported by the application's error handling)
// and fires nothing.
vt::MenuItem* m_dw_popmenu::command(const char* name, const char* text, const char* event,
                                    const char* otherName) {
    vt::MenuItem* item = m_item->addItem(name, text);
    item->on("clicked", [this, event, otherName](vt::Args&) {
        vt::Object* target = anyobject.get();
        if (!target) {
            vt::error().signal(3, "Null object reference");
            return;
        }
        if (otherName && !target->hasScript(event)) {
            target->triggerEvent(otherName);
        } else {
            target->triggerEvent(event);
        }
    });
    return item;
}
