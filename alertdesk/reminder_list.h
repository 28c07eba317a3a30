// The reminder lists: one window for every kind of due date or debt, made from one set of settings per
// member. A list shows the rows whose due date lies in the window of days of its settings row (kind 105:
// the service-fee arrears of the year its settings row names, when that kind is switched on), and prints
// them through the print tool, saves them as a workbook and hands the listed mobile numbers to the
// member's messaging window. Nothing is written to the database. Other deliverables register members of
// their own (their records must outlive the program's windows).
#pragma once

#include "list_frame.h"

class reminder_list : public list_frame {
  public:
    struct Member {
        const char* className;
        const char* title;
        long settingsId;            // the row of b_tx the list reads
        const char* grid;           // data object of dw_1
        const char* captionPrefix;  // st_3: prefix, N, ending
        const char* captionEnd;
        const char* printTitle;   // the second title line the print tool prints
        int underline1;           // the print tool underlines the main title
        const char* phoneColumn;  // the column the group message collects; null: no group message
        const char* smsWindow;    // the host's messaging window of the member
        const char* smsText;      // the group-message button's text
        bool refuseEmpty;         // export and print refuse an empty list
        bool yearList;            // retrieved by the year of its settings row, with the custom query
        const char* exportEmpty = nullptr;  // the export's own message for an empty list; null: the usual
    };
    static const Member kMembers[10];

    vt::CommandButton* cb_查询 = nullptr;
    vt::CommandButton* cb_1 = nullptr;

    explicit reminder_list(const Member& member);

    const Member& member() const { return member_; }

    void wf_open();
    void wf_open_year();
    void wf_query_year();
    void wf_sms();

  private:
    const Member& member_;
};
