/*
 * Starts the calendar program: open makes the drawing helper and stores the skin name in
 * gs_skintopic before it opens the window.
 */
#include "fleetapp.h"

#include <QCoreApplication>

#include "n_cst_gdi32.h"
#include "platform/platform.h"
#include "window/window.h"

void fleetapp::create() {
    QCoreApplication::setApplicationName("fleetapp");
}

void fleetapp::open(const std::string&) {
    guo_gdi();
    vt::globals().set("gs_skintopic", vt::ProfileString("content.ini", "General", "skin", ""));
    vt::Open("w_calendar_1");
}

void fleetapp::destroy() {}
