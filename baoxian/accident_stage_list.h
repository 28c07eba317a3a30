// accident_stage_list: what the tick-and-submit windows of the claim stages share. Each lists the cases
// of its stage in dw_1, lets the clerk mark them and writes the marks in one unit of work; a row is
// written by its id and the stage value it was read with, so a case that another workstation moved on
// meanwhile is not found and the whole submit fails; the list is then read again, keeping the marks of
// the cases still in the stage for another try.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "pfc_picture_command_button.h"
#include "window/window.h"
#include "window_parts.h"

// The exit button of every case window: "退出", shown as "[ESC]退出" with the exit picture.
pfc_picture_command_button* accident_exit_button(vt::Window& w, vt::Rect r, int tab);

// Writes the marks of `list` and commits; then shows `ok` or, rolled back, `fail` in a box titled
// `title` with the database's reason beneath it (row_save). A submit with nothing marked writes nothing and
// succeeds. Each row is written by its id, its stage and its void flag as read, so a case another desk moved
// on or voided meanwhile writes nothing and is told as a row changed meanwhile. A pending entry the list
// refuses stops the submit with the refusal alone. After a success the list is read again (the cases written
// have left the stage); after a failure too, keeping what the clerk marked on the cases still listed.
bool accident_stage_submit(vt::DataWindow& list, const std::string& title, const char* ok, const char* fail);
