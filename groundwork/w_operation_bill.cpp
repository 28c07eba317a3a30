#include "w_operation_bill.h"

#include <algorithm>
#include <cmath>

#include "datawindow/definition.h"
#include "gf_column_select.h"
#include "gf_insert_blank_row.h"
#include "sql/transaction.h"
#include "window/keyboard.h"

namespace {

const char* const kTitle = "信息提示";

// The bar's buttons and the window events they trigger, in the bar's order.
constexpr std::pair<const char*, const char*> kButtons[] = {
    {"button_prior", "ue_prior"},   {"button_next", "ue_next"}, {"button_open", "ue_open"},
    {"button_new", "ue_insert"},    {"button_modi", "ue_modi"}, {"button_delbill", "ue_delbill"},
    {"button_delrow", "ue_delrow"}, {"button_save", "ue_save"}, {"button_cancel", "ue_cancel"},
    {"button_print", "ue_print"},   {"button_exit", "ue_exit"},
};

// A hook without a script answers null, which lets its caller go on.
bool refuses(const vt::Value& v, long refusal) {
    return !v.isNull() && v.toInt64() == refusal;
}

bool hasColumn(const vt::DataWindow* dw, const std::string& name) {
    return dw->model().columnIndex(name) >= 0;
}

// The two heading lines of a size name "first|second"; without a bar the whole name is the second line.
std::pair<std::string, std::string> sizeLines(const std::string& name) {
    const size_t bar = name.find('|');
    if (bar == std::string::npos) return {"", name};
    return {name.substr(0, bar), name.substr(bar + 1)};
}

}  // namespace

