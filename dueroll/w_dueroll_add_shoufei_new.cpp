#include "w_dueroll_add_shoufei_new.h"

#include "dues_charge.h"
#include "sql/transaction.h"

namespace {

// The month grid's amount columns, January to December, spelled as the grid spells them.
constexpr const char* kAmountColumns[12] = {"mouth1", "mouth2", "mouth3", "mouth4",  "mouth5",  "mouth6",
                                            "mouht7", "mouth8", "mouth9", "mouth10", "mouht11", "mouht12"};

}  // namespace

w_dueroll_add_shoufei_new::w_dueroll_add_shoufei_new()
    : dues_entry_charge_window(
          {
              .className = "w_dueroll_add_shoufei_new",
              .planList = "dw_dueroll_add_lluru_list_new2",
              .planListHeight = 484,
              .archiveLabel = {2267, 160, 389, 76},
              .archiveBox = {2670, 128, 517, 108},
          },
          {
              .frame = "请选择收取管理费的收费年和缴费月份",
              .grid = "dw_dueroll_add_shoufei_mouth",
              .gridRect = {50, 1476, 4759, 660},
              .receipt = "dw_guanlifei_fapiao_print_new",
              .hint = "操作说明：请先输入车牌号后回车查询出车辆的缴费情况，然后在表格里面录入缴费月份即可，如"
                      "果一次缴费几个"
                      "月的，直接在各月缴款里面录入金额保存即可。",
              .hintRect = {55, 2188, 1582, 320},
          }) {}

bool w_dueroll_add_shoufei_new::wf_save() {
    dw_2->acceptText();
    const vt::Value year = dw_2->getItem(1, "whichyear");
    const dues_charge charge = wf_panel_charge(year);
    std::array<vt::Value, 12> amounts;
    ii_row = static_cast<int>(dw_1->rowCount());
    if (ii_row == 1)
        for (size_t m = 0; m < 12; ++m) amounts[m] = dw_2->getItem(ii_row, kAmountColumns[m]);

    vt::Transaction& tx = vt::sqlca();
    return wf_after_charge(money_commit(tx, dues_charge_months(tx, kMonthlyDues, charge, year, amounts,
                                                               dw_luru->rowCount() > 0)),
                           charge.plate, charge.collector, dw_2, dw_fapiao);
}
