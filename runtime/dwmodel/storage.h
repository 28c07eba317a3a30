// Inside of the data-window model: the typed column store that holds every row of a model (and of the
// models that share it), and the conversions between stored cells, Values and the expression language's
// CellView. Nothing outside runtime/dwmodel includes this file.
//
// A row is a slot number; each column keeps one entry per slot in the chunked vector of its storage kind,
// and a bit per slot for null. Slots are only ever appended: deleting, discarding or moving a row changes the
// buffers (lists of slots), and Reset or Retrieve empties the whole store.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dwmodel/datastore.h"
#include "text/invariant.h"

namespace vt::dw {

// How a column keeps its cells.
enum class Storage : uint8_t {
    Int,       // Long, ULong: the whole number
    Double,    // Number, Real
    Decimal,   // mantissa at the column's scale in `i`; full decimals in `dec` once `wide`
    Text,      // a 32-bit reference into the column's arena
    Date,      // day number
    Time,      // microseconds since midnight
    DateTime,  // microseconds since 1970-01-01 00:00:00
    Generic,   // columns of no known type: whole Values
};

// Row memory comes in blocks of kBlockBytes: every full chunk of a column's values, null bits and texts,
// and of the row states. A block that a store lets go of (Reset, a new Retrieve, a store destroyed) is kept
// for the next retrieve, up to kCachedBlockBytes in the whole process, and only the blocks beyond that go
// back to the heap. A list read again, or another list of like size, so writes into memory the process
// already has: the first touch of fresh pages costs more than filling them.
constexpr size_t kBlockBytes = size_t(32) << 10;
constexpr size_t kCachedBlockBytes = size_t(256) << 20;
void* takeBlock();
void giveBlock(void* block);

// A vector that grows by fixed chunks once past its first chunk, so appending never copies what is
// already stored and leaves at most one chunk unused. The first chunk grows like a vector, so a short list
// holds little; a full chunk is one block. A chunk that has held nothing but zeros is not allocated at all
// (a column of nulls or empty texts, the null bits of a column without nulls, the states of rows as
// retrieved): it is made when another value is written into it, its cells before that one zeroed. For
// plain values whose size is a power of two. A cell reached for writing (mut(), or [] of a non-const
// vector) has its chunk made. The room of a chunk past the last value holds anything: nothing reads it
// before an append has written it.
template <class T>
class Chunked {
    static_assert(std::is_trivially_copyable_v<T> && (sizeof(T) & (sizeof(T) - 1)) == 0);

  public:
    static constexpr uint32_t kSize = kBlockBytes / sizeof(T), kBits = std::countr_zero(kSize),
                              kMask = kSize - 1;

    Chunked() = default;
    Chunked(Chunked&& o) noexcept
        : chunks_(std::move(o.chunks_)),
          size_(std::exchange(o.size_, 0)),
          capacity_(std::exchange(o.capacity_, 0)),
          lastShort_(std::exchange(o.lastShort_, 0)) {
        o.chunks_.clear();
    }
    Chunked& operator=(Chunked&& o) noexcept {
        if (this != &o) {
            clear();
            chunks_ = std::move(o.chunks_);
            o.chunks_.clear();
            size_ = std::exchange(o.size_, 0);
            capacity_ = std::exchange(o.capacity_, 0);
            lastShort_ = std::exchange(o.lastShort_, 0);
        }
        return *this;
    }
    ~Chunked() { clear(); }

