// The sink that takes a long read's rows on a thread beside the reading one: every row reaches its target
// once, in the order read, with the cells as they were read (texts included, which the reader overwrites
// after each row); a short read stays on the reading thread; a row refused stops the read and nothing
// after it arrives; what the target throws comes back from end(); the sink takes a second read after it.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sql/pipelined_sink.h"

namespace vt::sql {
namespace {

constexpr long kDirect = PipelinedSink::kDirectRows;
constexpr long kBatch = static_cast<long>(PipelinedSink::batchRows(4));

// The text of row k: mostly short, now and then longer than a batch holds.
std::string textOf(long k) {
    if (k % 7919 == 5) return std::string(1536 * 1024, static_cast<char>('a' + k % 26));
    return "湘A" + std::to_string(k * 7);
}

// What the target saw: each row as text, and the threads it was called on.
struct Seen final : RowSink {
    std::vector<std::string> rows;
    std::set<std::thread::id> threads;
    long refuseAt = -1, throwAt = -1;
    bool row(std::span<const Cell> cells) override {
        threads.insert(std::this_thread::get_id());
        const long k = cells[0].i;
        if (k == throwAt) throw std::runtime_error("no room for row " + std::to_string(k));
        std::string r = std::to_string(k) + "|" + std::string(cells[1].s) + "|" +
                        std::to_string(static_cast<int>(cells[2].kind)) + "|" + std::to_string(cells[3].d);
        rows.push_back(std::move(r));
        return k != refuseAt;
    }
};

std::string expectedRow(long k) {
    const bool null = k % 5 == 0;
    return std::to_string(k) + "|" + textOf(k) + "|" +
           std::to_string(static_cast<int>(null ? Cell::Kind::Null : Cell::Kind::Integer)) + "|" +
           std::to_string(k * 0.5);
}

// Reads rows 0..count-1 into `sink` as a back-end does, one reused text rewritten for every row, the cells
// in the place the sink gives (`inPlace`) or in a reused set of the reader's own; answers the rows read
// before the sink refused one (that one included).
long readInto(RowSink& sink, long count, bool inPlace = true) {
    std::vector<Cell> own(4);
    std::string text;
    long read = 0;
    for (long k = 0; k < count; ++k) {
        Cell* space = inPlace ? sink.rowSpace(own.size()) : nullptr;
        std::span<Cell> cells(space ? space : own.data(), own.size());
        text = textOf(k);
        cells[0].kind = Cell::Kind::Integer;
        cells[0].i = k;
        cells[1].kind = Cell::Kind::Text;
        cells[1].s = text;
        cells[2] = Cell();
        if (k % 5 != 0) cells[2].kind = Cell::Kind::Integer, cells[2].i = k;
        cells[3].kind = Cell::Kind::Real;
        cells[3].d = k * 0.5;
        ++read;
        if (!sink.row(cells)) break;
        text.assign(text.size(), '#');  // the back-end's next row overwrites what the cells pointed at
    }
    sink.end();
    return read;
}

TEST(PipelinedSinkTest, EveryRowArrivesOnceInOrderWithItsCells) {
    struct Case {
        const char* name;
        long rows;
    } cases[] = {
        {"none", 0},
        {"one", 1},
        {"every row straight", kDirect},
        {"one past the straight rows", kDirect + 1},
        {"a batch and a row past them", kDirect + kBatch + 1},
        {"many batches, long texts among them", kDirect + 12 * kBatch + 17},
    };
    for (const Case& c : cases)
        for (bool inPlace : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (inPlace ? ", read in place" : ", read apart"));
            Seen seen;
            PipelinedSink sink(seen);
            EXPECT_EQ(readInto(sink, c.rows, inPlace), c.rows);
            ASSERT_EQ(static_cast<long>(seen.rows.size()), c.rows);
            for (long k = 0; k < c.rows; ++k)
                ASSERT_EQ(seen.rows[static_cast<size_t>(k)], expectedRow(k)) << k;
            // A read no longer than the straight rows is taken on the reading thread alone.
            if (c.rows <= kDirect) {
                for (std::thread::id t : seen.threads) EXPECT_EQ(t, std::this_thread::get_id());
            }
        }
}

TEST(PipelinedSinkTest, ARefusedRowStopsTheReadAndNothingAfterItArrives) {
    for (long refuse : {10L, kDirect - 1, kDirect + 3, kDirect + 5 * kBatch + 2}) {
        SCOPED_TRACE(refuse);
        Seen seen;
        seen.refuseAt = refuse;
        PipelinedSink sink(seen);
        const long read = readInto(sink, kDirect + 200 * kBatch);
        ASSERT_EQ(static_cast<long>(seen.rows.size()), refuse + 1);
        EXPECT_EQ(seen.rows.back(), expectedRow(refuse));
        // The reader learns of it within the rows batched meanwhile, not at the end of the read.
        EXPECT_LT(read, refuse + 8 * kBatch);
    }
}

TEST(PipelinedSinkTest, WhatTheTargetThrowsComesBackFromEndAndTheSinkReadsAgain) {
    Seen seen;
    seen.throwAt = kDirect + 3 * kBatch;
    PipelinedSink sink(seen);
    EXPECT_THROW(readInto(sink, kDirect + 100 * kBatch), std::runtime_error);
    EXPECT_EQ(static_cast<long>(seen.rows.size()), seen.throwAt);

    // The same sink, a second read: every row of it, in order.
    Seen again;
    PipelinedSink second(again);
    EXPECT_EQ(readInto(second, kDirect + 3 * kBatch), kDirect + 3 * kBatch);
    seen.throwAt = -1;
    seen.rows.clear();
    EXPECT_EQ(readInto(sink, kDirect + 3 * kBatch), kDirect + 3 * kBatch);
    ASSERT_EQ(seen.rows.size(), again.rows.size());
    EXPECT_EQ(seen.rows, again.rows);
}

TEST(PipelinedSinkTest, ASinkLeftInTheMiddleOfARead) {
    // The reader threw before the read's end: the sink goes without end() and the rows it held are dropped.
    Seen seen;
    {
        PipelinedSink sink(seen);
        std::vector<Cell> cells(4);
        cells[1].kind = Cell::Kind::Text;
        for (long k = 0; k < kDirect + 10 * kBatch; ++k) {
            cells[0].i = k;
            cells[1].s = "x";
            ASSERT_TRUE(sink.row(cells));
        }
    }
    EXPECT_GE(static_cast<long>(seen.rows.size()), kDirect);
    EXPECT_LE(static_cast<long>(seen.rows.size()), kDirect + 10 * kBatch);
}

}  // namespace
}  // namespace vt::sql
