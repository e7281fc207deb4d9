/*
 * Reads and writes the parts of a binary record: integers in either byte order, zero-padded text
 * and bytes, padding to four bytes, and a one-byte XOR over a buffer. The functions share no state
 * and work on the caller's memory, which must hold the full width or length passed in.
 */
#include "FileCache/fcache_BinaryAccessor.h"

#include "klib/Report.h"

#include <cstring>

namespace FILECACHE {
namespace BinaryAccessor {

    namespace {
        constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

        bool isFieldWidth(uint32_t width)
        {
            return width == 1 || width == 2 || width == 4;
        }
    } // namespace

    uint32_t getUInt(const uint8_t* field, uint32_t width, bool bigEndian)
    {
        if (!field)
            return 0;
        if (!isFieldWidth(width)) {
            K_DBGBRK();
            return 0;
        }
        uint32_t value = 0;
        for (uint32_t i = 0; i < width; ++i) {
            // Takes the most significant byte first. The bytes 12 34 (hex) give 0x1234 as big
            // endian and 0x3412 as little endian.
            const uint32_t index = bigEndian ? i : width - 1 - i;
            value = (value << 8) | field[index];
        }
        return value;
    }

    int32_t putUInt(uint8_t* field, uint32_t width, uint32_t value, bool bigEndian)
    {
        if (!field)
            return kFailed;
        if (!isFieldWidth(width)) {
            K_DBGBRK();
            return kFailed;
        }
        for (uint32_t i = 0; i < width; ++i) {
            const uint32_t index = bigEndian ? width - 1 - i : i;
            // Writes the lowest byte first and drops what does not fit: 0x12345 in a field of
            // width 2 is stored as 0x2345.
            field[index] = static_cast<uint8_t>(value >> (8 * i));
        }
        return 0;
    }

    uint64_t alignedSize(uint64_t n)
    {
        // Rounds up to a multiple of four: 5 becomes 8, while 8 stays 8. The padding is therefore
        // 0 to 3 bytes.
        return (n + 3) & ~static_cast<uint64_t>(3);
    }

    uint32_t paddingSize(uint64_t n)
    {
        return static_cast<uint32_t>(alignedSize(n) - n);
    }

    int32_t fill(uint8_t* buffer, uint32_t length, uint8_t byte)
    {
        if (!buffer || length == 0)
            return kFailed;
        std::memset(buffer, byte, length);
        return 0;
    }

    int32_t copyText(char* target, uint32_t targetSize, const char* source, uint32_t sourceLength)
    {
        if (!target || targetSize == 0 || !source || sourceLength == 0)
            return kFailed;
        uint32_t count = 0;
        // One byte is kept for the terminator, so "abcdef" in a target of 4 becomes "abc". The
        // source needs no terminator within sourceLength.
        while (count < targetSize - 1 && count < sourceLength && source[count] != '\0') {
            target[count] = source[count];
            ++count;
        }
        target[count] = '\0';
        return 0;
    }

    // Text that fills the width gets no terminator: "ABCD" in a field of 4 leaves no zero, so
    // readers must go by the width. Null text gives a field of zeros.
    int32_t copyTextPadded(uint8_t* target, uint32_t width, const char* text)
    {
        if (!target || width == 0)
            return kFailed;
        uint32_t count = 0;
        if (text) {
            while (count < width && text[count] != '\0') {
                target[count] = static_cast<uint8_t>(text[count]);
                ++count;
            }
        }
        std::memset(target + count, 0, width - count);
        return 0;
    }

    int32_t copyBytesPadded(uint8_t* target, uint32_t width, const uint8_t* source, uint32_t length)
    {
        // Bytes that are too long are refused, not cut as text is.
        if (!target || width == 0 || !source || length == 0 || length > width)
            return kFailed;
        std::memcpy(target, source, length);
        std::memset(target + length, 0, width - length);
        return 0;
    }

    int32_t scramble(uint8_t* buffer, uint32_t length, uint8_t key)
    {
        if (!buffer || length == 0)
            return kFailed;
        // Eight bytes at a time: every file a project holds passes here.
        const uint64_t keys = 0x0101010101010101ull * key;
        uint32_t i = 0;
        // The key is repeated in all eight bytes, so the machine's byte order does not matter, and
        // memcpy allows a buffer at any alignment. Of 13 bytes, one word covers 8 and the loop
        // below the other 5.
        for (; length - i >= sizeof(keys); i += sizeof(keys)) {
            uint64_t word = 0;
            std::memcpy(&word, buffer + i, sizeof(word));
            word ^= keys;
            std::memcpy(buffer + i, &word, sizeof(word));
        }
        for (; i < length; ++i)
            buffer[i] ^= key;
        return 0;
    }

    int32_t unscramble(uint8_t* buffer, uint32_t length, uint8_t key)
    {
        // XOR with the same key a second time restores the original bytes.
        return scramble(buffer, length, key);
    }

} // namespace BinaryAccessor
} // namespace FILECACHE
