// m_popmenu_find: the find box's right-button menu. Its first four items choose the column searched (the
// column's name in each item's tag), the last four the most rows one search fetches; each group keeps one
// check mark.
#pragma once

#include "window/window.h"

class uo_editfind_dw;

class m_popmenu_find : public vt::Menu {
  public:
    m_popmenu_find();

    vt::Ref<uo_editfind_dw> uo_dw;

    vt::MenuItem* m_编码;
    vt::MenuItem* m_名称;
    vt::MenuItem* m_拼音码;
    vt::MenuItem* m_自定义码;
    vt::MenuItem* m_sep;  // "m_-"
    vt::MenuItem* m_前二十条纪录;
    vt::MenuItem* m_前五十条纪录;
    vt::MenuItem* m_前一百条纪录;
    vt::MenuItem* m_所有纪录;

  private:
    void checkOnly(vt::MenuItem* item, vt::MenuItem* const group[4]);
};
