// The scene list's bank folder: reading its scenes in (plain or importing the other family's),
// watching it, clearing it and sweeping the files no entry names.
#include "MMSFunc/mmsf_SceneList.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_PathText.h"
#include "FileCache/fcache_VDirTreeItem.h"
#include "MMSFunc/mmsf_ILibraryProgress.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_SceneItem.h"

namespace MMSFUNC {

// ---- the bank -------------------------------------------------------------------------------

int32_t SceneList::reload()
{
    m_dir.refresh();
    m_dir.sortItems(true);
    for (auto& item : m_items)
        item.reset();
    // Resetting the items does not shorten the list, so this drops positions that addItem appended
    // beyond the slot count.
    m_items.resize(m_slotCount);
    std::vector<std::string> names;
    m_contents.readFileNames(names);
    int32_t result = kResultOk;
    for (uint32_t number = 0; number < names.size(); ++number) {
        if (names[number].empty())
            continue;
        std::unique_ptr<SceneItem> item = createItem();
        if (!item) {
            // A failed creation is remembered while the remaining scenes still load. A scene that
            // fails to load just leaves its number without an item and does not change the result.
            result = kResultFailed;
            continue;
        }
        if (item->load(keyOf(number).c_str(), names[number].c_str(), false) == kResultOk)
            addItem(std::move(item), false, false);
    }
    refreshContents();
    return result;
}

int32_t SceneList::importingLoad(ILibraryProgress* progress)
{
    m_dir.refresh();
    m_dir.sortItems(true);
    for (auto& item : m_items)
        item.reset();
    m_items.resize(m_slotCount);
    std::vector<std::string> names;
    m_contents.readFileNames(names);
    std::string spareName;
    bool anyConverted = false;
    for (uint32_t number = 0; number < names.size(); ++number) {
        // Called for empty entries too, so the number of calls equals the number of entries read.
        if (progress)
            progress->onProgress(nullptr, nullptr, false);
        if (names[number].empty())
            continue;
        // The spare name is made before it is known whether a scene needs converting. An ordinary
        // load leaves it for the next scene; only a conversion uses it up, so no two converted
        // scenes share one.
        if (spareName.empty()) {
            spareName = makeFileName();
            if (spareName.empty())
                return kResultFailed;
        }
        std::unique_ptr<SceneItem> item = createItem();
        if (!item)
            return kResultFailed;
        uint8_t converted = 0;
        if (item->loadOrImport(keyOf(number).c_str(), names[number].c_str(), &converted, spareName.c_str(), false)
            != kResultOk)
            continue;
        addItem(std::move(item), false, false);
        if (converted != 0) {
            anyConverted = true;
            spareName.clear();
        }
    }
    refreshContents();
    // publishFileNames takes the names from the items, which brings those of converted scenes into
    // the column. Without a conversion the column is not written.
    return anyConverted ? publishFileNames() : kResultOk;
}

int32_t SceneList::checkModification(int32_t)
{
    return m_dir.checkModification();
}

int32_t SceneList::startWatching()
{
    return m_dir.startWatching(this, true);
}

int32_t SceneList::stopWatching()
{
    return m_dir.stopWatching();
}

int32_t SceneList::clear(bool keepFileNames)
{
    // Done before the final reload, which then finds no names to load.
    if (!keepFileNames)
        m_contents.writeFileNames(std::vector<std::string>(m_slotCount));
    const bool watching = m_dir.isWatching();
    // Keeps the list's own deletions from coming back as kRemoved events.
    if (watching)
        m_dir.stopWatching();
    bool failed = m_dir.refresh() < 0;
    // Names are collected first so that no file is deleted while the folder's entries are being
    // iterated. Numbered backups are files too and go with the rest.
    std::vector<std::string> files;
    for (const auto& entry : m_dir) {
        if (entry->kind() == FILECACHE::VDirTreeItem::kFile)
            files.push_back(entry->name());
    }
    for (const std::string& file : files) {
        if (FILECACHE::FileAccessor::remove(FILECACHE::joinPath(m_directory, file).c_str(), false) < 0)
            failed = true;
    }
    if (watching)
        m_dir.startWatching(this, false);
    // Runs even after a failed deletion, so the items are rebuilt from the column in either case.
    if (reload() != kResultOk)
        failed = true;
    return failed ? kResultFailed : kResultOk;
}

bool SceneList::isReady()
{
    return true;
}

int32_t SceneList::removeOrphanFiles()
{
    std::vector<std::string> names;
    // A column that cannot be read is not a column without names: delete nothing.
    if (m_contents.readFileNames(names) != kResultOk)
        return kResultFailed;
    // An outdated listing would miss files added since the last refresh.
    if (m_dir.refresh() < 0)
        return kResultFailed;
    std::vector<std::string> orphans;
    for (const auto& entry : m_dir) {
        if (entry->kind() != FILECACHE::VDirTreeItem::kFile)
            continue;
        bool named = false;
        for (const std::string& name : names)
            named = named || name == entry->name();
        // The backups "1", "2" and "3" are swept as well unless an entry has such a name.
        if (!named)
            orphans.push_back(entry->name());
    }
    int32_t result = kResultOk;
    for (const std::string& orphan : orphans) {
        // One failed deletion does not stop the others; it only shows in the result.
        if (FILECACHE::FileAccessor::remove(FILECACHE::joinPath(m_directory, orphan).c_str(), false) < 0)
            result = kResultFailed;
    }
    return result;
}

} // namespace MMSFUNC
