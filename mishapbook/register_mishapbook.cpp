#include "register_mishapbook.h"

#include <memory>

#include "mishapbook_dataobjects.h"
#include "register_list.h"
#include "w_find_cp_accecs.h"
#include "w_find_cp_accecs_lipei.h"
#include "w_shigu_dengji.h"
#include "w_shigu_dengjilipei.h"
#include "window/window.h"

void register_mishapbook() {
    register_mishapbook_dataobjects();
    vt::registerClass<w_shigu_dengji>("w_shigu_dengji");
    vt::registerClass<w_find_cp_accecs>("w_find_cp_accecs");
    vt::registerClass<w_shigu_dengjilipei>("w_shigu_dengjilipei");
    vt::registerClass<w_find_cp_accecs_lipei>("w_find_cp_accecs_lipei");
    for (const register_list::Member& member : register_list::members())
        vt::classes().add(member.frame.className,
                          [&member] { return std::make_unique<register_list>(member); });
}
