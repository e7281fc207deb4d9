/*
 * Keeps a list of the entries of one current directory at or below a root. changeDirectory()
 * resolves a target into parts and refresh() rebuilds m_items from the disk; the other methods
 * find, add, sort or remove single items. While a watch runs, checkModification() updates the
 * watcher, and handleFileAction() applies reported changes to the list before it tells the
 * callback. m_pathParts and m_path describe the same place and must change together. Refreshing
 * destroys all items, so no iterator or item pointer may be kept across it.
 */
#include "FileCache/fcache_VDir.h"

#include "FileCache/fcache_DirectoryListing.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_IVDirTreeCallback.h"
#include "FileCache/fcache_PathText.h"
#include "FileCache/fcache_Report_p.h"
#include "FileCache/fcache_ResultCodes.h"
#include "FileCache/fcache_VDirTreeItem.h"

#include <algorithm>
#include <exception>
#include <new>
#include <unordered_set>

namespace FILECACHE {

namespace {

    // As a wanted kind, kNone means any kind, but an item that itself has kind kNone never
    // matches.
    bool kindMatches(int32_t wanted, int32_t kind)
    {
        return wanted == VDirTreeItem::kNone ? kind != VDirTreeItem::kNone : kind == wanted;
    }

    // Adds the parts of a relative target to the current parts; ".." may not leave the root.
    bool resolveParts(std::vector<std::string>& parts, const std::string& target)
    {
        // From {a, b} the target "../c//./d" drops b, adds c and d and gives {a, c, d}. On failure
        // the parts may be half changed, so callers pass a copy.
        std::string::size_type start = 0;
        while (start <= target.size()) {
            std::string::size_type slash = target.find('/', start);
            if (slash == std::string::npos)
                slash = target.size();
            const std::string part = target.substr(start, slash - start);
            start = slash + 1;
            if (part.empty() || part == ".")
                continue;
            if (part == "..") {
                if (parts.empty())
                    return false;
                parts.pop_back();
            } else {
                parts.push_back(part);
            }
        }
        return true;
    }

