// The lists of stored fee bill lines that change them, both members of the list frame on the data object
// dw_caiwu_shouzhi_new_list (every line with its bill header):
//
//   w_cheliang_feiyong_dengji_new_list      "结算登记修改": narrows the list to audited or unaudited lines,
//       queries again through the custom filter dialog, opens the bill of the current line in the fee bill
//       editor (also by a double-click) and deletes the current line. A bill with an audited line is not
//       opened for modification; an audited line is not deleted (its state is read from the database
//       before the question and checked again by the delete itself). The line goes in one unit of work
//       with the bill header when it was the bill's last line; the ledgers and the vehicle's arrears are
//       left as they are.
//   w_cheliang_feiyong_dengji_new_checking  "应收款审核": audits and un-audits the current line, each one
//       committed unit of work with its message after the outcome (the audit stamps the server's clock
//       and the operator gs_yhmc; a clock that cannot be read fails the audit), and opens the bill of the
//       current line in the bill view.
#pragma once

#include "list_frame.h"
#include "sql/transaction.h"

// Deletes fee line `id` inside the open unit of work on `tx`, and its bill header when no other line of
// the bill is left; a line audited by now is left alone, and a line deleted by now is `changed`. Neither
// commits nor rolls back.
enum class fee_line_delete_result { deleted, audited, changed, failed };
fee_line_delete_result fee_line_delete(vt::Transaction& tx, long id);

class w_cheliang_feiyong_dengji_new_list : public list_frame {
  public:
    w_cheliang_feiyong_dengji_new_list();

    void wf_modify();

  protected:
    bool wf_delete_allowed(long row) override;
    money_result wf_delete_row(long row) override;
};

class w_cheliang_feiyong_dengji_new_checking : public list_frame {
  public:
    w_cheliang_feiyong_dengji_new_checking();

    void wf_show_all();
    void wf_audit();
    void wf_unaudit();
    void wf_view();
};
