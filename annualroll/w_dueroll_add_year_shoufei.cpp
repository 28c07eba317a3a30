/*
 * Configures the shared charge window for the yearly dues and supplies its save. wf_save collects
 * the year, the panel's charge and the amount, charges and commits them through money_commit, then
 * gives the outcome to wf_after_charge.
 */
#include "w_dueroll_add_year_shoufei.h"

#include "sql/transaction.h"
#include "yearly_dues.h"

w_dueroll_add_year_shoufei::w_dueroll_add_year_shoufei()
    : dues_entry_charge_window(
          {
              .className = "w_dueroll_add_year_shoufei",
              .planList = "dw_dueroll_year_lluru_list_new",
              .planListHeight = 484,
              .archiveLabel = {2267, 160, 389, 76},
              .archiveBox = {2670, 128, 517, 108},
              .book = &kYearlyDues,
              .voidRule = &kYearlyPlan,
          },
          {
              .frame = "请选择收取管理费的收费年后输入缴费金额",
              .grid = "dw_dueroll_add_shoufei_year",
              .gridRect = {50, 1476, 1100, 200},
              .receipt = "dw_guanlifei_fapiao_print_year_new",
              .hint =
                  "操作说明：请先输入车牌号后回车查询出车辆的缴费情况，然后在表格里面录入缴费年份和金额即可",
              .hintRect = {55, 2188, 3500, 120},
          }) {}

bool w_dueroll_add_year_shoufei::wf_save() {
    // Moves a value still being typed into the buffer; without it getItem would read the old one.
    dw_2->acceptText();
    const vt::Value year = dw_2->getItem(1, "whichyear");
    const dues_charge charge = wf_panel_charge(year);
    ii_row = static_cast<int>(dw_1->rowCount());
    // The amount is read only when dw_1 holds exactly one row, which also makes the row number 1.
    // With 0 or 2 rows an empty value goes to dues_charge_year instead.
    const vt::Value amount = ii_row == 1 ? dw_2->getItem(ii_row, "jiaokuanjine") : vt::Value();
    vt::Transaction& tx = vt::sqlca();
    return wf_after_charge(
        money_commit(tx, dues_charge_year(tx, kYearlyDues, charge, year, amount, dw_luru->rowCount() > 0)),
        charge.plate, charge.collector, dw_2, dw_fapiao);
}
