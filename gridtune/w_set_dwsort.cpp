/*
 * Sorting is set up by moving rows between two lists: dw_all holds the keys on offer, dw_sel the
 * chosen ones, and the row order of dw_sel is the order of the sort keys. fillLists() offers the
 * keys and then moves those of the current sort across; clicks mark rows, and the buttons or a
 * double click move them. confirm() turns dw_sel into sort text, applies it to the target and
 * returns it. The moves go through moveRow(), which keeps the marks on the rows left behind.
 */
#include "w_set_dwsort.h"

#include "datawindow/definition.h"
#include "f_str_isnull.h"
#include "gridtune_objects.h"
#include "text/text.h"

namespace {

// RowsMove of one row to the end of another list. Rows keep their selection in the list they stay in;
// a moved row arrives unselected.
void moveRow(vt::DataWindow* from, long row, vt::DataWindow* to) {
    // The marks are noted without the moved row, so entry i belongs to row i + 1 after the move.
    // With rows 2 and 4 of 4 marked and row 2 moved, the notes are no, no, yes, and row 3 is
    // marked again.
    std::vector<bool> selected;
    for (long r = 1; r <= from->rowCount(); ++r)
        if (r != row) selected.push_back(from->isSelected(r));
    from->model().rowsMove(row, row, vt::dw::Buffer::Primary, to->model(), to->rowCount() + 1,
                           vt::dw::Buffer::Primary);
    from->selectRow(0, false);
    for (size_t i = 0; i < selected.size(); ++i)
        if (selected[i]) from->selectRow(long(i + 1), true);
    to->selectRow(to->rowCount(), false);
}

}  // namespace

