/*
 * Wraps zlib inflation as a push interface: begin() readies the stream, feed() takes compressed
 * input in pieces of any size and passes output to the sink as it appears. The end may fall in any
 * piece, so the finished and trailing flags carry over between calls until the next begin().
 */
#include "FileCache/fcache_InflateStream.h"

#include <zlib.h>

namespace FILECACHE {

namespace {
    constexpr size_t kPieceSize = 1024;
    constexpr int32_t kStreamError = static_cast<int32_t>(0x80000003);
} // namespace

InflateStream::InflateStream()
    : m_stream(new z_stream_s())
{
}

InflateStream::~InflateStream()
{
    if (m_started)
        inflateEnd(m_stream.get());
}

int32_t InflateStream::begin()
{
    m_finished = false;
    m_trailing = false;
    if (m_started) {
        // A reset keeps zlib's allocated state; only if it fails is the state freed and built
        // again below.
        if (inflateReset(m_stream.get()) == Z_OK)
            return 0;
        inflateEnd(m_stream.get());
        m_started = false;
    }
    *m_stream = z_stream_s();
    if (inflateInit(m_stream.get()) != Z_OK)
        return kStreamError;
    m_started = true;
    return 0;
}

int32_t InflateStream::feed(const uint8_t* data, size_t length, const Sink& sink)
{
    if (!m_started)
        return kStreamError;
    if (length == 0)
        return 0;
    if (m_finished) {
        m_trailing = true;
        return 0;
    }
    uint8_t out[kPieceSize];
    size_t offset = 0;
    while (offset < length && !m_finished) {
        // zlib counts input in a uInt, which can be narrower than size_t, so long input goes in
        // slices: 3 GiB takes three of 1 GiB.
        const size_t slice = length - offset > 0x40000000u ? 0x40000000u : length - offset;
        m_stream->next_in = const_cast<Bytef*>(data + offset);
        m_stream->avail_in = static_cast<uInt>(slice);
        // A full output buffer may mean that more output is pending, so the loop goes on even when
        // all input is consumed.
        do {
            m_stream->next_out = out;
            m_stream->avail_out = kPieceSize;
            const int status = inflate(m_stream.get(), Z_SYNC_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return kStreamError;
            const size_t produced = kPieceSize - m_stream->avail_out;
            if (produced > 0) {
                const int32_t result = sink(out, produced);
                if (result < 0)
                    return result;
            }
            if (status == Z_STREAM_END) {
                m_finished = true;
                // Input is left over either inside this slice or in slices not yet offered.
                m_trailing = m_stream->avail_in > 0 || offset + slice < length;
                break;
            }
            // Z_BUF_ERROR only means that no progress was possible; without output, the stream
            // waits for more input.
            if (status == Z_BUF_ERROR && produced == 0)
                break;
        } while (m_stream->avail_in > 0 || m_stream->avail_out == 0);
        offset += slice;
    }
    return 0;
}

} // namespace FILECACHE
