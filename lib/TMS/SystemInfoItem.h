#pragma once

#include "klib/KVariant.h"

#include <cstdint>

struct SystemInfoDeclaration;

namespace TMS {

// One declared item of a system-information copy: its declaration, its element values and a
// changed flag per element. The arrays live in tagged blocks of the process heap.
class SystemInfoItem {
public:
    SystemInfoItem() = default;
    ~SystemInfoItem();
    SystemInfoItem(const SystemInfoItem&) = delete;
    SystemInfoItem& operator=(const SystemInfoItem&) = delete;

    // Reads the declaration (numbers of types 1 and 2, the length limit of type 3);
    // 0x80000002 for an unknown type, no elements or a text that cannot be read.
    int32_t parse(const SystemInfoDeclaration& declaration);
    // Takes another item's declaration.
    void copyDeclaration(const SystemInfoItem& other);
    // Every element set to the initial value, no flag set; 0x80000004 when there is no memory.
    int32_t allocateElements();

    bool hasSameDeclaration(const SystemInfoItem& other) const;
    // Stores the value when it differs and flags the element; true when it changed.
    bool store(uint32_t index, const KVariant& value);
    // Each element that differs from the other's is copied and flagged.
    void mergeValues(const SystemInfoItem& other);
    // Every element copied and flagged.
    void copyValues(const SystemInfoItem& other);

    uint32_t getCount() const { return m_Count; }
    uint32_t getType() const { return m_Type; }
    const KVariant& getValue(uint32_t index) const { return m_Values[index]; }
    bool isDirty(uint32_t index) const { return m_Dirty[index] != 0; }
    void clearDirty(uint32_t index) { m_Dirty[index] = 0; }
    bool isAnyDirty() const;

private:
    uint32_t m_Count = 0;
    uint32_t m_Attributes = 0;
    uint32_t m_Type = 0;
    KVariant m_Minimum;
    KVariant m_Maximum;
    KVariant m_Initial;
    KVariant* m_Values = nullptr;
    uint8_t* m_Dirty = nullptr;
};

} // namespace TMS
