// The insured kinds on screen. The kind picker of the policy queries is a one-row data window whose id
// column chooses a kind of vazarad_leixing by its name; it starts on kind 1, and since policies store the
// kind's name, the queries read the chosen kind's name and compare that. The kind grids of policy entry
// and of a vehicle's standing hold one row per kind of the kind code table.
#pragma once

#include <optional>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "policy_sql.h"

// Binds the picker (filling its list) and puts it on kind 1.
void kind_picker_open(vt::DataWindow* picker);
// The chosen kind's name ("" when the number names no kind); null (reported) when it could not be read.
std::optional<std::string> kind_picker_name(vt::DataWindow* picker);
// Sets a text object of a list's header.
void set_header_text(vt::DataWindow* list, const char* object, const std::string& text);

// Appends the row of `kind` to a kind grid: its code read as a number, its name, premium and sum insured 0.
long append_kind_row(vt::DataWindow* grid, const KindPolicy& kind);
