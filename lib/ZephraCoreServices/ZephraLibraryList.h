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
};

} // namespace ZEPHRA
