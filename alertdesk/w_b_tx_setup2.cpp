/*
 * Supplies the texts and places of a seven-row form and leaves controls, loading and saving to
 * reminder_setup. kLayout stands at namespace scope because the form keeps a reference to it.
 */
#include "w_b_tx_setup2.h"

namespace {

// Row `i` from the top: the check box, the number box over the blanks of its hint.
reminder_setup::Row row(long id, int i, const char* label = nullptr, const char* hint = nullptr) {
    // Rows are 150 units apart: row 0 lies at 140, row 6 at 1040 and ends at 1116, above the group
    // box's lower edge at 1212.
    const int y = 140 + i * 150;
    return reminder_setup::kindRow(id, {146, y, 880, 76}, {1248, y, 206, 76}, {1070, y, 690, 76}, label,
                                   hint);
}

const reminder_setup::Layout kLayout{
    {
        row(101, 0, "是否启用保险到期提醒"),
        row(102, 1),
        row(103, 2),
        row(104, 3),
        row(105, 4, "是否启用车辆欠费提醒", "低于                     元提醒"),
        row(106, 5),
        row(107, 6),
    },
    nullptr,
    {},
    {720, 1260, 366, 108},
    {1140, 1260, 366, 108},
    {37, 32, 2150, 1180},
    "Arial",
};

}  // namespace

w_b_tx_setup2::w_b_tx_setup2() : form(this, kLayout) {
    setClassName("w_b_tx_setup2");
    setTitle("提醒设置 ");
    setTitleBar(false);
    setControlMenu(false);
    setMinBox(false);
    setMaxBox(false);
    setResizable(true);
    resize(2226, 1456);
    setCenter(true);
}