    const T& operator[](uint32_t k) const {
        VT_ASSERT(k < size_, "a cell past the end of its column");
        const T* chunk = chunks_[k >> kBits];
        return chunk ? chunk[k & kMask] : kZero;
    }
    T& operator[](uint32_t k) { return mut(k); }
    T& mut(uint32_t k) {
        VT_ASSERT(k < size_, "a cell past the end of its column");
        T* chunk = chunks_[k >> kBits];
        if (!chunk) [[unlikely]]
            chunk = make(k >> kBits);
        return chunk[k & kMask];
    }
    uint32_t size() const { return size_; }
    [[gnu::always_inline]] void push_back(T v) { pushAt(size_, v); }
    // Appends `v` as cell k, the next one (k == size()). A list appends cell `slot` to every column in turn:
    // told where the cell goes, an append reads nothing that the last append of the same vector wrote, so
    // the appends of a row do not wait on one another.
    [[gnu::always_inline]] void pushAt(uint32_t k, T v) {
        VT_ASSERT(k == size_, "a cell appended out of turn");
        if (k >= capacity_) [[unlikely]]
            grow();
        T* chunk = chunks_[k >> kBits];
        if (chunk) [[likely]] {
            chunk[k & kMask] = v;
        } else if (!isZero(v)) {
            make(k >> kBits)[k & kMask] = v;
        }
        size_ = k + 1;
    }
    void clear() {
        for (size_t k = 0; k < chunks_.size(); ++k)
            if (chunks_[k]) release(chunks_[k], held(k));
        chunks_.clear();
        chunks_.shrink_to_fit();
        size_ = capacity_ = lastShort_ = 0;
    }
    // Gives back the room past the last value (a list read in full takes no more rows from the database):
    // the last chunk is made as long as what it holds. An append later makes it whole again.
    void trim() {
        if (size_ == 0 || size_ == capacity_) return;
        const size_t last = chunks_.size() - 1;
        const uint32_t used = size_ - static_cast<uint32_t>(last) * kSize;
        if (used == 0 || !chunks_[last]) return;  // an empty or unmade last chunk holds no room
        T* fit = static_cast<T*>(::operator new(used * sizeof(T)));
        std::copy(chunks_[last], chunks_[last] + used, fit);
        release(chunks_[last], held(last));
        chunks_[last] = fit;
        if (last > 0) lastShort_ = used;
        capacity_ = size_;
    }

  private:
    static constexpr T kZero{};
    static bool isZero(const T& v) {
        static_assert(sizeof(T) <= sizeof(uint64_t));
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes)
            if (b) return false;
        return true;  // bit by bit: a -0.0 is not a zero here
    }
    // The length of chunk k as allocated.
    uint32_t held(size_t k) const {
        if (k == 0) return std::min(capacity_, kSize);
        return k + 1 == chunks_.size() && lastShort_ ? lastShort_ : kSize;
    }
    static T* allocate(uint32_t n) {
        return static_cast<T*>(n == kSize ? takeBlock() : ::operator new(n * sizeof(T)));
    }
    static void release(T* p, uint32_t n) {
        if (n == kSize)
            giveBlock(p);
        else
            ::operator delete(p);
    }
    // Allocates chunk k for a first value other than zero: the values it already holds are zeros.
    [[gnu::noinline]] T* make(size_t k) {
        const uint32_t n = k == 0 ? std::min(capacity_, kSize) : kSize;
        T* chunk = allocate(n);
        std::fill_n(chunk, std::min<size_t>(n, size_ - k * kSize), T{});
        chunks_[k] = chunk;
        return chunk;
    }
    [[gnu::noinline]] void grow() {
        if (lastShort_) {  // a trimmed last chunk is made whole again
            T* whole = allocate(kSize);
            std::copy(chunks_.back(), chunks_.back() + lastShort_, whole);
            release(chunks_.back(), lastShort_);
            chunks_.back() = whole;
            capacity_ = static_cast<uint32_t>(chunks_.size()) * kSize;
            lastShort_ = 0;
            return;
        }
        if (capacity_ >= kSize) {
            chunks_.push_back(nullptr);
            capacity_ += kSize;
            return;
        }
        uint32_t bigger =
            capacity_ == 0 ? 16 : std::min(capacity_ * 2, kSize);  // the first chunk, up to kSize
        if (chunks_.empty()) {
            chunks_.push_back(nullptr);
        } else if (chunks_[0]) {
            T* first = allocate(bigger);
            std::copy(chunks_[0], chunks_[0] + size_, first);
            release(chunks_[0], capacity_);
            chunks_[0] = first;
        }
        capacity_ = bigger;
    }
    std::vector<T*> chunks_;
    uint32_t size_ = 0, capacity_ = 0;
    uint32_t lastShort_ = 0;  // the length of a trimmed last chunk past the first (0: every one is whole)
};

