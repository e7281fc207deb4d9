/*
 * Builds whole transfers and 64-bit positioning from single FileAccessor calls by repeating them
 * until the full count or distance is covered. The functions keep no state of their own; they move
 * the position of the accessor they are given. After an error the position stays where the last
 * successful call left it.
 */
#include "FileCache/fcache_AccessorIo.h"

#include "FileCache/fcache_FileAccessor.h"

#include <cstdint>

namespace FILECACHE {
namespace AccessorIo {

    namespace {
        constexpr int32_t kAccessFailure = static_cast<int32_t>(0x80000004);
        constexpr uint64_t kLargestSeek = INT32_MAX;
    } // namespace

    // The end of the file is no error: the result is 0 and bytesRead is smaller than count, so
    // callers that need every byte must compare the two.
    int32_t readFully(FileAccessor& accessor, void* buffer, uint32_t count, uint32_t* bytesRead)
    {
        uint8_t* const bytes = static_cast<uint8_t*>(buffer);
        uint32_t total = 0;
        while (total < count) {
            uint32_t got = 0;
            const int32_t result = accessor.read(bytes + total, count - total, &got);
            if (result < 0) {
                if (bytesRead)
                    *bytesRead = total;
                return result;
            }
            if (result == 1 || got == 0)
                break;
            total += got;
        }
        if (bytesRead)
            *bytesRead = total;
        return 0;
    }

    int32_t writeFully(FileAccessor& accessor, const void* data, uint32_t count)
    {
        const uint8_t* const bytes = static_cast<const uint8_t*>(data);
        uint32_t total = 0;
        while (total < count) {
            uint32_t written = 0;
            const int32_t result = accessor.write(bytes + total, count - total, &written);
            if (result < 0)
                return result;
            // A call that succeeds without writing anything would otherwise repeat forever.
            if (written == 0)
                return kAccessFailure;
            total += written;
        }
        return 0;
    }

    int32_t writeZeros(FileAccessor& accessor, uint32_t count)
    {
        static const uint8_t zeros[4] = {};
        while (count > 0) {
            // Seven zeros go out as a piece of four and one of three.
            const uint32_t piece = count > sizeof(zeros) ? sizeof(zeros) : count;
            const int32_t result = writeFully(accessor, zeros, piece);
            if (result < 0)
                return result;
            count -= piece;
        }
        return 0;
    }

    int32_t seekForward(FileAccessor& accessor, uint64_t distance)
    {
        // A distance of 5000000000 becomes two steps of 2147483647 and one of 705032706. Distance
        // 0 still makes one seek, so an accessor that cannot seek reports its error.
        do {
            const uint64_t step = distance > kLargestSeek ? kLargestSeek : distance;
            const int32_t result = accessor.seek(1, static_cast<int32_t>(step));
            if (result < 0)
                return result;
            distance -= step;
        } while (distance > 0);
        return 0;
    }

    int32_t seekTo(FileAccessor& accessor, uint64_t position)
    {
        // One seek where it reaches: a read-only file may then stay within what it read ahead.
        if (position <= kLargestSeek)
            return accessor.seek(0, static_cast<int32_t>(position));
        // Larger positions start over from the beginning: 3000000000 is reached by steps of
        // 2147483647 and 852516353.
        const int32_t result = accessor.seek(0, 0);
        if (result < 0)
            return result;
        return position > 0 ? seekForward(accessor, position) : 0;
    }

} // namespace AccessorIo
} // namespace FILECACHE
