#include "w_fuwuzongtai.h"

#include <string>

#include "datawindow/definition.h"
#include "f_dberror_box.h"
#include "frame_colours.h"
#include "fuwuzongtai_status.h"
#include "sql/transaction.h"
#include "window/graphics.h"

namespace {

constexpr long kMaroon = 128;
constexpr long kRed = 255;
constexpr long kLightBlue = 15780518;
constexpr long kActiveBorder = vt::kSystemColorBase + 10;
constexpr long kHighlightText = vt::kSystemColorBase + 14;

// What a click on a special status row shows in the history grid.
struct history_kind {
    long marker;
    const char* dataObject;
    const char* title;
};
constexpr history_kind kHistories[] = {
    {w_fuwuzongtai::kInsurance, "d_fuwuzongtai_vazarad", "保险明细"},
    {w_fuwuzongtai::kRoadFee, "d_fuwuzongtai_yanglufei", "养路费购买明细"},
    {w_fuwuzongtai::kAnnualInspection, "d_fuwuzongtai_nianshen", "年审情况"},
    {w_fuwuzongtai::kQuarterlyCheck, "d_fuwuzongtai_jidujian", "季度检情况"},
};

}  // namespace

w_fuwuzongtai::w_fuwuzongtai()
    : w_fuwuzongtai(desk_settings{"w_fuwuzongtai", "dw_car_gkdj_info_feiyong_search", "车牌号码", false}) {}

w_fuwuzongtai::w_fuwuzongtai(const desk_settings& settings)
    : settings_(settings),
      lookup_(
          "w_car_find_feiyong_new", [this] { blankPanel(); }, [this](long id) { loadVehicle(id); }) {
    setClassName(settings.className);
    setWindowType(vt::WindowType::Main);
    setTitle("服务总台");
    setTitleBar(false);
    setControlMenu(false);
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    resize(5202, 3784);
    setCenter(true);
    setBackColor(kActiveBorder);

    st_2 = lookup_label(*this, "st_2", {14, 160, 480, 76}, "车号尾数:", kNavy);
    sle_chehao = lookup_box(*this, "sle_chehao", {494, 144, 517, 108}, 10);
    sle_id = lookup_box(*this, "sle_id", {3575, 144, 517, 108}, 20);
    st_11 = lookup_label(*this, "st_11", {1065, 160, 485, 76}, "车主姓名:", kNavy);
    sle_chezhu = lookup_box(*this, "sle_chezhu", {1550, 144, 517, 108}, 10);
    sle_qita = lookup_box(*this, "sle_qita", {2583, 148, 594, 108}, 140);
    st_tip = add<vt::StaticText>("st_tip", {805, 1736, 969, 84});
    st_tip->setText("   正在查询数据,请稍等...");
    st_tip->setFont("宋体", -12);
    st_tip->setTextColor(kRed);
    st_tip->setBackColor(kHighlightText);
    st_tip->setBorder(vt::StaticText::Border::Box);
    st_tip->setVisible(false);
    dw_feiyongleixing = add<vt::DataWindow>("dw_feiyongleixing", {1454, 1616, 2112, 832});
    dw_feiyongleixing->setDataObject("d_feiyongleixing");
    dw_feiyongleixing->setTabOrder(100);
    dw_feiyongleixing->setVisible(false);
    dw_list = add<vt::DataWindow>("dw_list", {2450, 860, 2158, 1712});
    dw_list->setDataObject("d_fuwuzongtai_list");
    dw_list->setScrollBars(true, false);
    dw_list->setTabOrder(90);
    dw_luru = add<vt::DataWindow>("dw_luru", {27, 860, 2418, 696});
    dw_luru->setDataObject("d_fuwuzongtai");
    dw_luru->setScrollBars(false, false);
    dw_luru->setTabOrder(40);
    cb_3 = add<vt::CommandButton>("cb_3", {4174, 148, 389, 112});
    cb_3->setText("退出");
    cb_3->setFont("宋体", -12);
    cb_3->setTabOrder(130);
    st_7 = add<vt::StaticText>("st_7", {0, 8, 905, 100});
    st_7->setText("服 务 总 台");
    st_7->setFont("宋体", -14, 700, true);
    st_7->setBackColor(kLightBlue);
    st_7->setBorder(vt::StaticText::Border::ShadowBox);
    dw_1 = add<vt::DataWindow>("dw_1", {14, 256, 4622, 624});
    dw_1->setDataObject(settings.panel);
    dw_1->setBorder(false);
    dw_1->setScrollBars(false, false);
    dw_1->setTabOrder(0);
    st_13 = lookup_label(*this, "st_13", {2103, 164, 475, 76}, "其   它:", kNavy);
    st_9 = lookup_label(*this, "st_9", {3191, 160, 389, 76}, "档案号:", kMaroon);

    using Match = vehicle_lookup::Match;
    lookup_.plateBox(sle_chehao, "挂靠登记中没有该车牌号的记录,请核实!");
    lookup_.nameBox(sle_chezhu, "chedui_cheliang", "chezhu", "车主姓名", "信息提示",
                    "车辆库中没有该车主的记录,请核实!", Match::Contains);
    lookup_.nameBox(sle_qita, "chedui_cheliang", {"lianxidianhua", "lianxidianhua2", "fadongjihao"}, "其它",
                    "信息提示", "车辆库中没有该电话的记录,请核实!", Match::Contains);
    lookup_.idBox(sle_id, "信息提示", "车辆库中没有该档案的记录,请核实!");

    on("open", [this](vt::Args&) {
        dw_1->insertRow(0);
        dw_list->setVisible(false);
        dw_feiyongleixing->setTransObject(vt::sqlca());
        dw_feiyongleixing->retrieve();
    });
    // Both grids end 10 units above the lower edge; a window too low for them leaves them no height.
    on("resize", [this](vt::Args& a) {
        const int height = static_cast<int>(a.toLong(2));
        for (vt::DataWindow* grid : {dw_luru, dw_list})
            grid->resize(grid->width(), std::max(0, height - grid->y() - 10));
    });
    on("closequery", [](vt::Args&) -> vt::Value { return 0; });
    cb_3->on("clicked", [this](vt::Args&) { vt::Close(this); });
    dw_luru->setCurrentRowLit(true);
    dw_list->setCurrentRowLit(true);
    dw_luru->on("clicked", [this](vt::Args& a) { showHistory(a.toLong(2)); });
}

