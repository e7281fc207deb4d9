#pragma once

#include "MMSFunc/mmsf_ISceneFilterImpl.h"

namespace MMSFUNC {

// The console isolates nothing from undo and recall: every query answers that nothing is
// selected, and the filters are the shared NullFilter.
class IsolateImplForPZ : public ISceneFilterImpl {
public:
    int32_t initialize(FieldCollection* collection, int32_t reserved, MMS::IField* settingsField) override;
    int32_t update(int32_t argument) override;
    int32_t apply(int32_t fieldKind) override;
    int32_t setSelected(int32_t fieldKind, const uint8_t* data, uint32_t size) override;
    bool isActive() const override;
    bool isSelected(int32_t fieldKind) const override;
    const AbstractFilter& filter(int32_t fieldKind) const override;
    const AbstractFilter& appliedFilter(int32_t fieldKind) const override;
    int32_t clear() override;
};

} // namespace MMSFUNC
