// The lists of the cash book (table_other_Change_Money), members of the list frame on the one grid
// dw_caiwu_shouzhi_search (every record, display-only, its id the key). Their presets narrow the rows read
// to audited or unaudited records, or to income or expense; the last one pressed stays in force across
// every later read.
//
//   w_cheliang_caiwu_shouzhi_search    "收支查询": the presets and the custom filter query; writes nothing.
//   w_cheliang_caiwu_shouzhi_edit      "收支修改": opens the current record in the entry form
//       w_cheliang_caiwu_shouzhi for correction (which reads this list again as it closes) and deletes the
//       current record by its id. The question is asked on an empty list too, where Yes deletes nothing.
//   w_cheliang_caiwu_shouzhi_checking  "收支审核": reads the records again, audits and un-audits the current
//       record by its id (row_audit.h).
#pragma once

#include "list_frame.h"

// Registers the search list.
void register_cash_book_lists();

class w_cheliang_caiwu_shouzhi_edit : public list_frame {
  public:
    w_cheliang_caiwu_shouzhi_edit();

    void wf_modify();
    void wf_delete_record();
};

class w_cheliang_caiwu_shouzhi_checking : public list_frame {
  public:
    w_cheliang_caiwu_shouzhi_checking();
};