w_operation_bill::w_operation_bill() {
    setClassName("w_operation_bill");
    setTitle("业务单据类窗口");
    resize(3365, 1988);

    dw_button = add<u_dw_control>("dw_button", {0, 0, 3278, 176});
    dw_button->setDataObject("d_operation_button");
    dw_button->setBorder(false);
    dw_detail = add<u_dw>("dw_detail", {9, 688, 3264, 1144});
    dw_detail->setDataObject("d_order_detail");
    dw_detail->setTabOrder(30);
    dw_main = add<u_dw>("dw_main", {0, 180, 3278, 504});
    dw_main->setDataObject("d_order_main");
    dw_main->setTabOrder(20);
    dw_main->setScrollBars(false, false);
    dw_main->setBorder(false);
    dw_print = add<vt::DataWindow>("dw_print", {46, 1380, 494, 360});
    dw_print->setTabOrder(40);
    dw_print->setVisible(false);

    // ---- opening ----
    on("open", [this](vt::Args&) {
        inv_resize->of_setorigsize(
            dw_button->x() + dw_button->width() + li_resize,
            dw_button->y() + dw_button->height() + dw_main->height() + dw_detail->height() + li_resize);
        inv_resize->of_register(dw_button, 0, 0, 100, 0);
        inv_resize->of_register(dw_main, 0, 0, 100, 0);
        inv_resize->of_register(dw_detail, 0, 0, 100, 100);
        dw_main->triggerEvent("ue_retrieve");
        vt::window_center(this);
    });

    // ---- modes and buttons ----
    on("ue_set_initbutton", [this](vt::Args&) {
        const long headers = dw_main->rowCount();
        protect("button_prior", headers < 2);
        protect("button_next", headers < 2);
        protect("button_open", false);
        protect("button_new", istr_button.new_0);
        protect("button_modi", istr_button.modi_0);
        protect("button_delbill", istr_button.delete_0);
        protect("button_delrow", true);
        protect("button_save", true);
        protect("button_cancel", true);
        protect("button_print", istr_button.print_0);
        protect("button_exit", false);
    });
    on("ue_set_insertbutton", [this](vt::Args&) {
        for (const char* b :
             {"button_prior", "button_next", "button_open", "button_new", "button_modi", "button_delbill"})
            protect(b, true);
        protect("button_delrow", istr_button.delete_0);
        protect("button_save", istr_button.save_0);
        protect("button_cancel", istr_button.save_0);
        protect("button_print", true);
        protect("button_exit", false);
    });
    on("ue_insert", [this](vt::Args&) {
        const long row = dw_main->insertRow(0);
        dw_main->scrollToRow(row);
        dw_main->setRow(row);
        triggerEvent("ue_set_insertbutton");
        dw_detail->setRedraw(false);
        dw_detail->reset();
        for (int i = 0; i < ii_maxrow; ++i) dw_detail->insertRow(0);
        dw_detail->setRedraw(true);
        ib_new = true;
        setEditable(true);
        triggerEvent("ue_after_insert", {row});
    });
    on("ue_modi", [this](vt::Args&) {
        ib_modi = true;
        setEditable(true);
        triggerEvent("ue_set_insertbutton");
        dw_main->setFocus();
    });
    on("ue_cancel", [this](vt::Args&) {
        if (ib_null) return;
        dw_main->triggerEvent("ue_retrieve");
        if (ib_modi || ib_new) {
            setEditable(false);
            ib_modi = false;
        }
        triggerEvent("ue_reset_main");
        ib_new = false;
    });
    on("ue_exit", [this](vt::Args&) { vt::Close(this); });

    // ---- saving and closing ----
    on("ue_save_check", [this](vt::Args&) -> vt::Value { return saveCheck(); });
    on("ue_check_size", [this](vt::Args&) -> vt::Value { return checkSize(); });
    on("ue_save", [this](vt::Args&) -> vt::Value { return save(); });
    on("closequery", [this](vt::Args&) -> vt::Value {
        if (!ib_new && !ib_modi) return 0;
        const int answer = vt::MessageBox(kTitle, "数据没有保存，您真的要退出吗？", vt::MsgIcon::Question,
                                          vt::MsgButtons::YesNo);
        return answer == 1 ? 0 : 1;
    });

    // ---- navigation and the header ----
    on("ue_next", [this](vt::Args&) { move(true); });
    on("ue_prior", [this](vt::Args&) { move(false); });
    on("ue_reset_main", [this](vt::Args&) {
        dw_main->setRedraw(false);
        resetColumnBackgrounds(dw_main);
        dw_main->setRedraw(true);
    });
    on("ue_set_detail", [this](vt::Args& a) {
        if (auto* dw = dynamic_cast<vt::DataWindow*>(a.object(0))) headSizes(dw, false);
    });

    // ---- lines ----
    on("ue_delrow", [this](vt::Args&) {
        const long row = dw_detail->getRow();
        if (row < 1) return;
        if (vt::MessageBox(kTitle, "您确定要删除当前记录吗？", vt::MsgIcon::Question,
                           vt::MsgButtons::YesNo) != 1)
            return;
        if (dw_detail->deleteRow(row) != 1) return;
        gf_insert_blank_row(pageRows(), dw_detail->rowCount(), dw_detail);
    });
    on("ue_print", [this](vt::Args&) { triggerEvent("ue_before_print"); });

    // ---- the bar ----
    dw_button->on("buttonpressed", [this](vt::Args& a) -> vt::Value {
        const std::string who = a[0].isNull() ? std::string() : a.text(0);
        for (const auto& [button, event] : kButtons) {
            if (who == button) {
                triggerEvent(event);
                break;
            }
        }
        return 1;
    });
    dw_button->on("constructor", [this](vt::Args&) {
        if (dw_button->rowCount() == 0) dw_button->insertRow(0);
    });

    // ---- the header form ----
    dw_main->on(
        "dwnkey",
        [this](vt::Args& a) -> vt::Value {
            if (a.toLong(0) == vt::KeyEnter) return dw_main->triggerEvent("ue_keyenter");
            return dw_main->callAncestor(a);
        },
        vt::ScriptMode::Override);
    dw_main->on(
        "ue_keyenter",
        [this](vt::Args&) -> vt::Value {
            if (dw_main->acceptText() != 1) return 1;
            const std::string name = dw_main->describe("#" + std::to_string(dw_main->getColumn()) + ".name");
            if (name != "remark") {
                dw_main->sendTab();
                return 1;
            }
            dw_main->modify("remark.Background.Color='" + std::to_string(kInputBackground) + "'");
            dw_detail->setFocus();
            dw_detail->setColumn(1);
            return 1;
        },
        vt::ScriptMode::Override);
    dw_main->on(
        "itemfocuschanged",
        [this](vt::Args&) -> vt::Value {
            gf_column_select(dw_main, dw_main->getColumnName());
            return {};
        },
        vt::ScriptMode::Override);
    dw_main->on(
        "rowfocuschanged",
        [this](vt::Args&) -> vt::Value {
            dw_main->setRedraw(false);
            dw_detail->triggerEvent("ue_retrieve");
            dw_main->setRedraw(true);
            return {};
        },
        vt::ScriptMode::Override);
    dw_main->on(
        "clicked", [](vt::Args&) -> vt::Value { return {}; }, vt::ScriptMode::Override);

    // ---- the detail grid ----
    dw_detail->on("constructor", [this](vt::Args&) { headSizes(dw_detail, true); });
    dw_detail->on(
        "clicked",
        [this](vt::Args& a) -> vt::Value {
            const long row = a[2].isNull() ? 0 : long(a.toLong(2));
            if (row > 0) {
                dw_detail->selectRow(0, false);
                dw_detail->selectRow(row, true);
                dw_detail->setRow(row);
            }
            return {};
        },
        vt::ScriptMode::Override);
    dw_detail->on(
        "itemerror", [](vt::Args&) -> vt::Value { return 1; }, vt::ScriptMode::Override);
    dw_detail->on(
        "doubleclicked", [](vt::Args&) -> vt::Value { return {}; }, vt::ScriptMode::Override);
    dw_detail->on(
        "losefocus", [](vt::Args&) -> vt::Value { return {}; }, vt::ScriptMode::Override);
    dw_detail->on("ue_row_refresh", [this](vt::Args& a) {
        const long row = long(a.toLong(0));
        dw_detail->setRedraw(false);
        dw_detail->deleteRow(row);
        gf_insert_blank_row(pageRows(), dw_detail->rowCount(), dw_detail);
        dw_detail->selectRow(0, false);
        dw_detail->selectRow(row, true);
        dw_detail->setRedraw(true);
    });

    dw_print->on("constructor", [this](vt::Args&) { dw_print->setTransObject(vt::sqlca()); });
}

