#include "register_dueroll.h"

#include "dueroll_dataobjects.h"
#include "window/window.h"

void register_dueroll() {
    register_dueroll_dataobjects();

    // schedules, batch generation, the monthly accrual, query and voiding

    // charging, voiding and receipts

    // reports
}
