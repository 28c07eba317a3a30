// The cases every save whose vehicle plate the clerk may type over is tried in: at one desk the plate
// typed over is stored; where another desk changed the vehicle's plate after it was found, typed over or
// not, nothing is stored and the clerk is told the row changed.
#pragma once

namespace vt::test {

struct PlateTypedOverCase {
    const char* name;
    bool typedOver;         // the clerk types another plate over the one found
    bool changedElsewhere;  // another desk changes the vehicle's plate after it was found
};

inline constexpr PlateTypedOverCase kPlateTypedOverCases[] = {
    {"the plate typed over, at one desk", true, false},
    {"the plate typed over, another desk's change", true, true},
    {"the plate as found, another desk's change", false, true},
};

}  // namespace vt::test
