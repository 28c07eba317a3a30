// uo_editfind: the find box. The user types the beginning of a code, name, pinyin code or custom code and
// commits it (Enter, Tab, leaving the box): the list iuo_dw drops down with the matching rows, and the row
// the user settles on writes its id into il_id and its display value into the text. A right click opens
// the menu that chooses the column searched and the most rows fetched.
#pragma once

#include <string>

#include "m_popmenu_find.h"
#include "window/window.h"

class uo_editfind_dw;

class uo_editfind : public vt::SingleLineEdit {
  public:
    uo_editfind();
    ~uo_editfind() override;

    vt::Ref<uo_editfind_dw> iuo_dw;
    vt::Value il_id = vt::Value::ofLong(0);  // id of the row last returned; null from each committed edit
    std::unique_ptr<m_popmenu_find> m_pop;
    std::string is_code;  // column searched through 编码
    std::string is_name;  // through 名称
    std::string is_pym;   // through 拼音码
    std::string is_zdym;  // through 自定义码

    // Builds a new menu from column names, each followed by ","; "''" greys its item out.
    void f_setpopmenu(const std::string& ls_string);

  private:
    m_popmenu_find* newMenu();
};
