/*
 * Makes the fee desk's windows known to the framework by name, in a single call. The data objects
 * are registered first, then the window classes and the list windows. Form windows are registered
 * as types through vt::registerClass, list windows as values handed to list_frame::registerMember.
 * Nothing is opened and nothing is read from the database directly here.
 */
#include "register_feedesk.h"

#include "feedesk_dataobjects.h"
#include "loan_reports.h"
#include "w_car_find_feiyong_new.h"
#include "w_chezhu_feiyong_huizong_list.h"
#include "w_chezhu_qiankuan_mingxi_list.h"
#include "w_feiyongqiankuan_huankuan_add.h"
#include "w_fuwuzongtai.h"
#include "w_fuwuzongtai7.h"
#include "w_haikuanjihua_add.h"
#include "w_haikuanjihua_chaxun.h"
#include "w_haikuanjihua_haikuan_add.h"
#include "w_huankuanjihua_zuofei.h"
#include "w_qiankuan_add.h"
#include "w_qiankuan_print.h"
#include "w_qiankuan_zuofei.h"
#include "w_shoukuan_add.h"
#include "w_shoukuan_add67.h"
#include "w_shoukuan_mingxi_list.h"
#include "w_shoukuan_print.h"
#include "w_shoukuan_zuofei.h"
#include "window/window.h"

void register_feedesk() {
    register_feedesk_dataobjects();
    vt::registerClass<w_car_find_feiyong_new>("w_car_find_feiyong_new");
    // The string is the name the class is registered under. It repeats the type's name on each of
    // these lines, but the compiler does not compare the two: a misspelt string still builds and
    // registers the window under the wrong name.
    vt::registerClass<w_shoukuan_add>("w_shoukuan_add");
    // the same form under other settings
    vt::registerClass<w_feiyongqiankuan_huankuan_add>("w_feiyongqiankuan_huankuan_add");
    vt::registerClass<w_shoukuan_add67>("w_shoukuan_add67");
    // the windows around the saved vouchers
    list_frame::registerMember(w_shoukuan_mingxi_list());
    vt::registerClass<w_shoukuan_zuofei>("w_shoukuan_zuofei");
    vt::registerClass<w_chezhu_feiyong_huizong_list>("w_chezhu_feiyong_huizong_list");
    vt::registerClass<w_shoukuan_print>("w_shoukuan_print");
    // the service desk
    vt::registerClass<w_fuwuzongtai>("w_fuwuzongtai");
    vt::registerClass<w_fuwuzongtai7>("w_fuwuzongtai7");
    // owner borrowing and back-payment
    vt::registerClass<w_qiankuan_add>("w_qiankuan_add");
    vt::registerClass<w_qiankuan_print>("w_qiankuan_print");
    vt::registerClass<w_qiankuan_zuofei>("w_qiankuan_zuofei");
    list_frame::registerMember(w_chezhu_qiankuan_mingxi_list());
    // owner loans with repayment plans
    vt::registerClass<w_haikuanjihua_add>("w_haikuanjihua_add");
    vt::registerClass<w_haikuanjihua_chaxun>("w_haikuanjihua_chaxun");
    vt::registerClass<w_haikuanjihua_haikuan_add>("w_haikuanjihua_haikuan_add");
    vt::registerClass<w_huankuanjihua_zuofei>("w_huankuanjihua_zuofei");
    list_frame::registerMember(w_chezhu_qiankuan_huankuan_case_list());
    list_frame::registerMember(w_chezhu_qiankuan_huankuan_plan_list());
}
