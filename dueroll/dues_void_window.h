// dues_void_window: the voiding windows of the fixed dues. They list the rows of one void state (rb_1
// in force, rb_2 void; display only), void (cb_1) or restore (cb_3) the row whose number (自编号) is typed
// into sle_baoxiandanhao, delete a void row for good (cb_查询) after a question, and filter (cb_5),
// print (cb_保存) and export (cb_导入excel) the list. Each member is a settings record: what a void or a
// restore moves with the flag, and what a deletion takes with it.
//
// A void and a restore are one unit of work each, and their message follows its commit; the list is then
// read again for the radio button that ends selected (a restore ends on "未作废"). A deletion writes the
// deletion alone, by the row's key, in one unit of work with what it takes with it.
#pragma once

#include <functional>
#include <string>

#include "dues_payment.h"
#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

struct dues_void_settings {
    const char* className;
    const char* title;  // the window's title, its banner and the print's second heading
    const char* dataObject;
    long backColor;  // the window's, the radio buttons' and the prompt's
    const char* deleteQuestion = "是否真的删除当前行数据？";
    // Moves the row that the typed number names to void (`flag` 1) or back in force (0) in one unit of
    // work of its own.
    std::function<dues_void_result(const std::string& number, int flag)> setVoid;
    // Writes what the deletion of `row` takes with it, inside the deletion's unit of work; null: nothing.
    std::function<bool(vt::DataWindow* list, long row)> deleteAlso = {};
};

class dues_void_window : public vt::Window {
  public:
    explicit dues_void_window(dues_void_settings settings);

    // Registers a member under its class name.
    static void registerMember(const dues_void_settings& settings);

    vt::CommandButton* cb_导入excel;
    vt::CommandButton* cb_退出;
    vt::CommandButton* cb_保存;  // print
    vt::CommandButton* cb_查询;  // delete
    vt::CommandButton* cb_5;     // filter
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_1;  // 作废
    vt::StaticText* st_1;
    vt::RadioButton* rb_1;  // 未作废
    vt::RadioButton* rb_2;  // 已作废
    vt::StaticText* st_2;
    vt::CommandButton* cb_3;  // 取消作废
    vt::SingleLineEdit* sle_baoxiandanhao;

    void wf_void(int flag);
    void wf_delete();
    void wf_filter();

  private:
    void reload();

    dues_void_settings settings_;
};
