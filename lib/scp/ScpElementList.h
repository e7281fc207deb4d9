#pragma once

#include <cstdint>

namespace SCP {

class ScpElement;

// The registry of one command's elements with the direction flags of each; the elements are
// members of the command and are not owned.
class ScpElementList
{
public:
    static constexpr uint32_t kMaxEntries = 64;

    // Server roles.
    static constexpr uint8_t kRequest = 0x01;
    static constexpr uint8_t kReply = 0x02;
    static constexpr uint8_t kRepeat = 0x80;
    // Client roles: the client's own request, decoded and required, part of the received line.
    static constexpr uint8_t kClientRequest = 0x08;
    static constexpr uint8_t kClientDecoded = 0x10;
    static constexpr uint8_t kClientLine = 0x20;

    // 0, or 0x80000001 when 64 entries are already there.
    int32_t push(ScpElement* element, uint8_t flags);
    // The element of the entry, or null at or past the count.
    ScpElement* get(uint32_t index) const { return index < m_count ? m_entries[index].element : nullptr; }
    // The entry exists and its flags share a bit with the mask.
    bool hasFlags(uint32_t index, uint8_t mask) const
    {
        return index < m_count && (m_entries[index].flags & mask) != 0;
    }
    uint32_t count() const { return m_count; }

private:
    struct Entry
    {
        ScpElement* element;
        uint8_t flags;
    };

    Entry m_entries[kMaxEntries] = {};
    uint32_t m_count = 0;
};

} // namespace SCP
