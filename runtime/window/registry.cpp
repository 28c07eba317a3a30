// The class and structure registries, the global variable store and the message object.
#include "window/registry.h"

namespace vt {

// Names are compared in lower case and must be free among both classes and aliases, so a name
// never has two meanings. An empty name or an empty factory is refused too.
bool ClassRegistry::add(std::string_view name, Factory factory) {
    std::string key = lowerName(name);
    if (key.empty() || !factory || factories_.count(key) || aliases_.count(key)) return false;
    factories_.emplace(std::move(key), std::move(factory));
    return true;
}

// The target is not checked, so an alias may be added before its class; until that class is
// registered, resolve() returns "" for the alias.
bool ClassRegistry::addAlias(std::string_view alias, std::string_view target) {
    std::string key = lowerName(alias);
    if (key.empty() || factories_.count(key) || aliases_.count(key)) return false;
    aliases_.emplace(std::move(key), lowerName(target));
    return true;
}

std::string ClassRegistry::resolve(std::string_view name) const {
    std::string key = lowerName(name);
    // Only one step is followed: if "c" stands for "b" and "b" is itself an alias, "c" resolves to
    // "".
    if (auto a = aliases_.find(key); a != aliases_.end()) key = a->second;
    return factories_.count(key) ? key : std::string();
}

std::unique_ptr<Object> ClassRegistry::create(std::string_view name) const {
    const std::string key = resolve(name);
    if (key.empty()) return nullptr;
    // at() cannot throw here, because resolve() returns only keys present in factories_. Each call
    // runs the factory again, and the caller owns the result.
    return factories_.at(key)();
}

std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> all;
    for (const auto& [name, factory] : factories_) all.push_back(name);
    // Aliases are listed even when their target is not registered, so a listed name can still fail
    // to resolve.
    for (const auto& [alias, target] : aliases_) all.push_back(alias);
    return all;
}

void ClassRegistry::clear() {
    factories_.clear();
    aliases_.clear();
}

ClassRegistry& classes() {
    // Built on first use, so registrations that run during static initialisation in other source
    // files find it ready.
    static ClassRegistry r;
    return r;
}

// ---------------------------------------------------------------------------------------------------------

bool StructureRegistry::add(std::string_view name, Maker maker) {
    std::string key = lowerName(name);
    if (key.empty() || !maker || makers_.count(key)) return false;
    makers_.emplace(std::move(key), std::move(maker));
    return true;
}

bool StructureRegistry::contains(std::string_view name) const {
    return makers_.count(lowerName(name)) != 0;
}

std::any StructureRegistry::create(std::string_view name) const {
    auto it = makers_.find(lowerName(name));
    // An unknown name gives an any without a value, which callers can test with has_value().
    return it == makers_.end() ? std::any() : it->second();
}

std::vector<std::string> StructureRegistry::names() const {
    std::vector<std::string> all;
    for (const auto& [name, maker] : makers_) all.push_back(name);
    return all;
}

void StructureRegistry::clear() {
    makers_.clear();
}

StructureRegistry& structures() {
    static StructureRegistry r;
    return r;
}

// ---------------------------------------------------------------------------------------------------------

void GlobalStore::declare(std::string_view name, Type type, const Value& initial) {
    const std::string key = lowerName(name);
    // A second declaration changes nothing, even if it names another type or initial value.
    if (values_.count(key)) return;
    // Starting from the type's own value makes assign() convert the given one to the declared
    // type; a null `initial` leaves the type's default.
    Value v = Value::initial(type);
    if (!initial.isNull()) v.assign(initial);
    values_.emplace(key, std::move(v));
}

bool GlobalStore::has(std::string_view name) const {
    return values_.count(lowerName(name)) != 0;
}

// Returns a copy, so changes must go back through set(). A null result can also come from a
// variable that holds null; has() tells the two apart.
Value GlobalStore::get(std::string_view name) const {
    auto it = values_.find(lowerName(name));
    return it == values_.end() ? Value() : it->second;
}

bool GlobalStore::set(std::string_view name, const Value& v) {
    const std::string key = lowerName(name);
    auto it = values_.find(key);
    if (it == values_.end()) {
        // The first value stored under an unknown name is kept as it is, without conversion; later
        // calls convert through assign().
        values_.emplace(key, v);
        return true;
    }
    return it->second.assign(v);
}

void GlobalStore::clear() {
    values_.clear();
}

GlobalStore& globals() {
    static GlobalStore g;
    return g;
}

// Shared by the whole program: each mouse move over an owner-drawn button overwrites wordParm and
// longParm here, so read them before further events are processed.
MessageObject& message() {
    static MessageObject m;
    return m;
}

}  // namespace vt
