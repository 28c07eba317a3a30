#include "w_code_table.h"

#include "entry_form.h"
#include "f_dberror_box.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace {

constexpr const char* kHint = "提示";

bool isChanged(const vt::dw::DataStore& ds, long row) {
    const std::optional<vt::dw::RowStatus> s = ds.getItemStatus(row, 0);
    return s == vt::dw::RowStatus::DataModified || s == vt::dw::RowStatus::NewModified;
}

}  // namespace

void code_table_report_failure(vt::Transaction& tx) {
    const std::string text = tx.SQLErrText;
    tx.rollback();
    f_dberror_box(text);
}

w_code_table::w_code_table(CodeTableSettings settings) : settings_(std::move(settings)) {
    const CodeTableLayout& l = settings_.layout;
    setClassName(settings_.className);
    setWindowType(vt::WindowType::Popup);
    resize(l.width, l.height);
    setCenter(true);
    setTitle(settings_.title);
    setTitleBar(true);
    setControlMenu(true);
    setMinBox(true);
    setMaxBox(false);
    setResizable(false);
    setBackColor(vt::kButtonFace);
    setIcon("Information!");

    dw_1 = add<vt::DataWindow>("dw_1", {l.gridX, l.gridY, l.gridWidth, l.gridHeight});
    dw_1->setTabOrder(20);
    vt::CommandButton** buttons[] = {&cb_1, &cb_4, &cb_5, &cb_6};
    const char* names[] = {"cb_1", "cb_4", "cb_5", "cb_6"};
    const char* texts[] = {"增加", "保存", "删除", "关闭"};
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = add<vt::CommandButton>(names[i], {l.buttonX[i], l.buttonsY, 302, 100});
        (*buttons[i])->setText(texts[i]);
        (*buttons[i])->setFont("Arial", -9);
        (*buttons[i])->setTabOrder(10);
    }
    // A hidden grid that no script uses.
    dw_print = add<vt::DataWindow>("dw_print", {1143, 160, 827, 560});
    dw_print->setVisible(false);
    st_3 = add<vt::StaticText>("st_3", {l.headingX, 48, l.headingWidth, l.headingHeight});
    st_3->setText(settings_.title);
    st_3->setFont("楷体_GB2312", -16, 700);
    st_3->setTextColor(vt::kWindowText);
    st_3->setBackColor(16777215);
    p_1 = add<vt::Picture>("p_1", {l.pictureX, 0, l.pictureWidth, 200});
    p_1->setPictureName("BMP\\BT_1.bmp");
    gb_2 = add<vt::GroupBox>("gb_2", {0, 196, 3163, 12});
    gb_2->setTextColor(vt::kWindowText);
    gb_2->setBackColor(vt::kButtonFace);
    gb_1 = add<vt::GroupBox>("gb_1", {l.frameX, 240, l.frameWidth, l.frameHeight});
    gb_1->setBackColor(vt::kButtonFace);
    gb_4 = add<vt::GroupBox>("gb_4", {59, 1780, 1993, 772});
    gb_4->setTextColor(8388608);
    gb_4->setBackColor(vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", {0, 0, l.bandWidth, 200});
    r_1->setLineColor(16777215);
    r_1->setLineThickness(0);
    r_1->setFillColor(vt::kWindowBackground);
    for (vt::GroupBox* g : {gb_2, gb_1, gb_4}) g->setFont("Arial", -9);

    dw_1->setDataObject(settings_.dataObject);

    on("open", [this](vt::Args&) {
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve();
        if (dw_1->rowCount() > 0) dw_1->scrollToRow(dw_1->rowCount());
    });
    // The picture stands flush right, the band 100 units into it, the rule across the whole window.
    on("resize", [this](vt::Args&) {
        const int w = width();
        p_1->move(w - p_1->width(), p_1->y());
        r_1->move(w - p_1->width() + 100, r_1->y());
        gb_2->resize(w, gb_2->height());
    });
    cb_1->on("clicked", [this](vt::Args&) { wf_add(); });
    cb_4->on("clicked", [this](vt::Args&) { wf_save(); });
    cb_5->on("clicked", [this](vt::Args&) { wf_delete(); });
    cb_6->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_6->setCancel(true);
    entry_leave_question(this, dw_1, [this] { return wf_save(); });
}

void w_code_table::wf_add() {
    const long row = dw_1->insertRow(0);
    dw_1->scrollToRow(row);
    dw_1->setColumn(1);
}

bool w_code_table::wf_save() {
    dw_1->acceptText();
    if (dw_1->model().modifiedCount() == 0 && dw_1->model().deletedCount() == 0) return true;
    if (settings_.save == CodeTableSave::Checked && !wf_check_rows()) return false;
    vt::Transaction& tx = vt::sqlca();
    const bool reporting = settings_.save == CodeTableSave::Reporting;
    if (dw_1->update() != 1) {
        tx.rollback();
        if (reporting) vt::MessageBox(kHint, "数据保存失败！");
        return false;
    }
    if (tx.commit() != 0) {
        if (reporting) {
            tx.rollback();
            vt::MessageBox(kHint, "数据保存失败！");
        } else {
            code_table_report_failure(tx);
        }
        return false;
    }
    vt::MessageBox(reporting ? kHint : "数据", "数据保存成功！");
    return true;
}

