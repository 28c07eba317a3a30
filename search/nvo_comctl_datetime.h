// nvo_comctl_datetime: drives one date-time picker through its window handle: creates one on a parent or
// adopts an existing one, reads and sets its value as a datetime (null: the picker shows no value), its
// allowed range, its display format and the colours of its month calendar. The only state is the handle;
// a copy holds the same handle and so acts on the same picker. Functions answer false, -1 or null when no
// picker is bound (the handle names no live picker) and show no messages.
//
// Handles here are the program's own: every picker control and every window a picker is created on gets
// one (handleOf), and a handle stays a window until its picker is destroyed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "value/value.h"
#include "window/window.h"

class uo_comctl_datetime;

class nvo_comctl_datetime {
  public:
    // Picker styles.
    static constexpr long dts_updown = 1;
    static constexpr long dts_shownone = 2;
    static constexpr long dts_shortdateformat = 0;
    static constexpr long dts_longdateformat = 4;
    static constexpr long dts_timeformat = 9;
    static constexpr long dts_appcanparse = 0x10;
    static constexpr long dts_rightalign = 0x20;
    // Month-calendar colour indexes.
    static constexpr int mcsc_background = 0;
    static constexpr int mcsc_text = 1;
    static constexpr int mcsc_titlebk = 2;
    static constexpr int mcsc_titletext = 3;
    static constexpr int mcsc_monthbk = 4;
    static constexpr int mcsc_trailingtext = 5;
    static constexpr const char* datetime_class = "SysDateTimePick32";
    static constexpr long id_datetime = 100;
    // Value states and range flags.
    static constexpr long gdt_error = -1;
    static constexpr long gdt_valid = 0;
    static constexpr long gdt_none = 1;
    static constexpr long gdtr_min = 1;
    static constexpr long gdtr_max = 2;
    // Window styles added by of_create.
    static constexpr long ws_child = 0x40000000;
    static constexpr long ws_visible = 0x10000000;

    // The picker's record of a datetime (fractions of a second are not kept).
    struct systemtime {
        uint16_t wyear = 0, wmonth = 0, wdayofweek = 0, wday = 0;
        uint16_t whour = 0, wminute = 0, wsecond = 0, wmilliseconds = 0;
    };

    long ilhandle = -1;

    static vt::DateTime of_getdatetime(const systemtime& apsystemtime);
    static void of_getsystemtime(const vt::DateTime& adtdatetime, systemtime& apsystemtime);
    // The picker's value: a DateTime, or null when it shows none or no picker is bound.
    vt::Value of_getdatetime() const;
    // Creates a picker on the window or user object with handle `alparent`, at a place in pixels. The
    // bound handle when one exists already; 0 when the parent is no window.
    long of_create(long alparent, long alstyle, long alx, long aly, long alwidth, long alheight);
    bool of_destroy();
    long of_gethandle() const;
    // Binds an existing picker; the one held before is destroyed, unless it is the same one.
    void of_sethandle(long alhandle);
    // Range flags (gdtr_min + gdtr_max for the limits set); each limit a DateTime or null. -1 unbound.
    long of_getrange(vt::Value& adtmin, vt::Value& adtmax) const;
    bool of_setrange(const vt::Value& adtmin, const vt::Value& adtmax);
    // The picker's own format characters (yyyy MM dd HH mm ss, 'literal').
    bool of_setformat(const std::string& asformat);
    // True when the colour that part had before was not 0.
    bool of_setmcolor(int icolor, long lrgb);
    long of_getmcolor(int icolor) const;
    // Sets the value, or clears it with null; false when the picker refuses it (outside its range).
    bool of_setdatetime(const vt::Value& adtdatetime);

    // The program's window handle of a window, user object or picker (given on first request).
    static long handleOf(vt::Object* window);
    // Whether a handle names a live window.
    static bool IsWindow(long handle);

  private:
    uo_comctl_datetime* picker() const;
};
