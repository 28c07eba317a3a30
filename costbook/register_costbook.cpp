/*
 * Binds window class names to the code that builds them, after registering the data objects those
 * windows show. Windows with a default constructor go through registerClass, list frame members
 * through their settings, and classes that need constructor arguments through a factory lambda.
 * The names are what other code opens by, so the bill view's request for w_car_find_caiwu_new
 * depends on the string given here.
 */
#include "register_costbook.h"

#include <memory>

#include "cash_book_lists.h"
#include "costbook_dataobjects.h"
#include "fee_bill_editor.h"
#include "fee_line_lists.h"
#include "ledger_lists.h"
#include "w_car_find_caiwu_new.h"
#include "w_cheliang_caiwu_shouzhi.h"
#include "w_cheliang_feiyong_dengji.h"
#include "w_cheliang_feiyong_dengji_new_search.h"
#include "w_cheliang_feiyong_dengji_new_view.h"
#include "window/window.h"

void register_costbook() {
    register_costbook_dataobjects();
    vt::registerClass<w_car_find_caiwu_new>("w_car_find_caiwu_new");
    vt::registerClass<w_cheliang_feiyong_dengji>("w_cheliang_feiyong_dengji");
    list_frame::registerMember(w_cheliang_feiyong_dengji_new_search());
    vt::registerClass<w_cheliang_feiyong_dengji_new_list>("w_cheliang_feiyong_dengji_new_list");
    vt::registerClass<w_cheliang_feiyong_dengji_new_checking>("w_cheliang_feiyong_dengji_new_checking");
    vt::registerClass<w_cheliang_feiyong_dengji_new_view>("w_cheliang_feiyong_dengji_new_view");
    // Same class as the entry above; the true selects its earlier variant, which has the vehicle
    // search button and sets its class name to match this one.
    vt::classes().add("w_cheliang_feiyong_dengji_new_viewold",
                      [] { return std::make_unique<w_cheliang_feiyong_dengji_new_view>(true); });
    register_ledger_lists();
    vt::registerClass<w_cheliang_caiwu_shouzhi>("w_cheliang_caiwu_shouzhi");
    register_cash_book_lists();
    vt::registerClass<w_cheliang_caiwu_shouzhi_edit>("w_cheliang_caiwu_shouzhi_edit");
    vt::registerClass<w_cheliang_caiwu_shouzhi_checking>("w_cheliang_caiwu_shouzhi_checking");
    // The fee bill editors: one design, with the menu's editor, its test variant, the entry form and the
    // design editor (no payment rule, the arrears left alone; opened by name only).
    const fee_bill_policy editor{.payment_check = false, .moves_arrears = true};
    // The only policy here with the payment check on; like the design editor, it leaves the
    // arrears unmoved.
    const fee_bill_policy entryForm{.payment_check = true, .moves_arrears = false};
    const fee_bill_policy design{.payment_check = false, .moves_arrears = false};
    // Both names share layout and policy, and the name is passed on so that each window knows
    // which it is. Capturing the pointer by value is enough, since it points to a string literal
    // that outlives the loop.
    for (const char* name : {"w_cheliang_feiyong_dengji_new", "w_cheliang_feiyong_dengji_new_test"})
        vt::classes().add(name, [name, editor] {
            return std::make_unique<fee_bill_editor>(name, fee_bill_editor::editorLayout(), editor);
        });
    vt::classes().add("w_cheliang_feiyong_dengji_new5", [entryForm] {
        return std::make_unique<fee_bill_editor>("w_cheliang_feiyong_dengji_new5",
                                                 fee_bill_editor::entryFormLayout(), entryForm);
    });
    vt::classes().add("w_cheliang_feiyong_dengji_new_design", [design] {
        return std::make_unique<fee_bill_editor>("w_cheliang_feiyong_dengji_new_design",
                                                 fee_bill_editor::designLayout(), design);
    });
}
