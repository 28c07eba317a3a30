// Library order: when two libraries hold a class or a data object of one name, the library listed first is
// searched first (the host's own classes before every deliverable). Each name that depends on it is
// pinned below to the library its users need; a second class or data object of an existing name fails
// here until it is pinned.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "datawindow/definition.h"
#include "deliverables.h"
#include "host.h"
#include "window/registry.h"

namespace {

enum class Kind { Class, DataObject };

struct Pin {
    Kind kind;
    std::string name;  // lower case
    std::string library;
};

// name held by two libraries -> the library whose object its users need
const std::vector<Pin> kPinned = {
    // The voucher entry sets the promised repayment date, which only the sixteen-column receipt row has.
    {Kind::DataObject, "d_fapiaomingxi", "costbook"},
};

struct Library {
    std::string name;
    void (*registerAll)();
};

// The host, then the deliverables, as start-up registers them.
std::vector<Library> libraries() {
    std::vector<Library> list{{"host", &vt::registerHostClasses}};
    for (const vt::Deliverable& d : vt::deliverables()) list.push_back({std::string(d.name), d.registerAll});
    return list;
}

std::vector<std::string> deliverableNames() {
    std::vector<std::string> names;
    for (const vt::Deliverable& d : vt::deliverables()) names.emplace_back(d.name);
    return names;
}

TEST(LibraryOrder, EveryNameTwoLibrariesHoldIsPinnedAndFoundInItsPinnedLibrary) {
    // The libraries holding each class name, in library order: the first registration of a name wins.
    std::map<std::string, std::vector<std::string>> classHolders;
    for (const Library& library : libraries()) {
        vt::classes().clear();
        library.registerAll();
        for (const std::string& name : vt::classes().names()) classHolders[name].push_back(library.name);
    }
    vt::classes().clear();
    vt::registerHostClasses();
    vt::registerDeliverables();

    std::map<std::pair<Kind, std::string>, std::vector<std::string>> shared;
    for (const auto& [name, holders] : classHolders)
        if (holders.size() > 1) shared[{Kind::Class, name}] = holders;
    for (const std::string& name : vt::dw::dataObjectNames()) {
        std::vector<std::string> holders = vt::dw::dataObjectLibraries(name);
        if (holders.size() > 1) shared[{Kind::DataObject, name}] = holders;
    }

    for (const auto& [key, holders] : shared) {
        const Pin* pin = nullptr;
        for (const Pin& p : kPinned)
            if (p.kind == key.first && p.name == key.second) pin = &p;
        if (!pin) {
            ADD_FAILURE() << key.second << " is held by " << holders[0] << " and " << holders[1]
                          << ": pin it to the library its users need";
            continue;
        }
        EXPECT_EQ(holders.front(), pin->library) << key.second;
    }
    for (const Pin& p : kPinned)
        EXPECT_TRUE(shared.count({p.kind, p.name})) << p.name << " is held once: unpin it";
}

TEST(LibraryOrder, DataObjectsAreSearchedInTheListedOrderNotTheOrderTheyWereRegistered) {
    std::vector<std::string> order = deliverableNames();
    ASSERT_GE(order.size(), 2u);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        vt::dw::registerDataObject(*it, "library_order_probe", "release 9;");
    vt::registerDeliverables();
    EXPECT_EQ(vt::dw::dataObjectLibraries("library_order_probe"), order);
}

}  // namespace
