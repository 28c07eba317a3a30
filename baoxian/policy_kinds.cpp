/*
 * Fills and reads the one-row kind picker and builds rows for the kind grids.
 */
#include "policy_kinds.h"

#include "datawindow/definition.h"

void kind_picker_open(vt::DataWindow* picker) {
    picker->setTransObject(vt::sqlca());
    picker->insertRow(0);
    picker->setItem(1, "id", vt::Value(1));
}

std::optional<std::string> kind_picker_name(vt::DataWindow* picker) {
    // Takes over text still being typed, which getItem would otherwise miss.
    picker->acceptText();
    vt::Transaction& tx = vt::sqlca();
    std::string name;
    tx.selectInto("select baoxianleixing from vazarad_leixing where id = :id", {picker->getItem(1, "id")},
                  {&name});
    // Only a failed read ends here; an id without a row falls through with name still empty.
    if (tx.SQLCode.value_or(-1) == -1) {
        policy_dberror(tx);
        return std::nullopt;
    }
    return name;
}

void set_header_text(vt::DataWindow* list, const char* object, const std::string& text) {
    // Quoted so that quotation marks inside text do not end the modify expression early.
    list->modify(std::string(object) + ".text=" + vt::dw::tildeQuote(text));
}

long append_kind_row(vt::DataWindow* grid, const KindPolicy& kind) {
    const long row = grid->insertRow(0);
    grid->setItem(row, "id", vt::Value(static_cast<long>(vt::Long(kind.code))));
    grid->setItem(row, "baoxianleixing", vt::Value(kind.name));
    grid->setItem(row, "baofei", vt::Value(vt::Decimal(0)));
    grid->setItem(row, "baoe", vt::Value(vt::Decimal(0)));
    grid->setItem(row, "fukuanleixing", vt::Value(1));
    return row;
}
