// The full state of a data-window model as one blob (GetFullState/SetFullState) and the import of tab
// text (ImportString/ImportFile).
//
// The blob holds the definition as syntax text (so run-time Modify changes travel with it) and, for each
// buffer, every row with its status, its values, its modified flags and its retrieved values, then the
// models of the nested reports (each as a state of its own, tied to its row by buffer and position). It
// is read completely before anything changes, so a damaged blob leaves the model as it was.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "dwmodel/storage.h"
#include "text/text.h"

namespace vt::dw {

namespace {

// The "buffer" of a composite's single nested block, which belongs to no row.
constexpr uint8_t kNoBuffer = 255;
// Stands in a nested_ key where other keys hold a row's slot. The blob never carries it: it writes
// kNoBuffer and position 0 instead, and setFullState turns that pair back into this key.
constexpr uint32_t kCompositeBlock = UINT32_MAX;  // as the model keys that block

constexpr char kMagic[4] = {'V', 'T', 'F', 'S'};
// Written into each state. setFullState accepts 1 up to this number, so a change of the layout
// needs a higher number here and a branch there for the older layout.
constexpr uint32_t kFormat = 2;  // 2: nested reports follow the rows

// Appends to a blob owned by the caller and never clears it. Numbers go out as they lie in memory,
// so a state is readable only where the byte order is the same.
class Writer {
  public:
    explicit Writer(Blob& out) : out_(out) {}
    void raw(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    void u8(uint8_t v) { out_.push_back(v); }
    void u32(uint32_t v) { raw(&v, sizeof v); }
    void i64(int64_t v) { raw(&v, sizeof v); }
    // A 32-bit length, then the bytes without a terminator, so zero bytes inside survive; whole
    // nested states are written this way too. "abc" takes 4 + 3 = 7 bytes.
    void str(std::string_view s) {
        u32(uint32_t(s.size()));
        raw(s.data(), s.size());
    }
    // Values are tagged by the kind of data they hold; the reader converts to the column's type.
    void value(const Value& v) {
        // The case labels follow the order of the alternatives in Value::Data, while the tags
        // written are part of the blob format. If that order changes, the labels must follow it
        // and the tags must stay.
        const Value::Data& d = v.data();
        switch (d.index()) {
            case 0:
                u8(0);
                break;
            case 1:
                u8(1);
                str(std::get<std::string>(d));
                break;
            case 2:
                u8(2);
                u8(std::get<bool>(d) ? 1 : 0);
                break;
            case 3:
                u8(3);
                i64(std::get<int64_t>(d));
                break;
            case 4: {
                u8(4);
                double x = std::get<double>(d);
                raw(&x, sizeof x);
                break;
            }
            // Mantissa and scale go out separately, which keeps the decimal exact: 1 tag byte, 16
            // for the mantissa, 4 for the scale.
            case 5: {
                u8(5);
                const Decimal& x = std::get<Decimal>(d);
                __int128 m = x.mantissa();
                raw(&m, sizeof m);
                u32(uint32_t(x.scale()));
                break;
            }
            case 6:
                u8(6);
                i64(std::get<Date>(d).dayNumber());
                break;
            case 7:
                u8(7);
                i64(std::get<Time>(d).microseconds());
                break;
            case 8:
                u8(8);
                i64(std::get<DateTime>(d).date().dayNumber());
                i64(std::get<DateTime>(d).time().microseconds());
                break;
            // Takes every index above 8 for a Blob; std::get throws for anything else, so a new
            // alternative needs a case of its own.
            default: {
                u8(9);
                const Blob& b = std::get<Blob>(d);
                u32(uint32_t(b.size()));
                raw(b.data(), b.size());
                break;
            }
        }
    }

  private:
    Blob& out_;
};

// Reads back what Writer wrote, in the same order. The first failure sticks: later reads give
// zero, empty or null values, so a caller may read several fields and ask ok() once. Loops driven
// by a count from the blob must ask it at each turn. The blob has to outlive the reader.
class Reader {
  public:
    explicit Reader(const Blob& in) : in_(in) {}
    bool ok() const { return ok_; }
    bool raw(void* p, size_t n) {
        // pos_ never passes the size, so the subtraction cannot wrap, whereas pos_ + n might.
        if (!ok_ || in_.size() - pos_ < n) return ok_ = false;
        std::memcpy(p, in_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    uint8_t u8() {
        uint8_t v = 0;
        raw(&v, 1);
        return v;
    }
    uint32_t u32() {
        uint32_t v = 0;
        raw(&v, sizeof v);
        return v;
    }
    int64_t i64() {
        int64_t v = 0;
        raw(&v, sizeof v);
        return v;
    }
    std::string str() {
        uint32_t n = u32();
        // The length is checked against the bytes left before the string is built, so a damaged
        // length of some billions allocates nothing.
        if (!ok_ || in_.size() - pos_ < n) {
            ok_ = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    Value value() {
        switch (u8()) {
            case 0:
                return Value();
            case 1:
                return Value(str());
            case 2:
                return Value(u8() != 0);
            case 3:
                return Value(static_cast<long long>(i64()));
            case 4: {
                double x = 0;
                raw(&x, sizeof x);
                return Value(x);
            }
            case 5: {
                __int128 m = 0;
                raw(&m, sizeof m);
                int scale = int(u32());
                if (scale > Decimal::kMaxScale) ok_ = false;
                return ok_ ? Value(Decimal::fromParts(m, scale)) : Value();
            }
            case 6:
                return Value(Date::fromDayNumber(i64()));
            case 7:
                return Value(Time::fromMicroseconds(i64()));
            case 8: {
                // Read in a statement of its own: the order in which call arguments are evaluated
                // is not fixed, and with both reads in one call the time could be taken from the
                // date's bytes.
                Date d = Date::fromDayNumber(i64());
                return Value(DateTime(d, Time::fromMicroseconds(i64())));
            }
            case 9: {
                uint32_t n = u32();
                Blob b;
                if (ok_ && in_.size() - pos_ >= n) {
                    b.assign(in_.begin() + long(pos_), in_.begin() + long(pos_ + n));
                    pos_ += n;
                } else {
                    ok_ = false;
                }
                return Value(std::move(b));
            }
            // The length of an unknown value cannot be told, so there is no skipping it and the
            // whole read fails.
            default:
                ok_ = false;
                return Value();
        }
    }
    bool atEnd() const { return pos_ == in_.size(); }

  private:
    const Blob& in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// A row held outside the store until the whole blob has proved readable. The three vectors have
// one entry per column; an empty `original` means that no retrieved value was written for that
// column.
struct RowState {
    uint8_t status = 0;
    std::vector<Value> values;
    std::vector<uint8_t> modified;
    std::vector<std::optional<Value>> original;
};

}  // namespace

// Writes the parts in the exact order in which setFullState reads them; nothing but the order
// tells them apart, so both must change together. Returns the size of the blob in bytes.
long DataStore::getFullState(Blob& out) const {
    finishRead();
    out.clear();
    Writer w(out);
    w.raw(kMagic, 4);
    w.u32(kFormat);
    w.str(dataObject_);
    w.str(def_->syntax());
    const Store& st = *store_;
    w.u32(uint32_t(st.cols.size()));
    for (const auto& rows : st.buf) {
        w.u32(uint32_t(rows.size()));
        for (uint32_t slot : rows) {
            // The number behind the status goes into the blob, and the reader accepts 0 to 3, so
            // renumbering RowStatus would change the meaning of stored states.
            w.u8(st.status[slot]);
            const RowEdit* e = st.findEdit(slot);
            for (size_t c = 0; c < st.cols.size(); ++c) {
                w.value(st.cols[c].read(slot));
                w.u8(e && e->modified[c] ? 1 : 0);
                // The leading byte keeps "no retrieved value" (0) apart from "the retrieved value
                // was null" (1, then the null tag 0).
                if (e && e->original[c]) {
                    w.u8(1);
                    w.value(*e->original[c]);
                } else {
                    w.u8(0);
                }
            }
        }
    }
    // Nested reports: each child's own state, keyed by its object and by where its row lies (buffer and
    // position), since slots are renumbered when the state is read back. Children of rows no longer in
    // any buffer are left out.
    std::unordered_map<uint32_t, std::pair<uint8_t, uint32_t>> where;
    // Maps each slot to its place: slot 7 lying third in buffer 1 gives (1, 2).
    for (uint8_t b = 0; b < 3; ++b)
        for (uint32_t k = 0; k < st.buf[b].size(); ++k) where.emplace(st.buf[b][k], std::make_pair(b, k));
    // Collected first because the count precedes the children in the blob. The pointers lead into
    // nested_, which must not change until the loop below is done.
    std::vector<std::pair<const std::pair<std::string, uint32_t>*, const DataStore*>> nested;
    for (const auto& [key, child] : nested_)
        if (key.second == kCompositeBlock || where.count(key.second)) nested.emplace_back(&key, child.get());
    w.u32(uint32_t(nested.size()));
    Blob childState;
    for (const auto& [key, child] : nested) {
        w.str(key->first);
        if (key->second == kCompositeBlock) {
            w.u8(kNoBuffer);
            w.u32(0);
        } else {
            w.u8(where[key->second].first);
            w.u32(where[key->second].second);
        }
        // Recursive: a child writes its own nested reports into its state. The call clears
        // childState first, so one blob serves all children.
        child->getFullState(childState);
        w.str(std::string_view(reinterpret_cast<const char*>(childState.data()), childState.size()));
    }
    return long(out.size());
}

// Works in two phases: everything is read and checked into locals, then the model is rebuilt.
// Returns the size of the state, or -1 with the reason set by fail().
long DataStore::setFullState(const Blob& state) {
    dropRead();
    Reader r(state);
    char magic[4] = {};
    r.raw(magic, 4);
    uint32_t format = r.u32();
    if (!r.ok() || std::memcmp(magic, kMagic, 4) != 0 || format < 1 || format > kFormat) {
        fail("not a data window state");
        return -1;
    }
    std::string name = r.str();
    std::string syntax = r.str();
    std::string why;
    std::optional<Definition> def = r.ok() ? Definition::parse(syntax, &why) : std::nullopt;
    if (!def) {
        fail("the state holds no valid definition: " + why);
        return -1;
    }
    uint32_t ncols = r.u32();
    // The rows carry no column count of their own. This check makes ncols fit both the reads per
    // row and the columns filled later.
    if (!r.ok() || ncols != uint32_t(def->columnCount())) {
        fail("the state's rows do not match its definition");
        return -1;
    }
    std::vector<RowState> rows[3];
    for (auto& buffer : rows) {
        uint32_t n = r.u32();
        // Without the test of ok(), a damaged count would go on adding empty rows long after the
        // bytes ran out.
        for (uint32_t k = 0; k < n && r.ok(); ++k) {
            RowState row;
            row.status = r.u8();
            if (row.status > 3) return fail("bad row status in the state"), -1;
            row.values.resize(ncols);
            row.modified.resize(ncols);
            row.original.resize(ncols);
            for (uint32_t c = 0; c < ncols && r.ok(); ++c) {
                row.values[c] = r.value();
                row.modified[c] = r.u8();
                if (r.u8()) row.original[c] = r.value();
            }
            buffer.push_back(std::move(row));
        }
    }
    // Nested reports are read into models of their own before this model changes.
    struct NestedState {
        std::string object;
        uint8_t buffer;
        uint32_t index;
        std::unique_ptr<DataStore> child;
    };
    std::vector<NestedState> nested;
    // Format 1 ends after the rows; reading a count there would run past the end and refuse a good
    // state.
    uint32_t nestedCount = format >= 2 ? r.u32() : 0;
    for (uint32_t k = 0; k < nestedCount && r.ok(); ++k) {
        NestedState n;
        n.object = r.str();
        n.buffer = r.u8();
        n.index = r.u32();
        std::string text = r.str();
        if (!r.ok()) break;
        // The index is checked here because it later picks the slot from the filled buffer without
        // another test.
        bool placed =
            n.buffer == kNoBuffer ? def->processing() == 5 : n.buffer < 3 && n.index < rows[n.buffer].size();
        if (!placed) return fail("a nested report of the state has no row"), -1;
        n.child = std::make_unique<DataStore>();
        if (n.child->setFullState(Blob(text.begin(), text.end())) < 0)
            return fail("a nested report of the state is damaged: " + n.child->lastError()), -1;
        nested.push_back(std::move(n));
    }
    // Also catches the loops above that stopped early, and bytes left over after the last part.
    if (!r.ok() || !r.atEnd()) {
        fail("the state is damaged");
        return -1;
    }
    // From here on no check returns early. The new definition comes first, since the rows below
    // are stored into its columns.
    adoptDefinition(std::move(*def));
    dataObject_ = std::move(name);
    tx_ = nullptr;
    Store& st = *store_;
    for (int b = 0; b < 3; ++b) {
        for (RowState& row : rows[b]) {
            uint32_t slot = st.addSlot(RowStatus(row.status));
            for (uint32_t c = 0; c < ncols; ++c) st.cols[c].store(slot, row.values[c]);
            bool edited = false;
            // An edit record is made only for a row that needs one. A retrieved value that was
            // null still counts, as the test is whether `original` holds anything.
            for (uint32_t c = 0; c < ncols; ++c) edited = edited || row.modified[c] || row.original[c];
            if (edited) {
                RowEdit& e = st.edit(slot);
                e.modified = std::move(row.modified);
                e.original = std::move(row.original);
            }
            st.buf[b].push_back(slot);
        }
    }
    for (NestedState& n : nested) {
        // Works only after the rows are in: position n.index now names the new slot of the row
        // that had this place when the state was written.
        uint32_t key = n.buffer == kNoBuffer ? kCompositeBlock : st.buf[n.buffer][n.index];
        nested_[{std::move(n.object), key}] = std::move(n.child);
    }
    st.touch();
    return long(state.size());
}

// ---------------------------------------------------------------------------------------------------------
// Import

namespace {

// Goes by the pattern of lead and continuation bytes. The GBK bytes D6 D0 fail: D6 announces two
// bytes, but D0 is no continuation byte. Empty text passes.
bool isUtf8(std::string_view text) {
    for (size_t k = 0; k < text.size();) {
        auto c = static_cast<unsigned char>(text[k]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || k + n > text.size()) return false;
        for (size_t j = 1; j < n; ++j)
            if ((static_cast<unsigned char>(text[k + j]) & 0xC0) != 0x80) return false;
        k += n;
    }
    return true;
}

}  // namespace

// Rows and columns count from 1, and -1 as an end means no limit. Returns the number of rows
// added, -1 when there are none, -3 for bad arguments, -4 for a value that does not suit its
// column.
long DataStore::importString(std::string_view text, long startRow, long endRow, int startColumn,
                             int endColumn, int dwStartColumn) {
    finishRead();
    const int ncols = int(specs_.size());
    if (startRow < 1 || startColumn < 1 || dwStartColumn < 1 || dwStartColumn > ncols ||
        (endRow != -1 && endRow < startRow) || (endColumn != -1 && endColumn < startColumn)) {
        fail("bad import argument");
        return -3;
    }
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    // An endRow past the text is cut to the last line. Blank lines at the end are gone by now, but
    // those in between still count as rows.
    long last = endRow == -1 ? long(lines.size()) : std::min(endRow, long(lines.size()));
    if (startRow > last) {
        fail("no rows to import");
        return -1;
    }
    // Every value is converted before any row is added: a bad value imports nothing.
    std::vector<std::vector<Value>> rows;
    for (long l = startRow; l <= last; ++l) {
        std::vector<Value> row(static_cast<size_t>(ncols));
        std::string_view line = lines[size_t(l - 1)];
        int field = 1;
        while (true) {
            size_t tab = line.find('\t');
            std::string_view f = line.substr(0, tab);
            // With startColumn 2 and dwStartColumn 3, field 2 goes to index 2, the third column.
            // For skipped fields the result can be negative; the test of startColumn below keeps
            // those out.
            int target = dwStartColumn - 1 + (field - startColumn);
            if (field >= startColumn && (endColumn == -1 || field <= endColumn) && target < ncols) {
                Column& col = store_->cols[size_t(target)];
                // A text column takes the field as it stands, even empty; in other columns an
                // empty field stays null.
                if (col.kind == Storage::Text) {
                    row[size_t(target)] = Value(f);
                } else if (!f.empty()) {
                    // A number beyond the column type's range would wrap: it does not suit the column.
                    Value v = fitsNumberType(Value(f), col.type) ? Value(f).as(col.type) : Value();
                    if (v.isNull()) {
                        fail("row " + std::to_string(l) + ": '" + std::string(f) +
                             "' does not suit column '" + specs_[size_t(target)].name + "'");
                        return -4;
                    }
                    row[size_t(target)] = std::move(v);
                }
            }
            if (tab == std::string_view::npos) break;
            // After a closing tab the line is empty and the loop runs once more, so "a" and a tab
            // make two fields, the second empty.
            line.remove_prefix(tab + 1);
            ++field;
        }
        rows.push_back(std::move(row));
    }
    Store& st = *store_;
    for (auto& row : rows) {
        uint32_t slot = st.addSlot(RowStatus::NewModified);
        RowEdit& e = st.edit(slot);
        for (int c = 0; c < ncols; ++c) {
            // Columns without a value, including those the line did not reach, are neither stored
            // nor marked as modified.
            if (row[size_t(c)].isNull()) continue;
            st.cols[size_t(c)].store(slot, row[size_t(c)]);
            e.modified[size_t(c)] = 1;
        }
        st.buf[0].push_back(slot);
    }
    st.touch();
    return long(rows.size());
}

// Adds its own codes to those of importString: -8 for another extension, -5 when the file does not
// open, -2 when it is empty; -4 also stands for unreadable encoding.
long DataStore::importFile(const std::string& path, long startRow, long endRow, int startColumn,
                           int endColumn, int dwStartColumn) {
    size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : Lower(path.substr(dot + 1));
    if (ext != "txt") {
        fail("only tab-separated .txt files can be imported");
        return -8;
    }
    // Binary mode keeps the bytes as they are; importString removes the carriage returns itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail("cannot open " + path);
        return -5;
    }
    std::ostringstream data;
    data << in.rdbuf();
    std::string text = data.str();
    if (text.empty()) {
        fail(path + " is empty");
        return -2;
    }
    // Files the users keep are GBK text; UTF-8 files (with or without the byte-order mark some editors
    // write) are taken as they are. Bytes that are neither are refused rather than stored as they stand.
    const bool marked = text.starts_with("\xEF\xBB\xBF");
    if (marked) text.erase(0, 3);
    // UTF-8 is tried first because many UTF-8 texts also decode as GBK, into wrong characters. A
    // file with the mark is never tried as GBK.
    if (!isUtf8(text)) {
        std::optional<std::string> gbk = marked ? std::nullopt : fromGbk(text);
        if (!gbk) {
            fail(path + " is neither GBK nor UTF-8 text");
            return -4;
        }
        text = std::move(*gbk);
    }
    return importString(text, startRow, endRow, startColumn, endColumn, dwStartColumn);
}

}  // namespace vt::dw
