/*
 * Splits the target's object list at its tabs and keeps the names whose type the target answers as
 * COMPUTE.
 */
#include "gridtune_objects.h"

#include "dwcontrol/datawindow_control.h"
#include "text/text.h"

std::vector<std::string> gridtuneComputedFields(const vt::DataWindow& target) {
    std::vector<std::string> names;
    // Tab-separated names; the last one has no tab after it.
    const std::string objects = vt::Upper(vt::Trim(target.describe("DataWindow.Objects")));
    size_t start = 0;
    while (start < objects.size()) {
        size_t tab = objects.find('\t', start);
        // The last name runs to the end of the text, and start then lands past it.
        if (tab == std::string::npos) tab = objects.size();
        const std::string name = objects.substr(start, tab - start);
        if (vt::Upper(target.describe(name + ".Type")) == "COMPUTE") names.push_back(name);
        start = tab + 1;
    }
    return names;
}
