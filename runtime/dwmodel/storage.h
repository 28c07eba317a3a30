// Inside of the data-window model: the typed column store that holds every row of a model (and of the
// models that share it), and the conversions between stored cells, Values and the expression language's
// CellView. Nothing outside runtime/dwmodel includes this file.
//
// A row is a slot number; each column keeps one entry per slot in the vector of its storage kind, and a
// bit per slot for null. Slots are only ever appended: deleting, discarding or moving a row changes the
// buffers (lists of slots), and Reset or Retrieve empties the whole store.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dwmodel/datastore.h"

namespace vt::dw {

// How a column keeps its cells.
enum class Storage : uint8_t {
    Int,       // Long, ULong: the whole number
    Double,    // Number, Real
    Decimal,   // mantissa at the column's scale in `i`; full decimals in `dec` once `wide`
    Text,      // pointer and length into the column's arena
    Date,      // day number
    Time,      // microseconds since midnight
    DateTime,  // microseconds since 1970-01-01 00:00:00
    Generic,   // columns of no known type: whole Values
};

// Append-only text memory: strings never move once written, so cells keep plain pointers.
class Arena {
  public:
    const char* add(std::string_view s);
    void clear();
    size_t bytes() const { return total_; }

  private:
    static constexpr size_t kChunk = 256 * 1024;
    std::vector<std::unique_ptr<char[]>> chunks_;
    size_t used_ = kChunk;  // room used in the last chunk (full: none yet)
    size_t total_ = 0;
};

struct Column {
    Storage kind = Storage::Generic;
    Type type = Type::Any;  // the script type of the column's values
    int scale = 0;          // Decimal: places of the mantissa
    bool wide = false;      // Decimal: values kept in `dec`
    std::vector<int64_t> i;
    std::vector<double> d;
    std::vector<Decimal> dec;
    std::vector<const char*> sp;
    std::vector<uint32_t> sl;
    std::vector<Value> gen;
    std::vector<uint64_t> nulls;  // bit set: null
    Arena arena;

    bool isNull(uint32_t slot) const { return (nulls[slot >> 6] >> (slot & 63)) & 1; }
    void setNullBit(uint32_t slot, bool null) {
        uint64_t bit = uint64_t(1) << (slot & 63);
        if (null)
            nulls[slot >> 6] |= bit;
        else
            nulls[slot >> 6] &= ~bit;
    }
    void clear();
    // Appends a cell for a new slot; false when `v` cannot be converted (the cell is null then).
    bool append(uint32_t slot, const Value& v);
    // Appends a cell read from the database for a new slot, as append() would store the Value the
    // transaction object makes of it with the result column's type `declared`, without making that Value
    // where the conversion is direct. Retrieve stores every cell through here.
    void appendCell(uint32_t slot, const Cell& cell, Type declared);
    // Overwrites the cell of an existing slot; false when `v` cannot be converted (nothing changes).
    bool store(uint32_t slot, const Value& v);
    Value read(uint32_t slot) const;
    void view(uint32_t slot, CellView& out) const;
    // The stored cell of a non-null slot: Int, Decimal (not wide), Date, Time and DateTime columns answer
    // intAt, Double columns dblAt, Text columns textAt.
    int64_t intAt(uint32_t slot) const { return i[slot]; }
    double dblAt(uint32_t slot) const { return d[slot]; }
    std::string_view textAt(uint32_t slot) const { return std::string_view(sp[slot], sl[slot]); }
    // Whether a value of that kind may be set into the column (SetItem's type check).
    bool accepts(const Value& v) const;

  private:
    bool put(uint32_t slot, const Value& v, bool appending);
    void widen();
};

// The modified flags and retrieved values of one row that has been edited.
struct RowEdit {
    std::vector<uint8_t> modified;
    std::vector<std::optional<Value>> original;  // set on first change of a row that came from the database
};

// The update flags that an Update (or a ResetUpdate) cleared after writing inside a unit of work that has
// not ended yet: what the rows must show again if that unit of work rolls back.
struct UnsettledFlags {
    std::vector<uint32_t> deleted;                 // slots taken out of the delete buffer
    std::unordered_map<uint32_t, uint8_t> status;  // DataModified! / NewModified! rows
    std::unordered_map<uint32_t, RowEdit> edits;   // their modified flags and retrieved values
};

struct DataStore::Store final : UnitOfWorkMember {
    std::vector<Column> cols;
    std::vector<uint8_t> status;  // RowStatus per slot
    std::unordered_map<uint32_t, RowEdit> edits;
    std::vector<uint32_t> buf[3];
    uint32_t slots = 0;
    uint64_t version = 0;
    // Rows were written in the open unit of work (the store is enlisted with its transaction object), and
    // the flags that were reset since then, given back when that unit of work does not commit.
    bool written = false;
    std::optional<UnsettledFlags> unsettled;

    void touch();
    void clearRows();
    // Clears the delete buffer and every modified flag (ResetUpdate); inside a unit of work this store
    // wrote in, what was cleared is kept in `unsettled` first.
    void resetFlags();
    void unitOfWorkEnded(bool committed) override;
    // A new slot with a null in every column.
    uint32_t addSlot(RowStatus status);
    RowEdit& edit(uint32_t slot);
    const RowEdit* findEdit(uint32_t slot) const {
        auto it = edits.find(slot);
        return it == edits.end() ? nullptr : &it->second;
    }
    bool modified(uint32_t slot, int column) const {
        const RowEdit* e = findEdit(slot);
        return e && e->modified[column];
    }
};

// The storage kind and type of a table column of the definition.
Column makeColumn(const ColumnSpec& spec);

// One item of a sort: a table column compared as stored (`col`), or else the values of an expression
// evaluated for each row being sorted.
struct SortInput {
    bool desc = false;
    const Column* col = nullptr;
    std::vector<Value> values;
};
// Orders `rows` (slots) by the items, stable for equal keys, nulls lowest (sort.cpp).
void orderSlots(std::vector<uint32_t>& rows, std::vector<SortInput>& inputs);

}  // namespace vt::dw
