// policy_number_void: the insurance desk's members of the void-by-number frame (number_void_frame), which
// void rows by a typed policy number, and take the void back, every row of the number in the window's
// scope changing together. The rows carry the number in baoxiandanhao and the flag in bz_zuofei.
//
// Each action is one unit of work that reads the state it tests: an empty number or one without a row in
// the state the action needs gets the not-found text, and an update that changes no row is a failure. The
// list stays on the radio button checked.
#pragma once

#include "number_void_frame.h"

struct policy_void_settings {
    const char* className;
    const char* title;
    const char* banner;
    const char* dataObject;
    const char* table;
    const char* scope;  // a further condition on the rows the window lists and changes, or ""
    // An un-void is refused while the number has a valid row (a number may be given again once void), and
    // where a row would overlap its vehicle's valid policy of its kind (the entry save's check and text).
    bool refuseRevive;
    // The delete's refusal while the valid rows are shown, or null to judge the row's own flag only.
    const char* inForceDeleteRefusal;
};

class policy_number_void : public number_void_frame {
  public:
    vt::CommandButton* cb_excel;   // cb_导入excel
    vt::CommandButton* cb_exit;    // cb_退出
    vt::CommandButton* cb_print;   // cb_保存
    vt::CommandButton* cb_delete;  // cb_查询
    vt::CommandButton* cb_5;       // filter
    vt::CommandButton* cb_3;       // 取消作废
    vt::SingleLineEdit* sle_baoxiandanhao;

  protected:
    explicit policy_number_void(const policy_void_settings& settings);

    int wf_void(const std::string& number, bool restore) override;

  private:
    policy_void_settings policy_;
};
