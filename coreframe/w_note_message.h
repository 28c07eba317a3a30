// w_note_message: the reminder board "个人提醒". Ten tab pages, each with one list of what falls due
// (insurance, operating permits, inspections, maintenance, affiliations, promised repayments, loan and
// car-loan instalments, the management fees owed for the configured year). Every list is retrieved once, as
// it is created with its page; nothing retrieves again until the board is opened anew. The buttons under
// each list filter, print and export it, and on eight pages hand its mobile numbers to a messaging window.
//
// A page whose reminder kind is switched off in the settings stays empty and is not retrieved. The date
// lists cover the window of days of their kind's settings row, the management-fee page the year it holds.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "platform/platform.h"
#include "window/window.h"

class w_note_message : public vt::Window {
  public:
    // One page: its controls' names, its list's data object and settings row, and what its buttons hand
    // on. A page without a text-message button has no `sms` button, phone column or messaging window.
    struct Page {
        const char* page;        // the tab page's name
        const char* label;       // the tab's text
        const char* picture;     // the tab's picture, or null
        const char* list;        // the list control's name
        const char* dataObject;  // the list's data object
        long settingsRow;        // the reminder kind's row of b_tx
        bool yearList;           // retrieved with the year of its row instead of a window of days
        const char* filter;      // the buttons' names
        const char* print;
        const char* exportButton;
        const char* sms;
        const char* printTitle;  // the print's second title line
        int printUnderline;      // whether the print's first title line is underlined
        bool refusesEmpty;       // print and export refuse an empty list
        const char* phoneColumn;
        const char* smsWindow;
    };
    static const std::array<Page, 10> kPages;

    // The hint line under the pages and the web address both labels open; each label stays hidden while
    // its setting is empty.
    static constexpr vt::Setting kHintText{"vantorel.ini", "option", "hint_text", ""};
    static constexpr vt::Setting kHintUrl{"vantorel.ini", "option", "hint_url", ""};

    vt::StaticHyperLink* shl_2;
    vt::StaticHyperLink* shl_1;
    vt::CommandButton* cb_1;
    vt::CheckBox* cbx_1;
    vt::Tab* tab_1;

    w_note_message();

    // The list of page `index` (0 to 9, in tab order).
    vt::DataWindow* list(size_t index) const { return lists_[index]; }
    // A button of a page by its name, or null.
    vt::CommandButton* button(size_t index, const char* name) const;
    // How many lists were retrieved while the board was built.
    int retrievals() const { return retrievals_; }

  private:
    void wf_retrieve(size_t index);
    void wf_filter(size_t index);
    void wf_print(size_t index);
    void wf_export(size_t index);
    void wf_sms(size_t index);
    void wf_startup_option();

    std::array<vt::TabPage*, 10> pages_{};
    std::array<vt::DataWindow*, 10> lists_{};
    // The lists' reads, each given by its list's constructor and run together after the last one.
    std::vector<vt::DataWindow::AtOnce> reads_;
    size_t constructed_ = 0;
    int retrievals_ = 0;
    bool settingsReportShown_ = false;  // a failed read of the settings has been shown
};
