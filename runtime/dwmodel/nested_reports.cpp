// Nested reports: the child model of each report object for each row of the holder (a composite: its one
// block), made on first use and retrieved with the holder, with the nest arguments evaluated for the row.
#include "dwmodel/reader.h"
#include "dwmodel/storage.h"
#include "text/text.h"

namespace vt::dw {

namespace {

constexpr uint32_t kCompositeBlock = UINT32_MAX;

}  // namespace

bool isReport(const Clause& c) {
    return equalsNoCase(c.kind, "report") && !c.get("dataobject").empty();
}

// The child for one report object and row slot, made on first use. A data object that is not registered
// answers null every time (nothing is cached), so a later registration is picked up.
DataStore* DataStore::nestedFor(const Clause& object, uint32_t key) {
    auto id = std::make_pair(Lower(object.objectName()), key);
    auto it = nested_.find(id);
    if (it != nested_.end()) return it->second.get();
    auto child = std::make_unique<DataStore>();
    if (child->setDataObject(object.get("dataobject")) != 1) return nullptr;
    if (tx_) child->tx_ = tx_;
    DataStore* out = child.get();
    nested_.emplace(std::move(id), std::move(child));
    return out;
}

DataStore* DataStore::nestedReport(std::string_view object, long row) {
    const Clause* c = def_->findObject(object);
    if (!c || !isReport(*c)) return nullptr;
    uint32_t key = kCompositeBlock;
    if (!isComposite() && !resolveRow(row, Buffer::Primary, &key)) return nullptr;
    return nestedFor(*c, key);
}

uint64_t DataStore::nestedVersion() const {
    uint64_t sum = 0;  // versions only grow, so the sum moves whenever one of them does
    for (const auto& [key, child] : nested_) sum += child->dataVersion() + child->nestedVersion();
    return sum;
}

// The nest arguments of a report object for a row: each element is an expression of the holder's row; an
// element that names one of the holder's retrieval arguments takes the value the holder was retrieved
// with. An element that does not parse passes null (the child then reads with a null argument rather than
// not at all).
std::vector<Value> DataStore::nestArguments(const Clause& object, long row,
                                            const std::vector<Value>& args) const {
    std::vector<Value> out;
    const Item* list = object.find("nest_arguments");
    if (!list || !list->isList) return out;
    const std::vector<Argument> declared = def_->arguments();
    for (const Item& element : list->list) {
        std::string_view text =
            element.isList
                ? (element.list.empty() ? std::string_view() : std::string_view(element.list[0].value))
                : std::string_view(element.value);
        text = trim(text);
        Value v;
        bool named = false;
        for (size_t a = 0; a < declared.size(); ++a) {
            if (!equalsNoCase(declared[a].name, text)) continue;
            if (a < args.size()) v = args[a];
            named = true;
            break;
        }
        if (!named && !text.empty()) {
            Expression e = Expression::parse(text, *this);
            if (e.valid()) v = e.evaluate(*this, row);
        }
        out.push_back(std::move(v));
    }
    return out;
}

bool DataStore::printsNoRows() {
    if (!isComposite()) return rowCount() == 0;
    for (const Clause* obj : def_->objects()) {
        if (!isReport(*obj)) continue;
        DataStore* child = nestedFor(*obj, kCompositeBlock);
        if (child && !child->printsNoRows()) return false;
    }
    return true;
}

// Retrieves the nested report of every report object for every row (a composite: its one block) on this
// model's transaction. A child without a SELECT keeps what a script put in it. Answers 1, or -1 when a
// child could not be made or read (lastError() names it); the other children are still read.
int DataStore::retrieveNested(const std::vector<Value>& args) {
    int result = 1;
    for (const Clause* obj : def_->objects()) {
        if (!isReport(*obj)) continue;
        const long rows = isComposite() ? 1 : rowCount();
        for (long row = 1; row <= rows; ++row) {
            uint32_t key = kCompositeBlock;
            if (!isComposite() && !resolveRow(row, Buffer::Primary, &key)) continue;
            DataStore* child = nestedFor(*obj, key);
            if (!child) {
                fail("nested report '" + std::string(obj->objectName()) + "': no data object named '" +
                     std::string(obj->get("dataobject")) + "'");
                result = -1;
                break;
            }
            if (!child->tx_ || (child->def_->retrieve().empty() && child->def_->procedure().empty()))
                continue;
            if (child->retrieve(nestArguments(*obj, row, args)) < 0) {
                fail("nested report '" + std::string(obj->objectName()) + "': " + child->lastError());
                result = -1;
            }
        }
    }
    return result;
}

}  // namespace vt::dw
