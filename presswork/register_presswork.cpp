#include "register_presswork.h"

#include "w_printtool.h"
// the print settings dialogs
#include "pressworker.h"
#include "pressworker_1.h"
#include "w_dw_prnpreview.h"
#include "w_dw_prnpreview_printer.h"
#include "w_printer.h"

// print preview pop-ups, page range and copies, query builder
#include "presswork_dataobjects.h"
#include "w_dw_print_preview_popup.h"
#include "w_dw_print_preview_popup_danju.h"
#include "w_print_setup.h"
#include "w_query.h"

void register_presswork() {
    vt::registerClass<w_printtool>("w_printtool");
    // the print settings dialogs
    vt::registerClass<pressworker_1>("pressworker_1");
    vt::registerClass<w_printer>("w_printer");
    vt::registerClass<pressworker>("pressworker");
    vt::registerClass<w_dw_prnpreview_printer>("w_dw_prnpreview_printer");
    vt::registerClass<w_dw_prnpreview>("w_dw_prnpreview");

    // print preview pop-ups, page range and copies, query builder
    vt::registerClass<w_dw_print_preview_popup>("w_dw_print_preview_popup");
    vt::registerClass<w_dw_print_preview_popup_danju>("w_dw_print_preview_popup_danju");
    vt::registerClass<w_print_setup>("w_print_setup");
    vt::registerClass<w_query>("w_query");
    register_presswork_dataobjects();
}
