/*
 * Converts IPv4 and IPv6 addresses between text and bytes in network order. The parsers move a
 * text pointer forward group by group and collect into local storage, so the caller's bytes change
 * only after the whole text has been accepted. The IPv6 parser hands a dotted tail to the IPv4
 * parser. The formatters send their characters through a TextWriter, which does the bounds checks
 * and gives the verdict once at the end.
 */
#include "vcom/AddressText.h"

#include <cstring>

namespace VCOM {
namespace {

    constexpr int32_t kRefused = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kTrailingAfterZero = static_cast<int32_t>(0xFACE0000u);
    constexpr uint32_t kIPv6Groups = 8;

    bool isDecimal(char c)
    {
        return c >= '0' && c <= '9';
    }

    // -1 also covers the terminator, ":" and ".", which is what ends the digit loop in
    // readIPv6Group.
    int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Appends to a caller's buffer and remembers when it ran out of room.
    class TextWriter {
    public:
        TextWriter(char* text, uint32_t size)
            : m_text(text)
            , m_size(size)
        {
        }

        // Counts every character, stored or not, so finish can tell that the text was too long.
        // The last byte of the buffer is kept free for the terminator.
        void put(char c)
        {
            if (m_length + 1 < m_size)
                m_text[m_length] = c;
            ++m_length;
        }
        void put(const char* s)
        {
            while (*s != '\0')
                put(*s++);
        }
        // The digits come out lowest first, so they are buffered and written backwards. Ten places
        // hold the largest uint32_t, and the do loop gives 0 its one digit.
        void putDecimal(uint32_t value)
        {
            char digits[10];
            int count = 0;
            do {
                digits[count++] = static_cast<char>('0' + value % 10);
                value /= 10;
            } while (value != 0);
            while (count > 0)
                put(digits[--count]);
        }
        // Writes the low 16 bits. Leading zeros are dropped, but the last digit is always written:
        // 0x0DB8 gives "DB8" and 0 gives "0".
        void putHex(uint32_t value)
        {
            static const char kDigits[] = "0123456789ABCDEF";
            bool started = false;
            for (int shift = 12; shift >= 0; shift -= 4) {
                const uint32_t digit = (value >> shift) & 0xF;
                if (digit != 0 || started || shift == 0) {
                    put(kDigits[digit]);
                    started = true;
                }
            }
        }
        int32_t finish()
        {
            if (m_text == nullptr || m_length + 1 > m_size)
                return kRefused;
            m_text[m_length] = '\0';
            return 0;
        }

    private:
        char* m_text;
        uint32_t m_size;
        uint32_t m_length = 0;
    };

    void writeIPv4(TextWriter& writer, const uint8_t bytes[4])
    {
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                writer.put('.');
            writer.putDecimal(bytes[i]);
        }
    }

    // One group of the IPv4 reader; text points at its first character and is moved past it.
    int32_t readIPv4Group(const char*& text, bool last, uint8_t* value)
    {
        if (!isDecimal(*text))
            return kRefused;
        if (*text == '0') {
            ++text;
            *value = 0;
            if (last)
                return *text == '\0' ? 0 : kTrailingAfterZero;
            return *text++ == '.' ? 0 : kRefused;
        }
        uint32_t accumulated = 0;
        for (; *text != '\0' && *text != '.'; ++text) {
            if (!isDecimal(*text))
                continue; // stray characters inside a group are skipped
            accumulated = accumulated * 10 + static_cast<uint32_t>(*text - '0');
            // Testing after each digit keeps the running value below 256, so the next step is at
            // most 2559 and a long run of digits cannot overflow.
            if (accumulated >= 256)
                return kRefused;
        }
        *value = static_cast<uint8_t>(accumulated);
        if (last)
            return *text == '\0' ? 0 : kRefused;
        // On refusal the pointer may already be past the terminator, so the caller must stop
        // reading.
        return *text++ == '.' ? 0 : kRefused;
    }

    // Groups of an IPv6 text as read: the groups before "::", those after it, and the
    // IPv4 tail when there is one.
    struct IPv6Groups {
        uint16_t head[kIPv6Groups] = {};
        uint32_t headCount = 0;
        uint16_t tail[kIPv6Groups] = {};
        uint32_t tailCount = 0;
        bool compressed = false;
        bool hasIPv4Tail = false;
        uint8_t ipv4Tail[4] = {};

        // A dotted tail fills 32 bits, the room of two groups.
        uint32_t count() const { return headCount + tailCount + (hasIPv4Tail ? 2 : 0); }
        bool add(uint16_t group)
        {
            if (count() >= kIPv6Groups)
                return false;
            // Groups read after "::" are kept apart because their final positions are known only
            // when the text has ended.
            if (compressed)
                tail[tailCount++] = group;
            else
                head[headCount++] = group;
            return true;
        }
    };

    // Reads hexadecimal digits up to the next ":" or the end; a "." after them starts the IPv4 tail.
    int32_t readIPv6Group(const char*& text, IPv6Groups& groups)
    {
        // Remembered because the first number of a dotted tail is read as hexadecimal before its
        // "." is seen; it is then read again as decimal from here.
        const char* start = text;
        uint32_t value = 0;
        while (hexValue(*text) >= 0) {
            value = value * 16 + static_cast<uint32_t>(hexValue(*text));
            // The limit is on the value, not the number of digits: "00001" is accepted and "10000"
            // refused.
            if (value > 0xFFFF)
                return kRefused;
            ++text;
        }
        if (*text == '.') {
            if (groups.count() + 2 > kIPv6Groups || parseIPv4Text(start, groups.ipv4Tail) != 0)
                return kRefused;
            groups.hasIPv4Tail = true;
            // parseIPv4Text succeeds only when it has read up to the terminator, so the rest of
            // the text is used up.
            text += std::strlen(text);
            return 0;
        }
        // No digits at this place means an empty group or a foreign character.
        if (text == start || !groups.add(static_cast<uint16_t>(value)))
            return kRefused;
        return 0;
    }

