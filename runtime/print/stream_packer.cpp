// The PDF writer's page streams compressed beside the drawing (see stream_packer.h).
#include "print/stream_packer.h"

#include <system_error>

#include "print/pdf_syntax.h"

namespace vt::print {

StreamPacker::~StreamPacker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void StreamPacker::add(int object, std::string data, int level) {
    std::unique_lock<std::mutex> lock(mutex_);
    waiting_.push_back({object, std::move(data), {}, level, false});
    if (!thread_.joinable() && !stop_) {
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            stop_ = true;  // no thread to be had: the drawing compresses every stream itself
        }
    }
    if (waiting_.size() <= kMostWaiting && !stop_) {
        lock.unlock();
        wake_.notify_one();
        return;
    }
    // The thread is behind (or there is none): the drawing takes the oldest stream itself.
    Stream s = std::move(waiting_.front());
    waiting_.pop_front();
    lock.unlock();
    s.body = streamObject(s.data, s.level);
    s.drawing = true;
    lock.lock();
    packed_.push_back(std::move(s));
}

std::string StreamPacker::spare() {
    std::string buffer = std::move(spare_);
    spare_ = std::string();
    buffer.clear();
    return buffer;
}

void StreamPacker::collect(const Write& write, bool all) {
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex_);
        std::vector<Stream> ready = std::move(packed_);
        packed_.clear();
        Stream own;
        const bool take = all && !waiting_.empty();
        if (take) {
            own = std::move(waiting_.front());
            waiting_.pop_front();
        }
        const bool wait = all && !take && packing_;
        lock.unlock();
        std::vector<std::string> thrown;
        for (Stream& s : ready) {
            write(s.object, s.body);
            keepSpare(s.data);
            if (!s.drawing) thrown.push_back(std::move(s.body));
        }
        if (!thrown.empty()) {
            lock.lock();
            for (std::string& body : thrown) thrown_.push_back(std::move(body));
            lock.unlock();
        }
        if (take) {
            write(own.object, streamObject(own.data, own.level));
            keepSpare(own.data);
        } else if (wait) {
            lock.lock();
            done_.wait(lock, [this] { return !packing_; });
        } else if (ready.empty()) {
            return;
        }
        if (!all) return;
    }
}

void StreamPacker::keepSpare(std::string& data) {
    if (data.capacity() > spare_.capacity()) spare_.swap(data);
}

void StreamPacker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
        if (stop_) return;
        Stream s = std::move(waiting_.front());
        waiting_.pop_front();
        std::vector<std::string> thrown = std::move(thrown_);
        thrown_.clear();
        packing_ = true;
        lock.unlock();
        thrown.clear();  // freed by the thread that made them
        s.body = streamObject(s.data, s.level);
        lock.lock();
        packed_.push_back(std::move(s));
        packing_ = false;
        done_.notify_one();
    }
}

}  // namespace vt::print
