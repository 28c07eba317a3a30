// register_list: the four list windows of the accident and claim register, members of framekit's list
// frame. A display-only grid of every accident (in accident-number order) or every claim, under the
// banner and the heading, with the total of the claim amounts under it. Every member filters through the
// custom filter dialog (the list read again under the filter), hands the rows shown to the print tool
// and exports them as a workbook, and previews the sheet of every accident or claim of the register
// ("打印详单", whatever the list shows). The working lists ("_view") also open the entry form on the
// current row (its accident number, or its plate for a claim; a double-click does the same, and the form
// reads the list again when it closes), delete exactly the current row after the question, and export an
// empty list as a workbook of the headings.
#pragma once

#include "list_frame.h"

class register_list : public list_frame {
  public:
    struct Member {
        list_frame_settings frame;
        const char* form;    // the entry form of a working list, else null
        const char* key;     // the column handed to the form
        const char* sheets;  // dw_print's data object
        const char* sheetsButton;
    };
    // The four members, for registration by name.
    static const std::vector<Member>& members();

    vt::DataWindow* dw_print;

    explicit register_list(const Member& member);

    void wf_modify();
    void wf_print_sheets();

  private:
    const char* form_;
    const char* key_;
};
