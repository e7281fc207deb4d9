#pragma once

#include "ZephraCoreServices/ZephraCopyKind.h"

#include "MMSFunc/config/mmsf_ChLibraryContentsImplForPZ.h"
#include "MMSFunc/mmsf_LibraryItemContents.h"
#include "MMSFunc/mmsf_ListItemHandle.h"
#include "ZephraCore/ZephraChInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZEPHRA {

// The content of the copy buffer, and of the scratch buffers of Compare and return to default.
// Assignment copies every member deeply.
struct CopyContent {
    static constexpr uint32_t kNoUser = 0xFFFF;

    CopyContent();

    // Empty: kind 0, both channels none with attributes -1, every list empty, no user.
    void clear();

    int32_t kind = kCopyNone;
    // Kinds 1 and 2.
    ZephraChInfo channelSource;
    MMSFUNC::ChLibraryContentsImplForPZ channelContents;
    // Kinds 3 to 17, and the bus of kind 2's sends.
    ZephraChInfo itemSource;
    // Template text (before substitution) to the values of every element it covered.
    MMSFUNC::LibraryItemContents::ValueMap items;
    // Kind 18.
    int32_t sceneCut = 0;
    int32_t sceneList = 0;
    std::vector<std::string> sceneNames;
    // Kinds 19 and 20.
    int32_t libraryCut = 0;
    int32_t libraryList = 0;
    std::vector<MMSFUNC::ListItemHandle> libraryItems;
    // Kind 21.
    uint8_t projectCut = 0;
    std::string projectFolder;
    std::vector<std::string> projectNames;
    // Kind 22.
    std::vector<uint8_t> userLevelData;
    uint32_t userLevelSize = 0;
    uint32_t userLevelUser = kNoUser;
};

} // namespace ZEPHRA
