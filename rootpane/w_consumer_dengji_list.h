// w_consumer_dengji_list: "本店所有顾客资料列表", an editable list of the shop's customers. It opens with one
// blank row and nothing read; rows are inserted, deleted (after a question) and saved in the list, and
// two buttons open the accident registration form. The bracketed keys in the captions are labels only.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_consumer_dengji_list : public vt::Window {
  public:
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_query;  // cb_查询
    vt::StaticText* st_1;
    vt::CommandButton* cb_save;    // cb_保存
    vt::CommandButton* cb_insert;  // cb_插入
    vt::CommandButton* cb_delete;  // cb_删除
    vt::CommandButton* cb_exit;    // cb_退出
    vt::CommandButton* cb_excel;   // cb_导入excel
    vt::CommandButton* cb_cancel;  // cb_取销
    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::RectangleControl* r_1;
    vt::CommandButton* cb_find;  // cb_查找
    vt::DataWindow* dw_parent;   // dw_上级部门
    vt::DataWindow* dw_1;

    std::string ls_xiugai_biaozhi;    // ls_修改标志
    std::string ls_cunzai_biaozhi;    // ls_存在标志
    std::string ls_bianji_zhuangtai;  // ls_编辑状态
    long focus_backcolor = 16777088;
    std::string is_linshi_bumen;  // is_临时部门名称
    std::string is_bumen_jiu;     // is_部门名称_旧
    int ii_shangji_bumen_id = 0;  // ii_上级部门id

    w_consumer_dengji_list();

    void trimtext() {}
    void update_status() {}

  private:
    void save();
    void deleteCurrentRow();
    void saveAsSpreadsheet();
};
