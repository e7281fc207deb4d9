#pragma once

#include <cstdint>

namespace ZEPHRA {
class ZephraChInfo;
}

namespace MMSFUNC {

// The storage code's compact name of a channel or item category: a kind (1 "CH" ... 22 Dante
// input port, 0 none) and an index, valid within the current mixer type's counts. The same pair
// names the input that feeds a channel (source kinds 1 to 6). The empty reference is (0, 0).
class ChannelRef {
public:
    ChannelRef() = default;
    // Stores the pair when the kind is not 0 and the pair is valid; else the empty reference.
    ChannelRef(uint32_t kind, uint32_t index);
    explicit ChannelRef(const ZEPHRA::ZephraChInfo& channel);

    // The empty reference first. 0 with the empty reference for an invalid channel or one
    // without number; 0 and the reference for a kind that has one; 0x80000000 for the others.
    int32_t assignChInfo(const ZEPHRA::ZephraChInfo& channel);
    // Kind 0 stores (0, 0); an invalid pair gives 0x80000000 and changes nothing.
    int32_t set(uint32_t kind, uint32_t index);
    // An input source of kind 1 to 6 (no channel count applies); 0x80000000 for other kinds.
    int32_t setInputSource(uint32_t sourceKind, uint32_t number);
    void clear();

    uint32_t kind() const { return m_kind; }
    uint32_t index() const { return m_index; }
    bool isEmpty() const { return m_kind == 0 && m_index == 0; }
    bool isValid() const;
    // The kind's short name ("CH", "STIN", ...); null for a kind outside the table.
    const char* kindName() const;
    bool isInputSourceKind() const;

    bool operator==(const ChannelRef& other) const { return m_kind == other.m_kind && m_index == other.m_index; }
    bool operator!=(const ChannelRef& other) const { return !(*this == other); }

private:
    uint32_t m_kind = 0;
    uint32_t m_index = 0;
};

} // namespace MMSFUNC
