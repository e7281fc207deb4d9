#pragma once

#include "klib/KVector.h"
#include "scp/ScpElement.h"
#include "scp/ScpResult.h"

#include <cstdint>

namespace SCP {

// A bounded list of members of one kind, each a complete element carrying the array's name and
// its own set flag. A decode takes exactly one token; the command decoder calls it once per token.
template <typename T>
class ScpElementArray : public ScpElement
{
public:
    static constexpr const char* kMemberTag = "T";

    // Room for maximum members, reserved at once.
    explicit ScpElementArray(uint32_t maximum) : m_members(maximum, kMemberTag) {}

    // Destroys the members and keeps their room: 0, or 0x80000001 when there is none.
    int32_t clear() override
    {
        markSet(false);
        m_members.truncate(0);
        return m_members.room() != 0 ? kScpOk : kScpNoRoom;
    }

    uint32_t getCapacity() const override { return m_members.room(); }

    // 0x80000005 when full (nothing changes); otherwise the member's own result, the member
    // kept with its set flag also when its decode failed.
    int32_t decode(const ScpTokenStore& tokens) override
    {
        if (m_members.isFull())
            return kScpNoSuchItem;
        T member;
        member.setName(getName());
        const int32_t result = member.decode(tokens);
        static_cast<void>(m_members.append(member));  // room checked above
        markSet(true);
        return result;
    }

    // RAW: the members separated by blanks (nothing for none); JSON: "[" members by "," "]".
    int32_t encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const override
    {
        ScpRingWriter writer(ring);
        int32_t result = kScpOk;
        if (json != 0)
            writer.putByte('[');
        for (uint32_t i = 0; i < m_members.size(); ++i) {
            if (i > 0)
                writer.putByte(json != 0 ? ',' : ' ');
            const int32_t memberResult = m_members[i].encode(json, utf8, ring);
            if (memberResult != kScpOk && result == kScpOk)
                result = memberResult;
        }
        if (json != 0)
            writer.putByte(']');
        return result != kScpOk ? result : writer.result();
    }

    // Appends a member carrying the array's name; 0x80000005 when full.
    int32_t appendMember(const T& member)
    {
        if (m_members.isFull())
            return kScpNoSuchItem;
        static_cast<void>(m_members.append(member));  // room checked above
        m_members[m_members.size() - 1].setNameOnly(getName());
        markSet(true);
        return kScpOk;
    }

    uint32_t getCount() const { return m_members.size(); }
    // Member i below getCount(), else null.
    const T* getMember(uint32_t i) const { return i < m_members.size() ? &m_members[i] : nullptr; }

private:
    KLIB::KVector<T> m_members;
};

} // namespace SCP