w_set_dwsort::w_set_dwsort() {
    setClassName("w_set_dwsort");
    setTitle("设置排序条件");
    resize(2373, 1380);

    uob_cancel = add<u_button>("uob_cancel", {1696, 1124, 274, 100});
    uob_cancel->setText("取消[&X]");
    uob_cancel->setTabOrder(90);
    uob_ok = add<u_button>("uob_ok", {1298, 1124, 274, 100});
    uob_ok->setText("确定[&O]");
    uob_ok->setTabOrder(80);
    uob_del = add<u_button>("uob_del", {882, 588, 352, 100});
    uob_del->setText("<(&M)");
    uob_del->setTabOrder(50);
    uob_add = add<u_button>("uob_add", {882, 340, 352, 100});
    uob_add->setText(">(&S)");
    uob_add->setTabOrder(40);
    gb_sel = add<vt::GroupBox>("gb_sel", {1234, 0, 1093, 1068});
    gb_sel->setText("已选排序字段");
    gb_sel->setFont("宋体", -9, 400);
    gb_all = add<vt::GroupBox>("gb_all", {23, 0, 837, 1068});
    gb_all->setText("供选择排序字段");
    gb_all->setFont("宋体", -9, 400);
    dw_all = add<vt::DataWindow>("dw_all", {50, 48, 786, 1000});
    dw_all->setDataObject("d_dwsort_all");
    dw_all->setTabOrder(10);
    dw_sel = add<vt::DataWindow>("dw_sel", {1262, 48, 1042, 1000});
    dw_sel->setDataObject("d_dwsort_sel");
    dw_sel->setTabOrder(20);
    // The lists lie inside the group boxes' frames and take the clicks there.
    dw_all->bringToTop();
    dw_sel->bringToTop();

    on("ue_postopen", [this](vt::Args&) {
        // Both refusals below return before fillLists(), so the target is only read until the user
        // confirms.
        auto* target = openMessage().powerObjectParm.as<vt::DataWindow>();
        if (!target) {
            vt::MessageBox("系统错误", "参数传递错误!", vt::MsgIcon::StopSign, vt::MsgButtons::OK);
            vt::Close(this);
            return;
        }
        idw_target = target;
        if (idw_target->rowCount() < 1) {
            vt::MessageBox("提示信息", "这个表格没有数据，不能进行排序!", vt::MsgIcon::Information,
                           vt::MsgButtons::OK);
            vt::Close(this);
            return;
        }
        fillLists();
    });

    for (vt::DataWindow* list : {dw_all, dw_sel}) {
        // The list is captured by value, since the loop variable is gone when the script runs.
        // Each click toggles one row, so several can be marked.
        list->on("clicked", [list](vt::Args& a) {
            const long row = long(a.toLong(2));
            if (row > 0) list->selectRow(row, !list->isSelected(row));
        });
    }
    dw_all->on("doubleclicked", [this](vt::Args& a) {
        const long row = long(a.toLong(2));
        if (row >= 1 && dw_all->isSelected(row)) moveRow(dw_all, row, dw_sel);
    });
    dw_sel->on("doubleclicked", [this](vt::Args& a) {
        const long row = long(a.toLong(2));
        if (row >= 1 && dw_sel->isSelected(row)) {
            moveRow(dw_sel, row, dw_all);
            // Only the available list is sorted again; sorting dw_sel would change the order of
            // the keys.
            dw_all->sort();
        }
    });
    uob_add->on("clicked", [this](vt::Args&) { moveSelected(dw_all, dw_sel); });
    uob_del->on("clicked", [this](vt::Args&) {
        if (dw_sel->rowCount() == 0 || dw_sel->getSelectedRow(0) == 0) return;
        moveSelected(dw_sel, dw_all);
        dw_all->sort();
    });
    uob_ok->on("clicked", [this](vt::Args&) { confirm(); });
    uob_cancel->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_set_dwsort::offerKey(const std::string& name, const std::string& header) {
    const long row = dw_all->insertRow(0);
    // The row number at insertion, so the keys are numbered 1, 2, 3 as they are offered.
    dw_all->setItem(row, "ord", row);
    dw_all->setItem(row, "coltext", header);
    // Upper case, because fillLists() looks the keys of the current sort up in upper case.
    dw_all->setItem(row, "colname", vt::Upper(name));
    // The direction a key has unless the current sort supplies another.
    dw_all->setItem(row, "sort", "D");
}

void w_set_dwsort::fillLists() {
    const std::string current = vt::Trim(idw_target->describe("Datawindow.Table.Sort"));

    // Columns of the detail band, in column order.
    const int columns = vt::Integer(idw_target->describe("DataWindow.Column.Count"));
    for (int i = 1; i <= columns; ++i) {
        const std::string number = "#" + std::to_string(i);
        // A column outside the detail band is not offered, while computed fields below are taken
        // from any band.
        if (vt::Lower(idw_target->describe(number + ".Band")) != "detail") continue;
        const std::string name = idw_target->describe(number + ".name");
        const std::string header = idw_target->describe(name + "_t.text");
        // Also drops columns without a header object, for which the answer is the single character
        // "!".
        if (vt::Len(header) < 2) continue;
        offerKey(name, header);
    }

    // Computed fields, in the order of the target's objects, from any band.
    for (const std::string& name : gridtuneComputedFields(*idw_target.get())) {
        const std::string header = idw_target->describe(name + "_t.text");
        if (vt::Len(vt::Trim(header)) < 2) continue;
        offerKey(idw_target->describe(name + ".name"), header);
    }

    // The keys of the current sort move to the chosen list in their order, with their directions.
    const long offered = dw_all->rowCount();
    if (f_str_isnull(current) || offered == 0) return;
    // The added comma lets the last key end like the others. "name A, amount D" is cut into "name
    // A" and "amount D"; the last letter is the direction, and the text without its last two
    // characters is the key, NAME and then AMOUNT.
    std::string items = current + ",";
    for (size_t comma = items.find(','); comma != std::string::npos; comma = items.find(',')) {
        const std::string item = vt::Trim(items.substr(0, comma));
        items.erase(0, comma + 1);
        const std::string direction = vt::Upper(vt::Right(item, 1));
        const std::string key = vt::Upper(vt::Trim(vt::Left(item, vt::Len(item) - 2)));
        // Each moved key leaves the list, so the range shrinks with it and a key named twice is
        // not found again.
        const long found =
            dw_all->find("colname=" + vt::dw::tildeQuote(key), 1, std::min(offered, dw_all->rowCount()));
        // A sort key that is not on offer, such as a column without a header, is left out of the
        // chosen list.
        if (found < 1) continue;
        moveRow(dw_all, found, dw_sel);
        // moveRow() appends, so the key just moved is the last row.
        dw_sel->setItem(dw_sel->rowCount(), "sort", direction);
    }
}

// Depends on moveRow() restoring the marks: with rows 1 and 2 marked, moving row 1 turns row 2
// into row 1, which must still be marked to be moved next.
void w_set_dwsort::moveSelected(vt::DataWindow* from, vt::DataWindow* to) {
    if (from->rowCount() == 0 || from->getSelectedRow(0) == 0) return;
    for (long row = 1; row <= from->rowCount();) {
        if (from->isSelected(row))
            moveRow(from, row, to);  // the next row moves up into this number
        else
            ++row;
    }
}

std::string w_set_dwsort::sortText() const {
    std::string text;
    for (long row = 1; row <= dw_sel->rowCount(); ++row) {
        const vt::Value direction = dw_sel->getItem(row, "sort");
        // Placed before each key but the first, so the text has no comma at its end.
        if (!text.empty()) text += ",";
        text += dw_sel->getItem(row, "colname").toString() + " " +
                (f_str_isnull(direction) ? std::string("A") : direction.toString());
    }
    return text;
}

void w_set_dwsort::confirm() {
    // The dialog stays open here, so the user can still choose a key.
    if (dw_sel->rowCount() == 0) {
        vt::MessageBox("提示", "您没有选中任何排序的项目，不能进行报表排序!", vt::MsgIcon::Exclamation,
                       vt::MsgButtons::OK);
        return;
    }
    if (!idw_target) return;
    const std::string text = sortText();
    idw_target->setRedraw(false);
    idw_target->modify("destroy sort_order");
    idw_target->modify("destroy sort_order_t");
    // Re-sorting by other keys breaks the grouping: the group bands are hidden, from group 1 up to the first
    // group whose trailer is already 0 high.
    for (int group = 1;; ++group) {
        const std::string band = std::to_string(group) + ".Height";
        // With trailers of height 80 and 0, group 1 is hidden and the loop ends at group 2. This
        // test is the loop's only way out.
        if (vt::Integer(idw_target->describe("Datawindow.Trailer." + band)) == 0) break;
        idw_target->modify("Datawindow.Header." + band + "='0'");
        idw_target->modify("Datawindow.Trailer." + band + "='0'");
    }
    idw_target->setSort(text);
    idw_target->sort();
    // Group breaks depend on the order of the rows, so they are worked out after the sort.
    idw_target->model().groupCalc();
    idw_target->setRedraw(true);
    vt::CloseWithReturn(this, text);
}
