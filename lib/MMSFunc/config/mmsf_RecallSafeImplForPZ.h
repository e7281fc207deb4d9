#pragma once

#include "MMSFunc/config/mmsf_FieldKindFiltersForPZ.h"
#include "MMSFunc/config/mmsf_RecallSafeCategoriesForPZ.h"
#include "MMSFunc/config/mmsf_RecallSafeTablesForPZ.h"
#include "MMSFunc/mmsf_ISceneFilterImpl.h"
#include "MMSFunc/mmsf_MMSAddress.h"

#include <cstdint>
#include <vector>

namespace MMSFUNC {

// The console's recall safe: from the user's recall-safe settings it builds, per field kind,
// the parameters a scene recall leaves untouched, adds the channels switched to temporary
// recall safe and protects the input ports patched to protected channels.
//
// update rebuilds the active filters from the settings; setSelected changes only the pending
// state, which the next recall takes over in apply(0). A setting that cannot be read counts as
// "not safe" and is logged.
class RecallSafeImplForPZ : public ISceneFilterImpl {
public:
    RecallSafeImplForPZ() = default;

    // settingsField null: the collection's Setup field. 0x80000000 when initialised already,
    // without settings, or when their data format is not "PZ".
    int32_t initialize(FieldCollection* collection, int32_t reserved, MMS::IField* settingsField) override;
    int32_t update(int32_t argument) override;
    // Kind 0 takes the pending state over and adds the temporary recall safe; kind 1 protects
    // the input ports patched to channels whose head amp is safe.
    int32_t apply(int32_t fieldKind) override;
    int32_t setSelected(int32_t fieldKind, const uint8_t* data, uint32_t size) override;
    bool isActive() const override;
    bool isSelected(int32_t fieldKind) const override;
    const AbstractFilter& filter(int32_t fieldKind) const override;
    const AbstractFilter& appliedFilter(int32_t fieldKind) const override;
    int32_t clear() override;

private:
    static constexpr uint32_t kSwitch = kRecallSafeSwitch;

    bool hasDataFormat(MMS::IField* settingsField) const;
    void setSettingAddresses(MMS::IField* settingsField);
    void setModelAddresses();
    // The setting of a channel; false (logged, value 0) when it cannot be read. A kind without
    // that setting reads 0.
    bool readSetting(uint32_t kind, uint32_t setting, uint32_t index, uint32_t& value) const;
    void updateKind(uint32_t kind);
    void markTarget(uint32_t kind, uint32_t index, uint32_t target);
    void applyTemporaryRecallSafe();
    void applyInputPatchMarks();

    FieldCollection* m_collection = nullptr;
    bool m_initialized = false;
    uint8_t m_active = 0;
    uint8_t m_pendingActive = 0;
    FieldKindFiltersForPZ m_activeFilters;
    FieldKindFiltersForPZ m_pendingFilters;
    MMSAddress m_settings[kRecallSafeKindCount][kRecallSafeSettingCount];
    RecallSafeCategoriesForPZ m_categories;
    MMSAddress m_patchSources[kPatchedKindCount];
    MMSAddress m_temporary[kTemporaryRecallSafeRowCount];
    // Per input-side kind: the channels whose patched head amp is safe, and whether any is.
    std::vector<uint8_t> m_inputPatchMarks[kPatchedKindCount];
    uint8_t m_anyInputPatchMark[kPatchedKindCount] = {};
};

} // namespace MMSFUNC
