// The typed column store of the data-window model: appending, overwriting and reading cells, and their
// conversion to and from Values and the expression language's CellView. Retrieve appends every cell of a
// result through the appender cellAppender chose for its column, so those are the hot path of every list.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "dwmodel/storage.h"
#include "sql/convert.h"

namespace vt::dw {

namespace {

constexpr int64_t kMicrosPerDay = 86'400'000'000LL;

int64_t dateTimeMicros(const DateTime& dt) {
    return dt.date().dayNumber() * kMicrosPerDay + dt.time().microseconds();
}

DateTime microsDateTime(int64_t us) {
    int64_t day = us / kMicrosPerDay, rest = us % kMicrosPerDay;
    if (rest < 0) {
        rest += kMicrosPerDay;
        --day;
    }
    return DateTime(Date::fromDayNumber(day), Time::fromMicroseconds(rest));
}

// The mantissa of `d` at `scale` places when it fits in 64 bits without losing digits.
bool compactDecimal(const Decimal& d, int scale, int64_t* out) {
    __int128 m = d.mantissa();
    int s = d.scale();
    if (s > scale) return false;
    if (m > INT64_MAX || m < INT64_MIN) return false;
    for (; s < scale; ++s) {
        m *= 10;  // |m| <= 2^63 before, so no overflow of 128 bits
        if (m > INT64_MAX || m < INT64_MIN) return false;
    }
    *out = static_cast<int64_t>(m);
    return true;
}

// The mantissa at `scale` places of a decimal text as a server writes one ("-1234.5"): what compactDecimal
// answers for Decimal::parse of the text, read straight into 64 bits. False for any other text (blanks,
// a plus sign, more places than `scale`, more than 18 digits at `scale`), which takes the full reading.
bool plainDecimalText(std::string_view s, int scale, int64_t* out) {
    const char* p = s.data();
    const char* const end = p + s.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    int64_t m = 0;
    int digits = 0, places = 0;
    bool point = false;
    for (; p != end; ++p) {
        if (*p == '.' && !point) {
            point = true;
            continue;
        }
        const unsigned d = static_cast<unsigned>(*p - '0');
        if (d > 9 || ++digits > 18) return false;
        m = m * 10 + d;
        places += point;
    }
    if (digits == 0 || places > scale) return false;
    for (; places < scale; ++places, m *= 10)
        if (digits++ == 18) return false;
    *out = negative ? -m : m;
    return true;
}

// A decimal as a column of a declared scale holds it: rounded half away from zero to its places, so that
// totals, postings and the stored row all see the figure the column shows.
inline Decimal heldAtScale(const Column& col, const Decimal& x) {
    return col.rounds ? x.round(col.scale) : x;
}

// The kind of a Value's stored data (see Value::Data).
enum DataIndex { kNull = 0, kString, kBool, kInt, kDouble, kDecimal, kDate, kTime, kDateTime, kBlob };

}  // namespace

namespace {

// The blocks kept for reuse. Stores may live on several threads, so the list is locked; a block is taken
// or given once per kBlockBytes of rows, which keeps the lock out of the per-cell path.
struct BlockCache {
    std::mutex lock;
    std::vector<void*> free;
};

BlockCache& blockCache() {
    static BlockCache* cache = new BlockCache;  // never destroyed: stores may outlive static destruction
    return *cache;
}

}  // namespace

void* takeBlock() {
    BlockCache& c = blockCache();
    {
        std::lock_guard<std::mutex> hold(c.lock);
        if (!c.free.empty()) {
            void* b = c.free.back();
            c.free.pop_back();
            return b;
        }
    }
    return ::operator new(kBlockBytes);
}

void giveBlock(void* block) {
    BlockCache& c = blockCache();
    {
        std::lock_guard<std::mutex> hold(c.lock);
        if (c.free.size() < kCachedBlockBytes / kBlockBytes) {
            c.free.push_back(block);
            return;
        }
    }
    ::operator delete(block);
}

size_t cachedRowBytes() {
    BlockCache& c = blockCache();
    std::lock_guard<std::mutex> hold(c.lock);
    return c.free.size() * kBlockBytes;
}

// The empty text, a text that opens a new chunk, one of 128 bytes or more, or one kept whole.
uint32_t Arena::addElsewhere(std::string_view s) {
    if (s.empty()) return 0;
    const size_t need = s.size() + (s.size() < 0x80 ? 1 : 2);
    if (s.size() <= kLongText && used_ + need > kChunk && chunks_.size() < kMaxChunks) {
        chunks_.push_back(static_cast<unsigned char*>(takeBlock()));
        used_ = chunks_.size() == 1 ? 1 : 0;  // reference 0 is the empty text
    }
    if (s.size() > kLongText || used_ + need > kChunk) {
        longs_.emplace_back(s);
        return kLong | static_cast<uint32_t>(longs_.size() - 1);
    }
    const auto ref = static_cast<uint32_t>((chunks_.size() - 1) << kPosBits | used_);
    unsigned char* p = chunks_.back() + used_;
    if (s.size() < 0x80) {
        *p++ = static_cast<unsigned char>(s.size());
    } else {
        *p++ = static_cast<unsigned char>(0x80 | (s.size() & 0x7F));
        *p++ = static_cast<unsigned char>(s.size() >> 7);
    }
    std::memcpy(p, s.data(), s.size());
    used_ += need;
    return ref;
}

void Arena::clear() {
    for (size_t k = 0; k < chunks_.size(); ++k) {
        if (std::find(trimmed_.begin(), trimmed_.end(), k) != trimmed_.end())
            ::operator delete(chunks_[k]);
        else
            giveBlock(chunks_[k]);
    }
    chunks_.clear();
    chunks_.shrink_to_fit();
    trimmed_.clear();
    longs_.clear();
    longs_.shrink_to_fit();
    used_ = kChunk;
}

// The texts keep their places (a reference is a chunk and a place in it): only the chunk's memory moves,
// while no text of it is being looked at (a retrieve has just ended).
void Arena::trim() {
    if (chunks_.empty() || used_ >= kChunk) return;
    auto* fit = static_cast<unsigned char*>(::operator new(used_));
    std::memcpy(fit, chunks_.back(), used_);
    giveBlock(chunks_.back());
    chunks_.back() = fit;
    trimmed_.push_back(chunks_.size() - 1);
    used_ = kChunk;
}

Column makeColumn(const ColumnSpec& spec) {
    Column c;
    c.type = spec.type.valueType();
    switch (spec.type.kind) {
        case ColumnKind::Char:
            c.kind = Storage::Text;
            break;
        case ColumnKind::Number:
        case ColumnKind::Real:
            c.kind = Storage::Double;
            break;
        case ColumnKind::Long:
        case ColumnKind::ULong:
            c.kind = Storage::Int;
            break;
        case ColumnKind::Decimal:
            c.kind = Storage::Decimal;
            c.scale = std::min(spec.type.size, Decimal::kMaxScale);
            c.rounds = spec.typeText.find('(') != std::string::npos;
            break;
        case ColumnKind::Date:
            c.kind = Storage::Date;
            break;
        case ColumnKind::Time:
            c.kind = Storage::Time;
            break;
        case ColumnKind::DateTime:
        case ColumnKind::Timestamp:
            c.kind = Storage::DateTime;
            break;
        case ColumnKind::Unknown:
            c.kind = Storage::Generic;
            break;
    }
    return c;
}

void Column::trim() {
    i.trim();
    n.trim();
    d.trim();
    text.trim();
    nulls.trim();
    arena.trim();
}

void Column::clear() {
    i.clear();
    n.clear();
    d.clear();
    dec.clear();
    text.clear();
    gen.clear();
    nulls.clear();
    arena.clear();
    wide = false;
    dec.shrink_to_fit();
    gen.shrink_to_fit();
}

void Column::widen() {
    dec.resize(i.size());
    for (uint32_t k = 0; k < i.size(); ++k) dec[k] = Decimal::fromParts(i[k], scale);
    i.clear();
    wide = true;
}

void Column::widenWhole() {
    for (uint32_t k = 0; k < n.size(); ++k) i.push_back(n[k]);
    n.clear();
    wide = true;
}

bool Column::accepts(const Value& v) const {
    if (v.isNull() || kind == Storage::Generic) return true;
    int k = static_cast<int>(v.data().index());
    switch (kind) {
        case Storage::Text:
            return k == kString;
        case Storage::Int:
        case Storage::Double:
        case Storage::Decimal:
            // A number beyond the column type's range would wrap: it does not suit the column.
            return (k == kInt || k == kDouble || k == kDecimal || k == kBool) && fitsNumberType(v, type);
        case Storage::Date:
        case Storage::DateTime:
            return k == kDate || k == kDateTime;
        case Storage::Time:
            return k == kTime || k == kDateTime;
        default:
            return true;
    }
}

bool Column::append(uint32_t slot, const Value& v) {
    if ((slot & 63) == 0) nulls.pushAt(slot >> 6, 0);
    return put(slot, v, true);
}

namespace {

bool fitsInt32(int64_t x) {
    return x >= INT32_MIN && x <= INT32_MAX;
}

// Whether an Integer cell of a result column of type `declared` becomes a Value holding exactly `x`.
bool integerExact(Type declared, int64_t x) {
    return declared == Type::LongLong || declared == Type::Any || declared == Type::Decimal ||
           (declared == Type::Long && fitsInt32(x));
}

}  // namespace

// Each fast path below gives what cellToValue followed by append() gives for the same cell; every other
// combination takes that slow road itself, so a new case can only be missing, never different.
void Column::appendCell(uint32_t slot, const Cell& c, Type declared) {
    using K = Cell::Kind;
    if ((slot & 63) == 0) nulls.pushAt(slot >> 6, 0);
    if (c.kind == K::Null) {
        static const Value kNullValue;
        put(slot, kNullValue, true);
        return;
    }
    switch (kind) {
        case Storage::Int:
            if (c.kind == K::Integer) {
                int64_t x = c.i;
                if (declared == Type::Boolean)
                    x = x != 0;
                else if (!integerExact(declared, x))
                    break;
                bool fits = type == Type::ULong  ? x >= 0 && x <= UINT32_MAX
                            : type == Type::Long ? fitsInt32(x)
                                                 : false;
                if (!fits) break;
                pushWhole(slot, x);
                return;  // the null bit of a new slot is already clear
            }
            break;
        case Storage::Double:
            if (c.kind == K::Real && (declared == Type::Double || declared == Type::Any)) {
                d.pushAt(slot, c.d);
                return;
            }
            if (c.kind == K::Integer && declared != Type::Decimal && integerExact(declared, c.i)) {
                d.pushAt(slot, static_cast<double>(c.i));
                return;
            }
            break;
        case Storage::Decimal: {
            if (wide) break;
            Decimal x;
            if (declared == Type::Decimal)
                sql::assignCell(c, declared, Into(&x));
            else if (c.kind == K::Integer && integerExact(declared, c.i))
                x = Decimal(static_cast<long long>(c.i));
            else
                break;
            if (x.overflowed()) break;
            // A retrieve holds what the database stores, places beyond the column's included.
            int64_t m = 0;
            if (!compactDecimal(x, scale, &m)) {
                widen();
                dec.push_back(x);
                return;
            }
            pushWhole(slot, m);
            return;
        }
        case Storage::Text:
            if (c.kind == K::Text && (declared == Type::String || declared == Type::Any)) {
                text.pushAt(slot, arena.add(c.s));
                return;
            }
            break;
        case Storage::Date:
        case Storage::DateTime:
            if (c.kind == K::Text && (declared == Type::Date || declared == Type::DateTime)) {
                int64_t day = 0, micros = 0;
                if (!sql::parseDateTimeNumbers(c.s, day, micros)) break;
                pushWhole(slot, kind == Storage::Date
                                    ? day
                                    : day * kMicrosPerDay + (declared == Type::Date ? 0 : micros));
                return;
            }
            break;
        case Storage::Time:
            if (c.kind == K::Text && declared == Type::Time) {
                Time t;
                if (!sql::parseTimeText(c.s, t)) break;
                pushWhole(slot, t.microseconds());
                return;
            }
            break;
        case Storage::Generic:
            break;
    }
    Value v;
    sql::cellToValue(c, declared, v);
    put(slot, v, true);
}

namespace {

// The direct paths of cellAppender; each gives what appendCell gives for the cell, and hands every other
// cell to appendCell.
void appendAny(Column& col, uint32_t slot, const Cell& c, Type declared) {
    col.appendCell(slot, c, declared);
}

// A new slot: its word of null bits starts clear.
inline void startSlot(Column& col, uint32_t slot) {
    if ((slot & 63) == 0) col.nulls.pushAt(slot >> 6, 0);
}

// A null in a new slot of a column that keeps its cells in `cells`: a zero with the null bit set.
template <class Cells>
inline void appendNull(Column& col, uint32_t slot, Cells& cells) {
    startSlot(col, slot);
    cells.pushAt(slot, 0);
    col.setNullBit(slot, true);
}

// A null in a new slot of a column of whole numbers (Column::pushWhole).
inline void appendNullWhole(Column& col, uint32_t slot) {
    startSlot(col, slot);
    col.pushWhole(slot, 0);
    col.setNullBit(slot, true);
}

void appendText(Column& col, uint32_t slot, const Cell& c, Type declared) {
    if (c.kind == Cell::Kind::Null) return appendNull(col, slot, col.text);
    if (c.kind != Cell::Kind::Text) return col.appendCell(slot, c, declared);
    startSlot(col, slot);
    col.text.pushAt(slot, col.arena.add(c.s));
}

void appendDouble(Column& col, uint32_t slot, const Cell& c, Type declared) {
    if (c.kind == Cell::Kind::Null) return appendNull(col, slot, col.d);
    if (c.kind != Cell::Kind::Real) return col.appendCell(slot, c, declared);
    startSlot(col, slot);
    col.d.pushAt(slot, c.d);
}

void appendLong(Column& col, uint32_t slot, const Cell& c, Type declared) {
    if (c.kind == Cell::Kind::Null) return appendNullWhole(col, slot);
    if (c.kind != Cell::Kind::Integer || !fitsInt32(c.i)) return col.appendCell(slot, c, declared);
    startSlot(col, slot);
    col.pushWhole(slot, c.i);
}

// A bit result column into a Long or ULong column: 1 for any non-zero number.
void appendFlag(Column& col, uint32_t slot, const Cell& c, Type declared) {
    if (c.kind == Cell::Kind::Null) return appendNullWhole(col, slot);
    if (c.kind != Cell::Kind::Integer) return col.appendCell(slot, c, declared);
    startSlot(col, slot);
    col.pushWhole(slot, c.i != 0);
}

// A decimal result column into a Decimal column.
void appendDecimal(Column& col, uint32_t slot, const Cell& c, Type declared) {
    if (col.wide) {
        // A column that already holds full decimals takes a decimal text as it stands.
        if (c.kind == Cell::Kind::Text)
            if (const std::optional<Decimal> x = Decimal::parse(c.s); x && !x->overflowed()) {
                startSlot(col, slot);
                col.dec.push_back(*x);
                return;
            }
        return col.appendCell(slot, c, declared);
    }
    int64_t m = 0;
    switch (c.kind) {
        case Cell::Kind::Null:
            return appendNullWhole(col, slot);
        case Cell::Kind::Real:
            if (!sql::scaledFromReal(c.d, col.scale, m)) return col.appendCell(slot, c, declared);
            break;
        case Cell::Kind::Integer:
            if (!compactDecimal(Decimal(static_cast<long long>(c.i)), col.scale, &m))
                return col.appendCell(slot, c, declared);
            break;
        case Cell::Kind::Text:
            if (!plainDecimalText(c.s, col.scale, &m)) return col.appendCell(slot, c, declared);
            break;
        default:
            return col.appendCell(slot, c, declared);
    }
    startSlot(col, slot);
    col.pushWhole(slot, m);
}

// A date or datetime result column, whose cells are text, into a Date or DateTime column. A date read into
// a datetime column is that day at midnight, whatever time the text carries.
void appendDate(Column& col, uint32_t slot, const Cell& c, Type declared) {
    if (c.kind == Cell::Kind::Null) return appendNullWhole(col, slot);
    int64_t day = 0, micros = 0;
    if (c.kind != Cell::Kind::Text || !sql::parseDateTimeNumbers(c.s, day, micros))
        return col.appendCell(slot, c, declared);
    startSlot(col, slot);
    if (col.kind == Storage::Date)
        col.pushWhole(slot, day);
    else
        col.pushWhole(slot, day * kMicrosPerDay + (declared == Type::Date ? 0 : micros));
}

}  // namespace

CellAppender cellAppender(const Column& col, Type declared) {
    const bool any = declared == Type::Any;
    switch (col.kind) {
        case Storage::Text:
            return any || declared == Type::String ? appendText : appendAny;
        case Storage::Double:
            return any || declared == Type::Double ? appendDouble : appendAny;
        case Storage::Int:
            if (declared == Type::Boolean) return appendFlag;
            // A Long column takes any whole number that fits in 32 bits from a whole-number result column.
            return col.type == Type::Long && (any || declared == Type::Long || declared == Type::LongLong)
                       ? appendLong
                       : appendAny;
        case Storage::Decimal:
            return declared == Type::Decimal ? appendDecimal : appendAny;
        case Storage::Date:
        case Storage::DateTime:
            return declared == Type::Date || declared == Type::DateTime ? appendDate : appendAny;
        default:
            return appendAny;
    }
}

bool Column::store(uint32_t slot, const Value& v) {
    return put(slot, v, false);
}

// Converts `v` to the column's kind and writes it: pushed for a new slot, assigned for an existing one.
// A conversion failure leaves a null on append and changes nothing on store.
bool Column::put(uint32_t slot, const Value& v, bool appending) {
    const Value::Data& data = v.data();
    const int k = static_cast<int>(data.index());
    bool null = k == kNull;
    bool ok = true;
    auto setI = [&](int64_t x) {
        if (appending)
            pushWhole(slot, x);
        else
            setWhole(slot, x);
    };
    switch (kind) {
        case Storage::Int: {
            int64_t x = 0;
            if (k == kInt) {
                x = std::get<int64_t>(data);
            } else if (!null) {
                Value c = v.as(type);
                ok = !c.isNull();
                x = ok ? c.toInt64() : 0;
            }
            if (!ok && !appending) return false;
            setI(x);
            null = null || !ok;
            break;
        }
        case Storage::Double: {
            double x = 0;
            if (k == kDouble) {
                x = std::get<double>(data);
            } else if (k == kInt || k == kDecimal || k == kBool) {
                x = v.toDouble();
            } else if (!null) {
                Value c = v.as(type);
                ok = !c.isNull();
                x = ok ? c.toDouble() : 0;
            }
            if (!ok && !appending) return false;
            if (appending)
                d.pushAt(slot, x);
            else
                d[slot] = x;
            null = null || !ok;
            break;
        }
        case Storage::Decimal: {
            Decimal x;
            if (k == kDecimal) {
                x = std::get<Decimal>(data);
            } else if (k == kInt) {
                x = Decimal(static_cast<long long>(std::get<int64_t>(data)));
            } else if (!null) {
                Value c = v.as(Type::Decimal);
                ok = !c.isNull();
                if (ok) x = c.toDecimal();
            }
            // A number beyond the decimal range is refused; every other is held at the column's scale.
            if (x.overflowed()) {
                ok = false;
                x = Decimal();
            }
            if (!ok && !appending) return false;
            null = null || !ok;
            // What enters the column is held at its places; what a retrieve appends is held as stored.
            if (!appending) x = heldAtScale(*this, x);
            if (!wide) {
                int64_t m = 0;
                if (compactDecimal(x, scale, &m)) {
                    setI(m);
                    break;
                }
                widen();
            }
            if (appending)
                dec.push_back(x);
            else
                dec[slot] = x;
            break;
        }
        case Storage::Text: {
            std::string_view s;
            std::string tmp;
            if (k == kString) {
                s = std::get<std::string>(data);
            } else if (!null) {
                tmp = v.toString();
                s = tmp;
            }
            uint32_t ref = arena.add(s);
            if (appending)
                text.pushAt(slot, ref);
            else
                text[slot] = ref;
            break;
        }
        case Storage::Date: {
            int64_t x = 0;
            if (k == kDate)
                x = std::get<Date>(data).dayNumber();
            else if (k == kDateTime)
                x = std::get<DateTime>(data).date().dayNumber();
            else if (!null) {
                Value c = v.as(Type::Date);
                ok = !c.isNull();
                x = ok ? c.toDate().dayNumber() : 0;
            }
            if (!ok && !appending) return false;
            setI(x);
            null = null || !ok;
            break;
        }
        case Storage::Time: {
            int64_t x = 0;
            if (k == kTime)
                x = std::get<Time>(data).microseconds();
            else if (k == kDateTime)
                x = std::get<DateTime>(data).time().microseconds();
            else if (!null) {
                Value c = v.as(Type::Time);
                ok = !c.isNull();
                x = ok ? c.toTime().microseconds() : 0;
            }
            if (!ok && !appending) return false;
            setI(x);
            null = null || !ok;
            break;
        }
        case Storage::DateTime: {
            int64_t x = 0;
            if (k == kDateTime)
                x = dateTimeMicros(std::get<DateTime>(data));
            else if (k == kDate)
                x = std::get<Date>(data).dayNumber() * kMicrosPerDay;
            else if (!null) {
                Value c = v.as(Type::DateTime);
                ok = !c.isNull();
                x = ok ? dateTimeMicros(c.toDateTime()) : 0;
            }
            if (!ok && !appending) return false;
            setI(x);
            null = null || !ok;
            break;
        }
        case Storage::Generic:
            if (appending)
                gen.push_back(v);
            else
                gen[slot] = v;
            break;
    }
    setNullBit(slot, null);
    return ok;
}

Value Column::read(uint32_t slot) const {
    if (isNull(slot)) return Value::null(type);
    switch (kind) {
        case Storage::Int: {
            Value out = Value::null(type);
            out.assign(Value(static_cast<long long>(intAt(slot))));
            return out;
        }
        case Storage::Double:
            return type == Type::Real ? Value::ofReal(static_cast<float>(d[slot])) : Value(d[slot]);
        case Storage::Decimal:
            return Value(wide ? dec[slot] : Decimal::fromParts(i[slot], scale));
        case Storage::Text:
            return Value(std::string(textAt(slot)));
        case Storage::Date:
            return Value(Date::fromDayNumber(intAt(slot)));
        case Storage::Time:
            return Value(Time::fromMicroseconds(i[slot]));
        case Storage::DateTime:
            return Value(microsDateTime(i[slot]));
        case Storage::Generic:
            return gen[slot];
    }
    return Value();
}

void Column::view(uint32_t slot, CellView& out) const {
    using K = CellView::Kind;
    if (isNull(slot)) {
        out.kind = K::Null;
        return;
    }
    switch (kind) {
        case Storage::Int:
            out.kind = K::Int;
            out.i = intAt(slot);
            break;
        case Storage::Double:
            out.kind = K::Double;
            out.d = d[slot];
            break;
        case Storage::Decimal:
            out.kind = K::Decimal;
            out.dec = wide ? dec[slot] : Decimal::fromParts(i[slot], scale);
            break;
        case Storage::Text:
            out.kind = K::Text;
            out.s = textAt(slot);
            break;
        case Storage::Date:
            out.kind = K::Date;
            out.dt = DateTime(Date::fromDayNumber(intAt(slot)), Time());
            break;
        case Storage::Time:
            out.kind = K::Time;
            out.dt = DateTime(Date(), Time::fromMicroseconds(i[slot]));
            break;
        case Storage::DateTime:
            out.kind = K::DateTime;
            out.dt = microsDateTime(i[slot]);
            break;
        case Storage::Generic:
            out.kind = K::Null;  // not reached: generic columns answer through value()
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Store

void DataStore::Store::touch() {
    // One counter for every store, so a model that switches stores never sees an old version again.
    static std::atomic<uint64_t> counter{0};
    version = ++counter;
    for (DataStore* holder : holders)
        if (holder->events_) holder->events_->rowsTouched();
}

void DataStore::Store::trim() {
    for (Column& c : cols) c.trim();
    status.trim();
    if (buf[0].capacity() - buf[0].size() > 1024) buf[0].shrink_to_fit();
}

void DataStore::Store::clearRows() {
    for (Column& c : cols) c.clear();
    status.clear();
    edits.clear();
    detailHeights.clear();
    for (auto& b : buf) {
        b.clear();
        b.shrink_to_fit();
    }
    slots = 0;
    unsettled.reset();  // the slots they name are gone
    touch();
}

uint32_t DataStore::Store::addSlot(RowStatus st) {
    uint32_t slot = slots++;
    static const Value kNullValue;
    for (Column& c : cols) c.append(slot, kNullValue);
    status.push_back(static_cast<uint8_t>(st));
    return slot;
}

RowEdit& DataStore::Store::edit(uint32_t slot) {
    RowEdit& e = edits[slot];
    if (e.modified.empty()) {
        e.modified.assign(cols.size(), 0);
        e.original.resize(cols.size());
    }
    return e;
}

}  // namespace vt::dw
