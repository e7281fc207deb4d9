#pragma once

#include "MMSFunc/mmsf_ExclusiveLibraryList.h"

namespace ZEPHRA {

// One library bank of the console: refuses editing while an initial directory synchronisation
// still has files to count.
class ZephraLibraryList : public MMSFUNC::ExclusiveLibraryList {
public:
    ZephraLibraryList();
    ~ZephraLibraryList() override;

    // False (with "WMID_LIBRARYOPE_REFUSED") while any initial-sync count of any library bank, in
    // either direction, is not 0.
    bool isReady() override;

    // Each of these changes the bank's files: one step on the disk with the other banks.
    int32_t store(MMSFUNC::ListItemHandle* handle, const MMSFUNC::ListItemHandle* replace, const char* channelType,
        int32_t channelIndex, const char* title, const char* comment, const char* category, const char* ownerName,
        uint32_t writeArg, int32_t notifyArg) override;
    int32_t copyItemFrom(MMSFUNC::ILibraryList* source, const MMSFUNC::ListItemHandle& sourceHandle,
        MMSFUNC::ListItemHandle* handle, bool move) override;
    int32_t removeItem(const MMSFUNC::ListItemHandle& handle) override;
};

} // namespace ZEPHRA
