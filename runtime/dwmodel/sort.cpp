// Sorting the rows of a buffer. Each key becomes one unsigned number per row that orders as the key does
// (null lowest, descending keys inverted): whole numbers, dates and times offset by the smallest value,
// doubles by their bits, texts by the rank of each distinct text among the column's texts. When the keys of
// a row fit in 64 bits together they are packed into one number and the (key, row) pairs are sorted by a
// stable radix sort; otherwise the rows are sorted stably by comparing the keys one after the other.
// Expressions, full decimals and columns of no known type are compared as Values.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "dwmodel/storage.h"
#include "text/text.h"

namespace vt::dw {

namespace {

// One key of the sort in the row order: `ord` (null = 0, at most `top`) or, for a key compared as
// Values, `values`.
struct Key {
    bool desc = false;
    bool byValue = false;
    std::vector<uint64_t> ord;
    uint64_t top = 0;
    std::vector<Value> values;
};

// Position of the first byte where `a` and `b` differ, or the shorter length.
size_t firstDifference(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) return i + static_cast<size_t>(std::countr_zero(x ^ y) / 8);
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// The bytes of the UTF-8 character that starts with `lead` (1 for a byte that starts none).
size_t utf8Length(unsigned char lead) {
    int ones = std::countl_one(lead);
    return ones >= 2 && ones <= 4 ? size_t(ones) : 1;
}

// The expression language's text order (compareText), with the code-page form of each character looked
// up once per sort instead of converted at every comparison.
class TextOrder {
  public:
    int compare(std::string_view a, std::string_view b) {
        size_t i = firstDifference(a, b);
        if (i == std::min(a.size(), b.size())) return a.size() < b.size() ? -1 : (a.size() > b.size());
        auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca < 0x80 && cb < 0x80) return ca < cb ? -1 : 1;
        while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80) --i;
        std::string_view charA = a.substr(i, utf8Length(static_cast<unsigned char>(a[i])));
        std::string_view charB = b.substr(i, utf8Length(static_cast<unsigned char>(b[i])));
        const std::string& ga = codePage(charA);
        const std::string& gb = codePage(charB);
        int c = ga == gb ? charA.compare(charB) : ga.compare(gb);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

  private:
    const std::string& codePage(std::string_view ch) {
        uint64_t id = ch.size();
        for (char c : ch) id = id << 8 | static_cast<unsigned char>(c);
        auto it = cache_.find(id);
        if (it == cache_.end()) it = cache_.emplace(id, toGbk(ch)).first;
        return it->second;
    }
    std::unordered_map<uint64_t, std::string> cache_;
};

uint64_t bitsFor(uint64_t top) {
    return top == 0 ? 0 : 64 - std::countl_zero(top);
}

// Whole numbers: the offset from the smallest, so that the spread decides the width.
void intKey(const Column& col, const std::vector<uint32_t>& rows, Key& key) {
    const size_t n = rows.size();
    key.ord.resize(n);
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    for (size_t r = 0; r < n; ++r) {
        if (col.isNull(rows[r])) continue;
        int64_t x = col.intAt(rows[r]);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    if (lo > hi) return;  // all null
    uint64_t spread = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
    if (spread == UINT64_MAX) {
        // No room for null below the values: rank the distinct values instead.
        std::vector<int64_t> distinct;
        for (size_t r = 0; r < n; ++r)
            if (!col.isNull(rows[r])) distinct.push_back(col.intAt(rows[r]));
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        for (size_t r = 0; r < n; ++r) {
            if (col.isNull(rows[r])) continue;
            int64_t x = col.intAt(rows[r]);
            key.ord[r] =
                uint64_t(std::lower_bound(distinct.begin(), distinct.end(), x) - distinct.begin()) + 1;
        }
        key.top = distinct.size();
        return;
    }
    for (size_t r = 0; r < n; ++r)
        key.ord[r] = col.isNull(rows[r])
                         ? 0
                         : static_cast<uint64_t>(col.intAt(rows[r])) - static_cast<uint64_t>(lo) + 1;
    key.top = spread + 1;
}

// Doubles: their bits turned into an unsigned number of the same order. A NaN, which compares equal to
// everything, leaves the key to the Value comparison.
void doubleKey(const Column& col, const std::vector<uint32_t>& rows, Key& key) {
    const size_t n = rows.size();
    key.ord.resize(n);
    uint64_t lo = UINT64_MAX, hi = 0;
    for (size_t r = 0; r < n; ++r) {
        if (col.isNull(rows[r])) continue;
        double d = col.dblAt(rows[r]);
        if (std::isnan(d)) {
            key.ord.clear();
            key.byValue = true;
            key.values.resize(n);
            for (size_t k = 0; k < n; ++k)
                if (!col.isNull(rows[k])) key.values[k] = Value(col.dblAt(rows[k]));
            return;
        }
        if (d == 0) d = 0;  // -0 equals 0
        uint64_t u;
        std::memcpy(&u, &d, 8);
        u = (u >> 63) ? ~u : u | (uint64_t(1) << 63);
        key.ord[r] = u;
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    if (lo > hi) return;
    uint64_t spread = hi - lo;  // below 2^63 - 1 without NaNs: room for null
    for (size_t r = 0; r < n; ++r) key.ord[r] = col.isNull(rows[r]) ? 0 : key.ord[r] - lo + 1;
    key.top = spread + 1;
}

// The distinct texts of a column, numbered in the order first seen (open addressing on the texts).
class DistinctTexts {
  public:
    uint32_t id(std::string_view s) {
        if ((texts.size() + 1) * 2 > table_.size()) grow();
        size_t mask = table_.size() - 1;
        for (size_t h = std::hash<std::string_view>()(s) & mask;; h = (h + 1) & mask) {
            uint32_t e = table_[h];
            if (e == 0) {
                texts.push_back(s);
                table_[h] = static_cast<uint32_t>(texts.size());
                return table_[h] - 1;
            }
            if (texts[e - 1] == s) return e - 1;
        }
    }
    std::vector<std::string_view> texts;

  private:
    void grow() {
        std::vector<uint32_t> bigger(std::max<size_t>(64, table_.size() * 2), 0);
        size_t mask = bigger.size() - 1;
        for (size_t k = 0; k < texts.size(); ++k) {
            size_t h = std::hash<std::string_view>()(texts[k]) & mask;
            while (bigger[h] != 0) h = (h + 1) & mask;
            bigger[h] = static_cast<uint32_t>(k + 1);
        }
        table_.swap(bigger);
    }
    std::vector<uint32_t> table_;
};

// Texts: each distinct text is ranked once, so rows compare by rank.
void textKey(const Column& col, const std::vector<uint32_t>& rows, Key& key) {
    const size_t n = rows.size();
    key.ord.resize(n);
    DistinctTexts distinct;
    for (size_t r = 0; r < n; ++r)  // the text's number + 1, 0 for null
        key.ord[r] = col.isNull(rows[r]) ? 0 : uint64_t(distinct.id(col.textAt(rows[r]))) + 1;
    const std::vector<std::string_view>& texts = distinct.texts;
    std::vector<uint32_t> order(texts.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<uint32_t>(k);
    TextOrder text;
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return text.compare(texts[a], texts[b]) < 0; });
    std::vector<uint64_t> rank(texts.size() + 1);  // by number + 1; rank[0] = 0 for null
    uint64_t next = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k == 0 || text.compare(texts[order[k - 1]], texts[order[k]]) != 0) ++next;
        rank[order[k] + 1] = next;
    }
    for (uint64_t& o : key.ord) o = rank[o];
    key.top = next;
}

