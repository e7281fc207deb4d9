#pragma once

#include "MMSFunc/mmsf_LoadItemSelector.h"

#include <QMetaType>

#include <cstdint>

namespace MMSFUNC {

// The console's choice of project parts to load: eleven selector bytes, overrides on.
class LoadItemSelectorForPZ : public LoadItemSelector {
public:
    // Selector positions.
    enum Item : uint32_t {
        kSceneBankA = 0,
        kSceneBankB = 1,
        kLibraryBankA = 2,
        kLibraryBankB = 3,
        kDantePatchLibrary = 4,
        kUserDefinedKeys = 5,
        kRecallSafe = 6,
        kCustomFaderBanks = 7, // with the master strip
        kUserAccount = 8, // account 1 and its user level
        kDanteSetup = 9,
        kEverything = 10,
        kItemCount = 11,
    };
    static constexpr const char* kMetaTypeName = "MMSFUNC::LoadItemSelectorForPZ";

    // kItemCount zeroed selector bytes, overrides on.
    LoadItemSelectorForPZ();
    LoadItemSelectorForPZ(const LoadItemSelectorForPZ& other) = default;
    LoadItemSelectorForPZ& operator=(const LoadItemSelectorForPZ& other) = default;
    ~LoadItemSelectorForPZ() override = default;

    // Registers the Qt meta-type under kMetaTypeName (once; later calls only answer the id).
    static int registerMetaType();
};

} // namespace MMSFUNC

Q_DECLARE_METATYPE(MMSFUNC::LoadItemSelectorForPZ)
