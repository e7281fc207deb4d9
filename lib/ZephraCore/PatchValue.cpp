/*
 * Splits a packed 32-bit patch id into its parts and packs them again. setId and toId share the
 * shifts and masks below, so both directions change together when the layout does.
 */
#include "ZephraCore/PatchValue.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
    // This is bit 30, the lowest marker bit, so an id has a non-zero marker exactly when it
    // reaches this value.
    constexpr uint32_t kFirstSpecialId = 0x40000000;

    constexpr uint32_t field(uint32_t id, uint32_t shift, uint32_t mask)
    {
        return (id >> shift) & mask;
    }

    constexpr uint32_t kKindMask = 0xFF;
    constexpr uint32_t kUnitMask = 0x1F;
    constexpr uint32_t kSubMask = 0x7;
    constexpr uint32_t kNumberMask = 0xFFF;
    constexpr uint32_t kKindShift = 21;
    constexpr uint32_t kUnitShift = 15;
    constexpr uint32_t kSubShift = 12;
    constexpr uint32_t kSpecialShift = 30;

} // namespace

PatchValue::PatchValue()
    : PatchValue(0, 0, 0, 0, 0)
{
}

PatchValue::PatchValue(uint32_t id)
{
    setId(id);
}

PatchValue::PatchValue(int32_t special, int32_t kind, int32_t unit, int32_t sub, int32_t number)
    : m_Special(special)
    , m_Kind(special ? 0 : kind)
    , m_Unit(special ? 0 : unit)
    , m_Sub(special ? 0 : sub)
    , m_Number(special ? 0 : number)
{
}

PatchValue::~PatchValue() = default;

int32_t PatchValue::setId(uint32_t id)
{
    // Stored before the range test, so getSpecial still reports the marker of a refused id.
    m_Special = static_cast<int32_t>(id >> kSpecialShift);
    if (id >= kFirstSpecialId) {
        m_Kind = m_Unit = m_Sub = m_Number = 0;
        return kFailed;
    }
    // Bits 20 and 29 belong to no part, so they are lost when an id is read and packed again.
    m_Kind = static_cast<int32_t>(field(id, kKindShift, kKindMask));
    m_Unit = static_cast<int32_t>(field(id, kUnitShift, kUnitMask));
    m_Sub = static_cast<int32_t>(field(id, kSubShift, kSubMask));
    m_Number = static_cast<int32_t>(id & kNumberMask);
    return 0;
}

uint32_t PatchValue::setKind(int32_t kind)
{
    m_Kind = kind;
    m_Special = 0;
    return toId();
}

uint32_t PatchValue::setNumber(int32_t number)
{
    m_Number = number;
    m_Special = 0;
    return toId();
}

uint32_t PatchValue::toId() const
{
    if (m_Special != 0)
        return 0;
    // Each part is cut to its width so that it cannot spill into its neighbour. Kind 33 with
    // number 5 gives 33 << 21 | 5 = 0x04200005, while a number of -1 is packed as 0xFFF.
    return (static_cast<uint32_t>(m_Kind) & kKindMask) << kKindShift
        | (static_cast<uint32_t>(m_Unit) & kUnitMask) << kUnitShift
        | (static_cast<uint32_t>(m_Sub) & kSubMask) << kSubShift | (static_cast<uint32_t>(m_Number) & kNumberMask);
}

int32_t PatchValue::kindOfId(uint32_t id)
{
    return id >= kFirstSpecialId ? 0 : static_cast<int32_t>(field(id, kKindShift, kKindMask));
}

} // namespace ZEPHRA
