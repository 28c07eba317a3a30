// w_autosize_other: the base window of the vehicle finders and the reminder set-up windows. When it opens
// it centres itself on the screen (f_center) and records where each of its own controls stands as
// fractions of the work space, in the control's tag (ue_position); whenever its size changes every control
// is put back at those fractions of the new work space (resize, of_getbl). A descendant places its controls
// in its constructor and extends open; the base's open runs first.
//
// The ratio record is four decimals of three places joined by "/": x, y, width, height (a line: its start
// and end points), each divided by the work-space width or height. The rescaling multiplies in single
// precision and truncates to a 16-bit coordinate, so the layout comes out exactly as the window was
// designed. A work space of zero width or height is neither captured nor rescaled; a control without a
// record, or a piece of a record that is no number, keeps its geometry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "window/window.h"

class w_autosize_other : public vt::Window {
  public:
    static constexpr int16_t success = 1;
    static constexpr int16_t failure = -1;
    static constexpr int16_t no_action = 0;
    static constexpr int16_t continue_action = 1;
    static constexpr int16_t prevent_action = 0;

    // The working reference of each handled kind: the last control of that kind captured or rescaled.
    vt::Control *icbx_obj = nullptr, *irb_obj = nullptr, *icb_obj = nullptr, *idw_obj = nullptr,
                *iddlb_obj = nullptr, *iddplb_obj = nullptr, *iem_obj = nullptr, *igb_obj = nullptr,
                *ihsb_obj = nullptr, *iln_obj = nullptr, *ilb_obj = nullptr, *ilv_obj = nullptr,
                *imle_obj = nullptr, *ip_obj = nullptr, *ipb_obj = nullptr, *iplb_obj = nullptr,
                *isle_obj = nullptr, *it_obj = nullptr, *itv_obj = nullptr, *iuo_obj = nullptr,
                *ivsb_obj = nullptr, *igr_obj = nullptr, *iole_obj = nullptr, *irte_obj = nullptr,
                *ist_obj = nullptr;

    w_autosize_other();

    // Centres the window on the screen; an axis on which the window is as large as the screen or larger
    // gets 1. 1 when placed, -1 when not (the window keeps its position).
    virtual int16_t f_center();
    // Splits a ratio record into its first four pieces; a missing piece gives null, a null or empty record
    // leaves the four as they were.
    virtual void of_getbl(const std::optional<std::string>& vs_blstr, std::optional<std::string>& rs_xbl,
                          std::optional<std::string>& rs_ybl, std::optional<std::string>& rs_wbl,
                          std::optional<std::string>& rs_hbl);

    // The hook events wfc_addrow, wfc_closeall, wfc_delrow, wfc_find, wfc_print and wfc_save2 have no
    // script; wfc_save answers 1.

  private:
    void capture();
    void rescale(int newwidth, int newheight);
    vt::Control** referenceOf(const vt::Control& c);
};
