/*
 * Stores one item's elements as two parallel sets, current and pending, each made of value cells,
 * attribute bytes and changed flags in row order. allocate builds both sets or none, and contains
 * guards the element methods, so a block of type None rejects element access. Values enter through
 * write and leave through read; acknowledge moves a flagged pending value into the current set by
 * using both. The class takes no lock, so callers that share a block must serialise their calls.
 */
#include "R2DServer/module/R2dParameterDataBlock.h"

#include "R2DServer/module/R2dItemInfo.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <cstring>
#include <new>

namespace R2D {
namespace {

constexpr const char* kSourcePath = "lib/R2DServer/module/R2dParameterDataBlock";

std::unique_ptr<uint8_t[]> zeroedBytes(uint32_t count)
{
    // The nothrow form yields null instead of throwing, which callers test; the trailing
    // parentheses zero the bytes.
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[count]());
}

} // namespace

R2dParameterDataBlock::R2dParameterDataBlock(const R2dParameterDataBlock& other)
{
    // A constructor has no result to return, so after a failed allocate the copy is simply of type
    // None. The source's own pending values are not carried over.
    if (other.m_type == None || allocate(other.m_type, other.m_rows, other.m_columns, other.m_elementSize) != 0)
        return;
    std::memcpy(m_values[Current].get(), other.values(), valueBytes());
    std::memcpy(m_values[Pending].get(), other.values(), valueBytes());
}

R2dParameterDataBlock::~R2dParameterDataBlock() = default;

void R2dParameterDataBlock::release()
{
    for (int copy = Current; copy <= Pending; ++copy) {
        m_values[copy].reset();
        m_attributes[copy].reset();
        m_changed[copy].reset();
    }
    m_type = None;
    m_rows = m_columns = m_elementSize = 0;
}

int32_t R2dParameterDataBlock::allocate(uint32_t type, uint32_t rows, uint32_t columns, uint32_t elementSize)
{
    release();
    if (type >= None || rows == 0 || columns == 0 || elementSize == 0)
        return kR2dFailure;
    // Widening before the multiplication matters: 65536 rows by 65536 columns gives 4294967296
    // here, where 32-bit arithmetic would wrap to 0.
    const uint64_t elements = uint64_t(rows) * columns;
    if (elements * elementSize > kMaxValueBytes) {
        debugBreakReport(kSourcePath, __LINE__);
        return kR2dFailure;
    }
    for (int copy = Current; copy <= Pending; ++copy) {
        m_values[copy] = zeroedBytes(static_cast<uint32_t>(elements * elementSize));
        m_attributes[copy] = zeroedBytes(static_cast<uint32_t>(elements));
        m_changed[copy] = zeroedBytes(static_cast<uint32_t>(elements));
        // One missing buffer gives up all six, so no half-built block remains.
        if (!m_values[copy] || !m_attributes[copy] || !m_changed[copy]) {
            debugBreakReport(kSourcePath, __LINE__);
            release();
            return kR2dFailure;
        }
    }
    // The type is set after all buffers exist, because contains treats any type but None as ready
    // for access.
    m_type = type;
    m_rows = rows;
    m_columns = columns;
    m_elementSize = elementSize;
    return 0;
}

bool R2dParameterDataBlock::contains(uint32_t row, uint32_t column) const
{
    return m_type != None && row < m_rows && column < m_columns;
}

int32_t R2dParameterDataBlock::write(Copy copy, bool markChanged, uint8_t attribute, uint32_t row, uint32_t column,
                                     const KVariant& value)
{
    if (!contains(row, column) || !value.isValid())
        return kR2dFailure;
    const uint32_t element = elementNumber(row, column);
    uint8_t* cell = m_values[copy].get() + element * m_elementSize;
    bool differs = false;
    bool ok = false;
    if (m_type == Text) {
        const char* text = value.getString(&ok);
        if (!ok || text == nullptr)
            return kR2dFailure;
        // The text is built in a zeroed cell of full size, so the comparison covers the padding
        // too and no tail of a longer old text survives. With a cell of 4 bytes, "abcdef" is
        // copied as "abcd" and then ends as "abc" plus the terminator.
        std::unique_ptr<uint8_t[]> wanted = zeroedBytes(m_elementSize);
        if (!wanted)
            return kR2dFailure;
        const uint32_t size = value.getStringSize();
        std::memcpy(wanted.get(), text, size < m_elementSize ? size : m_elementSize);
        wanted[m_elementSize - 1] = 0;
        differs = std::memcmp(wanted.get(), cell, m_elementSize) != 0;
        if (differs)
            std::memcpy(cell, wanted.get(), m_elementSize);
    } else {
        // Signed and unsigned items share this path and the same four stored bytes; read picks the
        // signedness again, so a stored -1 comes back from an unsigned block as 4294967295.
        const int32_t number = value.getInteger(&ok);
        if (!ok)
            return kR2dFailure;
        int32_t old = 0;
        std::memcpy(&old, cell, sizeof old);
        differs = old != number;
        if (differs)
            std::memcpy(cell, &number, sizeof number);
    }
    m_attributes[copy][element] = attribute;
    // An equal value leaves an earlier changed flag standing; clearing is left to acknowledge and
    // setChanged.
    if (markChanged && differs)
        m_changed[copy][element] = 1;
    return 0;
}

int32_t R2dParameterDataBlock::read(Copy copy, uint32_t row, uint32_t column, KVariant& out) const
{
    if (!contains(row, column))
        return kR2dFailure;
    const uint8_t* cell = m_values[copy].get() + elementNumber(row, column) * m_elementSize;
    if (m_type == Text) {
        out.setString(reinterpret_cast<const char*>(cell), m_elementSize);
        return 0;
    }
    int32_t number = 0;
    std::memcpy(&number, cell, sizeof number);
    if (m_type == Signed)
        out = number;
    else
        out = static_cast<uint32_t>(number);
    return 0;
}

int32_t R2dParameterDataBlock::plainSet(uint8_t attribute, uint32_t row, uint32_t column, const KVariant& value)
{
    // Pending goes first, and if it is refused the current value stays untouched.
    const int32_t result = write(Pending, false, attribute, row, column, value);
    if (result != 0)
        return result;
    return write(Current, true, attribute, row, column, value);
}

void R2dParameterDataBlock::acknowledge(uint32_t row, uint32_t column)
{
    if (!contains(row, column))
        return;
    const uint32_t element = elementNumber(row, column);
    m_changed[Current][element] = 0;
    if (m_changed[Pending][element] == 0)
        return;
    // The pending flag is dropped before the promotion, so a value moves over once. With current 5
    // and a flagged pending 8, this call leaves current at 8 with its changed flag set again, and
    // the next call just clears that flag.
    m_changed[Pending][element] = 0;
    KVariant pending;
    if (read(Pending, row, column, pending) == 0)
        write(Current, true, m_attributes[Pending][element], row, column, pending);
}

bool R2dParameterDataBlock::isChanged(Copy copy, uint32_t row, uint32_t column) const
{
    return contains(row, column) && m_changed[copy][elementNumber(row, column)] != 0;
}

void R2dParameterDataBlock::setChanged(Copy copy, uint32_t row, uint32_t column, bool changed)
{
    if (contains(row, column))
        m_changed[copy][elementNumber(row, column)] = changed ? 1 : 0;
}

uint8_t R2dParameterDataBlock::attribute(Copy copy, uint32_t row, uint32_t column) const
{
    // A missing element also answers 0, so callers that must tell the two apart need contains.
    return contains(row, column) ? m_attributes[copy][elementNumber(row, column)] : 0;
}

} // namespace R2D
