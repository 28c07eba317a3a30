// pfc_dwsrv: the data-window service a window creates for one of its data windows. Beside the header-click
// sort, key-column lookup and switches of pfc_sort it offers, for owners that forward the matching data
// window events to it (by name with the data window as first argument, or through the typed calls):
//   pfc_rbuttondown_suppress  a right click on a column's header text switches the suppression of
//                             repeating values in that column (DataWindow.Sparse);
//   pfc_enter                 Enter moves on like Tab;
//   pfc_itemerror             an entry the data window refuses is rejected with a beep only; the user's
//                             text stays in the field to be corrected;
//   pfc_printpage/printend    prints only the pages listed in is_print_pages (none when the list is
//                             empty) and shows the progress in the micro-help of the nearest main or MDI
//                             frame window above the data window.
// The remaining events exist for owners to call and do nothing.
#pragma once

#include <string>

#include "pfc_sort.h"

class pfc_dwsrv : public HeaderSortService {
  public:
    pfc_dwsrv();

    // Toggles the column of the right-clicked header text in is_sparsestring (tab-separated names) and
    // sends "DataWindow.Sparse='<list>'". Returns 0. If it errs, repeating values vanish from, or stay in,
    // the wrong columns.
    long pfc_rbuttondown_suppress(vt::DataWindow* dw, long xpos, long ypos, long row,
                                  vt::DataWindowObject* dwo);
    // Moves to the next field as the Tab key would. Returns 1.
    long pfc_enter(vt::DataWindow* dw);
    // Rejects the refused entry with a beep and no message; the stored value and the typed text are both
    // kept. Returns 1, the item-error code that refuses without the data window's own message.
    long pfc_itemerror(vt::DataWindow* dw, long row, vt::DataWindowObject* dwo, const std::string& data);
    // 0 prints the page, 1 skips it. A page prints only when is_print_pages lists ",<page>,", so an empty
    // list skips every page; while a page prints, the frame's micro-help names it.
    long pfc_printpage(vt::DataWindow* dw, long pagenumber, long copy);
    // Shows the number of pages printed in the frame's micro-help. Returns 0.
    long pfc_printend(vt::DataWindow* dw, long pagesprinted);

    // The window whose micro-help reports on `dw`: climbing parents from the data window at most nine
    // steps, the first of type main, MDI or MDI with micro-help; response, pop-up and child windows are
    // passed over. Null when none is found.
    static vt::Window* frameOf(vt::Object* dw);
};