// Stable least-significant-digit radix sort of `a` on bits `from` to `to` (exclusive); `tmp` is scratch of
// the same size.
void radixSort(std::vector<uint64_t>& a, std::vector<uint64_t>& tmp, uint64_t from, uint64_t to) {
    constexpr int kDigit = 11;
    constexpr size_t kBuckets = size_t(1) << kDigit;
    std::vector<size_t> count(kBuckets);
    for (uint64_t shift = from; shift < to; shift += kDigit) {
        std::fill(count.begin(), count.end(), 0);
        for (uint64_t e : a) ++count[(e >> shift) & (kBuckets - 1)];
        if (std::find(count.begin(), count.end(), a.size()) != count.end()) continue;  // one digit for all
        size_t sum = 0;
        for (size_t& c : count) {
            size_t here = c;
            c = sum;
            sum += here;
        }
        for (uint64_t e : a) tmp[count[(e >> shift) & (kBuckets - 1)]++] = e;
        a.swap(tmp);
    }
}

}  // namespace

void orderSlots(std::vector<uint32_t>& rows, std::vector<SortInput>& inputs) {
    const size_t n = rows.size();
    std::vector<Key> keys(inputs.size());
    uint64_t totalBits = 0;
    bool packable = true;
    for (size_t k = 0; k < inputs.size(); ++k) {
        Key& key = keys[k];
        SortInput& in = inputs[k];
        key.desc = in.desc;
        if (!in.col) {
            key.byValue = true;
            key.values = std::move(in.values);
        } else if (in.col->kind == Storage::Double) {
            doubleKey(*in.col, rows, key);
        } else if (in.col->kind == Storage::Text) {
            textKey(*in.col, rows, key);
        } else {
            intKey(*in.col, rows, key);
        }
        if (key.byValue) {
            packable = false;
            continue;
        }
        if (key.desc)
            for (uint64_t& o : key.ord) o = key.top - o;
        totalBits += bitsFor(key.top);
    }
    const uint64_t posBits = bitsFor(n - 1);
    std::vector<uint32_t> sorted(n);
    if (packable && totalBits + posBits <= 64 && !keys.empty()) {
        // Each row's keys and its position in one number, sorted on the key bits: the memory of the first
        // key holds them, the second key's (when there is one) is the scratch.
        std::vector<uint64_t> packed = std::move(keys[0].ord);
        uint64_t width = bitsFor(keys[0].top);
        for (size_t k = 1; k < keys.size(); ++k) {
            uint64_t w = bitsFor(keys[k].top);
            for (size_t r = 0; r < n; ++r) packed[r] = packed[r] << w | keys[k].ord[r];
            width += w;
        }
        for (size_t r = 0; r < n; ++r) packed[r] = packed[r] << posBits | r;
        std::vector<uint64_t> tmp = keys.size() > 1 ? std::move(keys[1].ord) : std::vector<uint64_t>();
        tmp.resize(n);
        radixSort(packed, tmp, posBits, posBits + width);
        const uint64_t posMask = (uint64_t(1) << posBits) - 1;
        for (size_t r = 0; r < n; ++r) sorted[r] = rows[packed[r] & posMask];
    } else {
        std::vector<uint32_t> order(n);
        for (size_t r = 0; r < n; ++r) order[r] = static_cast<uint32_t>(r);
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            for (const Key& key : keys) {
                int c;
                if (key.byValue) {
                    c = compareValues(key.values[a], key.values[b]);
                    if (key.desc) c = -c;
                } else {
                    c = key.ord[a] < key.ord[b] ? -1 : (key.ord[a] > key.ord[b]);
                }
                if (c != 0) return c < 0;
            }
            return false;
        });
        for (size_t r = 0; r < n; ++r) sorted[r] = rows[order[r]];
    }
    rows = std::move(sorted);
}

}  // namespace vt::dw
