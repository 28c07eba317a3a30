#include "register_alterdesk.h"

#include "alterdesk_dataobjects.h"
#include "w_cheliang_change_dengji.h"
#include "w_chezhu_change_dengji.h"
#include "w_find_cheliang.h"
#include "w_find_chezhu.h"

void register_alterdesk() {
    register_alterdesk_dataobjects();
    vt::registerClass<w_chezhu_change_dengji>("w_chezhu_change_dengji");
    vt::registerClass<w_cheliang_change_dengji>("w_cheliang_change_dengji");
    vt::registerClass<w_find_chezhu>("w_find_chezhu");
    vt::registerClass<w_find_cheliang>("w_find_cheliang");
}
