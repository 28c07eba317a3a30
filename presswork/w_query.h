// w_query: the query builder. Opened by class name with a target data window; the user picks conditions
// (column, operator, value, connector) in the grid dw_1 and either retrieves the target with them
// ("条件查询"), retrieves it with the SELECT it had when the window opened ("全部查询"), or cancels. The
// columns offered are the target's own (those with a header text), the operators and connectors come from
// fixed lists, values are checked against the column's type and written as literals, and the conditions are
// spliced into the target's SELECT by the one WHERE splicer; the target keeps its SELECT text afterwards.
#pragma once

#include <optional>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_query : public vt::Window {
  public:
    w_query();

    vt::Tab* tab_1 = nullptr;
    vt::TabPage* tabpage_1 = nullptr;
    vt::CommandButton* cb_3 = nullptr;
    vt::CommandButton* cb_2 = nullptr;
    vt::CommandButton* cb_1 = nullptr;
    vt::DataWindow* dw_1 = nullptr;
    vt::TabPage* tabpage_2 = nullptr;
    vt::StaticText* st_1 = nullptr;
    vt::MultiLineEdit* mle_1 = nullptr;

    vt::Ref<vt::DataWindow> dw_souse;
    std::string is_oldsql;

    // Tidies the grid (incomplete rows deleted, one empty row when none is left) and turns its rows into
    // the condition text: "" for no row, nullopt when a part is missing (the kept SELECT then runs as it
    // is). A value that does not suit its column's type is refused with its message: `refused` is set.
    std::optional<std::string> wf_conditions(bool& refused);
    // The kept SELECT with the conditions spliced in (the kept SELECT itself for no conditions).
    std::string wf_select(const std::optional<std::string>& conditions) const;

  private:
    void open();
    long itemChanged(long row, const std::string& column, const std::string& data);
    // Whether a column code is one of the target's columns offered in the drop-down.
    bool offered(const std::string& code);
};
