#pragma once

#include "ZephraCore/PatchValue.h"

#include <cstdint>
#include <string>

namespace ZEPHRA {

struct PatchSourceInfo;

// A patch value with the description of its source kind on the current mixer type, from which
// it forms model addresses, names and labels. The record is looked up when the value is set.
class PatchInfo {
public:
    enum NameType : int32_t {
        kNameAddress = 0,
        kNameAddressWithoutRoot = 1,
        kNameLong = 2,
        kNameShort = 3,
        kNameLabel = 4
    };

    PatchInfo();
    explicit PatchInfo(uint32_t id);
    PatchInfo(int32_t special, int32_t kind, int32_t unit, int32_t sub, int32_t number);
    PatchInfo(const PatchInfo&) = default;
    PatchInfo& operator=(const PatchInfo&) = default;
    virtual ~PatchInfo();

    // 0; 0x80000000 for a value with a special marker (the record is not looked up again).
    int32_t setId(uint32_t id);
    // 0.
    int32_t setValue(const PatchValue& value);
    const PatchValue& getValue() const { return m_Value; }
    uint32_t toId() const { return m_Value.toId(); }

    // "/Processing/BuiltIn:0/InputPort:3", "/Mixing/Mix:5" (root only with the flag);
    // 0x80000000 and an empty text for a special value or a source without an address.
    int32_t getAddress(std::string& text, bool withRoot) const;
    // "IN 1", "STIN L", "FX2R", "??" for a special value or an unknown source; 0.
    int32_t getLabel(std::string& text) const;
    // NameType; "??" for another type.
    std::string getName(int32_t nameType) const;
    void updateSourceInfo();

private:
    const char* shortName() const;

    PatchValue m_Value;
    const PatchSourceInfo* m_Source = nullptr;
};

} // namespace ZEPHRA
