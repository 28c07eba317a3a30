// Every test program looks up a data object that two libraries hold as the program does: in the library
// order of the deliverables, whatever order a test registers them in.
#include <string>
#include <string_view>
#include <vector>

#include "datawindow/definition.h"

namespace {

std::vector<std::string> libraryOrder() {
    std::vector<std::string> order;
    std::string_view list = VANTOREL_LIBRARY_ORDER;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        order.emplace_back(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return order;
}

const bool kOrdered = [] {
    vt::dw::setLibraryOrder(libraryOrder());
    return true;
}();

}  // namespace
