// Every save that checks another desk's change by what this desk read when the clerk found the vehicle
// (the plate the register gave it then, or the plan listed for that plate), and the cases each is tried
// in: at one desk a plate the clerk typed over is the clerk's input, stored (or refused) as the desk's own
// rules say for that plate; where another desk changed what was read after the vehicle was found, typed
// over or not, nothing is stored and the clerk is told the row changed. A desk whose plate shows read-only
// is tried in the case of another desk's change alone.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace vt::test {

struct PlateGuard {
    const char* window;
    const char* typedOver;  // where the clerk types another plate; null: the plate shows read-only
    const char* meanwhile;  // what another desk changes after the vehicle was found
};

inline constexpr PlateGuard kPlateGuards[] = {
    {"w_vazarad_shigu_baoan_add", "the case row", "the vehicle's plate"},
    {"w_vazarad_shigu_baoan_add_new", "the case row", "the vehicle's plate"},
    {"w_car_vazarad_info_add", "a generated policy row", "the vehicle's plate"},
    {"w_shoukuan_add", "the vehicle card", "the vehicle's plate"},
    {"w_shoukuan_add67", "the vehicle card", "the vehicle's plate"},
    {"w_feiyongqiankuan_huankuan_add", "the vehicle card", "the vehicle's plate"},
    {"w_qiankuan_add", "the vehicle card", "the vehicle's plate"},
    {"w_haikuanjihua_add", "the loan's vehicle panel", "the vehicle's plate"},
    {"w_dueroll_add", "the vehicle card", "the vehicle's plate"},
    {"w_dueroll_year_add", "the vehicle card", "the vehicle's plate"},
    {"w_dueroll_add_shoufei_new", "the vehicle panel", "the plan listed, voided or generated again"},
    {"w_dueroll_add_year_shoufei", "the vehicle panel", "the plan listed, voided or generated again"},
    {"w_dueroll_add_shoufei", "the vehicle panel",
     "the vehicle's plate, or the plan listed, voided or generated again"},
    {"w_car_vazarad_erbao_add", nullptr, "the vehicle's plate"},
    {"w_car_guakao_daoqi_chuli", nullptr, "the plate of the handling corrected"},
};

struct PlateTypedOverCase {
    const char* name;
    bool typedOver;         // the clerk types another plate over the one found
    bool changedElsewhere;  // another desk changes what was read after the vehicle was found
};

inline constexpr PlateTypedOverCase kPlateTypedOverCases[] = {
    {"the plate typed over, at one desk", true, false},
    {"the plate typed over, another desk's change", true, true},
    {"the plate as found, another desk's change", false, true},
};

// The cases the save of `window` is tried in; none, and a failure, when the table does not list it.
inline std::vector<PlateTypedOverCase> plateGuardCases(std::string_view window) {
    for (const PlateGuard& g : kPlateGuards) {
        if (window != g.window) continue;
        std::vector<PlateTypedOverCase> cases;
        for (const PlateTypedOverCase& c : kPlateTypedOverCases)
            if (g.typedOver || !c.typedOver) cases.push_back(c);
        return cases;
    }
    ADD_FAILURE() << window << " is not among the plate guards";
    return {};
}

}  // namespace vt::test
