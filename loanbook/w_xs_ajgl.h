// w_xs_ajgl: "按揭管理", the loan contracts of sold vehicles. The upper list shows the vehicles sold out of
// stock; the form below (dw_2) holds the contract of the chosen sale, filled from the sales side by
// 按揭办理, recomputed as the loan terms are typed, saved, deleted while it has no repayment schedule, and
// handed to the schedule window by 还款管理. w_xs_ajgl_new is the same window for a contract typed in full.
#pragma once

#include <string>

#include "value/value.h"
#include "woot_query.h"

class w_xs_ajgl : public woot_query {
  public:
    w_xs_ajgl();

    bool ib_need_save = false;

    uo_cmd_pic* pb_9;  // 按揭办理
    vt::DataWindow* dw_2;
    uo_cmd_pic* pb_10;  // 删除
    uo_cmd_pic* pb_11;  // 修改 (打印 in the numbered window)
    uo_cmd_pic* pb_12;  // 保存
    uo_cmd_pic* pb_7;   // 还款管理
    vt::StaticText* st_1;
    vt::SingleLineEdit* sle_1;
    vt::GroupBox* gb_1;

    // Recomputes fdn_ygk, fdn_hklx and fdn_hkze of the form for n instalments at the monthly rate r (a
    // fraction) on the amount p, by the method the form holds.
    void wf_ajjs(const vt::Value& n, const vt::Value& r, const vt::Value& p);
    // Offers to save unsaved changes; false when the pending edit is refused or the save failed.
    // Asks about an unsaved contract; `leaving`: the question offers Cancel, which keeps the window.
    bool wf_need_save(bool leaving = false);
    // Whether the loan terms a save needs are there; shows what is missing.
    virtual bool wf_save_check();
    std::string wf_getbz() override;

    // The buttons' work: save (true when the form holds nothing unsaved afterwards), delete, modify and
    // the repayment schedule.
    virtual bool wf_save();
    void wf_delete();
    void wf_modify();
    void wf_schedule();

  protected:
    // The numbered window: its own form and buttons, no sales list.
    struct Numbered {};
    explicit w_xs_ajgl(Numbered);

    bool numbered() const { return numbered_; }

  private:
    void build();
    void loadSaleContract();
    void fillFromSale(const std::string& khbm, const std::string& clbm, const std::string& xsdjh);
    void setUpCodeLists();
    long itemChanged(long row, const std::string& column, const std::string& data);
    std::string loanCode() const;
    bool numbered_ = false;
};
