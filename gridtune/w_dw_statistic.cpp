/*
 * Opening the window takes the data window from the message object and lists its columns that have
 * a header; the list entry chosen there sets is_column_no. The button then runs compute(), which
 * looks up the column name by that number, clears the result fields and fills them one by one from
 * kFigures. The list box and is_columnname must stay in step, because only the position links a
 * caption to its column.
 */
#include "w_dw_statistic.h"

#include "text/text.h"

namespace {

// One row of the table that drives compute(): the aggregate function's name, the edit that shows
// its answer, and whether the column must be numeric.
struct Figure {
    const char* function;
    // A pointer to member, so one constant table serves every instance of the window.
    vt::SingleLineEdit* w_dw_statistic::*field;
    bool numericOnly;
};

// In the order they are computed.
constexpr Figure kFigures[] = {
    {"min", &w_dw_statistic::sle_1, false},   {"max", &w_dw_statistic::sle_2, false},
    {"count", &w_dw_statistic::sle_4, false}, {"median", &w_dw_statistic::sle_3, true},
    {"avg", &w_dw_statistic::sle_5, true},    {"mode", &w_dw_statistic::sle_6, true},
    {"sum", &w_dw_statistic::sle_7, true},
};

// Number, long, int and decimal columns; real and ulong are not counted as numeric here.
bool isNumericType(const std::string& coltype) {
    // Only the first four letters count: "decimal(2)" gives "deci" and is found, "char(10)" gives
    // "char" and is not. A plain "int" is found inside "inte".
    return vt::Pos("numb, long, inte, deci", vt::Left(vt::Lower(coltype), 4)) > 0;
}

vt::StaticText* label(vt::StaticText* text, const char* caption) {
    text->setText(caption);
    text->setFont("宋体", -9, 400);
    text->setTextColor(33554432);
    text->setBackColor(67108864);
    text->setEnabled(false);
    text->bringToTop();
    return text;
}

// Display only but with a tab order, so a figure can be reached and copied but not typed over.
vt::SingleLineEdit* result(vt::SingleLineEdit* edit, int tabOrder) {
    edit->setDisplayOnly(true);
    edit->setAutoHScroll(false);
    edit->setTextColor(255);
    edit->setBackColor(16777215);
    edit->setFont("宋体", -9, 400);
    edit->setTabOrder(tabOrder);
    return edit;
}

}  // namespace

