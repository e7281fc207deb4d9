/*
 * Turns a text declaration into typed limits and an initial value, then keeps an array of values
 * beside an array of changed flags. The order is parse or copyDeclaration, then allocateElements,
 * and only then the methods that touch elements, because those index the arrays without checking.
 * Flags are raised by store and copyValues and lowered through clearDirty.
 */
#include "TMS/SystemInfoItem.h"

#include "TMS/SystemInfoDeclaration.h"
#include "TMS/TMSResult.h"
#include "klib/HeapBlock.h"
#include "klib/HeapTable.h"
#include "klib/IntegerParse.h"

namespace {

constexpr uint32_t kUnbounded = 0xFFFFFFFF;

bool parseSigned(KVariant& out, const char* text)
{
    int32_t value = 0;
    if (!text || parseSignedInteger(&value, text, nullptr, 0, kUnbounded) != 0)
        return false;
    out = value;
    return true;
}

bool parseUnsigned(KVariant& out, const char* text)
{
    uint32_t value = 0;
    if (!text || parseUnsignedInteger(&value, text, nullptr, 0, kUnbounded) != 0)
        return false;
    out = value;
    return true;
}

} // namespace

namespace TMS {

SystemInfoItem::~SystemInfoItem()
{
    KLIB::releaseArray(m_Values);
    KLIB::releaseArray(m_Dirty);
}

// The fields are overwritten even when the result is an error, so a caller must drop an item that
// fails.
int32_t SystemInfoItem::parse(const SystemInfoDeclaration& declaration)
{
    m_Count = declaration.count;
    m_Attributes = declaration.attributes;
    m_Type = declaration.type;
    bool read = false;
    switch (declaration.type) {
    case SystemInfoDeclaration::TYPE_SIGNED:
        read = parseSigned(m_Minimum, declaration.minimum) && parseSigned(m_Maximum, declaration.maximum)
            && parseSigned(m_Initial, declaration.initial);
        break;
    case SystemInfoDeclaration::TYPE_UNSIGNED:
        read = parseUnsigned(m_Minimum, declaration.minimum) && parseUnsigned(m_Maximum, declaration.maximum)
            && parseUnsigned(m_Initial, declaration.initial);
        break;
    case SystemInfoDeclaration::TYPE_STRING: {
        // A maximum of "16" gives a limit of 16, which is kept as m_Maximum and passed on as the
        // limit of the initial string; the declared minimum is not read.
        uint32_t longest = 0;
        read = declaration.maximum && parseUnsignedInteger(&longest, declaration.maximum, nullptr, 0, kUnbounded) == 0;
        m_Minimum = int32_t(0);
        m_Maximum = longest;
        m_Initial.setString(declaration.initial, longest);
        break;
    }
    default:
        break;
    }
    return read && m_Count != 0 ? TMS_OK : TMS_E_BAD_ARGUMENT;
}

void SystemInfoItem::copyDeclaration(const SystemInfoItem& other)
{
    m_Count = other.m_Count;
    m_Attributes = other.m_Attributes;
    m_Type = other.m_Type;
    m_Minimum = other.m_Minimum;
    m_Maximum = other.m_Maximum;
    m_Initial = other.m_Initial;
}

// When just one array can be had, it stays in its member and is released by the next call or the
// destructor.
int32_t SystemInfoItem::allocateElements()
{
    KLIB::releaseArray(m_Values);
    KLIB::releaseArray(m_Dirty);
    m_Values = KLIB::allocateArray<KVariant>(KLIB::kProcessHeapId, "SystemInfoItem", m_Count);
    m_Dirty = KLIB::allocateArray<uint8_t>(KLIB::kProcessHeapId, "SystemInfoDirty", m_Count);
    if (!m_Values || !m_Dirty)
        return TMS_E_NOT_AVAILABLE;
    for (uint32_t i = 0; i < m_Count; ++i)
        m_Values[i] = m_Initial;
    return TMS_OK;
}

bool SystemInfoItem::hasSameDeclaration(const SystemInfoItem& other) const
{
    return m_Count == other.m_Count && m_Attributes == other.m_Attributes && m_Type == other.m_Type
        && m_Minimum == other.m_Minimum && m_Maximum == other.m_Maximum && m_Initial == other.m_Initial;
}

// An element going from 5 to 6 and back to 5 stays flagged: the flag tells that a store changed
// it, not that it differs from where it began.
bool SystemInfoItem::store(uint32_t index, const KVariant& value)
{
    if (m_Values[index] == value)
        return false;
    m_Values[index] = value;
    m_Dirty[index] = 1;
    return true;
}

// Needs equal counts, since only this item's count bounds the loop; SystemInfo::merge compares the
// declarations first.
void SystemInfoItem::mergeValues(const SystemInfoItem& other)
{
    for (uint32_t i = 0; i < m_Count; ++i)
        store(i, other.m_Values[i]);
}

// Flags even values equal to the initial one, so an item new to a copy shows as changed in full.
void SystemInfoItem::copyValues(const SystemInfoItem& other)
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        m_Values[i] = other.m_Values[i];
        m_Dirty[i] = 1;
    }
}

bool SystemInfoItem::isAnyDirty() const
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        if (m_Dirty[i])
            return true;
    }
    return false;
}

} // namespace TMS
