#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

struct z_stream_s;

namespace FILECACHE {

// A zlib inflate stream that hands its output on in pieces of at most 1024 bytes.
// One object serves many streams in turn; zlib's state is made once and reset.
class InflateStream {
public:
    // Receives one piece of output; a result below 0 stops the stream with that result.
    using Sink = std::function<int32_t(const uint8_t* data, size_t length)>;

    InflateStream();
    ~InflateStream();
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    // Starts a new stream, dropping what an unfinished one held; 0, or
    // 0x80000003 when the stream cannot start.
    int32_t begin();
    // Feeds input: 0, the sink's failure, or 0x80000003 for damaged data.
    // Input after the end of the stream is ignored.
    int32_t feed(const uint8_t* data, size_t length, const Sink& sink);
    // True once the stream's end marker and check value have been read.
    bool isFinished() const { return m_finished; }
    // True when input came after the end of the stream.
    bool hasTrailingInput() const { return m_trailing; }

private:
    std::unique_ptr<z_stream_s> m_stream;
    bool m_started = false;
    bool m_finished = false;
    bool m_trailing = false;
};

} // namespace FILECACHE
