#include "register_enrolbook.h"

#include "enrolbook_dataobjects.h"
#include "w_guakao_dengji.h"
#include "w_guakao_dengji_view.h"
#include "window/window.h"

void register_enrolbook() {
    register_enrolbook_dataobjects();
    vt::registerClass<w_guakao_dengji>("w_guakao_dengji");
    vt::registerClass<w_guakao_dengji_view>("w_guakao_dengji_view");
}
