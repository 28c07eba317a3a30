/*
 * Sets the title by one modify expression, on the slip itself or on a composite's first nested
 * report dw_1; a composite without one is left unchanged.
 */
#include "mortgage_slip.h"

#include "datawindow/definition.h"
#include "fee_receipt.h"

std::string gs_公司名称() {
    return vt::setting(kCompanyName);
}

void mortgage_slip_company(vt::DataWindow& slip) {
    const std::string title = "t_2.text=" + vt::dw::tildeQuote(gs_公司名称());
    vt::dw::DataStore& rows = slip.model();
    if (rows.isComposite()) {
        if (vt::dw::DataStore* nested = rows.nestedReport("dw_1", 0)) nested->modify(title);
        return;
    }
    slip.modify(title);
}
