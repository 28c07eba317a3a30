#include "w_haikuanjihua_chaxun.h"

#include "sql/transaction.h"

namespace {

const owner_loan_labels kLabels{
    "w_haikuanjihua_chaxun", "车主借款查询", "车主借款查询", "车牌号:", "登记编号:", "退  出"};

}  // namespace

w_haikuanjihua_chaxun::w_haikuanjihua_chaxun() : owner_loan_window(kLabels, 4760, 2400) {
    placeList({20, 880, 2340, 1300}, {4320, 2200, 380, 104}, "退  出");
    dw_list->setTabOrder(60);
    dw_haikuanjihua_mingxi_chaxun =
        add<vt::DataWindow>("dw_haikuanjihua_mingxi_chaxun", {2380, 880, 2320, 1300});
    dw_haikuanjihua_mingxi_chaxun->setDataObject("d_haikuanjihua_mingxi_chaxun");
    dw_haikuanjihua_mingxi_chaxun->setScrollBars(true, false);
    dw_haikuanjihua_mingxi_chaxun->setTabOrder(50);
    st_2 = add<vt::StaticText>("st_2", {30, 2220, 3400, 72});
    st_2->setText(
        "操作说明：1，先输入车牌号后回车，左边会列出欠费情况，点击左边列表后，右边会列出相信还款情况！");
    st_2->setFont("宋体", -10);
    st_2->setTextColor(255);
    cb_exit->setTabOrder(40);

    dw_list->on("clicked", [this](vt::Args& a) {
        const long row = a.toLong(2);
        if (row < 1) return;
        dw_haikuanjihua_mingxi_chaxun->setTransObject(vt::sqlca());
        dw_haikuanjihua_mingxi_chaxun->retrieve({dw_list->getItem(row, "id")});
    });
}