void w_fuwuzongtai::blankPanel() {
    dw_1->reset();
    dw_1->insertRow(0);
}

void w_fuwuzongtai::loadVehicle(long id) {
    dw_1->setTransObject(vt::sqlca());
    dw_1->retrieve({vt::Value(id)});
    // A vehicle gone since the search leaves the desk as it was, with an empty panel.
    if (dw_1->rowCount() < 1) {
        blankPanel();
        return;
    }
    dw_luru->reset();
    wf_luru(id);
    dw_luru->setFocus();
}

long w_fuwuzongtai::appendRow(long marker, const vt::Value& caption, bool special) {
    const long row = dw_luru->insertRow(0);
    dw_luru->setItem(row, "id", vt::Value(row));
    dw_luru->setItem(row, "feiyongleixing_id", vt::Value(marker));
    dw_luru->setItem(row, "feiyongleixing", caption);
    dw_luru->setItem(row, "bz_teshu", vt::Value(special ? 1 : 0));
    return row;
}

void w_fuwuzongtai::wf_luru(long ll_danganhao) {
    vt::Transaction& tx = vt::sqlca();
    dw_luru->reset();
    dw_list->setVisible(false);
    if (settings_.reminder && dw_1->rowCount() >= 1) {
        const vt::Value reminder = dw_1->getItem(1, "tebietixing");
        if (!reminder.isNull() && !reminder.toString().empty())
            vt::MessageBox("特别提醒,请注意", reminder.toString(), vt::MsgIcon::Exclamation);
    }
    st_tip->setVisible(true);

    const auto expiryRow = [&](long marker, const char* caption, desk_expiry_kind kind) {
        const long row = appendRow(marker, vt::Value(caption), true);
        const std::optional<vt::Value> expiry = desk_latest_expiry(tx, kind, ll_danganhao);
        if (!expiry) {
            f_dberror_box(tx.SQLErrText);
        } else if (!expiry->isNull()) {
            dw_luru->setItem(row, "date3", vt::Value(vt::String(*expiry, "yyyy-mm-dd")));
        }
    };
    appendRow(kRoadFee, vt::Value("养路费购买情况"), true);
    expiryRow(kInsurance, "保险", desk_expiry_kind::Policy);
    appendRow(kAnnualInspection, vt::Value("年审情况"), true);
    expiryRow(kQuarterlyCheck, "季度检情况", desk_expiry_kind::QuarterlyCheck);

    if (dw_feiyongleixing->rowCount() < 1) {
        vt::MessageBox("信息提示", "数据库没有费用类型,请在基础数据管理输入费用类型!");
        st_tip->setVisible(false);
        return;
    }
    for (long k = 1; k <= dw_feiyongleixing->rowCount(); ++k) {
        const long feeType = static_cast<long>(dw_feiyongleixing->getItem(k, "id").toInt64());
        const long row = appendRow(feeType, dw_feiyongleixing->getItem(k, "feiyongleixing"), false);
        const std::optional<fee_type_status> status = desk_fee_type_status(tx, ll_danganhao, feeType);
        if (!status) {
            f_dberror_box(tx.SQLErrText);
            continue;
        }
        const std::string paidUpTo = desk_paid_up_to(status->niandu, status->yuefen);
        if (!paidUpTo.empty()) dw_luru->setItem(row, "date3", vt::Value(paidUpTo));
        dw_luru->setItem(row, "yijiaojine", status->yijiaojine);
        dw_luru->setItem(row, "jine", status->jine);
    }
    st_tip->setVisible(false);
}

void w_fuwuzongtai::showHistory(long row) {
    if (row < 1 || row > dw_luru->rowCount()) return;
    const vt::Value marker = dw_luru->getItem(row, "feiyongleixing_id");
    const bool special = dw_luru->getItem(row, "bz_teshu").toInt64() == 1;
    const vt::Value danganhao =
        dw_1->rowCount() >= 1 ? dw_1->getItem(1, "id") : vt::Value::null(vt::Type::Long);
    const vt::Value plate =
        dw_1->rowCount() >= 1 ? dw_1->getItem(1, settings_.plateColumn) : vt::Value::null(vt::Type::String);

    std::string title;
    const history_kind* kind = nullptr;
    if (special)
        for (const history_kind& k : kHistories)
            if (!marker.isNull() && marker.toInt64() == k.marker) kind = &k;
    if (kind) {
        dw_list->setDataObject(kind->dataObject);
        dw_list->setTransObject(vt::sqlca());
        dw_list->retrieve({danganhao});
        title = kind->title;
    } else {
        dw_list->setDataObject("d_fuwuzongtai_list");
        dw_list->setTransObject(vt::sqlca());
        dw_list->retrieve({danganhao, marker});
        title = dw_luru->getItem(row, "feiyongleixing").toString() + "明细";
    }
    dw_list->modify("t_title.text=" + vt::dw::tildeQuote("[" + plate.toString() + "]" + title));
    dw_list->setVisible(dw_list->rowCount() >= 1);
}
