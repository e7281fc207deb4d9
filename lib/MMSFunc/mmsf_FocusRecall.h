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

// A scene's own limit of what it recalls: owns the product's focus-recall filter, which reads
// its settings from the scene's information field. Without an implementation operations answer
// 0x80000000, false or the empty filter.
class FocusRecall {
public:
    FocusRecall();
    virtual ~FocusRecall();
    FocusRecall(const FocusRecall&) = delete;
    FocusRecall& operator=(const FocusRecall&) = delete;

    // Creates, initialises and updates the implementation; 0x80000000 when one exists already or
    // when it cannot be made or set up.
    int32_t initialize(FieldCollection* collection, int32_t reserved, MMS::IField* settingsField);

    const AbstractFilter& filter(int32_t fieldKind) const;
    int32_t setSelected(int32_t fieldKind, const uint8_t* data, uint32_t size);
    bool isActive() const;
    int32_t update();
    int32_t clear();

    // What filter answers without implementation: no map, nothing selected.
    static const AbstractFilter& emptyFilter();

private:
    std::unique_ptr<ISceneFilterImpl> m_impl;
};

} // namespace MMSFUNC
