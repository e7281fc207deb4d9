#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

struct z_stream_s;

namespace FILECACHE {

// A zlib deflate stream that hands its output on in pieces of at most 1024 bytes.
// One object serves many streams in turn: zlib's state (a few hundred KiB) is
// made once and reset for every further stream.
class DeflateStream {
public:
    // Receives one piece of output; a result below 0 stops the stream with that result.
    using Sink = std::function<int32_t(const uint8_t* data, size_t length)>;

    DeflateStream();
    ~DeflateStream();
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;

    // Starts a new stream, dropping what an unfinished one held. level 1..10
    // (10 is taken as zlib's best); 0, or 0x80000003 when the stream cannot start.
    int32_t begin(int level);
    // Feeds input; with finish set the stream is completed. 0, the sink's failure,
    // or 0x80000003 for a stream error.
    int32_t feed(const uint8_t* data, size_t length, bool finish, const Sink& sink);

private:
    std::unique_ptr<z_stream_s> m_stream;
    bool m_started = false;
    int m_level = 0;
};

} // namespace FILECACHE
