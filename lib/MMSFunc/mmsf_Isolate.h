#pragma once

#include <cstdint>
#include <memory>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class AbstractFilter;
class FieldCollection;
class ISceneFilterImpl;

// The parameters isolated from recall undo: owns the product's isolate (or library recall)
// filter. Without an implementation operations answer 0x80000000, false or the empty filter.
class Isolate {
public:
    Isolate();
    virtual ~Isolate();
    Isolate(const Isolate&) = delete;
    Isolate& operator=(const Isolate&) = delete;

    // Kind 0 the product's isolate filter, 1 the library recall filter; created, initialised and
    // updated. 0x80000000 when one exists already, for another kind, or when it cannot be made
    // or set up.
    int32_t initialize(int32_t kind, FieldCollection* collection, int32_t reserved, MMS::IField* settingsField);

    const AbstractFilter& filter(int32_t fieldKind) const;
    bool isSelected(int32_t fieldKind) const;
    int32_t update(int32_t argument);

    // What filter answers without implementation: no map, nothing selected.
    static const AbstractFilter& emptyFilter();

private:
    std::unique_ptr<ISceneFilterImpl> m_impl;
};

} // namespace MMSFUNC
