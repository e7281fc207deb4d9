#pragma once

#include <cstdint>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class AbstractFilter;
class FieldCollection;

// A product's recall filter: per field kind (0 Mixing, 1 Processing, 2 FX) the parameters that a
// recall or paste leaves untouched. Implemented for recall safe, focus recall, isolate, the
// library recall scope and channel copy and paste.
class ISceneFilterImpl {
public:
    static constexpr int32_t kFieldKindMixing = 0;
    static constexpr int32_t kFieldKindProcessing = 1;
    static constexpr int32_t kFieldKindFx = 2;

    virtual ~ISceneFilterImpl() = default;

    // Keeps the collection and the field that holds the filter's settings (null: the
    // implementation's default) and sizes the filters; 0x80000000 when already initialised or
    // when the settings belong to another product.
    virtual int32_t initialize(FieldCollection* collection, int32_t reserved, MMS::IField* settingsField) = 0;
    // Rebuilds the filters from the settings; 0x80000000 when not initialised.
    virtual int32_t update(int32_t argument) = 0;
    // Called by a recall just before filter(fieldKind) is consulted; 0 when nothing is to do.
    virtual int32_t apply(int32_t fieldKind) = 0;
    // Hands a stored selection map to the kind's (pending) filter; success makes the filter
    // active, failure (missing data or size) makes it inactive and answers 0x80000000.
    virtual int32_t setSelected(int32_t fieldKind, const uint8_t* data, uint32_t size) = 0;
    virtual bool isActive() const = 0;
    // Active, and the applied filter of the kind marks something.
    virtual bool isSelected(int32_t fieldKind) const = 0;
    // The kind's filter; another kind is reported and still gives a usable filter.
    virtual const AbstractFilter& filter(int32_t fieldKind) const = 0;
    // The filter consulted when applying.
    virtual const AbstractFilter& appliedFilter(int32_t fieldKind) const = 0;
    // Clears every filter and the active flag; 0.
    virtual int32_t clear() = 0;
};

} // namespace MMSFUNC
