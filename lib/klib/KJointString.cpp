/*
 * Collects characters in m_text and closes each token with a NUL and an entry in the offset table.
 * That entry is the text size after the NUL, which is also where the next token starts. The
 * comparisons look up the selected token's start and leave the matching to KString.
 */
#include "klib/KJointString.h"

#include "klib/HeapBlock.h"

namespace KLIB {

KJointString<KUnicode>::KJointString(uint32_t textRoom, const char* textTag, uint32_t offsetSlots,
                                     const char* tableTag, uint32_t heapId)
    : m_text(textRoom, textTag, heapId)
{
    // m_tableSize stays 0 without a table, so the bound checks in reset() and tokenOffset() also
    // keep them off the null pointer.
    m_pTopOffset = allocateArray<int32_t>(heapId, tableTag, offsetSlots);
    if (m_pTopOffset != nullptr)
        m_tableSize = offsetSlots;
}

KJointString<KUnicode>::~KJointString()
{
    releaseArray(m_pTopOffset);
}

void KJointString<KUnicode>::reset()
{
    // Offsets past the count were never set since the last reset.
    for (uint32_t k = 0; k <= m_count && k < m_tableSize; ++k)
        m_pTopOffset[k] = 0;
    m_text.truncate(0);
    m_count = 0;
    m_currentIndex = 0;
}

// Ending "ab" and then "c" in an empty store with enough room gives offsets 0, 3 and 5.
int32_t KJointString<KUnicode>::endToken()
{
    if (!hasOffsetTable())
        return kContainerNoStorage;
    // Entry 0 is the first start, so 4 slots hold 3 tokens.
    if (m_count + 1 >= m_tableSize)
        return kContainerFull;
    // A full text takes no NUL; the offset still marks where the token ends.
    if (!m_text.isFull())
        static_cast<void>(m_text.append(KUnicode(0)));  // room checked just above
    ++m_count;
    m_pTopOffset[m_count] = static_cast<int32_t>(m_text.size());
    return 0;
}

int32_t KJointString<KUnicode>::tokenOffset(uint32_t k) const
{
    return k < m_tableSize ? m_pTopOffset[k] : -1;
}

bool KJointString<KUnicode>::equalsAscii(const char* text, int32_t mode) const
{
    uint32_t start = 0;
    return selectedTokenStart(&start) && m_text.equalsAscii(start, text, mode);
}

bool KJointString<KUnicode>::equalsWide(const uint16_t* text, int32_t mode) const
{
    uint32_t start = 0;
    return selectedTokenStart(&start) && m_text.equalsWide(start, text, mode);
}

bool KJointString<KUnicode>::equalsString(const KString<KUnicode>& other, int32_t mode) const
{
    uint32_t start = 0;
    return selectedTokenStart(&start) && m_text.equalsString(start, other, mode);
}

// Leaves start unset when it answers false.
bool KJointString<KUnicode>::selectedTokenStart(uint32_t* start) const
{
    if (!hasOffsetTable() || m_currentIndex >= m_count)
        return false;
    *start = static_cast<uint32_t>(m_pTopOffset[m_currentIndex]);
    return true;
}

} // namespace KLIB
