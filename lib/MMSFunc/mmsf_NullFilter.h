#pragma once

#include "MMSFunc/mmsf_AbstractFilter.h"

namespace MMSFUNC {

// The filter that selects nothing: it has no map and accepts every change request without
// doing anything. One process-wide instance serves where a feature has no selection.
class NullFilter : public AbstractFilter {
public:
    // The process-wide instance, made on first use.
    static NullFilter& instance();

    NullFilter() = default;

    int32_t initialize(const FieldCollection* collection, int32_t fieldIndex, bool selectAll) override;
    int32_t selectAll() override;
    int32_t clearAll() override;
    int32_t select(const MMSAddress& address) override;
    int32_t deselect(const MMSAddress& address) override;
    int32_t merge(const AbstractFilter& other) override;
    int32_t assign(const AbstractFilter& other) override;
    int32_t checkArguments(const void* first, const void* second) const override;
    const uint8_t* data() const override;
    uint32_t size() const override;
    int32_t reserved11() const override;
    bool isAnySelected() const override;
};

} // namespace MMSFUNC
