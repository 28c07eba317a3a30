// The data-object registry: the syntax texts that each library (deliverable) registers under a data-object
// name, and the library order that decides which of two same-named objects a lookup finds. A text is
// parsed on its first lookup and the parsed definition is shared from then on; holders copy it before
// they change it.
#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "datawindow/internal.h"

namespace vt::dw {
using namespace detail;

namespace {

struct Entry {
    std::string library;
    std::string syntax;
    std::shared_ptr<const Definition> parsed;
    std::string error;
    bool tried = false;
};

struct Registry {
    std::mutex mutex;
    std::vector<std::string> order;       // as set by setLibraryOrder
    std::vector<std::string> registered;  // libraries in order of first registration
    // lower-case data-object name -> one entry per library
    std::unordered_map<std::string, std::vector<Entry>> objects;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Rank of a library in the search: its place in the order, or after all of them in registration order.
size_t rankOf(const Registry& r, std::string_view library) {
    for (size_t k = 0; k < r.order.size(); ++k)
        if (equalsNoCase(r.order[k], library)) return k;
    for (size_t k = 0; k < r.registered.size(); ++k)
        if (equalsNoCase(r.registered[k], library)) return r.order.size() + k;
    return r.order.size() + r.registered.size();
}

}  // namespace

void registerDataObject(std::string_view library, std::string_view name, std::string_view syntax) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    bool known = false;
    for (const std::string& l : r.registered) known = known || equalsNoCase(l, library);
    if (!known) r.registered.emplace_back(library);
    std::vector<Entry>& entries = r.objects[Lower(name)];
    for (Entry& e : entries) {
        if (equalsNoCase(e.library, library)) {
            e = Entry{std::string(library), std::string(syntax), nullptr, {}, false};
            return;
        }
    }
    entries.push_back(Entry{std::string(library), std::string(syntax), nullptr, {}, false});
}

void registerDataObjects(std::string_view library, const std::vector<DataObjectText>& objects) {
    for (const DataObjectText& o : objects) registerDataObject(library, o.name, o.syntax);
}

void setLibraryOrder(std::vector<std::string> libraries) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.order = std::move(libraries);
}

std::shared_ptr<const Definition> findDataObject(std::string_view name, std::string* error) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = r.objects.find(Lower(trim(name)));
    if (found == r.objects.end() || found->second.empty()) {
        if (error) *error = "no data object '" + std::string(name) + "'";
        return nullptr;
    }
    Entry* best = nullptr;
    size_t bestRank = 0;
    for (Entry& e : found->second) {
        size_t rank = rankOf(r, e.library);
        if (!best || rank < bestRank) {
            best = &e;
            bestRank = rank;
        }
    }
    if (!best->tried) {
        best->tried = true;
        std::string why;
        if (std::optional<Definition> d = Definition::parse(best->syntax, &why)) {
            best->parsed = std::make_shared<const Definition>(std::move(*d));
        } else {
            best->error = best->library + "/" + std::string(name) + ": " + why;
        }
    }
    if (!best->parsed && error) *error = best->error;
    return best->parsed;
}

std::vector<std::string> dataObjectNames() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> names;
    for (const auto& [name, entries] : r.objects)
        if (!entries.empty()) names.push_back(name);
    return names;
}

std::vector<std::string> dataObjectLibraries(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::pair<size_t, std::string>> ranked;
    if (auto found = r.objects.find(Lower(trim(name))); found != r.objects.end())
        for (const Entry& e : found->second) ranked.emplace_back(rankOf(r, e.library), e.library);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> libraries;
    for (auto& [rank, library] : ranked) libraries.push_back(std::move(library));
    return libraries;
}

}  // namespace vt::dw
