#pragma once

#include "MMSFunc/config/mmsf_FieldKindFiltersForPZ.h"
#include "MMSFunc/mmsf_ISceneFilterImpl.h"

#include <cstdint>

namespace MMSFUNC {

// The common part of the console's filters that keep one set of filters and one active flag
// (focus recall, copy and paste): selection hand-over, queries and clearing. The derived class
// decides what the filters mark.
class ScopeFilterImplForPZ : public ISceneFilterImpl {
public:
    int32_t apply(int32_t fieldKind) override;
    int32_t setSelected(int32_t fieldKind, const uint8_t* data, uint32_t size) override;
    bool isActive() const override;
    bool isSelected(int32_t fieldKind) const override;
    const AbstractFilter& filter(int32_t fieldKind) const override;
    const AbstractFilter& appliedFilter(int32_t fieldKind) const override;
    int32_t clear() override;

protected:
    ScopeFilterImplForPZ() = default;

    bool isInitialized() const { return m_initialized; }
    // Sizes the filters and keeps the collection: from then on initialised; 0x80000000 (and not
    // initialised) when a filter cannot be sized.
    int32_t setUp(FieldCollection* collection, bool selectAll);
    FieldCollection* collection() const { return m_collection; }
    FieldKindFiltersForPZ& filters() { return m_filters; }
    void setActive(bool active) { m_active = active ? 1 : 0; }

private:
    FieldCollection* m_collection = nullptr;
    FieldKindFiltersForPZ m_filters;
    uint8_t m_active = 0;
    bool m_initialized = false;
};

} // namespace MMSFUNC
