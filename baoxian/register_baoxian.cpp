/*
 * Ties name strings to the window classes of the insurance module, so that a window can be found
 * by its name at run time. One call to register_baoxian enters the data objects first, then the
 * windows, grouped as policies, accident cases and second-level maintenance. A new window needs
 * its header included above and its own entry in the function.
 */
#include "register_baoxian.h"

#include "baoxian_dataobjects.h"
#include "w_car_find_vazarad.h"
#include "w_car_find_vazarad_baoan.h"
#include "w_car_vazarad_add_zuofei.h"
#include "w_car_vazarad_baojing_search.h"
#include "w_car_vazarad_case_search.h"
#include "w_car_vazarad_erbao_add.h"
#include "w_car_vazarad_erbao_banli.h"
#include "w_car_vazarad_erbao_search.h"
#include "w_car_vazarad_info_add.h"
#include "w_car_vazarad_weitoubao_search.h"
#include "w_vazarad_baoanfangshi.h"
#include "w_vazarad_baodanhao_chaxun.h"
#include "w_vazarad_erbao_zuofei.h"
#include "w_vazarad_jiesuan_print.h"
#include "w_vazarad_lipeijindu_chaxun.h"
#include "w_vazarad_shigu_baoan_add.h"
#include "w_vazarad_shigu_baoan_add_new.h"
#include "w_vazarad_shigu_baoan_add_zuofei.h"
#include "w_vazarad_shigu_baoan_jiesuan.h"
#include "w_vazarad_shigu_baoan_lipei.h"
#include "w_vazarad_shigu_baoan_lipeijindu_search.h"
#include "w_vazarad_shigu_baoan_peifu.h"
#include "w_vazarad_shigu_baoan_tijiao.h"
#include "w_vazarad_shigu_baoan_weijiesuan.h"
#include "w_vazarad_shigu_baoan_yibanli.h"
#include "w_vazarad_shigu_lipei_list.h"
#include "window/window.h"

void register_baoxian() {
    register_baoxian_dataobjects();
    // The template argument is checked by the compiler but the string is not: a misspelt name
    // still builds, and the window is then registered under the wrong name. Keep the string equal
    // to the class name, as in the entries below.
    vt::registerClass<w_car_find_vazarad>("w_car_find_vazarad");
    // A second name for the same class, with no class of its own. A finder opened under the alias
    // still runs the w_car_find_vazarad constructor, which sets the class name w_car_find_vazarad.
    vt::classes().addAlias("w_car_find_vazarad_erbao", "w_car_find_vazarad");
    vt::registerClass<w_car_vazarad_info_add>("w_car_vazarad_info_add");
    vt::registerClass<w_car_vazarad_add_zuofei>("w_car_vazarad_add_zuofei");
    vt::registerClass<w_vazarad_shigu_baoan_yibanli>("w_vazarad_shigu_baoan_yibanli");
    vt::registerClass<w_car_vazarad_weitoubao_search>("w_car_vazarad_weitoubao_search");
    vt::registerClass<w_car_vazarad_case_search>("w_car_vazarad_case_search");
    vt::registerClass<w_car_vazarad_baojing_search>("w_car_vazarad_baojing_search");
    vt::registerClass<w_vazarad_baodanhao_chaxun>("w_vazarad_baodanhao_chaxun");
    // accident cases
    vt::registerClass<w_vazarad_shigu_baoan_add>("w_vazarad_shigu_baoan_add");
    vt::registerClass<w_vazarad_shigu_baoan_add_new>("w_vazarad_shigu_baoan_add_new");
    vt::registerClass<w_car_find_vazarad_baoan>("w_car_find_vazarad_baoan");
    vt::registerClass<w_vazarad_baoanfangshi>("w_vazarad_baoanfangshi");
    vt::registerClass<w_vazarad_shigu_baoan_tijiao>("w_vazarad_shigu_baoan_tijiao");
    vt::registerClass<w_vazarad_shigu_baoan_lipei>("w_vazarad_shigu_baoan_lipei");
    vt::registerClass<w_vazarad_shigu_baoan_peifu>("w_vazarad_shigu_baoan_peifu");
    vt::registerClass<w_vazarad_shigu_baoan_jiesuan>("w_vazarad_shigu_baoan_jiesuan");
    vt::registerClass<w_vazarad_shigu_baoan_add_zuofei>("w_vazarad_shigu_baoan_add_zuofei");
    vt::registerClass<w_vazarad_shigu_baoan_weijiesuan>("w_vazarad_shigu_baoan_weijiesuan");
    vt::registerClass<w_vazarad_lipeijindu_chaxun>("w_vazarad_lipeijindu_chaxun");
    vt::registerClass<w_vazarad_shigu_baoan_lipeijindu_search>("w_vazarad_shigu_baoan_lipeijindu_search");
    vt::registerClass<w_vazarad_jiesuan_print>("w_vazarad_jiesuan_print");
    // Registered through list_frame from a value, not as a class of its own through registerClass.
    // No name string is given here, so a rename cannot be made on this line alone.
    list_frame::registerMember(w_vazarad_shigu_lipei_list());
    // second-level maintenance records
    vt::registerClass<w_car_vazarad_erbao_add>("w_car_vazarad_erbao_add");
    vt::registerClass<w_car_vazarad_erbao_search>("w_car_vazarad_erbao_search");
    vt::registerClass<w_vazarad_erbao_zuofei>("w_vazarad_erbao_zuofei");
    vt::registerClass<w_car_vazarad_erbao_banli>("w_car_vazarad_erbao_banli");
    // No header is named after this class; its declaration comes in through one of the other
    // includes, so check for that before removing an include that looks unneeded.
    vt::registerClass<w_car_vazarad_erbao_jiesuan>("w_car_vazarad_erbao_jiesuan");
}
