#include "w_cheliang_change_dengji.h"

#include "plate_rename.h"
#include "sql/transaction.h"

w_cheliang_change_dengji::w_cheliang_change_dengji()
    : change_form(Look{{.className = "w_cheliang_change_dengji",
                        .title = "车辆牌照变更管理",
                        .width = 2341,
                        .height = 1448,
                        .dataObject = "dw_cheliang_change_dengji",
                        .table = "table_车牌变更记录表",
                        .numberColumn = "牌照变更编号",
                        .finder = "w_find_cheliang",
                        .list = "w_cheliang_change_dengji_view",
                        .addCaption = "车辆牌照变更登记",
                        .modifyCaption = "车辆牌照变更修改",
                        .pick = {1730, 412, 101, 72},
                        .grid = {110, 296, 2000, 740},
                        .frame = {60, 250, 2180, 820},
                        .saveX = 760,
                        .buttonsY = 1120},
                       "变更时间",
                       true}) {
    cb_2 = cb_leave;
    on("open", [this](vt::Args&) { is_牌照变更编号 = is_key; });
}

change_form::Check w_cheliang_change_dengji::wf_check(long row, bool add) {
    if (blank(dw_1->getItem(row, "操作员"))) {
        refuse("操作员", "操作员不能为空，请填写<操作员>再登记!.....");
        return Check::Refused;
    }
    if (!add) {
        if (numberBlank(row)) {
            refuse("牌照变更编号", "牌照变更编号不能为空，请填写<牌照变更编号>再登记!.....");
            return Check::Refused;
        }
        // A stored change keeps its two plates.
        for (const char* column : {"原车牌号", "新车牌号"}) {
            const vt::Value original = dw_1->model().getItem(row, column, vt::dw::Buffer::Primary, true);
            if (!(dw_1->getItem(row, column) == original)) dw_1->setItem(row, column, original);
        }
        return Check::Passed;
    }
    // The plates are checked under the locks the change takes, so that what they find holds until the
    // vehicle's rows are renamed (the form's own series is held already: it comes first).
    if (alterdesk_lock_plate_rows(vt::sqlca()) != 0) return Check::Failed;
    const vt::Value oldPlate = dw_1->getItem(row, "原车牌号");
    if (blank(oldPlate)) {
        refuse("原车牌号", "原车牌号不能为空，请填写<原车牌号>再登记!.....");
        return Check::Refused;
    }
    long count = 0;
    if (!wf_count_plate(oldPlate, count)) return Check::Failed;
    if (count < 1) {
        refuse("原车牌号", "你输入的原车牌号错误，请确定该车已经在挂靠登记中登记!.....");
        return Check::Refused;
    }
    if (numberBlank(row)) {
        refuse("牌照变更编号", "牌照变更编号不能为空，请填写<牌照变更编号>再登记!.....");
        return Check::Refused;
    }
    const vt::Value newPlate = dw_1->getItem(row, "新车牌号");
    if (blank(newPlate)) {
        refuse("新车牌号", "新车牌号不能为空，请填写<新车牌号>再登记!.....");
        return Check::Refused;
    }
    if (const Check duplicate = wf_check_duplicate(row, add); duplicate != Check::Passed) return duplicate;
    if (!wf_count_plate(newPlate, count)) return Check::Failed;
    if (count >= 1) {
        refuse("新车牌号", "你输入的车牌号在挂靠登记中意见有车使用，请确定输入正确的车牌号!.....");
        return Check::Refused;
    }
    return Check::Passed;
}

long w_cheliang_change_dengji::wf_register(long row, bool add) {
    if (!add) return 0;
    const money_result renamed = alterdesk_rename_plate(
        vt::sqlca(), dw_1->getItem(row, "原车牌号").toString(), dw_1->getItem(row, "新车牌号").toString());
    return renamed.ok() ? 0 : -1;
}
