/*
 * Packs a control's kind, group and three indices into one signed word; with the kind in the top
 * bits, comparing two words orders ids by kind, then group, then each index, and an unset id comes
 * before the packed ones.
 */
#include "UI/GUISystem/gui_PanelId.h"

#include "UI/GUISystem/gui_Result.h"

namespace UIWidgets {

namespace {
    bool inRange(int32_t value, int32_t highest)
    {
        return value >= 0 && value <= highest;
    }
} // namespace

int32_t PanelId::set(int32_t kind, int32_t group, int32_t index1, int32_t index2, int32_t index3)
{
    m_id = kNone;
    if (!inRange(kind, kKindFocusWidget) || !inRange(group, 15) || !inRange(index1, 255) || !inRange(index2, 255)
        || !inRange(index3, 255))
        return kResultFailed;
    // For example set(1, 2, 3, 4, 5) gives 0x12030405; with the kind at most 2 the sign bit stays
    // clear, so no packed id can equal -1.
    const uint32_t packed = (static_cast<uint32_t>(kind) << 28) | (static_cast<uint32_t>(group) << 24)
        | (static_cast<uint32_t>(index1) << 16) | (static_cast<uint32_t>(index2) << 8) | static_cast<uint32_t>(index3);
    m_id = static_cast<int32_t>(packed);
    return kResultOk;
}

int32_t PanelId::clear()
{
    m_id = kNone;
    return kResultOk;
}

int32_t PanelId::kind() const
{
    // The signed shift carries the sign down, so -1 stays -1 here, while the masked getters answer
    // 15 or 255 for it.
    return m_id >> 28;
}

int32_t PanelId::group() const
{
    return (m_id >> 24) & 0x0F;
}

int32_t PanelId::index1() const
{
    return (m_id >> 16) & 0xFF;
}

int32_t PanelId::index2() const
{
    return (m_id >> 8) & 0xFF;
}

int32_t PanelId::index3() const
{
    return m_id & 0xFF;
}

bool PanelId::isValid() const
{
    return m_id != kNone;
}

bool PanelId::operator==(const PanelId& other) const
{
    return m_id == other.m_id;
}

bool PanelId::operator<(const PanelId& other) const
{
    return m_id < other.m_id;
}

bool PanelId::operator>(const PanelId& other) const
{
    return m_id > other.m_id;
}

} // namespace UIWidgets