// Append-only text memory of a column. A text is named by a 32-bit reference: 0 for the empty text, else
// a place in the arena's chunks (blocks) where its length (one or two bytes) precedes its bytes, or (top
// bit set) the number of a long text kept whole. Texts never move once written.
class Arena {
  public:
    Arena() = default;
    Arena(Arena&& o) noexcept
        : chunks_(std::move(o.chunks_)),
          longs_(std::move(o.longs_)),
          used_(std::exchange(o.used_, kChunk)),
          trimmed_(std::move(o.trimmed_)) {
        o.chunks_.clear();
        o.trimmed_.clear();
    }
    Arena& operator=(Arena&& o) noexcept {
        if (this != &o) {
            clear();
            chunks_ = std::move(o.chunks_);
            o.chunks_.clear();
            longs_ = std::move(o.longs_);
            used_ = std::exchange(o.used_, kChunk);
            trimmed_ = std::move(o.trimmed_);
            o.trimmed_.clear();
        }
        return *this;
    }
    ~Arena() { clear(); }

    uint32_t add(std::string_view s) {
        // A text of 1 to 127 bytes that fits the last chunk, the common case, is written here.
        if (s.size() - 1 < 0x7F && used_ + s.size() + 1 <= kChunk) {
            const auto ref = static_cast<uint32_t>((chunks_.size() - 1) << kPosBits | used_);
            unsigned char* p = chunks_.back() + used_;
            *p = static_cast<unsigned char>(s.size());
            std::memcpy(p + 1, s.data(), s.size());
            used_ += s.size() + 1;
            return ref;
        }
        return addElsewhere(s);
    }
    std::string_view get(uint32_t ref) const {
        if (ref == 0) return {};
        if (ref & kLong) return longs_[ref & ~kLong];
        const unsigned char* p = chunks_[ref >> kPosBits] + (ref & kPosMask);
        size_t n = *p++;
        if (n & 0x80) n = (n & 0x7F) | size_t(*p++) << 7;
        return std::string_view(reinterpret_cast<const char*>(p), n);
    }
    void clear();
    // Gives back the room past the last text of the last chunk; a text added later starts a new chunk.
    void trim();

  private:
    uint32_t addElsewhere(std::string_view s);
    static constexpr uint32_t kPosBits = std::countr_zero(kBlockBytes), kPosMask = (1u << kPosBits) - 1,
                              kLong = 1u << 31;
    static constexpr size_t kChunk = kBlockBytes, kMaxChunks = size_t(1) << (31 - kPosBits);
    static constexpr size_t kLongText = (size_t(1) << 14) - 1;  // longer texts are kept whole
    static_assert(kLongText + 2 <= kChunk);
    std::vector<unsigned char*> chunks_;
    std::vector<std::string> longs_;
    size_t used_ = kChunk;         // room used in the last chunk (full: none yet)
    std::vector<size_t> trimmed_;  // the chunks made shorter than a block by trim()
};

struct Column {
    Storage kind = Storage::Generic;
    Type type = Type::Any;  // the script type of the column's values
    int scale = 0;          // Decimal: places of the mantissa
    bool rounds = false;    // Decimal of a declared scale: every value entering is held at `scale` places
    // Decimal: values kept in `dec`. Int, Date: cells kept in `i`, since one needed more than 32 bits.
    bool wide = false;
    Chunked<int64_t> i;
    Chunked<int32_t> n;  // Int and Date cells while every one fits in 32 bits: half the memory of `i`
    Chunked<double> d;
    std::vector<Decimal> dec;
    Chunked<uint32_t> text;  // Arena references
    std::vector<Value> gen;
    Chunked<uint64_t> nulls;  // bit set: null
    Arena arena;

