// A sink that takes the rows of a long read on a thread of its own: the back-end reads the next rows while
// the rows before them are taken (a retrieve's appends into its column store beside the driver's reads).
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "sql/transaction.h"

namespace vt::sql {

// Hands the rows of a read to `target`, in the order read. The first rows go to it straight, on the reading
// thread, so that a short read starts no thread; past them each row is copied into a batch, and the batches
// are handed to `target` on a thread of this sink. `target` must then touch nothing the reading thread
// uses, and nothing may look at what it fills until end() has returned, which the read calls after its last
// row (Transaction::queryCells does). A row `target` refuses stops the read at the next row read; the rows
// already batched behind it are not handed. What `target` throws on the thread is thrown again by end().
// The reading thread does not wake the sink's thread for a batch: that thread looks for the next one now and
// then, so that on a machine whose processors are all taken it runs beside the reading thread, not on its
// processor.
class PipelinedSink final : public RowSink {
  public:
    explicit PipelinedSink(RowSink& target);
    ~PipelinedSink() override;
    PipelinedSink(const PipelinedSink&) = delete;
    PipelinedSink& operator=(const PipelinedSink&) = delete;

    void columns(const std::vector<ColumnInfo>& cols) override;
    // Past the first rows, the next row's place in the batch being filled.
    Cell* rowSpace(size_t width) override;
    bool row(std::span<const Cell> cells) override;
    // Waits until every row read has been handed; the sink may then take another read.
    void end() override;

    // The rows handed straight before the thread takes over.
    static constexpr long kDirectRows = 4096;
    // The rows of a batch of rows `width` cells wide: a batch holds about the same cells whatever the width,
    // enough that the thread takes a few hundred batches in a read of a million rows, not thousands.
    static constexpr size_t kBatchCells = 40 * 1024;
    static constexpr size_t batchRows(size_t width) {
        return std::max<size_t>(1, kBatchCells / std::max<size_t>(1, width));
    }

  private:
    struct Batch {
        std::vector<Cell> cells;  // batchRows(width_) rows of `width_` cells
        std::unique_ptr<char[]> bytes;
        size_t capacity = 0, used = 0;  // of `bytes`: the texts and blobs of the batch's cells
        size_t rows = 0;
    };

    void start(size_t width);
    // A batch for the read's rows, its texts' bytes left untouched until rows are copied in.
    std::unique_ptr<Batch> made() const;
    // Hands the batch being filled to the thread and takes a free one: a new one while the read has made
    // fewer than it may, else the next the thread frees, waited for.
    void handOn();
    void take();  // the thread's loop
    Cell* next() { return filling_->cells.data() + filling_->rows * width_; }
    void stop();

    RowSink& target_;
    long direct_ = 0;
    size_t width_ = 0, batchRows_ = 0;
    std::vector<std::unique_ptr<Batch>> batches_;
    Batch* filling_ = nullptr;
    std::vector<Cell> spill_;  // a row moved to the next batch
    std::mutex mutex_;
    std::condition_variable filled_, freed_;
    std::deque<Batch*> full_, free_;
    bool finished_ = false;
    std::atomic<bool> refused_{false};
    std::exception_ptr thrown_;
    std::thread thread_;
};

}  // namespace vt::sql
