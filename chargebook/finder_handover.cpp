#include "finder_handover.h"

#include "datawindow/definition.h"
#include "host_globals.h"

handover_opener_row::handover_opener_row(std::string openerClass, std::string gridName,
                                         std::vector<std::pair<std::string, std::string>> columns)
    : openerClass_(std::move(openerClass)), gridName_(std::move(gridName)), columns_(std::move(columns)) {}

void handover_opener_row::bind() {
    opener_ = vt::openInstance(openerClass_);
}

vt::DataWindow* handover_opener_row::target(long& targetRow) const {
    vt::Window* opener = opener_.get();
    if (!opener || !opener->isOpen()) return nullptr;
    auto* grid = opener->control<vt::DataWindow>(gridName_);
    if (!grid) return nullptr;
    targetRow = grid->getRow();
    return targetRow >= 1 && targetRow <= grid->rowCount() ? grid : nullptr;
}

void handover_opener_row::handOver(const vt::DataWindow& list, long row) {
    long targetRow = 0;
    vt::DataWindow* grid = target(targetRow);
    if (!grid) return;
    // What was typed into the field the cursor is in gives way to the pick: it is never taken in over
    // the picked vehicle afterwards.
    if (grid->getRow() == targetRow && grid->editorWidget()) {
        const std::string column = grid->getColumnName();
        for (const auto& [to, from] : columns_) {
            if (to == column) grid->setText(vt::String(list.getItem(row, from)));
        }
    }
    for (const auto& [to, from] : columns_) grid->setItem(targetRow, to, list.getItem(row, from));
    // The clerk's pick counts as entered, as a typed value does.
    grid->model().markEntered(targetRow);
}

handover_opener_header::handover_opener_header(std::string openerClass, std::string gridName,
                                               std::vector<std::pair<std::string, std::string>> columns,
                                               std::string textObject, std::string textColumn)
    : handover_opener_row(std::move(openerClass), std::move(gridName), std::move(columns)),
      textObject_(std::move(textObject)),
      textColumn_(std::move(textColumn)) {}

void handover_opener_header::handOver(const vt::DataWindow& list, long row) {
    long targetRow = 0;
    vt::DataWindow* grid = target(targetRow);
    if (!grid) return;
    handover_opener_row::handOver(list, row);
    // An amount (the running arrears) shows in yuan and fen, as the desk writes money, whatever places the
    // list's column carries.
    const vt::Value value = list.getItem(row, textColumn_);
    const std::string text =
        value.type() == vt::Type::Decimal ? vt::String(value, "0.00") : vt::String(value);
    grid->modify(textObject_ + ".text=" + vt::dw::tildeQuote(text));
}

void handover_popwindowreturn::handOver(const vt::DataWindow& list, long row) {
    popwindowreturn.outputvalue = std::to_string(list.getItem(row, "id").toInt64());
}

void handover_popwindowreturn::close(vt::Window& finder) {
    vt::CloseWithReturn(&finder, popwindowreturn);
}