    bool isNull(uint32_t slot) const { return (nulls[slot >> 6] >> (slot & 63)) & 1; }
    void setNullBit(uint32_t slot, bool null) {
        uint64_t bit = uint64_t(1) << (slot & 63);
        if (null)
            nulls.mut(slot >> 6) |= bit;
        else if (nulls[slot >> 6] & bit)
            nulls.mut(slot >> 6) &= ~bit;
    }
    void clear();
    // Gives back the room past the last cell (a list read in full).
    void trim();
    // Appends a cell read from the database for a new slot; false when `v` cannot be converted (the cell is
    // null then). A decimal is held as stored, places beyond the column's included: a retrieve never
    // changes a stored amount (what enters the column otherwise is held at its places).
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
    int64_t intAt(uint32_t slot) const { return narrow() ? n[slot] : i[slot]; }
    // Whether the whole numbers of the column are kept in `n`.
    bool narrow() const { return (kind == Storage::Int || kind == Storage::Date) && !wide; }
    // Appends the whole number of the new slot `slot` (the cell intAt answers), in `n` while it fits there.
    [[gnu::always_inline]] void pushWhole(uint32_t slot, int64_t x) {
        if (narrow()) [[likely]] {
            if (x >= INT32_MIN && x <= INT32_MAX) [[likely]]
                return n.pushAt(slot, static_cast<int32_t>(x));
            widenWhole();
        }
        i.pushAt(slot, x);
    }
    // Overwrites the whole number of an existing slot.
    void setWhole(uint32_t slot, int64_t x) {
        if (narrow()) {
            if (x >= INT32_MIN && x <= INT32_MAX) {
                n[slot] = static_cast<int32_t>(x);
                return;
            }
            widenWhole();
        }
        i[slot] = x;
    }
    double dblAt(uint32_t slot) const { return d[slot]; }
    std::string_view textAt(uint32_t slot) const { return arena.get(text[slot]); }
    // Whether a value of that kind may be set into the column (SetItem's type check).
    bool accepts(const Value& v) const;

  private:
    bool put(uint32_t slot, const Value& v, bool appending);
    void widen();
    // Moves the cells of `n` into `i`, for a whole number that needs more than 32 bits.
    [[gnu::noinline]] void widenWhole();
};

// The modified flags and retrieved values of one row that has been edited.
struct RowEdit {
    std::vector<uint8_t> modified;
    std::vector<std::optional<Value>> original;  // set on first change of a row that came from the database
    bool entered = false;                        // a value of the row was entered by the user (markEntered)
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
    Chunked<uint8_t> status;  // RowStatus per slot
    std::unordered_map<uint32_t, RowEdit> edits;
    std::vector<uint32_t> buf[3];
    std::unordered_map<uint32_t, int> detailHeights;  // SetDetailHeight, per slot; others keep the band's
    uint32_t slots = 0;
    uint64_t version = 0;
    // The models holding these rows (several when they share them), each told of every change by touch.
    std::vector<DataStore*> holders;
    // Rows were written in the open unit of work (the store is enlisted with its transaction object), and
    // the flags that were reset since then, given back when that unit of work does not commit.
    bool written = false;
    std::optional<UnsettledFlags> unsettled;

    // A new version of the rows: every holder's owner is told (ModelEvents::rowsTouched).
    void touch();
    void clearRows();
    // Gives back the room past the last row of every column and of the rows' list: a list read in full
    // takes no more rows, and the rest of the last blocks and the list's doubling would be held for none.
    void trim();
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
        VT_ASSERT(!e || (column >= 0 && size_t(column) < e->modified.size()),
                  "a modified flag of a column the row's edit does not hold");
        return e && e->modified[column];
    }
};

// The storage kind and type of a table column of the definition.
Column makeColumn(const ColumnSpec& spec);

// The text without the blanks (spaces, tabs, line ends) around it: criteria, arguments, initial values.
std::string_view trim(std::string_view s);

// Appends a cell read from the database for a new slot, as Column::appendCell does.
using CellAppender = void (*)(Column& col, uint32_t slot, const Cell& cell, Type declared);
// The appender for the cells of a result column of type `declared` into `col`, chosen once per retrieve:
// a direct path for the cells such a column usually holds, Column::appendCell for every other cell.
CellAppender cellAppender(const Column& col, Type declared);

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
