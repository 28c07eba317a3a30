#include "dues_charge_window.h"

#include "dues_payment.h"
#include "dues_receipt_fill.h"
#include "f_failure_box.h"
#include "fixed_dues_void_rule.h"
#include "gf_dw_printpreview_popup.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "value_text.h"

namespace {

constexpr long kDarkBlue = 8388608;     // RGB(0,0,128)
constexpr long kDarkRed = 128;          // RGB(128,0,0)
constexpr long kRed = 255;              // RGB(255,0,0)
constexpr long kBannerBlue = 15780518;  // RGB(166,202,240)

}  // namespace

dues_charge_window::dues_charge_window(const Layout& layout)
    : lookup_(
          "w_car_find_feiyong_new", [this] { lookup_blank_card(dw_1); },
          [this](long id) { lookup_load_card(dw_1, dw_luru, id, [this](long v) { wf_luru(v); }); }),
      book_(*layout.book),
      voidRule_(*layout.voidRule) {
    setClassName(layout.className);
    setWindowType(vt::WindowType::Response);
    setTitle(" 收取车辆每月管理费");
    resize(4901, 2640);
    setBackColor(vt::kButtonFace);
    setCenter(true);

    st_7 = add<vt::StaticText>("st_7", {0, 8, 1029, 112});
    st_7->setText("收取车辆每月管理费费用");
    st_7->setFont("宋体", -14, 700, true);
    st_7->setBackColor(kBannerBlue);
    st_7->setBorder(vt::StaticText::Border::Box);
    cb_3 = add<vt::CommandButton>("cb_3", {3657, 64, 517, 112});
    cb_3->setText("查找");
    cb_3->setTabOrder(80);
    cb_3->setVisible(false);
    st_1 = add<vt::StaticText>("st_1", {2926, 96, 146, 64});
    st_1->setText("车号");
    st_1->setVisible(false);
    st_2 = lookup_label(*this, "st_2", {14, 160, 480, 76}, "车牌号码:", kDarkBlue);
    sle_chehao = lookup_box(*this, "sle_chehao", {494, 144, 517, 108}, 10);
    st_11 = lookup_label(*this, "st_11", {1065, 160, 485, 76}, "车主姓名:", kDarkBlue);
    sle_chezhu = lookup_box(*this, "sle_chezhu", {1550, 144, 517, 108}, 20);
    st_9 = lookup_label(*this, "st_9", layout.archiveLabel, "档案号:", kDarkRed);
    sle_id = lookup_box(*this, "sle_id", layout.archiveBox, 40);
    gb_1 = add<vt::GroupBox>("gb_1", {18, 280, 4823, 568});
    gb_1->setText("车辆基本信息");
    gb_1->setFont("Arial", -9);
    dw_1 = add<uo_gridsort>("dw_1", {50, 356, 4704, 460});
    dw_1->setDataObject("dw_car_gkdj_info_feiyong_search");
    dw_1->setBorder(false);
    dw_1->setTabOrder(0);
    dw_luru = add<uo_gridsort>("dw_luru", {23, 876, 4805, layout.planListHeight});
    dw_luru->setDataObject(layout.planList);
    dw_luru->setScrollBars(true, true);
    dw_luru->setTabOrder(50);
    dw_guding_update = add<uo_gridsort>("dw_guding_update", {18, 1876, 4649, 560});
    dw_guding_update->setDataObject("d_dueroll_update");
    dw_guding_update->setTabOrder(60);
    dw_guding_update->setVisible(false);
    cb_2 = add<vt::CommandButton>("cb_2", {3730, 2356, 389, 104});
    cb_2->setText("保存");
    cb_2->setFont("Arial", -9);
    cb_2->setTabOrder(80);
    cb_1 = add<vt::CommandButton>("cb_1", {4242, 2352, 389, 104});
    cb_1->setText("关闭");
    cb_1->setFont("宋体", -10);
    cb_1->setTabOrder(70);
    cb_1->setCancel(true);
    // Tall enough for its line of 10-point text, still at the window's foot.
    st_3 = add<vt::StaticText>("st_3", {59, 2560, 1998, 72});
    st_3->setText("提示: 请输入每月应交费用(0:为该月费用为0,-1为该月某项费用不自动扣)");
    st_3->setFont("宋体", -10);
    st_3->setTextColor(kRed);

    on("open", [this](vt::Args&) {
        dw_1->insertRow(0);
        dw_guding_update->setTransObject(vt::sqlca());
        dw_1->setTransObject(vt::sqlca());
    });
    dw_luru->setCurrentRowLit(true);
    dw_guding_update->setCurrentRowLit(true);
    cb_1->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void dues_charge_window::wf_luru(long ll_danganhao) {
    vt::Transaction& tx = vt::sqlca();
    money_commit(tx, fixed_dues_void_rule(tx, voidRule_));
    vt::Value total(vt::Decimal(0));
    if (!book_.perMonth) {
        const vt::Value fee = dw_1->getItem(1, "管理费金额");
        if (!fee.isNull()) total = vt::Value(fee.toDecimal());
    }
    auto types = tx.declareCursor("select id, feiyongleixing from cheliang_feiyongleixing where " +
                                  voidRule_.feeTypes());
    if (types->open() != 0) return;
    vt::Value type = vt::Value::null(vt::Type::Long), name;
    while (types->fetch({&type, &name}) == 0) {
        const long row = dw_luru->insertRow(0);
        dw_luru->setItem(row, "id", type);
        dw_luru->setItem(row, "feiyongleixing", name);
        if (book_.perMonth) {
            for (int m = 1; m <= 12; ++m)
                dw_luru->setItem(row, "yuefen" + std::to_string(m), vt::Value(vt::Decimal(1)));
        } else {
            dw_luru->setItem(row, "zongjine", total);
        }
        // The plan rows of the plate of the vehicle's live plan row of this fee type replace the list; a
        // vehicle with live plans of several years takes the plate of any of them.
        int64_t found = 0;
        std::string plate;
        vt::Value due;
        tx.query(
            "select id, chehao, " + book_.dueColumn(1) + " from " + book_.planTable +
                " where danganhao = :d and feiyongleixing = :t and bz_zuofei = 0 order by yearwhich desc, id "
                "desc",
            {vt::Value(static_cast<int64_t>(ll_danganhao)), vt::Value(type.toString())}, [](const auto&) {},
            [&](const std::vector<vt::Value>& r) {
                found = r[0].isNull() ? 0 : r[0].toInt64();
                plate = r[1].isNull() ? std::string() : r[1].toString();
                due = r[2];
                return false;
            });
        if (found > 0) {
            if (!book_.perMonth) dw_luru->setItem(row, "zongjine", due);
            dw_luru->setTransObject(tx);
            dw_luru->retrieve({vt::Value(plate)});
        }
    }
    types->close();
}

void dues_charge_window::wf_listed_plan(dues_charge& charge, const vt::Value& year) const {
    // The plan row as the list read it, whatever was typed over in the list or the panel since.
    const vt::dw::DataStore& list = dw_luru->model();
    const auto read = [&list](long r, const char* column) {
        return list.getItem(r, column, vt::dw::Buffer::Primary, true);
    };
    for (long r = 1; !year.isNull() && r <= dw_luru->rowCount(); ++r) {
        const vt::Value listed = read(r, "yearwhich");
        if (!listed.isNull() && listed.toInt64() == year.toInt64() && read(r, "bz_zuofei").toInt64() == 0 &&
            vt::Trim(textOf(read(r, "feiyongleixing"))) == kServiceFeeType) {
            charge.listedPlan = read(r, "id");
            charge.listedPlate = textOf(read(r, "chehao"));
        }
    }
}

bool dues_charge_window::wf_after_charge(const money_answer<std::string>& r, const std::string& plate,
                                         const std::string& clerk, vt::DataWindow* entry,
                                         vt::DataWindow* receipt) {
    // One box: the form's message, with the reason beneath it when a statement failed.
    f_failure_box("提示", dues_charge_text(r),
                  r.state == money_result::status::failed ? r.error : std::string());
    if (!r.ok()) return false;
    vt::Transaction& tx = vt::sqlca();
    dw_luru->setTransObject(tx);
    dw_luru->retrieve({vt::Value(plate)});
    entry->reset();
    entry->insertRow(0);
    if (vt::MessageBox("提示信息", "你确定要打印吗?", vt::MsgIcon::Exclamation, vt::MsgButtons::YesNo, 2) !=
        1)
        return true;
    receipt->reset();
    money_commit(tx, dues_mark_printed(tx, book_, r.payload));
    dues_receipt_fill(receipt, book_, r.payload, clerk, dues_receipt_date::Day);
    gf_dw_printpreview_popup(receipt);
    return true;
}
