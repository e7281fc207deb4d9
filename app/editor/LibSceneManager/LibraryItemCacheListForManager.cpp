/*
 * Turns one bank's library list into display rows. A refresh walks the slots, gives each valid
 * handle a key and lets readItemInfo fill in the rest, so a row is added only once its values are
 * complete.
 */
#include "editor/LibSceneManager/LibraryItemCacheListForManager.h"

#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "editor/LibSceneManager/ManagerTimeStamp.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

} // namespace

MMSFUNC::ILibraryList* managerLibraryList(int32_t bank)
{
    return ZephraLibraryListFacade().getLibraryList(
        bank == LibraryItemCacheList::kBankA ? LibraryItemCacheList::kBankA : LibraryItemCacheList::kBankB);
}

LibraryItemCacheListForManager::LibraryItemCacheListForManager()
    : LibraryItemCacheList(0, kDateMonthDayYear, 0)
{
}

int32_t LibraryItemCacheListForManager::refresh(int32_t bank)
{
    MMSFUNC::ILibraryList* list = managerLibraryList(bank);
    if (list == nullptr)
        return kFailed;
    std::vector<LibraryItemCache>& items = mutableRows();
    // Cleared only after the list is found, so a failed lookup leaves the earlier rows in place.
    items.clear();
    const uint32_t slotCount = list->getSlotCount();
    for (uint32_t slot = 0; slot < slotCount; ++slot) {
        LibraryItemCache item;
        item.setOwner(this);
        item.handle = list->getHandle(static_cast<int32_t>(slot));
        // Slots without a valid handle are skipped, so a row's index can be lower than its slot
        // number: with slot 0 empty, slot 1 becomes row 0.
        if (!item.handle.isValid())
            continue;
        item.setKey(textVariant(item.handle.name().c_str()));
        if (readItemInfo(*list, item) == 0)
            items.push_back(item);
    }
    return 0;
}

int32_t LibraryItemCacheListForManager::readItemInfo(MMSFUNC::ILibraryList& list, LibraryItemCache& item)
{
    KVariant rating;
    KVariant protect;
    if (!readLibraryItemRow(list, item.handle, item, rating, protect))
        return kFailed;
    if (item.icon.getString() == nullptr || item.icon.getString()[0] == '\0')
        item.icon = getLibraryDefaultIcon(item.channelType);
    const int32_t stars = rating.toInt();
    // A value such as 7 is not clamped to the maximum; the item keeps the rating it came with.
    if (stars >= LibraryItemCache::kRatingNone && stars <= LibraryItemCache::kRatingMax)
        item.rating = stars;
    item.protect = protect.toInt() != 0 ? 1 : 0;
    item.timeStampText = textVariant(managerTimeStampText(item.timeStamp()).toUtf8().constData());
    return 0;
}

} // namespace ZEPHRA
