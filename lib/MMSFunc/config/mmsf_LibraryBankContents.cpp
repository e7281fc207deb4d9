/*
 * Takes a snapshot of one library bank while it is constructed: the list's positions become
 * m_presets with a name index beside it, then the folder is listed for plain file names. Later
 * queries answer from those members without going back to the list or the disk.
 */
#include "MMSFunc/config/mmsf_LibraryBankContents.h"

#include "MMSFunc/mmsf_LibraryList.h"
#include "MMSFunc/mmsf_ListItemHandle.h"
#include "klib/KVariant.h"

#include "FileCache/fcache_DirectoryListing.h"

#include <algorithm>

namespace MMSFUNC {

LibraryBankContents::LibraryBankContents(
    const char* listName, FieldCollection* fields, const std::string& folder, uint32_t limit)
    : m_folder(folder)
{
    LibraryList list;
    list.initialize(listName, fields, folder.c_str(), limit, nullptr);
    m_positions = list.getSlotCount();
    for (uint32_t position = 0; position < m_positions; ++position) {
        const ListItemHandle handle = list.getHandle(static_cast<int32_t>(position));
        // A free position has no valid handle and is skipped, so an index into m_presets is no
        // list position: with positions 0 and 2 filled, the second preset has index 1.
        if (!handle.isValid())
            continue;
        Preset preset;
        preset.name = handle.name();
        KVariant protect;
        preset.isProtected = list.getInfo(handle, "Info/Protect", nullptr, 0, protect, 0) == 0 && protect.getInteger() != 0;
        KVariant channelType;
        preset.typed = list.getInfo(handle, "Info/ChType", nullptr, 0, channelType, 0) == 0 && channelType.getString();
        if (preset.typed)
            preset.channelType = channelType.getString();
        // The size before push_back is the index the preset is about to get, and the name must be
        // copied before the move. A repeated name keeps its first index.
        m_byName.emplace(preset.name, m_presets.size());
        m_presets.push_back(std::move(preset));
    }
    listFiles();
}

// The names come from one listing: the kind of most entries comes with it, unlooked-at.
void LibraryBankContents::listFiles()
{
    FILECACHE::DirectoryListing listing;
    if (listing.open(m_folder.c_str()) < 0)
        return;
    std::string name;
    for (;;) {
        bool directory = true;
        // Asked before next, because it concerns the entry that next then steps to. An entry whose
        // kind stays unknown is left out of m_fileNames.
        const bool known = listing.nextIsDirectory(directory) == 0;
        if (listing.next(name) != FILECACHE::DirectoryListing::Step::Name)
            break;
        if (known && !directory)
            m_fileNames.insert(name);
    }
}

uint32_t LibraryBankContents::protectedCount() const
{
    return static_cast<uint32_t>(
        std::count_if(m_presets.begin(), m_presets.end(), [](const Preset& preset) { return preset.isProtected; }));
}

const LibraryBankContents::Preset* LibraryBankContents::find(const std::string& name) const
{
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : &m_presets[found->second];
}

} // namespace MMSFUNC