long w_operation_bill::pageRows() {
    int32_t rows = 0;
    vt::sqlca().selectInto("select max_row from xt_cs where cs_type = :t", {std::string("单据行数")},
                           {&rows});
    return rows;
}

void w_operation_bill::setEditable(bool editable) {
    const std::string m = editable ? "datawindow.readonly=no" : "datawindow.readonly=yes";
    dw_main->modify(m);
    dw_detail->modify(m);
}

void w_operation_bill::protect(const char* button, bool disabled) {
    dw_button->set_protect(button, disabled);
}

// Heads the size columns size_sl1..15 of `dw` from pub_size in size_code order: "size_slK_t" gets the
// name's first line and "size_slK_t1" its second. The columns without a size are hidden (the detail grid
// at construction) or headed "--" (ue_set_detail). A data object without size columns is left as it is.
void w_operation_bill::headSizes(vt::DataWindow* dw, bool hideUnused) {
    if (!hasColumn(dw, "size_sl1")) return;
    int sizes = 0;
    auto cursor = vt::sqlca().declareCursor("select size_name from pub_size order by size_code");
    if (cursor && cursor->open() == 0) {
        std::string name;
        while (cursor->fetch({&name}) == 0) {
            ++sizes;
            const auto [first, second] = sizeLines(name);
            const std::string k = std::to_string(sizes);
            dw->modify("size_sl" + k + "_t.text=" + vt::dw::tildeQuote(first));
            dw->modify("size_sl" + k + "_t1.text=" + vt::dw::tildeQuote(second));
            name.clear();
        }
        cursor->close();
    }
    for (int j = sizes + 1; j <= 15; ++j) {
        const std::string k = std::to_string(j);
        if (hideUnused)
            dw->modify("size_sl" + k + ".width='0' size_sl" + k + ".visible='0'");
        else
            dw->modify("size_sl" + k + "_t.text='--' size_sl" + k + "_t1.text='--'");
    }
}

