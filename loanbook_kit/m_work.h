// m_work: the operation menu of the record sheets. It keeps the system, window and help menus of m_root
// and adds "&O.操作" (the record operations and record movement), the report item "&T.统计报表" and a hidden
// "设计缴款单". Every item it adds triggers the user event of the same meaning on the sheet that owns the
// menu (by name, at once, without arguments), or closes that sheet; the sheet decides what the event
// does and refuses what does not apply. The help item additionally triggers the sheet's ue_help.
#pragma once

#include <string_view>

#include "m_root.h"

class m_work : public m_root {
  public:
    m_work();

    vt::MenuItem* m_0;
    vt::MenuItem* m_operation_add;
    vt::MenuItem* m_operation_modify;
    vt::MenuItem* m_operation_del;
    vt::MenuItem* m_operation_save;
    vt::MenuItem* m_operation_refrash;
    vt::MenuItem* m_operation_addcopy;
    vt::MenuItem* m_operation_reselectrow;
    vt::MenuItem* m_sp1;
    vt::MenuItem* m_operation_query;
    vt::MenuItem* m_operation_print;
    vt::MenuItem* m_move;
    vt::MenuItem* m_move_first;
    vt::MenuItem* m_move_prior;
    vt::MenuItem* m_move_next;
    vt::MenuItem* m_move_last;
    vt::MenuItem* m_f;
    vt::MenuItem* m_operation_4;
    vt::MenuItem* m_operation_rept;
    vt::MenuItem* m_lsjl;
    vt::MenuItem* m_rept;
    vt::MenuItem* m_sj;

  private:
    // Makes `item` trigger `event` on the owning sheet when clicked.
    void triggers(vt::MenuItem* item, std::string_view event);
};
