#include "register_alterdesk.h"

#include "alterdesk_dataobjects.h"
#include "change_list.h"
#include "w_car_baoting_dengji.h"
#include "w_cheliang_change_dengji.h"
#include "w_chezhu_change_dengji.h"
#include "w_find_baoting.h"
#include "w_find_cheliang.h"
#include "w_find_chezhu.h"
#include "w_find_guakao.h"
#include "w_guakao_change_dengji.h"
#include "w_guakao_change_dengji_view.h"
#include "w_guakao_lost_cheliang_search.h"

void register_alterdesk() {
    register_alterdesk_dataobjects();
    vt::registerClass<w_chezhu_change_dengji>("w_chezhu_change_dengji");
    vt::registerClass<w_cheliang_change_dengji>("w_cheliang_change_dengji");
    vt::registerClass<w_guakao_change_dengji>("w_guakao_change_dengji");
    vt::registerClass<w_car_baoting_dengji>("w_car_baoting_dengji");
    vt::registerClass<w_find_chezhu>("w_find_chezhu");
    vt::registerClass<w_find_cheliang>("w_find_cheliang");
    vt::registerClass<w_find_guakao>("w_find_guakao");
    vt::registerClass<w_find_baoting>("w_find_baoting");
    vt::registerClass<w_guakao_change_dengji_view>("w_guakao_change_dengji_view");
    vt::registerClass<w_guakao_lost_cheliang_search>("w_guakao_lost_cheliang_search");
    register_change_lists();
}
