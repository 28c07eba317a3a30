// What the grid tools read of a target data window's objects.
#pragma once

#include <string>
#include <vector>

namespace vt {
class DataWindow;
}

// The names of the target's computed fields, upper case, in the order of its object list
// (DataWindow.Objects), whatever their band.
std::vector<std::string> gridtuneComputedFields(const vt::DataWindow& target);
