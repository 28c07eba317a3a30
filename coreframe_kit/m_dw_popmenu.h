// m_dw_popmenu: a ready-made right-click menu for data windows. Each command fires a user event by name
// on the target `anyobject`, which does the work:
//   增加行 ue_addrow, 删除行 ue_delrow, 综合排序 ue_sort, 条件过滤 ue_filter, 字符查找 ue_find,
//   字符替换 ue_replace, 统计指标 ue_statistic, 字段显示 ue_visible, 打印预览 ue_print_preview,
//   打印设置 ue_print_setup.
// The data-window control names its print events ue_printpreview and ue_printsetup; a target that has no
// script for ue_print_preview (ue_print_setup) gets ue_printpreview (ue_printsetup) instead, so the print
// commands reach it under either name and run once.
//
// To show it: create an instance, set anyobject to the target, pop up m_item at the pointer
// (window->popMenu(menu.m_item, x, y)), and destroy the instance when done.
#pragma once

#include "window/window.h"

class m_dw_popmenu : public vt::Menu {
  public:
    vt::Ref<vt::Object> anyobject;  // the target; empty until whoever pops the menu up sets it

    vt::MenuItem* m_item;  // never shown itself: its children are the pop-up menu
    vt::MenuItem* m_addrow;
    vt::MenuItem* m_delrow;
    vt::MenuItem* m_1;
    vt::MenuItem* m_sort;
    vt::MenuItem* m_filter;
    vt::MenuItem* m_find;
    vt::MenuItem* m_replace;
    vt::MenuItem* m_count;
    vt::MenuItem* m_visible;
    vt::MenuItem* m_2;
    vt::MenuItem* m_preview;
    vt::MenuItem* m_print;

    m_dw_popmenu();

  private:
    vt::MenuItem* command(const char* name, const char* text, const char* event,
                          const char* otherName = nullptr);
};
