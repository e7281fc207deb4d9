#pragma once

#include "ZephraGUI/Service/LibraryItemCacheList.h"

#include <cstdint>

namespace ZEPHRA {

// Every preset of one library bank, unfiltered and in list order, as the manager's bank pane
// shows them.
class LibraryItemCacheListForManager : public LibraryItemCacheList {
public:
    LibraryItemCacheListForManager();

    // Rebuilds the rows from the bank's list (0 bank A, any other bank B); a preset whose values
    // cannot be read gives no row. 0; 0x80000000 without the list, the rows then unchanged.
    int32_t refresh(int32_t bank);
    // The item's values from the list: an empty icon becomes the channel type's default, a
    // rating outside 0..3 leaves the item's own, the time stamp text is "MM/dd/yyyy HH:mm:ss".
    // 0; 0x80000000 when any value cannot be read.
    static int32_t readItemInfo(MMSFUNC::ILibraryList& list, LibraryItemCache& item);
};

// The shared library list of a manager bank: 0 bank A, any other bank B; null without one.
MMSFUNC::ILibraryList* managerLibraryList(int32_t bank);

} // namespace ZEPHRA
