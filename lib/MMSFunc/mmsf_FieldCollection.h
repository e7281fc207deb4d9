#pragma once

#include <cstdint>

namespace MMS {
class IField;
}

namespace MMSFUNC {

struct FieldInfo;

// The MMS fields a product stores, by field index: the field itself and its table row.
// Storage code asks for fields by index and never needs to know which fields a product has.
class FieldCollection {
public:
    virtual ~FieldCollection() = default;
    // The field of that index, or null.
    virtual MMS::IField* facade(int32_t fieldIndex) const = 0;
    // The table row of that index; never null (kEmptyFieldInfo for an unknown index).
    virtual const FieldInfo* fieldInfo(int32_t fieldIndex) const = 0;
    virtual int32_t fieldCount() const = 0;
    // Reserved; implementations answer 0.
    virtual int32_t reserved4() const = 0;
};

} // namespace MMSFUNC