    bool isDirectory(const std::string& path)
    {
        bool directory = false;
        // A path whose attributes cannot be read counts as no directory.
        return FileAccessor::getAttributes(path.c_str(), nullptr, nullptr, nullptr, &directory) >= 0 && directory;
    }

} // namespace

VDir::VDir(bool dotEntries)
    : m_dotEntries(dotEntries)
{
}

VDir::~VDir()
{
    // The watcher holds a pointer to this object, so the watch has to end before the object does.
    if (isWatching())
        stopWatching();
    clearItems();
}

int32_t VDir::onRefreshed()
{
    return 0;
}

void VDir::setName(const char* name)
{
    m_name = name ? name : "";
}

std::string VDir::pathOf(const std::vector<std::string>& parts) const
{
    std::string path = m_root;
    for (const std::string& part : parts) {
        // Keeps a root of "/" from doubling its slash: "/" with {a, b} gives "/a/b". With an empty
        // root the path starts with the first part.
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += part;
    }
    return path;
}

int32_t VDir::open(const char* root, uint32_t limit)
{
    if (limit == 0)
        return kResultFailed;
    m_root = normalizePath(root ? root : "");
    // "." and ".." count as items when they are listed: a limit of 10 becomes 12 and leaves 10 for
    // the other entries.
    m_limit = limit + 2;
    // The result is not needed: the folder may exist already, and changeDirectory() fails if there
    // is none in the end.
    FileAccessor::makeDirectory(m_root.c_str());
    m_pathParts.clear();
    m_path = m_root;
    // No target means the root. It has to be forced, since m_path already equals the result and
    // the call would return without listing anything.
    return changeDirectory(nullptr, true);
}

int32_t VDir::changeDirectory(const char* target, bool forced)
{
    std::vector<std::string> parts;
    const std::string text = target ? target : "";
    if (text == ".") {
        parts = m_pathParts;
    } else if (text == "..") {
        if (m_pathParts.empty())
            return kResultFailed;
        parts = m_pathParts;
        parts.pop_back();
    } else if (!text.empty()) {
        // A leading "/" starts at the root of this object, not of the file system: with root
        // "/data", "/x" leads to "/data/x".
        if (text[0] != '/')
            parts = m_pathParts;
        // Works on the local parts, so a target that climbs above the root leaves the current
        // place unchanged.
        if (!resolveParts(parts, text))
            return kResultFailed;
    }
    const std::string result = pathOf(parts);
    // The last check before any member changes; a target that is no directory keeps the old list
    // and watch.
    if (!isDirectory(result))
        return kResultFailed;
    if (!forced && result == m_path)
        return 0;
    // Copied because stopWatching() sets m_callback to null, and the new watch needs it again.
    IVDirTreeCallback* const callback = m_callback;
    const bool wasWatching = isWatching();
    if (wasWatching)
        stopWatching();
    // The watch is made for m_path, so the path changes between stopping and starting it.
    m_pathParts = parts;
    m_path = result;
    // A listing error does not undo the change of directory; the list then holds what was read up
    // to that point.
    refresh();
    // No refresh here, as the list has just been built.
    if (wasWatching)
        startWatching(callback, false);
    if (m_callback)
        m_callback->onDirTreeChanged(IVDirTreeCallback::kDirectoryChanged, nullptr);
    return 0;
}

int32_t VDir::refresh()
{
    clearItems();
    DirectoryListing listing;
    if (listing.open(m_path.c_str()) < 0) {
        FCACHE_REPORT("[E] VDir::refresh - cannot open a directory!\n");
        return kResultFailed;
    }
    int32_t result = 0;
    std::string name;
    // A name given twice is listed once; a set keeps that check from growing with the folder.
    std::unordered_set<std::string> listed;
    for (;;) {
        // Taken from the listing where it names it, so that an entry needs no look of its own.
        bool directory = false;
        // Asked before next(), because it describes the entry that next() will return. A negative
        // answer is judged only after the step, since at the end there is no entry to describe.
        const int32_t kind = listing.nextIsDirectory(directory);
        const DirectoryListing::Step step = listing.next(name);
        if (step == DirectoryListing::Step::End)
            break;
        if (step == DirectoryListing::Step::SizeError) {
            FCACHE_REPORT("[E] VDir::refresh - cannot get a directory entry size!\n");
            result = kResultFailed;
            break;
        }
        if (step == DirectoryListing::Step::ReadError) {
            FCACHE_REPORT("[E] VDir::refresh - cannot read a directory entry!\n");
            result = kResultFailed;
            break;
        }
        if (!listed.insert(name).second || isSkippedDotEntry(name))
            continue;
        // The first entry that fails, also by reaching the limit, ends the listing; items added
        // before it stay.
        if (kind < 0
            || appendItem(directory ? VDirTreeItem::kDirectory : VDirTreeItem::kFile, name, Arrival::Listed) < 0) {
            result = kResultFailed;
            break;
        }
    }
    if (listing.close() < 0) {
        FCACHE_REPORT("[E] VDir::refresh - cannot close a directory!\n");
        result = kResultFailed;
    }
    // Runs after a failed listing too, so an override must cope with a partial list.
    onRefreshed();
    return result;
}

bool VDir::isSkippedDotEntry(const std::string& name) const
{
    return !m_dotEntries && (name == "." || name == "..");
}

int32_t VDir::addFoundItem(const std::string& name)
{
    if (isSkippedDotEntry(name))
        return 0;
    // A single reported name comes without its kind, so the disk is asked. If the entry has gone
    // again, nothing is added.
    bool directory = false;
    if (FileAccessor::getAttributes(joinPath(m_path, name).c_str(), nullptr, nullptr, nullptr, &directory) < 0)
        return kResultFailed;
    return appendItem(directory ? VDirTreeItem::kDirectory : VDirTreeItem::kFile, name, Arrival::Found);
}

int32_t VDir::makeDir(const char* name)
{
    if (!name)
        return kResultFailed;
    // If a directory of this name is already listed, the result is success and nothing is added.
    return appendItem(VDirTreeItem::kDirectory, name, Arrival::Made);
}

int32_t VDir::makeFile(const char* name)
{
    if (!name)
        return kResultFailed;
    return appendItem(VDirTreeItem::kFile, name, Arrival::Made);
}

int32_t VDir::appendItem(int32_t kind, const std::string& name, Arrival arrival)
{
    const bool directory = kind == VDirTreeItem::kDirectory;
    // Tested before the search for duplicates, so a full list refuses a name it already holds as
    // well.
    if (m_items.size() >= m_limit) {
        if (directory)
            FCACHE_REPORT("[E] VDir::makeDir - too many files and directories!\n");
        else
            FCACHE_REPORT("[E] VDir::makeFile - too many files and directories!\n");
        return kResultFailed;
    }
    // Each search walks the whole list. refresh() has sorted out double names with its set, so
    // listed entries skip this; for 10000 of them it would cost about 50 million comparisons.
    if (arrival != Arrival::Listed && findExact(kind, name) != m_items.end())
        return 0;
    std::unique_ptr<VDirTreeItem> item(new (std::nothrow) VDirTreeItem());
    if (!item) {
        if (directory)
            FCACHE_REPORT("[E] VDir::makeDir - cannot create new directory!\n");
        else
            FCACHE_REPORT("[E] VDir::makeFile - cannot create new file!\n");
        return kResultFailed;
    }
    // An item whose setup failed stays listed with kind 0: no search finds it.
    if (arrival == Arrival::Made)
        item->setup(m_path.c_str(), kind, name.c_str());
    else
        item->setupFound(m_path.c_str(), kind, name.c_str());
    m_items.push_back(std::move(item));
    return 0;
}

// Compares names literally, which names from the disk need: a file may have "*" or "?" in its
// name.
VDir::Iterator VDir::findExact(int32_t kind, const std::string& name) const
{
    return std::find_if(m_items.begin(), m_items.end(), [&](const std::unique_ptr<VDirTreeItem>& item) {
        return kindMatches(kind, item->kind()) && item->name() == name;
    });
}

// Takes the first match in list order, so sortItems() can change which item a pattern finds.
VDir::Iterator VDir::findItem(int32_t kind, const char* pattern) const
{
    return std::find_if(m_items.begin(), m_items.end(), [&](const std::unique_ptr<VDirTreeItem>& item) {
        return kindMatches(kind, item->kind()) && matchWildcard(pattern, item->name().c_str());
    });
}

VDir::Iterator VDir::findNextItem(int32_t kind, const char* pattern, Iterator position) const
{
    // Stepping past the end is undefined, so a finished search stays at the end. The position must
    // come from the present list.
    if (position == m_items.end())
        return m_items.end();
    return std::find_if(std::next(position), m_items.end(), [&](const std::unique_ptr<VDirTreeItem>& item) {
        return kindMatches(kind, item->kind()) && matchWildcard(pattern, item->name().c_str());
    });
}

void VDir::eraseItem(Iterator position)
{
    if ((*position)->isOpen())
        (*position)->close();
    m_items.erase(position);
}

int32_t VDir::removeItem(const char* pattern, bool recursive)
{
    const Iterator found = findItem(VDirTreeItem::kNone, pattern);
    if (found == m_items.end())
        return kResultFailed;
    // The item leaves the list only once its own remove() has succeeded; otherwise it stays
    // listed.
    if ((*found)->remove(recursive) < 0)
        return kResultFailed;
    eraseItem(found);
    return 0;
}

int32_t VDir::removeAll(bool recursive)
{
    IVDirTreeCallback* const callback = m_callback;
    // The watch pauses so that these removals do not come back as reported changes.
    const bool wasWatching = isWatching();
    if (wasWatching)
        stopWatching();
    bool failed = false;
    for (Iterator it = m_items.begin(); it != m_items.end();) {
        // An item that cannot be removed stays listed and the loop goes on; a single failure makes
        // the whole result a failure.
        if ((*it)->remove(recursive) < 0) {
            failed = true;
            ++it;
        } else {
            it = m_items.erase(it);
        }
    }
    if (wasWatching)
        startWatching(callback, false);
    return failed ? kResultFailed : 0;
}

int32_t VDir::renameItem(const char* pattern, const char* newName)
{
    const Iterator found = findItem(VDirTreeItem::kNone, pattern);
    if (found == m_items.end())
        return kResultFailed;
    // Affects only the first match, which keeps its place in the list; the order is not renewed.
    return (*found)->rename(newName) < 0 ? kResultFailed : 0;
}

int32_t VDir::sortItems(bool ascending)
{
    const auto before = [](const std::unique_ptr<VDirTreeItem>& a, const std::unique_ptr<VDirTreeItem>& b) {
        if (a->kind() == VDirTreeItem::kFile && b->kind() == VDirTreeItem::kFile) {
            const int order = a->baseName().compare(b->baseName());
            // Files with equal base names are ordered by their full names below.
            if (order != 0)
                return order < 0;
        }
        return a->name() < b->name();
    };
    if (ascending)
        std::stable_sort(m_items.begin(), m_items.end(), before);
    else
        std::stable_sort(m_items.begin(), m_items.end(),
            [&before](const std::unique_ptr<VDirTreeItem>& a, const std::unique_ptr<VDirTreeItem>& b) {
                // Swapped arguments, not a negated result: negation would call equal items smaller
                // than each other, which the sort does not allow.
                return before(b, a);
            });
    return 0;
}

int32_t VDir::startWatching(IVDirTreeCallback* callback, bool refreshFirst)
{
    // Happens even when a watch already runs and the call then changes nothing else.
    if (refreshFirst)
        refresh();
    if (isWatching())
        return 0;
    // With a watch already running this line is not reached, so the earlier callback stays; a new
    // one needs stopWatching() first.
    m_callback = callback;
    // The watcher reports errors by exception; here and in the methods below they become result
    // codes.
    try {
        m_watchId = m_watcher.addWatch(m_path, this);
    } catch (const std::exception&) {
        FCACHE_REPORT("[E] VDir::startWatching - cannot add a watching record of \"%s\"!\n", m_path.c_str());
        m_callback = nullptr;
        return kResultFailed;
    }
    FCACHE_REPORT("[i] VDir::startWatching - start to watch changes of \"%s\".\n", m_path.c_str());
    return 0;
}

int32_t VDir::stopWatching()
{
    if (!isWatching())
        return kResultFailed;
    // Cleared first, so the callback gets no more calls even if removing the watch fails. In that
    // case m_watchId keeps its value.
    m_callback = nullptr;
    try {
        m_watcher.removeWatch(m_watchId);
        m_watchId = 0;
    } catch (const std::exception&) {
        FCACHE_REPORT("[E] VDir::stopWatching - cannot remove a watching record of \"%s\"!\n", m_path.c_str());
        return kResultFailed;
    }
    FCACHE_REPORT("[i] VDir::stopWatching - stop to watch changes of \"%s\".\n", m_path.c_str());
    return 0;
}

int32_t VDir::checkModification()
{
    try {
        m_watcher.update();
    } catch (const std::exception&) {
        FCACHE_REPORT("[E] VDir::checkModification - an error happened.\n");
        return kResultFailed;
    }
    return 0;
}

int32_t VDir::clearItems()
{
    // Open items are closed before the list destroys them.
    for (const auto& item : m_items) {
        if (item->isOpen())
            item->close();
    }
    m_items.clear();
    return 0;
}

void VDir::handleFileAction(FW::WatchID, const std::string& directory, const std::string& fileName, int32_t action)
{
    // A report for a directory other than the current one must not touch this list.
    if (directory != m_path) {
        K_DBGBRK();
        return;
    }
    // Only an unspecific change may come without a name, as it relists everything.
    if (action != FW::kActionUnspecific && fileName.empty())
        return;
    int32_t event = IVDirTreeCallback::kOther;
    switch (action) {
    case FW::kActionAdd:
        // The entry may be gone again by now; the callback is told of the addition either way.
        addFoundItem(fileName);
        event = IVDirTreeCallback::kAdded;
        break;
    case FW::kActionDelete: {
        // The kind of a deleted entry can no longer be asked of the disk, so any kind matches.
        const Iterator found = findExact(VDirTreeItem::kNone, fileName);
        if (found != m_items.end())
            eraseItem(found);
        event = IVDirTreeCallback::kRemoved;
        break;
    }
    case FW::kActionModified: {
        const Iterator found = findExact(VDirTreeItem::kNone, fileName);
        // A change to an entry not yet listed adds it.
        if (found != m_items.end())
            (*found)->onModified();
        else
            addFoundItem(fileName);
        event = IVDirTreeCallback::kModified;
        break;
    }
    case FW::kActionUnspecific:
        // Replaces all items, so on kRelisted the callback must drop any it has kept.
        refresh();
        event = IVDirTreeCallback::kRelisted;
        break;
    // An unknown action leaves the list alone and is passed on as kOther.
    default:
        break;
    }
    // Comes last, so the callback finds the list already up to date.
    if (m_callback)
        m_callback->onDirTreeChanged(event, fileName.c_str());
}

} // namespace FILECACHE
