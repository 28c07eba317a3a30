// accident_stage_row: the fixed row of the five stage captions of an accident case, joined by arrows,
// that every window of the claim shows at its top. The window's own stage is white on green; the row
// shows where the window stands, never the state of a selected case.
#pragma once

#include <tuple>

#include "window/window.h"

enum class AccidentStage { Report = 0, Submission, Voucher, Compensation, Settlement };

// Adds st_3, st_4, st_5, st_6, st_8 (the captions, left to right) and st_10, st_12, st_13, st_14 (the
// arrows) to `w`, the first caption's left edge at `x`, their tops at `y`.
void accident_stage_row(vt::Window& w, AccidentStage own, int x, int y);

// The head of a case window that finds a vehicle: the banner st_7 reading `banner` with the stage row of
// `own` beside it, the plate label `plateLabel` reading `plateText` with sle_chehao, st_11 with
// sle_chezhu, and st_9 "档案号:" with sle_id; the boxes at tab positions `plateTab`, `ownerTab` and
// `idTab`. Answers the controls in that order.
using CaseHead = std::tuple<vt::StaticText*, vt::StaticText*, vt::SingleLineEdit*, vt::StaticText*,
                            vt::SingleLineEdit*, vt::StaticText*, vt::SingleLineEdit*>;
CaseHead place_case_head(vt::Window& w, const char* banner, AccidentStage own, const char* plateLabel,
                         const char* plateText, int plateTab, int ownerTab, int idTab);
// The frame gb_1 "车辆基本信息" around the vehicle card.
vt::GroupBox* place_card_frame(vt::Window& w, vt::Rect r);
