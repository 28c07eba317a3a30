/*
 * Builds one vehicle_lookup from the finder's name and two callbacks, one blanking the card and
 * one loading a found vehicle, then attaches the three boxes with their own messages for a miss.
 */
#include "desk_lookup.h"

std::unique_ptr<vehicle_lookup> desk_lookup(vt::DataWindow* card, vt::SingleLineEdit* plate,
                                            vt::SingleLineEdit* owner, vt::SingleLineEdit* archive,
                                            std::function<void()> emptied, std::function<void(long)> loaded) {
    // Both callbacks hold the raw card pointer, so the card must outlive the returned lookup.
    auto lookup = std::make_unique<vehicle_lookup>(
        "w_car_find_feiyong_new",
        [card, emptied] {
            lookup_blank_card(card);
            emptied();
        },
        [card, loaded](long id) { lookup_load_card(card, nullptr, id, loaded); });
    using Match = vehicle_lookup::Match;
    lookup->plateBox(plate, "挂靠登记中没有该车牌号的记录,请核实!", Match::Equals);
    lookup->ownerBox(owner, "车辆库中没有该车主的记录,请核实!", Match::Equals);
    lookup->archiveBox(archive, "提示", "车辆库中没有该档案的记录,请核实!");
    return lookup;
}
