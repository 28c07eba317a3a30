#include "u_ncs_menuenattrib.h"

#include <utility>

#include "text/text.h"

namespace {

using Flag = std::optional<bool> u_ncs_menuenattrib::*;
constexpr std::pair<const char*, Flag> kItems[] = {
    {"save", &u_ncs_menuenattrib::ib_savemenu},         {"saveas", &u_ncs_menuenattrib::ib_saveasmenu},
    {"insert", &u_ncs_menuenattrib::ib_insertmenu},     {"delete", &u_ncs_menuenattrib::ib_deletemenu},
    {"update", &u_ncs_menuenattrib::ib_updatemenu},     {"filter", &u_ncs_menuenattrib::ib_filtermenu},
    {"sort", &u_ncs_menuenattrib::ib_sortmenu},         {"find", &u_ncs_menuenattrib::ib_findmenu},
    {"replace", &u_ncs_menuenattrib::ib_replacemenu},   {"query", &u_ncs_menuenattrib::ib_querymenu},
    {"retrieve", &u_ncs_menuenattrib::ib_retrievemenu}, {"page", &u_ncs_menuenattrib::ib_pagemenu},
    {"print", &u_ncs_menuenattrib::ib_printmenu},
};

std::optional<std::string> textOf(const vt::Value& v) {
    return v.isNull() ? std::nullopt : std::optional<std::string>(v.toString());
}

}  // namespace

u_ncs_menuenattrib::u_ncs_menuenattrib() {
    setClassName("u_ncs_menuenattrib");
    defineFunction("uf_getmenuenabled", [this](vt::Args& a) -> vt::Value {
        const std::optional<bool> on = uf_getmenuenabled(textOf(a[0]));
        return on ? vt::Value(*on) : vt::Value::null(vt::Type::Boolean);
    });
    defineFunction("uf_setmenuenabled", [this](vt::Args& a) -> vt::Value {
        uf_setmenuenabled(textOf(a[0]), a[1].isNull() ? std::nullopt : std::optional<bool>(a[1].toBool()));
        return {};
    });
    defineFunction("uf_setmenuitemfalse", [this](vt::Args&) -> vt::Value {
        uf_setmenuitemfalse();
        return {};
    });
}

std::optional<bool>* u_ncs_menuenattrib::flag(const std::optional<std::string>& item) {
    if (!item) return nullptr;
    const std::string lower = vt::Lower(*item);
    for (const auto& [name, member] : kItems)
        if (lower == name) return &(this->*member);
    return nullptr;
}

std::optional<bool> u_ncs_menuenattrib::uf_getmenuenabled(
    const std::optional<std::string>& as_menuitem) const {
    const std::optional<bool>* f = const_cast<u_ncs_menuenattrib*>(this)->flag(as_menuitem);
    return f ? *f : std::optional<bool>(false);
}

void u_ncs_menuenattrib::uf_setmenuenabled(const std::optional<std::string>& as_menuitem,
                                           std::optional<bool> ab_switch) {
    if (std::optional<bool>* f = flag(as_menuitem)) *f = ab_switch;
}

void u_ncs_menuenattrib::uf_setmenuitemfalse() {
    for (const auto& [name, member] : kItems) this->*member = false;
}
