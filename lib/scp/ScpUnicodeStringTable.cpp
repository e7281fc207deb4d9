/*
 * Holds member names and their token indices in one heap array whose items are constructed and
 * destroyed by hand. allocate() must succeed before add() can take a key; add() fills the slots in
 * order, and setTokenIndex() accepts filled slots only. Lookups scan from the front, so the first
 * of two equal names wins.
 */
#include "scp/ScpUnicodeStringTable.h"

#include "klib/HeapBlock.h"
#include "scp/ScpResult.h"

#include <new>

namespace SCP {
namespace {

constexpr uint32_t kQuote = '"';

// The key without one pair of surrounding double quotes: [begin, end).
void unquotedRange(const ScpString& key, uint32_t* begin, uint32_t* end)
{
    *begin = 0;
    *end = key.size();
    // A lone quote is both first and last character; without the size test the range would become
    // begin 1, end 0.
    if (*end >= 2 && key[0].getCodePoint() == kQuote && key[*end - 1].getCodePoint() == kQuote) {
        *begin = 1;
        *end -= 1;
    }
}

bool keyIsName(const ScpString& key, const char* name)
{
    uint32_t begin = 0;
    uint32_t end = 0;
    unquotedRange(key, &begin, &end);
    uint32_t position = begin;
    for (; *name != '\0'; ++name, ++position) {
        if (position >= end || key[position].getCodePoint() != static_cast<uint8_t>(*name))
            return false;
    }
    // The name may be only the start of the key: "id" against the quoted key "idx" stops at
    // position 3 while end is 4, so it does not match.
    return position == end;
}

} // namespace

int32_t ScpUnicodeStringTable::allocate(uint32_t slotCount, uint32_t itemRoom)
{
    release();
    if (slotCount == 0)
        return kScpUndecodable;
    void* block = KLIB::allocateBlock(0, kTableTag, slotCount, sizeof(Item));
    if (block == nullptr)
        return kScpNoRoom;
    m_pTable = static_cast<Item*>(block);
    for (uint32_t i = 0; i < slotCount; ++i)
        new (m_pTable + i) Item(itemRoom);
    // Set only after each item is constructed, because release() destroys exactly this many, used
    // or not.
    m_slotCount = slotCount;
    m_itemRoom = itemRoom;
    return kScpOk;
}

void ScpUnicodeStringTable::release()
{
    for (uint32_t i = m_slotCount; i > 0; --i)
        m_pTable[i - 1].~Item();
    KLIB::releaseBlock(m_pTable);
    m_pTable = nullptr;
    m_slotCount = 0;
    m_itemRoom = 0;
    m_used = 0;
}

int32_t ScpUnicodeStringTable::add(const ScpString& key)
{
    if (m_used >= m_slotCount)
        return kScpBadText;
    Item& item = m_pTable[m_used++];
    item.text.copyFrom(key);
    // clear() leaves old items as they were, so a reused slot could still carry the token index of
    // an earlier command.
    item.tokenIndex = -1;
    return kScpOk;
}

int32_t ScpUnicodeStringTable::setTokenIndex(uint32_t keyIndex, int32_t tokenIndex)
{
    if (keyIndex >= m_used)
        return kScpBadText;
    m_pTable[keyIndex].tokenIndex = tokenIndex;
    return kScpOk;
}

const ScpString* ScpUnicodeStringTable::get(uint32_t index) const
{
    return index < m_used ? &m_pTable[index].text : nullptr;
}

int32_t ScpUnicodeStringTable::findItem(const char* name) const
{
    // An empty name would otherwise match a key that is empty or just a pair of quotes.
    if (name == nullptr || *name == '\0')
        return -1;
    for (uint32_t i = 0; i < m_used; ++i) {
        if (keyIsName(m_pTable[i].text, name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

const ScpString* ScpUnicodeStringTable::find(const char* name) const
{
    const int32_t item = findItem(name);
    return item < 0 ? nullptr : &m_pTable[item].text;
}

int32_t ScpUnicodeStringTable::indexOf(const char* name) const
{
    const int32_t item = findItem(name);
    return item < 0 ? -1 : m_pTable[item].tokenIndex;
}

} // namespace SCP
