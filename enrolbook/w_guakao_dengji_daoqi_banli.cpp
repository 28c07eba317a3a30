/*
 * Builds the expiry hub and its five one-button variants from a table of looks, so each window is
 * the same class with different data. Buttons are laid out in seven equal slots, and each handling
 * button carries the name of the form it opens. A click takes the current row's plate and passes
 * it on to that form as a new handling.
 */
#include "w_guakao_dengji_daoqi_banli.h"

#include "open_expiry_form.h"

namespace {

constexpr int kButtonWidth = 580;
constexpr int kButtonLeft = 330;
constexpr int kButtonsY = 2148;

const w_guakao_dengji_daoqi_banli::Handling kVazarad{"cb_查询", "[F2保险到期处理",
                                                     "w_car_vazarad_daoqi_chuli"};
const w_guakao_dengji_daoqi_banli::Handling kNianshen{"cb_修改", "[F3] 年审到期处理",
                                                      "w_car_nianshen_daoqi_chuli"};
const w_guakao_dengji_daoqi_banli::Handling kYingyunzheng{"cb_删除", "[F4]营运证到期处理",
                                                          "w_car_yingyunzheng_daoqi_chuli"};
const w_guakao_dengji_daoqi_banli::Handling kErjiweihu{"cb_保存", "[F5] 二级维护到期处理",
                                                       "w_car_erjiweiu_daoqi_chuli"};
const w_guakao_dengji_daoqi_banli::Handling kGuakao{"cb_导入excel", "[F6]挂靠到期处理",
                                                    "w_car_guakao_daoqi_chuli"};

// Slots are 584 apart: slot 0 starts at 330 and slot 6 at 3834, ending at 4414 inside the 4713
// wide window.
vt::Rect slot(int i) {
    return {kButtonLeft + i * (kButtonWidth + 4), kButtonsY, kButtonWidth, 108};
}

}  // namespace

// The hub must stay first, because the constructor's default argument takes looks().front().
const std::vector<w_guakao_dengji_daoqi_banli::Look>& w_guakao_dengji_daoqi_banli::looks() {
    static const std::vector<Look> looks = {
        {"w_guakao_dengji_daoqi_banli",
         "车辆业务到期综合处理",
         {kVazarad, kNianshen, kYingyunzheng, kErjiweihu, kGuakao}},
        {"w_guakao_dengji_daoqi_banli_vazarad", "车辆保险到期处理", {kVazarad}},
        {"w_guakao_dengji_daoqi_banli_nianshen", "车辆年审到期处理", {kNianshen}},
        {"w_guakao_dengji_daoqi_banli_guakaodaoqi", "车辆挂靠到期处理", {kGuakao}},
        {"w_guakao_dengji_daoqi_banli_erjiweihu", "车辆二级维护到期处理", {kErjiweihu}},
        {"w_guakao_dengji_daoqi_banli_yingyunzheng", "车辆营运证到期处理", {kYingyunzheng}},
    };
    return looks;
}

w_guakao_dengji_daoqi_banli::w_guakao_dengji_daoqi_banli(const Look& look)
    : registration_list(look.className, look.title, 4713, 2528, 1776, {658, 800, 686, 400}) {
    setMaxBox(true);
    setResizable(true);
    // The buttons stand at the right end of the row: query, the handlings, exit in the last place.
    const int first = 6 - static_cast<int>(look.handlings.size()) - 1;
    // Five handlings give first = 0, so the query is in slot 0 and the handlings in 1 to 5; one
    // handling gives first = 4 and puts that handling in slot 5.
    cb_1 = button("cb_1", "[F1]查询车辆", slot(first));
    int i = first;
    for (const Handling& h : look.handlings)
        handlingButtons.push_back(button(h.control, h.caption, slot(++i)));
    cb_退出 = button("cb_退出", "[F8]退出", slot(6));
    cb_1->setFont("Arial", -9);
    cb_退出->setFont("Arial", -9);
    for (std::size_t k = 0; k < handlingButtons.size(); ++k) {
        handlingButtons[k]->setFont("Arial", -9);
        // Copied into the handler because look need not outlive the constructor.
        const char* form = look.handlings[k].form;
        handlingButtons[k]->on("clicked", [this, form](vt::Args&) { wf_handle(form); });
    }

    dw_1->on("doubleclicked", [](vt::Args& a) {
        if (a.toLong(2) > 0) vt::MessageBox("提示", "请先选中一行再点下面的相应业务到期处理即可");
    });
    cb_1->on("clicked", [this](vt::Args&) { wf_filter(); });
    cb_退出->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

// Row 0 means that no vehicle is current, as in an empty list, so there is no plate to pass on.
void w_guakao_dengji_daoqi_banli::wf_handle(const char* form) {
    dw_1->acceptText();
    const long row = dw_1->getRow();
    if (row == 0) {
        vt::MessageBox("提示", "系统没有数据,请先选择具体的车辆在进行处理");
        return;
    }
    open_expiry_form(form, {dw_1->getItem(row, "车牌号码").toString(), "new"});
}