// The quantities of the coded lines before the first blank line: the first whose sizes add up to 0 is
// reported. A detail without style_code has no such lines and passes.
bool w_operation_bill::checkSize() {
    if (!hasColumn(dw_detail, "style_code")) return true;
    long failing = 0;
    for (long i = 1; i <= dw_detail->rowCount(); ++i) {
        const vt::Value code = dw_detail->getItem(i, "style_code");
        if (code.isNull() || code.toString().empty()) break;
        // Each quantity is taken as a whole number, to the nearest (half away from zero).
        long long total = 0;
        for (int j = 1; j <= 15; ++j) {
            const std::string column = "size_sl" + std::to_string(j);
            if (!hasColumn(dw_detail, column)) continue;
            const vt::Value q = dw_detail->getItem(i, column);
            if (!q.isNull()) total += std::llround(q.toDouble());
        }
        if (total == 0) {
            failing = i;
            break;
        }
    }
    if (failing == 0) return true;
    vt::MessageBox(kTitle, "单据明细数据第" + std::to_string(failing) + "行数量没有录入!");
    return false;
}

int w_operation_bill::saveCheck() {
    const vt::dw::DataStore& head = dw_main->model();
    const vt::dw::DataStore& lines = dw_detail->model();
    if (head.modifiedCount() + lines.modifiedCount() + head.deletedCount() + lines.deletedCount() == 0)
        return -1;
    long coded = 0;
    if (hasColumn(dw_detail, "style_code")) {
        for (long i = 1; i <= dw_detail->rowCount(); ++i) {
            const vt::Value code = dw_detail->getItem(i, "style_code");
            if (!code.isNull() && !code.toString().empty()) ++coded;
        }
    } else {
        coded = 1;  // a detail without style codes has no spare lines to tell apart
    }
    if (coded == 0) {
        vt::MessageBox(kTitle, "单据明细不能为空！");
        return -1;
    }
    return 1;
}

// Header and lines are written in one unit of work: the commit takes both or the rollback drops both, and
// the rows' update flags are given back on a rollback, so the retry writes them again.
int w_operation_bill::save() {
    dw_main->acceptText();
    dw_detail->acceptText();
    if (refuses(triggerEvent("ue_check_oper"), -1)) return -1;
    if (refuses(triggerEvent("ue_save_check"), -1)) return -1;
    const vt::Value sized = triggerEvent("ue_check_size");
    if (!sized.isNull() && !sized.toBool()) return -1;
    if (ib_new) triggerEvent("ue_after_insert", {dw_main->getRow()});

    vt::Transaction& t = vt::sqlca();
    const auto failed = [] { vt::MessageBox(kTitle, "数据保存失败！", vt::MsgIcon::StopSign); };
    if (dw_main->update() != 1 || dw_detail->update() != 1) {
        t.rollback();
        failed();
        return -1;
    }
    if (t.commit() != 0) {  // rolled back
        failed();
        return -1;
    }
    triggerEvent("ue_set_initbutton");
    vt::MessageBox(kTitle, "数据保存成功！", vt::MsgIcon::StopSign);
    ib_null = false;
    ib_modi = false;
    ib_new = false;
    ib_del = false;
    setEditable(false);
    triggerEvent("ue_reset_main");
    return 1;
}

void w_operation_bill::move(bool next) {
    dw_main->setRedraw(false);
    const long current = dw_main->getRow();
    dw_main->scrollToRow(next ? std::min(current + 1, dw_main->rowCount()) : std::max(current - 1, 1L));
    const long row = dw_main->getRow();
    if (next) {
        if (row == dw_main->rowCount()) protect("button_next", true);
        protect("button_prior", false);
    } else {
        if (row == 1) protect("button_prior", true);
        protect("button_next", false);
    }
    dw_main->setRedraw(true);
}
