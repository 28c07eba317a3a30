// The PDF writer's page streams compressed beside the drawing of the pages after them, and the drawing
// never waiting for it. A thread of the packer's own compresses the streams handed in, in their order;
// what it has not taken yet when the drawing wants it done (at the document's end, or when more pages
// wait than a few) the drawing thread compresses itself, so a busy machine that leaves the packer's
// thread without a processor costs the drawing only the compression it would have done anyway. The
// drawing waits only at the document's end, and only for the one stream the thread is compressing.
// Each thread frees only the memory it took (a free into the other's heap waits for its lock, and for
// the other thread to be given a processor again when it was put aside holding it): the pages' buffers
// go back to the drawing for the next pages (spare), the compressed streams back to the thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vt::print {

class StreamPacker {
  public:
    // A packed stream's object body: the stream object of its data (pdf_syntax.h's streamObject).
    using Write = std::function<void(int object, std::string_view body)>;

    StreamPacker() = default;
    ~StreamPacker();
    StreamPacker(const StreamPacker&) = delete;
    StreamPacker& operator=(const StreamPacker&) = delete;

    // Hands in the stream of object `object`, to be compressed at `level` (pdf_syntax.h).
    void add(int object, std::string data, int level);
    // Writes the streams compressed since the last call, in the calling thread; with `all`, every stream
    // handed in (compressing those the thread has not taken).
    void collect(const Write& write, bool all);
    // An empty buffer for the next page's stream: one that an earlier page's filled, when there is one.
    std::string spare();

  private:
    struct Stream {
        int object = 0;
        std::string data;  // the stream's data
        std::string body;  // the object's body, once compressed
        int level = 0;
        bool drawing = false;  // compressed by the drawing thread
    };
    static constexpr size_t kMostWaiting = 4;  // pages whose streams wait to be taken, at most
    void run();
    void keepSpare(std::string& data);  // in the drawing thread

    std::mutex mutex_;
    std::condition_variable wake_;  // a stream handed in, or the end
    std::condition_variable done_;  // the thread's stream compressed
    std::deque<Stream> waiting_;
    std::vector<Stream> packed_;
    std::vector<std::string> thrown_;  // the thread's bodies, written, for it to free
    std::string spare_;                // the drawing's
    bool packing_ = false;             // the thread compresses a stream
    bool stop_ = false;
    std::thread thread_;  // started with the first stream
};

}  // namespace vt::print