w_dw_statistic::w_dw_statistic() {
    setClassName("w_dw_statistic");
    setWindowType(vt::WindowType::Popup);
    setTitle("指标统计");
    setTitleBar(true);
    setControlMenu(true);
    setMinBox(true);
    setMaxBox(false);
    setResizable(false);
    setBackColor(67108864);
    move(823, 360);
    resize(1870, 952);

    st_9 = add<vt::StaticText>("st_9", {1509, 304, 265, 120});
    st_9->setFont("Arial", -9);
    st_9->setTextColor(255);
    st_9->setBackColor(67108864);
    cbx_1 = add<vt::CheckBox>("cbx_1", {1426, 308, 82, 116});
    cbx_1->setFont("Arial", -9);
    rb_2 = add<vt::RadioButton>("rb_2", {1426, 208, 343, 80});
    rb_2->setText("当前页");
    rb_1 = add<vt::RadioButton>("rb_1", {1426, 124, 343, 80});
    rb_1->setText("所有记录");
    rb_1->setChecked(true);
    for (vt::RadioButton* rb : {rb_2, rb_1}) {
        rb->setFont("Arial", -9);
        rb->setTextColor(16711680);
        rb->setEnabled(false);
    }
    sle_7 = result(add<vt::SingleLineEdit>("sle_7", {507, 692, 827, 76}), 90);
    st_8 = label(add<vt::StaticText>("st_8", {123, 704, 370, 76}), "合计:");
    sle_6 = result(add<vt::SingleLineEdit>("sle_6", {507, 600, 827, 76}), 80);
    st_7 = label(add<vt::StaticText>("st_7", {123, 616, 370, 76}), "频率最高:");
    sle_5 = result(add<vt::SingleLineEdit>("sle_5", {507, 508, 827, 76}), 70);
    st_6 = label(add<vt::StaticText>("st_6", {123, 528, 370, 76}), "平均数:");
    sle_4 = result(add<vt::SingleLineEdit>("sle_4", {507, 324, 827, 76}), 60);
    st_5 = label(add<vt::StaticText>("st_5", {123, 336, 370, 76}), "记录数:");
    sle_3 = result(add<vt::SingleLineEdit>("sle_3", {507, 416, 827, 76}), 50);
    st_4 = label(add<vt::StaticText>("st_4", {123, 432, 370, 76}), "中间值:");
    st_3 = label(add<vt::StaticText>("st_3", {123, 240, 370, 76}), "最大值:");
    sle_2 = result(add<vt::SingleLineEdit>("sle_2", {507, 232, 827, 76}), 40);
    cb_ok = add<vt::CommandButton>("cb_ok", {1385, 568, 430, 92});
    cb_ok->setText("统计(&S)");
    cb_ok->setFont("宋体", -9, 400);
    cb_ok->setTabOrder(30);
    cb_cancel = add<vt::CommandButton>("cb_cancel", {1385, 676, 430, 92});
    cb_cancel->setText("取消(&C)");
    cb_cancel->setFont("宋体", -9, 400);
    // Makes Esc press this button; the window does not descend from w_center, so it has no Esc
    // script from there.
    cb_cancel->setCancel(true);
    cb_cancel->setTabOrder(100);
    sle_1 = result(add<vt::SingleLineEdit>("sle_1", {507, 140, 827, 76}), 20);
    st_2 = label(add<vt::StaticText>("st_2", {123, 144, 370, 76}), "最小值:");
    st_1 = label(add<vt::StaticText>("st_1", {123, 48, 370, 76}), "统计字段:");
    ddlb_column = add<vt::DropDownListBox>("ddlb_column", {507, 32, 832, 396});
    ddlb_column->setFont("宋体", -9, 400);
    ddlb_column->setBackColor(16777215);
    ddlb_column->setTabOrder(10);
    ddlb_column->bringToTop();
    gb_1 = add<vt::GroupBox>("gb_1", {1371, 28, 453, 452});
    gb_1->setText("范围/选项");
    gb_1->setFont("Arial", -9);

    on("open", [this](vt::Args&) {
        vt::window_center(this);
        idw_active = openMessage().powerObjectParm.as<vt::DataWindow>();
        if (!idw_active) return;
        fillColumns();
        triggerEvent("ue_center");
    });
    on("ue_center", [this](vt::Args&) {
        vt::centerWindow(this, vt::CenterArea::Screen, 0.5, 0.5, vt::CenterClamp::None);
    });
    st_9->on("constructor", [this](vt::Args&) { st_9->setText("重复记录\r\n统计一次"); });
    // The caption stands apart from its check box, so a click on it has to toggle the box.
    st_9->on("clicked", [this](vt::Args&) { cbx_1->setChecked(!cbx_1->checked()); });
    ddlb_column->on("selectionchanged", [this](vt::Args& a) {
        // The list counts from 1 and the vector from 0, hence the index - 1 below.
        const int index = int(a.toLong(0));
        if (index < 1 || index > int(is_columnname.size())) return;
        is_column = is_columnname[size_t(index - 1)];
        is_column_no = index;
    });
    cb_ok->on("clicked", [this](vt::Args&) { compute(); });
    cb_cancel->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

// Takes off a single colon, so "金额::" keeps one.
void w_dw_statistic::wf_strip(std::string& as_zarg) {
    if (vt::Right(as_zarg, 1) == ":") as_zarg = vt::Left(as_zarg, vt::Len(as_zarg) - 1);
}

void w_dw_statistic::fillColumns() {
    const int n = vt::Integer(idw_active->describe("DataWindow.Column.Count"));
    for (int i = 1; i <= n; ++i) {
        // Columns are reached by number here, so computed fields do not get into the list.
        const std::string name = idw_active->describe("#" + std::to_string(i) + ".Name");
        std::string header = idw_active->describe(name + "_t.Text");
        if (header == "!") continue;
        wf_strip(header);
        // The position comes from the list and not from i, because columns without a header are
        // skipped. If column 2 has none, column 3 becomes entry 2 and its name goes to
        // is_columnname[1].
        const int k = ddlb_column->totalItems() + 1;
        is_columnname.resize(size_t(k));
        is_columnname[size_t(k - 1)] = name;
        ddlb_column->insertItem(header, k);
    }
    // The first entry matches is_column_no, which starts at 1, so the button works before the user
    // has chosen anything.
    if (ddlb_column->totalItems() >= 1) {
        ddlb_column->selectItem(1);
        is_column = is_columnname.front();
    }
}

void w_dw_statistic::compute() {
    // Without a data window there is nothing to compute, and nothing is cleared.
    if (!idw_active) return;
    // Moves a value still being typed into the row data, so that the figures include it.
    idw_active->acceptText();
    std::string range = " all ";
    if (cbx_1->checked()) range += " distinct ";

    // All fields are emptied first; otherwise a text column would still show the median or sum of
    // the column before it.
    for (const Figure& f : kFigures) (this->*f.field)->setText("");
    // With an empty list, number 1 is already out of range, so the fields just stay blank.
    if (is_column_no < 1 || is_column_no > int(is_columnname.size())) return;
    const std::string& name = is_columnname[size_t(is_column_no - 1)];
    const bool numeric = isNumericType(idw_active->describe(name + ".coltype"));

    // For a column amount with the box ticked, the sum is asked for as sum(amount for all
    // distinct), spacing aside. It is evaluated at row 1, which serves for the whole column
    // because the range is all rows.
    for (const Figure& f : kFigures) {
        if (f.numericOnly && !numeric) continue;
        (this->*f.field)
            ->setText(idw_active->describe(std::string("Evaluate('") + f.function + "(" + name + "  for  " +
                                           range + ")',1)  "));
    }
}