void w_code_table::wf_delete() {
    const long row = dw_1->getRow();
    if (settings_.del == CodeTableDelete::Guarded && row == 0) {
        vt::MessageBox(kHint, "没有数据不能删除");
        return;
    }
    if (vt::MessageBox("注意", "是否真的删除当前行数据？", vt::MsgIcon::Question, vt::MsgButtons::YesNo) != 1)
        return;
    dw_1->acceptText();
    if (settings_.save == CodeTableSave::Checked && !wf_check_rows(row)) return;
    // The grid as it stands, to be put back when the deletion cannot be written.
    vt::Blob before;
    dw_1->model().getFullState(before);
    const int column = dw_1->getColumn();
    if (row > 0) dw_1->deleteRow(row);
    vt::Transaction& tx = vt::sqlca();
    const bool written = dw_1->update() == 1;
    if (written && tx.commit() == 0) {
        dw_1->retrieve();
        return;
    }
    if (written) {
        code_table_report_failure(tx);
    } else {
        tx.rollback();
    }
    dw_1->model().setFullState(before);
    dw_1->setTransObject(vt::sqlca());
    dw_1->scrollToRow(row);
    dw_1->setColumn(column);
}

bool w_code_table::wf_check_rows(long skip) {
    const CodeTableChecks& c = settings_.checks;
    vt::dw::DataStore& ds = dw_1->model();
    auto refuse = [&](long row, const std::string& text, bool focus) {
        if (row != dw_1->getRow()) dw_1->scrollToRow(row);
        vt::MessageBox(kHint, text);
        if (focus) dw_1->setFocus();
        return false;
    };
    for (long row = 1; row <= ds.rowCount(); ++row) {
        if (row == skip || !isChanged(ds, row)) continue;
        const vt::Value code = ds.getItemString(row, c.codeColumn);
        if (code.isNull() || code.toString().empty()) return refuse(row, c.emptyCode, false);
        const vt::Value name = ds.getItemString(row, c.nameColumn);
        if (name.isNull() || name.toString().empty()) return refuse(row, c.emptyName, false);
        const long codes = storedCount(row, c.codeColumn, code.toString());
        if (codes < 0) return false;
        if (codes + gridCount(row, skip, c.codeColumn, code.toString()) > 0)
            return refuse(row, c.repeatedCode, true);
        const long names = storedCount(row, c.nameColumn, name.toString());
        if (names < 0) return false;
        if (names + gridCount(row, skip, c.nameColumn, name.toString()) > 0)
            return refuse(row, c.repeatedName, true);
    }
    return true;
}

long w_code_table::storedCount(long row, const std::string& column, const std::string& value) {
    const vt::dw::DataStore& ds = dw_1->model();
    std::string sql = "select count(*) from " + settings_.checks.table + " where " + column + " = :v";
    vt::Params params{vt::Value(value)};
    // A row that was retrieved does not count its own stored copy, found by its key as retrieved.
    const std::optional<vt::dw::RowStatus> status = ds.getItemStatus(row, 0);
    if (status == vt::dw::RowStatus::DataModified) {
        std::string own;
        for (int col = 1; col <= ds.columnCount(); ++col) {
            if (ds.describe("#" + std::to_string(col) + ".key") != "yes") continue;
            const std::string name = ds.describe("#" + std::to_string(col) + ".name");
            const vt::Value original = ds.getItem(row, col, vt::dw::Buffer::Primary, true);
            if (!own.empty()) own += " and ";
            if (original.isNull()) {
                own += name + " is null";
            } else {
                params.push_back(original);
                own += name + " = :k" + std::to_string(col);
            }
        }
        if (!own.empty()) sql += " and case when " + own + " then 1 else 0 end = 0";
    }
    vt::Transaction& tx = vt::sqlca();
    int64_t n = 0;
    if (tx.selectInto(sql, params, {&n}) != 0) {
        code_table_report_failure(tx);
        return -1;
    }
    return static_cast<long>(n);
}

long w_code_table::gridCount(long row, long skip, const std::string& column, const std::string& value) {
    const vt::dw::DataStore& ds = dw_1->model();
    long n = 0;
    for (long other = 1; other <= ds.rowCount(); ++other) {
        if (other == row || other == skip) continue;
        const vt::Value v = ds.getItemString(other, column);
        // Compared as the database compares text: letters without regard to case.
        if (!v.isNull() && vt::equalsNoCase(v.toString(), value)) ++n;
    }
    return n;
}
