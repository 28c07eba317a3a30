// The rows of a long read taken on a thread beside the reading one (PipelinedSink).
#include "sql/pipelined_sink.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "text/invariant.h"

namespace vt::sql {

namespace {
// The texts of a batch: a row whose texts are longer gets a batch of its own, as long as they are.
constexpr size_t kBatchBytes = 1024 * 1024;
// The batches of a read, one filled while the thread takes the others: each made when the read first needs
// it, the third and fourth only when the thread falls behind (it looks for a batch every kLookEvery).
constexpr size_t kBatches = 4;
// How often the thread looks for the next batch while it has none. The reading thread wakes it only at the
// end of the read: a thread woken by another is put on the waker's processor when none is idle, where it
// takes the reading thread's time; woken by its own timer it runs where it ran before.
constexpr std::chrono::microseconds kLookEvery{500};

bool holdsBytes(const Cell& c) {
    return c.kind == Cell::Kind::Text || c.kind == Cell::Kind::Blob;
}
}  // namespace

PipelinedSink::PipelinedSink(RowSink& target) : target_(target) {}

PipelinedSink::~PipelinedSink() {
    // Left without end() (the read threw): the rows batched are not wanted.
    refused_ = true;
    stop();
}

void PipelinedSink::columns(const std::vector<ColumnInfo>& cols) {
    target_.columns(cols);
}

Cell* PipelinedSink::rowSpace(size_t width) {
    if (direct_ < kDirectRows || refused_.load(std::memory_order_relaxed)) return nullptr;
    if (!thread_.joinable()) start(width);
    if (width != width_) return nullptr;
    if (filling_->rows == batchRows_) handOn();
    return next();
}

bool PipelinedSink::row(std::span<const Cell> cells) {
    if (direct_ < kDirectRows) {
        ++direct_;
        return target_.row(cells);
    }
    if (refused_.load(std::memory_order_relaxed)) return false;
    // Read in place by a back-end that asked rowSpace, else copied there now.
    Cell* const slot = rowSpace(cells.size());
    VT_ASSERT(slot, "every row of a read has the same cells");
    if (cells.data() != slot) std::copy(cells.begin(), cells.end(), slot);
    size_t need = 0;
    for (const Cell& c : cells)
        if (holdsBytes(c)) need += c.s.size();
    if (filling_->rows > 0 && filling_->used + need > filling_->capacity) {
        // The texts do not fit beside the batch's: the row opens the next batch.
        spill_.assign(next(), next() + width_);
        handOn();
        std::copy(spill_.begin(), spill_.end(), next());
    }
    Batch& b = *filling_;
    if (need > b.capacity) {  // the batch is empty: nothing points into its bytes yet
        b.bytes = std::make_unique_for_overwrite<char[]>(need);
        b.capacity = need;
    }
    Cell* out = next();
    for (size_t i = 0; i < width_; ++i) {
        if (!holdsBytes(out[i]) || out[i].s.empty()) continue;
        char* at = b.bytes.get() + b.used;
        std::memcpy(at, out[i].s.data(), out[i].s.size());
        out[i].s = std::string_view(at, out[i].s.size());
        b.used += out[i].s.size();
    }
    ++b.rows;
    return true;
}

std::unique_ptr<PipelinedSink::Batch> PipelinedSink::made() const {
    auto b = std::make_unique<Batch>();
    b->cells.resize(batchRows_ * width_);
    b->bytes = std::make_unique_for_overwrite<char[]>(kBatchBytes);
    b->capacity = kBatchBytes;
    return b;
}

void PipelinedSink::start(size_t width) {
    width_ = width;
    batchRows_ = batchRows(width);
    // The batches of an earlier read of the same width are taken again.
    if (batches_.empty() || batches_.front()->cells.size() != batchRows_ * width) {
        batches_.clear();
        batches_.push_back(made());
    }
    filling_ = batches_[0].get();
    full_.clear();
    free_.clear();
    for (size_t i = 1; i < batches_.size(); ++i) free_.push_back(batches_[i].get());
    finished_ = false;
    thread_ = std::thread([this] { take(); });
}

void PipelinedSink::handOn() {
    std::unique_lock<std::mutex> lock(mutex_);
    full_.push_back(filling_);
    if (free_.empty() && batches_.size() < kBatches) {
        lock.unlock();
        batches_.push_back(made());
        filling_ = batches_.back().get();
        return;
    }
    freed_.wait(lock, [this] { return !free_.empty(); });
    filling_ = free_.front();
    free_.pop_front();
}

void PipelinedSink::take() {
    for (;;) {
        Batch* b;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            while (full_.empty() && !finished_) filled_.wait_for(lock, kLookEvery);
            if (full_.empty()) return;
            b = full_.front();
            full_.pop_front();
        }
        if (!refused_.load(std::memory_order_relaxed)) {
            try {
                const size_t rows = b->rows;
                for (size_t r = 0; r < rows; ++r) {
                    if (!target_.row(std::span<const Cell>(b->cells.data() + r * width_, width_))) {
                        refused_ = true;
                        break;
                    }
                }
            } catch (...) {
                thrown_ = std::current_exception();
                refused_ = true;
            }
        }
        b->rows = 0;
        b->used = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            free_.push_back(b);
        }
        freed_.notify_one();
    }
}

void PipelinedSink::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (filling_->rows > 0) full_.push_back(filling_);
        filling_ = nullptr;
        finished_ = true;
    }
    filled_.notify_one();
    thread_.join();
}

void PipelinedSink::end() {
    stop();
    direct_ = 0;
    refused_ = false;
    if (std::exception_ptr thrown = std::exchange(thrown_, nullptr)) std::rethrow_exception(thrown);
}

}  // namespace vt::sql
