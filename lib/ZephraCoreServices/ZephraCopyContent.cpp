/*
 * Puts the copy buffer into its empty state, the same for a new buffer as for a cleared one: no
 * kind, no source channel, no entries, no user.
 */
#include "ZephraCoreServices/ZephraCopyContent.h"

namespace ZEPHRA {

CopyContent::CopyContent()
{
    clear();
}

void CopyContent::clear()
{
    kind = kCopyNone;
    channelSource.clear();
    itemSource.clear();
    channelContents.clear();
    items.clear();
    sceneCut = 0;
    sceneList = 0;
    sceneNames.clear();
    libraryCut = 0;
    libraryList = 0;
    libraryItems.clear();
    projectCut = 0;
    projectFolder.clear();
    projectNames.clear();
    userLevelData.clear();
    userLevelSize = 0;
    userLevelUser = kNoUser;
}

} // namespace ZEPHRA
