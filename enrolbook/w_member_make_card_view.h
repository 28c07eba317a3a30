// w_member_make_card_view "本店所有会员资料列表": the register under a shop's member captions, display only.
// It filters, opens the registration form on the current vehicle, deletes the current vehicle and exports
// the list; "添加新会员" and "会员续费" do nothing.
#pragma once

#include "registration_list.h"

class w_member_make_card_view : public registration_list {
  public:
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_查询;
    vt::CommandButton* cb_修改;
    vt::CommandButton* cb_删除;
    vt::CommandButton* cb_保存;
    vt::CommandButton* cb_导入excel;
    vt::CommandButton* cb_退出;

    w_member_make_card_view();
};
