// accident_stage_row: the fixed row of the five stage captions of an accident case, joined by arrows,
// that every window of the claim shows at its top. The window's own stage is white on green; the row
// shows where the window stands, never the state of a selected case.
#pragma once

#include "window/window.h"

enum class AccidentStage { Report = 0, Submission, Voucher, Compensation, Settlement };

// Adds st_3, st_4, st_5, st_6, st_8 (the captions, left to right) and st_10, st_12, st_13, st_14 (the
// arrows) to `w`, the first caption's left edge at `x`, their tops at `y`.
void accident_stage_row(vt::Window& w, AccidentStage own, int x, int y);