    int32_t readIPv6Groups(const char* text, IPv6Groups& groups)
    {
        // A leading ":" is valid only as part of "::", and "::" alone is the address of all zeros.
        if (text[0] == ':') {
            if (text[1] != ':')
                return kRefused;
            groups.compressed = true;
            text += 2;
            if (*text == '\0')
                return 0;
        }
        for (;;) {
            if (readIPv6Group(text, groups) != 0)
                return kRefused;
            if (*text == '\0')
                return 0;
            if (groups.hasIPv4Tail || *text != ':')
                return kRefused;
            ++text;
            if (*text == ':') {
                if (groups.compressed)
                    return kRefused; // a second "::"
                groups.compressed = true;
                ++text;
                if (*text == '\0')
                    return 0;
            } else if (*text == '\0') {
                return kRefused; // a single ":" at the end
            }
        }
    }

} // namespace

int32_t parseIPv4Text(const char* text, uint8_t bytes[4])
{
    if (text == nullptr || bytes == nullptr)
        return kRefused;
    uint8_t parsed[4];
    for (int group = 0; group < 4; ++group) {
        const int32_t result = readIPv4Group(text, group == 3, &parsed[group]);
        if (result != 0)
            return result;
    }
    std::memcpy(bytes, parsed, sizeof(parsed));
    return 0;
}

int32_t parseIPv6Text(const char* text, uint8_t bytes[16])
{
    if (text == nullptr || bytes == nullptr)
        return kRefused;
    IPv6Groups groups;
    if (readIPv6Groups(text, groups) != 0)
        return kRefused;
    // With "::" at most seven groups may be written out, so that it stands for at least one zero
    // group; without it there must be exactly eight.
    if (groups.compressed ? groups.count() > kIPv6Groups - 1 : groups.count() != kIPv6Groups)
        return kRefused;

    uint16_t all[kIPv6Groups] = {};
    const uint32_t tailGroups = groups.tailCount + (groups.hasIPv4Tail ? 2 : 0);
    std::memcpy(all, groups.head, groups.headCount * sizeof(uint16_t));
    // The head fills the array from the left and the tail ends at its right edge, leaving zeros
    // between. "2001:db8::1" puts two groups at 0 and 1 and one at 7. With a dotted tail the last
    // two places stay free for it.
    std::memcpy(all + kIPv6Groups - tailGroups, groups.tail, groups.tailCount * sizeof(uint16_t));
    if (groups.hasIPv4Tail) {
        for (uint32_t i = 0; i < 5; ++i) {
            if (all[i] != 0)
                return kRefused;
        }
        if (all[5] != 0 && all[5] != 0xFFFF)
            return kRefused;
    }
    for (uint32_t i = 0; i < kIPv6Groups; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(all[i] >> 8);
        bytes[2 * i + 1] = static_cast<uint8_t>(all[i]);
    }
    // Has to follow the loop above, which writes zeros into these four bytes.
    if (groups.hasIPv4Tail)
        std::memcpy(bytes + 12, groups.ipv4Tail, 4);
    return 0;
}

int32_t formatIPv4Text(const uint8_t bytes[4], char* text, uint32_t size)
{
    if (bytes == nullptr)
        return kRefused;
    TextWriter writer(text, size);
    writeIPv4(writer, bytes);
    return writer.finish();
}

// A size of 40 fits every result: eight groups of four digits, seven colons and the terminator.
int32_t formatIPv6Text(const uint8_t bytes[16], char* text, uint32_t size)
{
    if (bytes == nullptr)
        return kRefused;
    uint32_t groups[kIPv6Groups];
    for (uint32_t i = 0; i < kIPv6Groups; ++i)
        groups[i] = (uint32_t { bytes[2 * i] } << 8) | bytes[2 * i + 1];

    TextWriter writer(text, size);
    if (groups[0] == 0 && groups[1] == 0 && groups[2] == 0 && groups[3] == 0 && groups[4] == 0 && groups[5] == 0xFFFF) {
        writer.put("::FFFF:");
        writeIPv4(writer, bytes + 12);
        return writer.finish();
    }

    // The longest run of two or more zero groups, the first of equal runs.
    uint32_t runStart = kIPv6Groups;
    // Starting at 1 keeps a single zero group from being shortened, and the strict comparison
    // below keeps the first of equal runs. A runStart of 8 means that there is no run.
    uint32_t runLength = 1;
    for (uint32_t i = 0; i < kIPv6Groups;) {
        uint32_t end = i;
        while (end < kIPv6Groups && groups[end] == 0)
            ++end;
        if (end - i > runLength) {
            runStart = i;
            runLength = end - i;
        }
        i = end > i ? end : i + 1;
    }

    for (uint32_t i = 0; i < kIPv6Groups; ++i) {
        if (i == runStart) {
            writer.put("::");
            // One less than the run, since the loop adds the last step itself.
            i += runLength - 1;
            continue;
        }
        // "::" already brought the colon for the group after the run. 2001:DB8:0:0:1:0:0:1 has its
        // run at 2 with length 2, so group 4 gets no colon and the text is "2001:DB8::1:0:0:1".
        // Without a run the sum is 9, which i never reaches.
        if (i > 0 && i != runStart + runLength)
            writer.put(':');
        writer.putHex(groups[i]);
    }
    return writer.finish();
}

} // namespace VCOM
