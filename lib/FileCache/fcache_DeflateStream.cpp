/*
 * Compresses input with zlib and hands the output to the caller's sink by way of a small stack
 * buffer. begin() has to succeed before feed() takes input; feed() may then run many times, the
 * last time with finish set. The zlib state stays allocated between streams, and m_started tells
 * whether there is one to reset or free.
 */
#include "FileCache/fcache_DeflateStream.h"

#include <zlib.h>

namespace FILECACHE {

namespace {
    constexpr size_t kPieceSize = 1024;
    constexpr int32_t kStreamError = static_cast<int32_t>(0x80000003);
} // namespace

DeflateStream::DeflateStream()
    : m_stream(new z_stream_s())
{
}

DeflateStream::~DeflateStream()
{
    if (m_started)
        deflateEnd(m_stream.get());
}

int32_t DeflateStream::begin(int level)
{
    if (level < 1)
        return kStreamError;
    const int zlibLevel = level > Z_BEST_COMPRESSION ? Z_BEST_COMPRESSION : level;
    if (m_started) {
        // A fresh stream takes new parameters without flushing anything.
        if (deflateReset(m_stream.get()) == Z_OK
            && (zlibLevel == m_level || deflateParams(m_stream.get(), zlibLevel, Z_DEFAULT_STRATEGY) == Z_OK)) {
            m_level = zlibLevel;
            return 0;
        }
        // The state could not be reused, so it is freed and built anew below; m_started is cleared
        // so that the destructor cannot free it twice if that fails.
        deflateEnd(m_stream.get());
        m_started = false;
    }
    *m_stream = z_stream_s();
    if (deflateInit(m_stream.get(), zlibLevel) != Z_OK)
        return kStreamError;
    m_started = true;
    m_level = zlibLevel;
    return 0;
}

int32_t DeflateStream::feed(const uint8_t* data, size_t length, bool finish, const Sink& sink)
{
    if (!m_started)
        return kStreamError;
    uint8_t out[kPieceSize];
    size_t offset = 0;
    // zlib counts input in 32-bit units: feed large inputs in slices.
    do {
        const size_t slice = length - offset > 0x40000000u ? 0x40000000u : length - offset;
        // Only the last slice may finish the stream: 2.5 GiB go in as 1, 1 and 0.5 GiB.
        const bool lastSlice = offset + slice == length;
        m_stream->next_in = const_cast<Bytef*>(data ? data + offset : nullptr);
        m_stream->avail_in = static_cast<uInt>(slice);
        const int flush = finish && lastSlice ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        do {
            m_stream->next_out = out;
            m_stream->avail_out = kPieceSize;
            status = deflate(m_stream.get(), flush);
            // Z_BUF_ERROR is no failure: it means that no progress was possible, as after an
            // output that filled the buffer exactly.
            if (status == Z_STREAM_ERROR)
                return kStreamError;
            const size_t produced = kPieceSize - m_stream->avail_out;
            if (produced > 0) {
                const int32_t result = sink(out, produced);
                if (result < 0)
                    return result;
            }
        } while (m_stream->avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        offset += slice;
    } while (offset < length);
    return 0;
}

} // namespace FILECACHE
