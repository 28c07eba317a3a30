/*
 * Registers the data objects and windows of the vehicle register under the names by which they are
 * opened. Windows that share a class get a factory with their own arguments.
 */
#include "register_enrolbook.h"

#include <memory>
#include <utility>

#include "enrolbook_dataobjects.h"
#include "w_guakao_dengji.h"
#include "w_guakao_dengji_daoqi_banli.h"
#include "w_guakao_dengji_search.h"
#include "w_guakao_dengji_search_view.h"
#include "w_guakao_dengji_view.h"
#include "w_member_make_card_view.h"
#include "w_pic_show.h"
#include "window/window.h"

void register_enrolbook() {
    register_enrolbook_dataobjects();
    vt::registerClass<w_guakao_dengji>("w_guakao_dengji");
    vt::registerClass<w_guakao_dengji_view>("w_guakao_dengji_view");
    vt::registerClass<w_guakao_dengji_search>("w_guakao_dengji_search");
    vt::registerClass<w_guakao_dengji_search_view>("w_guakao_dengji_search_view");
    vt::registerClass<w_pic_show>("w_pic_show");
    // The lambda copies both pointers because the loop variables are gone when a window is opened;
    // the string literals they point to last for the whole program.
    for (const auto& [name, column] : {std::pair<const char*, const char*>{"w_pic_show_car", "车辆照片"},
                                       {"w_pic_show_jiashi", "驾驶证复印件"},
                                       {"w_pic_show_zhigezheng", "上岗证"}})
        vt::classes().add(name, [name, column] { return std::make_unique<w_pic_show>(name, column); });
    // Here the factory keeps a reference to the element, so looks() must return a collection that
    // outlives the registration.
    for (const w_guakao_dengji_daoqi_banli::Look& look : w_guakao_dengji_daoqi_banli::looks())
        vt::classes().add(look.className,
                          [&look] { return std::make_unique<w_guakao_dengji_daoqi_banli>(look); });
    vt::registerClass<w_member_make_card_view>("w_member_make_card_view");
}
