// fee_registration_list: the two lists of the fee registrations, members of framekit's list frame over
// one display-only grid (dw_feiyong_dengji_view, ordered by number and read as the clerk scrolls, with the
// totals of the amounts paid and owed under it once every row is read): the search list
// w_feiyong_dengji_view_search "费用登记查询" (query, print tool, workbook export) and the maintenance list
// w_feiyong_dengji_view "费用登记修改", which also opens the current registration in the form
// w_feiyong_dengji (its button, or a double-click on a row) and deletes it by its hidden id. Corrections go
// through the form, where the checks are.
#pragma once

#include "list_frame.h"

class fee_registration_list : public list_frame {
  public:
    fee_registration_list();

    vt::CommandButton* cb_修改;

    // Opens the form on the current registration.
    void wf_modify();
};

// Registers both lists.
void register_fee_registration_lists();
