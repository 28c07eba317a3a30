/*
 * Sorts a grid from a press and release on the same header text. The press handler finds the
 * column under the pointer, records it in i_str_newcolumn and sets i_str_flag; the release handler
 * compares the object then under the pointer with that header, sorts, and moves the arrow. The
 * last column and direction are kept between clicks, so that SortKey can work out the next
 * direction.
 */
#include "uo_gridsort.h"

#include "dwcontrol/header_sort.h"

namespace {

std::string beforeTab(const std::string& s) {
    return s.substr(0, s.find('\t'));
}

// A click on the arrow counts as a click on its header text.
std::string withoutArrow(std::string name) {
    // "price_t_zub" becomes "price_t"; other names pass through unchanged.
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, "_zub") == 0) name.resize(name.size() - 4);
    return name;
}

}  // namespace

uo_gridsort::uo_gridsort() {
    setClassName("uo_gridsort");
    resize(494, 360);
    setTabOrder(10);
    bindEvent("ue_lbuttondown", vt::EventId::LButtonDown);
    bindEvent("ue_lbuttonup", vt::EventId::LButtonUp);

    on("ue_lbuttondown", [this](vt::Args&) {
        if (beforeTab(getBandAtPointer()) != "header") return;
        const std::string object = beforeTab(getObjectAtPointer());
        if (object.empty()) return;
        const std::string heading = withoutArrow(object);
        const std::string column = heading.substr(0, heading.size() >= 2 ? heading.size() - 2 : 0);
        // "price_t" gives "price"; the answer "!" means the grid has no such object, so a header
        // text without a column does not react.
        if (describe(column + ".band") == "!") return;
        i_str_newcolumn = column;
        modify(heading + ".border='5'");
        i_str_flag = "1";
        // Capturing the mouse brings the release here even when the pointer has left the control.
        setCapture();
    });

    on("ue_lbuttonup", [this](vt::Args&) -> vt::Value {
        const std::string object = getObjectAtPointer();
        releaseCapture();
        const std::string heading = i_str_newcolumn + "_t";
        if (i_str_flag == "1") {
            const long left = vt::Long(describe(heading + ".x"));
            const long top = vt::Long(describe(heading + ".y"));
            const long bottom = top + vt::Long(describe(heading + ".height"));
            const std::string name = withoutArrow(beforeTab(object));
            if (!name.empty() && name == heading) {
                const vt::SortKey last{i_str_oldcolumn, i_str_sort == "D"};
                const vt::SortKey key = last.clicked(i_str_newcolumn);
                const std::string glyph = key.descending ? "6" : "5";
                // Must run before i_str_arrowname takes the new name, or the previous arrow could
                // no longer be found and would stay in the header.
                modify("destroy " + i_str_arrowname);
                i_str_arrowname = heading + "_zub";
                modify("create text(band=header alignment=\"0\" text=\"" + glyph +
                       "\" border=\"0\" color=\"16711680\" x=\"" + std::to_string(left) + "\" y=\"" +
                       std::to_string(top) + "\" height=\"" + std::to_string(bottom - top) +
                       "\" width=\"10\" name=" + i_str_arrowname +
                       " visible=\"1\"  font.face=\"Webdings\" font.height=\"-12\" font.weight=\"400\"  "
                       "font.family=\"1\" font.pitch=\"2\" font.charset=\"2\" background.mode=\"1\" "
                       "background.color=\"553648127\" )");
                vt::applySort(*this, vt::sortCriterion(key));
                // Sorting can bring another record to the current row number, so the row change is
                // announced by hand.
                triggerEvent("rowfocuschanged", {getRow()});
                i_str_oldcolumn = i_str_newcolumn;
                i_str_newcolumn.clear();
                i_str_sort = key.descending ? "D" : "A";
            }
        }
        // The local heading was built before i_str_newcolumn was cleared, so it still names the
        // pressed header.
        modify(heading + ".border='6'");
        i_str_flag = "0";
        return 0;
    });
}
