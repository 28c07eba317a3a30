/*
 * Fills the class registry with the data objects, the entry forms, their finders and one
 * mortgage_list factory for each member, so that windows can be opened by name.
 */
#include "register_mortgagebook.h"

#include <memory>

#include "mortgage_list.h"
#include "mortgagebook_dataobjects.h"
#include "w_car_anjie_guanli_dengji.h"
#include "w_car_anjie_guanli_huankuan_dengji.h"
#include "w_find_cp_anjie_dengji.h"
#include "w_find_cp_anjie_dengji_huankuan.h"
#include "window/window.h"

void register_mortgagebook() {
    register_mortgagebook_dataobjects();
    vt::registerClass<w_car_anjie_guanli_dengji>("w_car_anjie_guanli_dengji");
    vt::registerClass<w_car_anjie_guanli_huankuan_dengji>("w_car_anjie_guanli_huankuan_dengji");
    vt::registerClass<w_find_cp_anjie_dengji>("w_find_cp_anjie_dengji");
    vt::registerClass<w_find_cp_anjie_dengji_huankuan>("w_find_cp_anjie_dengji_huankuan");
    // kMembers has static storage, so the reference each factory captures stays valid after the
    // loop; a local list would leave it dangling.
    for (const mortgage_list::Member& member : mortgage_list::kMembers)
        vt::classes().add(member.className, [&member] { return std::make_unique<mortgage_list>(member); });
}
