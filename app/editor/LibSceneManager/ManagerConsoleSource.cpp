/*
 * Maps a file path back to the console item stored in it, to remove that item or to tell whether
 * the path lies in a bank's folder. The kind selects the library or the scene lists, and both
 * banks are tried in order. Removal goes through the list that owns the item, not through the file
 * system, and the first bank that recognises the file settles the result.
 */
#include "editor/LibSceneManager/ManagerConsoleSource.h"

#include "MMSFunc/mmsf_ListItemHandle.h"
#include "MMSFunc/mmsf_SceneItem.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerMimeData.h"
#include "klib/KVariant.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <string>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kBanks[] = { LibraryItemCacheList::kBankA, LibraryItemCacheList::kBankB };

    bool isBankFolder(const std::string& folder, const QFileInfo& file)
    {
        // Canonical paths make links and ".." compare equal. They are empty for a folder that
        // doesn't exist, so without the empty test two missing folders would count as the same
        // one.
        const QString canonical = QFileInfo(QFile::decodeName(folder.c_str())).canonicalFilePath();
        return !canonical.isEmpty() && canonical == QFileInfo(file.absolutePath()).canonicalFilePath();
    }

    // Removes the list's unprotected item stored in the file. Null when the list is not the
    // file's bank, else the result.
    template <typename List, typename IsProtected>
    std::optional<int32_t> removeFromList(List* list, const QFileInfo& file, IsProtected isProtected)
    {
        if (list == nullptr || !isBankFolder(list->getFolder(), file))
            return std::nullopt;
        // Encoded to the file system's bytes because the list's file names are compared as raw
        // std::string.
        const std::string name = QFile::encodeName(file.fileName()).toStdString();
        const uint32_t slotCount = list->getSlotCount();
        for (uint32_t position = 0; position < slotCount; ++position) {
            const MMSFUNC::ListItemHandle handle = list->getHandle(static_cast<int32_t>(position));
            if (!handle.isValid() || list->getFileName(handle) != name)
                continue;
            if (isProtected(*list, handle))
                return kFailed;
            // Returning straight after the removal means the loop never goes on with a slot count
            // taken before it.
            return list->removeItem(handle) == 0 ? 0 : kFailed;
        }
        // A matching folder with no slot for this file also ends here, so the caller goes on to
        // the next bank.
        return std::nullopt;
    }

    int32_t removeLibraryItem(const QFileInfo& file)
    {
        for (int32_t bank : kBanks) {
            const std::optional<int32_t> result = removeFromList(
                ZephraLibraryListFacade().getLibraryList(toLibraryListIndex(bank)), file,
                [](MMSFUNC::ILibraryList& list, const MMSFUNC::ListItemHandle& handle) {
                    KVariant protect;
                    // A protect flag that can't be read counts as set, so the item is kept.
                    return list.getInfo(handle, "Info/Protect", nullptr, 0, protect, 0) != 0 || protect.getInteger() != 0;
                });
            if (result)
                return *result;
        }
        return kFailed;
    }

    int32_t removeScene(const QFileInfo& file)
    {
        for (int32_t index : { 0, 1 }) {
            const std::optional<int32_t> result = removeFromList(ZephraSceneListFacade().getSceneList(index), file,
                [](MMSFUNC::ISceneList& list, const MMSFUNC::ListItemHandle& handle) {
                    MMSFUNC::SceneItem* item = list.findItem(handle);
                    // A handle that finds no scene is treated as protected, which makes the
                    // removal fail instead of going ahead.
                    return item == nullptr || item->isProtected();
                });
            if (result)
                return *result;
        }
        return kFailed;
    }

    template <typename List>
    bool isInFolderOf(List* list, const QFileInfo& file)
    {
        return list != nullptr && isBankFolder(list->getFolder(), file);
    }

} // namespace

int32_t removeConsoleSource(int kind, const QString& filePath)
{
    const QFileInfo file(filePath);
    if (kind == ZephraEditorFileManagerMimeData::kLibraryItems)
        return removeLibraryItem(file);
    if (kind == ZephraEditorFileManagerMimeData::kSceneItems)
        return removeScene(file);
    return kFailed;
}

// Compares folders only: a file inside a bank folder gives true even when no slot of the list
// refers to it. Kinds other than library and scene items match neither loop and give false.
bool isConsoleBankFile(int kind, const QString& filePath)
{
    const QFileInfo file(filePath);
    for (int32_t bank : kBanks) {
        if (kind == ZephraEditorFileManagerMimeData::kLibraryItems
            && isInFolderOf(ZephraLibraryListFacade().getLibraryList(toLibraryListIndex(bank)), file))
            return true;
    }
    for (int32_t index : { 0, 1 }) {
        if (kind == ZephraEditorFileManagerMimeData::kSceneItems
            && isInFolderOf(ZephraSceneListFacade().getSceneList(index), file))
            return true;
    }
    return false;
}

} // namespace ZEPHRA
