#pragma once

#include "klib/ContainerResult.h"
#include "klib/KString.h"

#include <cstdint>

namespace KLIB {

template <typename Char>
class KJointString;

// The tokens of one command line in one text, each followed by a NUL code point, with a table
// of token start offsets (entry 0 is 0, entry k where token k starts, entry count where the
// next one would start) and a selected token. Everything is reserved when it is built:
// adding characters or tokens never allocates; what exceeds the rooms is dropped.
template <>
class KJointString<KUnicode>
{
public:
    // textRoom code points of text (tagged textTag); a table of offsetSlots offsets (so
    // offsetSlots - 1 tokens) tagged tableTag. Both come from the heap of that id.
    KJointString(uint32_t textRoom, const char* textTag, uint32_t offsetSlots, const char* tableTag,
                 uint32_t heapId = 0);
    KJointString(const KJointString&) = delete;
    KJointString& operator=(const KJointString&) = delete;
    ~KJointString();

    // False when the offset table could not be had: such a store takes no tokens.
    bool hasOffsetTable() const { return m_pTopOffset != nullptr; }

    // Empties the text, the count, the selection and every offset; keeps the storage.
    void reset();
    // Adds a code point to the token being collected; 0x80000002 when the text is full.
    int32_t appendChar(KUnicode character) { return m_text.append(character); }
    // appendChar for each byte, ASCII so each its own code point; 0x80000002 when the text
    // filled up on the way (the rest is dropped).
    int32_t appendAscii(const uint8_t* bytes, uint32_t count) { return m_text.appendEach(bytes, count); }
    // Whether code points were added since the last token ended.
    bool hasOpenToken() const
    {
        return hasOffsetTable() && m_text.size() != static_cast<uint32_t>(m_pTopOffset[m_count]);
    }
    // Ends the token being collected: a NUL goes into the text (when there is room), the count
    // grows and its offset is set. 0; 0x80000002 when the table is full (nothing happens);
    // 0x80000001 when there is no offset table.
    int32_t endToken();

    uint32_t tokenCount() const { return m_count; }
    uint32_t offsetSlots() const { return m_tableSize; }
    // Offset entry k (0 to offsetSlots - 1), or -1 outside the table.
    int32_t tokenOffset(uint32_t k) const;
    uint32_t currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(uint32_t index) { m_currentIndex = index; }
    const KString<KUnicode>& text() const { return m_text; }

    // The selected token compared with a text: true when the token from its start equals the
    // text and ends right after it. Mode 1 compares in ASCII lower case. False when no token is
    // selected (the current index at or past the count).
    bool equalsAscii(const char* text, int32_t mode) const;
    bool equalsWide(const uint16_t* text, int32_t mode) const;
    bool equalsString(const KString<KUnicode>& other, int32_t mode) const;

private:
    bool selectedTokenStart(uint32_t* start) const;

    KString<KUnicode> m_text;
    int32_t* m_pTopOffset = nullptr;
    uint32_t m_tableSize = 0;
    uint32_t m_currentIndex = 0;
    uint32_t m_count = 0;
};

} // namespace KLIB
