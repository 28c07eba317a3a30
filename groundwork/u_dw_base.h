// u_dw_base: the framework's base data-window control. Every data window built on it shares:
// - a data-source toolkit: the table of a SELECT swapped, the SELECT read and set, split at a keyword
//   (through u_engine), drop-down children retrieved, column totals and red rows;
// - one editing behaviour: Enter and the Down arrow move like Tab outside multi-line columns, the Up arrow
//   moves back one tab position, typed dates are checked, an accepted change runs the hooks
//   itemchanged_system / itemchanged_user before it is written and postmodify_system / postmodify_user
//   after; safer setrow, deleterow and accepttext; the current row optionally the only selected one;
// - geometry helpers, a sort by double-click on a header text with a sort_flag bitmap carrying the state
//   in its tag, the help-button look and the pointer events mousedown / mousemove / mouseup, which carry
//   the row and object under the pointer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dwcontrol/datawindow_control.h"
#include "st_position_for_help_window.h"
#include "value/value.h"

class u_dw_base : public vt::DataWindow {
  public:
    u_dw_base();

    // State, as the class's scripts keep it (see the top of the file).
    vt::DataWindowObject* obj_at_pointer = nullptr;
    long row_at_pointer = 0;
    bool itemchanged_is_runing = false;
    bool setrow_is_runing = false;
    bool rowfocuschanged_has_run = false;
    bool button_created = false;
    bool have_focus = false;
    bool sort_by_doubleclick = false;
    bool can_be_selected = false;
    int retcode = 0;
    long il_ypos = 0;
    long il_xpos = 0;
    int ii_edit_type = 0;
    // The control's border as the geometry reads it: shown, and its style (2 box, 1 shadow box,
    // 5 3D lowered, 6 3D raised).
    bool border = true;
    int borderstyle = 5;

    // The folder of the two sort pictures u_sort_asc.bmp and u_sort_dec.bmp.
    static std::string& sortBitmapFolder();

    // ---- data source, SQL and totals ----
    void base_init();
    void dwinit() { base_init(); }
    void change_datasource(std::string table_name, vt::DataWindow& base_dw, std::string base_table);
    void change_datasource(std::string table_name, std::string base_table);
    std::string get_datasource();
    std::string get_original_datasource();
    int set_datasource(std::string_view datasource);
    std::string split_sql(std::string_view sql_source, std::string_view key_word, std::string_view part);
    void retrieve_child();
    vt::Decimal sum_col(std::string_view colname);
    vt::Decimal sum_col(std::string_view colname, std::string_view format);
    void set_red_blue();
    void set_red_blue(std::optional<int> hzcxbj);

    // ---- editing, row moves and keys ----
    int accepttext();
    int deleterow(long row);
    int setrow(long row);
    // Reads year, month and day from typed text; negative when they give no date after 1900-01-01.
    int base_constitute_datetime(std::string_view data, vt::DateTime& value) const;
    void set_can_be_selected(bool allow);
    void set_edit_protect(bool forbid);
    void uf_setedittype(int ai_edit_type) { ii_edit_type = ai_edit_type; }

    // ---- geometry and header sort ----
    int base_get_border_width() const;
    void base_get_global_pos(int local_xpos, int local_ypos, int& global_xpos, int& global_ypos);
    int base_get_row_height(long row);
    int base_get_row_y_pos(long row);
    int base_get_x_offset();
    void set_sort_by_doubleclick(bool allow);
    // Shows or hides a help button of a descendant; nothing here.
    virtual void base_set_help_button(bool) {}
    // popup_help_window: where a help pop-up beside a cell would go and what it would show. Declared for
    // descendants; the class neither raises nor handles it.
    virtual void popup_help_window(const st_position_for_help_window& position) {}

  private:
    bool multiLine(const std::string& column);
    void headerSort(vt::DataWindowObject* dwo);
    int units();
    static std::string dwoName(vt::DataWindowObject* dwo);
};
