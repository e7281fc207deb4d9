#pragma once

#include <cstdint>
#include <memory>

class KVariant;

namespace R2D {

// The values of one item copy: current and pending values with their attribute bytes
// (the copy selector of the last writer) and changed flags, one per element.
class R2dParameterDataBlock
{
public:
    enum Type : uint32_t { Signed = 0, Unsigned = 1, Text = 2, None = 3 };
    enum Copy { Current = 0, Pending = 1 };

    // Largest value area a block takes; larger shapes count as an allocation failure.
    static constexpr uint64_t kMaxValueBytes = 1u << 20;

    R2dParameterDataBlock() = default;
    // Same type and shape; current and pending both hold the source's current values,
    // attribute bytes and changed flags start at zero.
    R2dParameterDataBlock(const R2dParameterDataBlock& other);
    R2dParameterDataBlock& operator=(const R2dParameterDataBlock&) = delete;
    virtual ~R2dParameterDataBlock();

    // Type 0 to 2 and non-zero sizes; any failure leaves the block of type None and answers
    // 0x80000000 (an allocation failure is reported as a failed consistency check).
    int32_t allocate(uint32_t type, uint32_t rows, uint32_t columns, uint32_t elementSize);

    uint32_t type() const { return m_type; }
    uint32_t rows() const { return m_rows; }
    uint32_t columns() const { return m_columns; }
    uint32_t elementSize() const { return m_elementSize; }
    bool contains(uint32_t row, uint32_t column) const;

    // Integers replace the old value only when they differ; text is cut to the cell and always
    // terminated. The attribute byte is set in every case, the changed flag (when asked for) only
    // when the value differed. 0x80000000 for an empty block, a bad element, an empty value or a
    // value that is not of the block's kind.
    int32_t write(Copy copy, bool markChanged, uint8_t attribute, uint32_t row, uint32_t column, const KVariant& value);
    int32_t read(Copy copy, uint32_t row, uint32_t column, KVariant& out) const;
    // Pending without changed flag, then current with its changed flag.
    int32_t plainSet(uint8_t attribute, uint32_t row, uint32_t column, const KVariant& value);
    // Clears the current changed flag, then promotes a changed pending value into the current one.
    void acknowledge(uint32_t row, uint32_t column);

    bool isChanged(Copy copy, uint32_t row, uint32_t column) const;
    void setChanged(Copy copy, uint32_t row, uint32_t column, bool changed);
    uint8_t attribute(Copy copy, uint32_t row, uint32_t column) const;

    // The current values, row after row; null for an empty block.
    uint8_t* values() { return m_values[Current].get(); }
    const uint8_t* values() const { return m_values[Current].get(); }
    uint32_t valueBytes() const { return m_rows * m_columns * m_elementSize; }

private:
    uint32_t elementNumber(uint32_t row, uint32_t column) const { return row * m_columns + column; }
    void release();

    uint32_t m_type = None;
    uint32_t m_rows = 0;
    uint32_t m_columns = 0;
    uint32_t m_elementSize = 0;
    std::unique_ptr<uint8_t[]> m_values[2];
    std::unique_ptr<uint8_t[]> m_attributes[2];
    std::unique_ptr<uint8_t[]> m_changed[2];
};

} // namespace R2D
