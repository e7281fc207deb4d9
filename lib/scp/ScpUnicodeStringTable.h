#pragma once

#include "scp/ScpTokenText.h"

#include <cstdint>

namespace SCP {

// The member names of a JSON command, as written (with their quotes), each with the index of
// the token that holds its value (-1 when the value was nested or empty).
class ScpUnicodeStringTable
{
public:
    static constexpr const char* kTableTag = "ScpUnicodeStringTable::m_pTable";

    ScpUnicodeStringTable() = default;
    ScpUnicodeStringTable(const ScpUnicodeStringTable&) = delete;
    ScpUnicodeStringTable& operator=(const ScpUnicodeStringTable&) = delete;
    ~ScpUnicodeStringTable() { release(); }

    // Drops the old items and builds slotCount empty items of itemRoom code points: 0;
    // 0x80000003 for 0 slots; 0x80000001 when the array cannot be had (then no slots).
    int32_t allocate(uint32_t slotCount, uint32_t itemRoom);
    // Copies the key into the next free item (cut at the item's room), without a token yet;
    // 0x80000002 when every slot is used.
    int32_t add(const ScpString& key);
    // Binds the value's token to item keyIndex; 0x80000002 for an index at or past the count.
    int32_t setTokenIndex(uint32_t keyIndex, int32_t tokenIndex);
    // The item, or null without slots or at or past the used count.
    const ScpString* get(uint32_t index) const;
    // Used count 0; the items keep their storage.
    void clear() { m_used = 0; }
    // Destroys the items and frees the array.
    void release();
    uint32_t count() const { return m_used; }
    uint32_t slotCount() const { return m_slotCount; }
    uint32_t itemRoom() const { return m_itemRoom; }

    // The first item that is the name once its surrounding quotes are set aside, or null.
    const ScpString* find(const char* name) const;
    // The token index recorded for that item; -1 when no item matches or its value was not a
    // plain token.
    int32_t indexOf(const char* name) const;

private:
    struct Item
    {
        explicit Item(uint32_t room) : text(room, "UnicodeString") {}
        ScpString text;
        int32_t tokenIndex = -1;
    };

    int32_t findItem(const char* name) const;

    Item* m_pTable = nullptr;
    uint32_t m_slotCount = 0;
    uint32_t m_itemRoom = 0;
    uint32_t m_used = 0;
};

} // namespace SCP
