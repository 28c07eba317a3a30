// expiry_kind: what one kind of expiry handling (affiliation, insurance, annual inspection, second-level
// maintenance, operating permit) gives the one handling form: its class name and texts, its data object and
// history table, its number prefix and history list, the register columns it handles, the new values it
// requires, how it ends a save and where its controls lie.
#pragma once

#include <string_view>
#include <vector>

#include "window/window.h"

// One handled value: the register column, and the history columns that keep it before and after.
struct expiry_value {
    const char* registerColumn;
    const char* oldColumn;
    const char* newColumn;
};

struct expiry_kind {
    const char* className;
    const char* title;
    const char* newCaption;
    const char* editCaption;
    const char* dataObject;
    const char* historyTable;
    const char* prefix;
    const char* listWindow;
    const char* timeColumn;      // the handling time
    const char* operatorColumn;  // the operator's name
    std::vector<expiry_value> values;
    std::vector<const char*> required;  // new columns that must be filled, in the order they are checked
    int enterThreshold;                 // Enter in a column numbered above it goes back to column 1
    bool closesAfterNewSave;            // else a new handling stays open for the next one
    // Places, in layout units.
    int width;
    int height;
    vt::Rect dw_1, gb_1, cb_3, cb_2, p_1, r_1, st_3, gb_2;
};

// The five kinds.
const std::vector<expiry_kind>& expiry_kinds();
// The kind whose form has the class name (any case); null for none.
const expiry_kind* expiry_kind_of(std::string_view className);
