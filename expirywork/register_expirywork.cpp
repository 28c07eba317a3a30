/*
 * Makes the windows and data objects known by name, which has to happen before any of them is
 * opened through its class name.
 */
#include "register_expirywork.h"

#include <memory>

#include "expiry_form.h"
#include "expiry_history_list.h"
#include "expiry_history_report.h"
#include "expiry_kind.h"
#include "expirywork_dataobjects.h"
#include "w_car_feiyong_daoqi_chuli.h"
#include "w_xsmx_xp.h"
#include "window/window.h"

void register_expirywork() {
    register_expirywork_dataobjects();
    // Factory and form both refer to the kind instead of copying it, so the list behind
    // expiry_kinds() must stay in place while either is in use.
    for (const expiry_kind& kind : expiry_kinds())
        vt::classes().add(kind.className, [&kind] { return std::make_unique<expiry_form>(kind); });
    vt::registerClass<w_car_feiyong_daoqi_chuli>("w_car_feiyong_daoqi_chuli");
    expiry_history_list::registerAll();
    register_expiry_history_reports();
    vt::registerClass<w_xsmx_xp>("w_xsmx_xp");
}
