#pragma once

#include "FileCache/fcache_FileWatchListener.h"
#include "FileCache/fcache_FileWatcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace FILECACHE {

class IVDirTreeCallback;
class VDirTreeItem;

// The entries of one directory at or below a root, kept current by refresh()
// or by polling a change watch with checkModification(). Runs entirely on the
// calling thread.
class VDir : public FW::FileWatchListener {
public:
    using ItemList = std::vector<std::unique_ptr<VDirTreeItem>>;
    using Iterator = ItemList::const_iterator;

    // With dot entries, "." and ".." are listed as directory items.
    explicit VDir(bool dotEntries = false);
    ~VDir() override;
    VDir(const VDir&) = delete;
    VDir& operator=(const VDir&) = delete;

    void handleFileAction(
        FW::WatchID watchId, const std::string& directory, const std::string& fileName, int32_t action) override;
    // Called at the end of every refresh.
    virtual int32_t onRefreshed();

    // Binds to the root (created when missing) with room for limit items and lists it.
    int32_t open(const char* root, uint32_t limit);
    // null or "" the root, "." here, ".." up, "/x" from the root, "x" from here.
    // The result must be a directory at or below the root.
    int32_t changeDirectory(const char* target, bool forced);
    int32_t refresh();
    int32_t makeDir(const char* name);
    int32_t makeFile(const char* name);
    int32_t removeItem(const char* pattern, bool recursive);
    int32_t removeAll(bool recursive);
    int32_t renameItem(const char* pattern, const char* newName);
    // kind 0 any, 1 file, 2 directory; "*" and "?" patterns, case-sensitive.
    Iterator findItem(int32_t kind, const char* pattern) const;
    Iterator findNextItem(int32_t kind, const char* pattern, Iterator position) const;
    // Files by base name first, then by whole name; stable.
    int32_t sortItems(bool ascending);
    int32_t startWatching(IVDirTreeCallback* callback, bool refreshFirst);
    int32_t stopWatching();
    int32_t checkModification();
    // While watching, a descriptor that polls readable when checkModification() may have changes
    // to hand out (the process's watches share it); -1 when not watching, when the watch has none
    // or when changes already wait (then only a check tells).
    int changeDescriptor() const { return isWatching() ? m_watcher.changeDescriptor() : -1; }
    int32_t clearItems();

    Iterator begin() const { return m_items.begin(); }
    Iterator end() const { return m_items.end(); }
    const std::string& path() const { return m_path; }
    const std::string& root() const { return m_root; }
    const std::string& name() const { return m_name; }
    void setName(const char* name);
    size_t itemCount() const { return m_items.size(); }
    bool isWatching() const { return m_watchId != 0; }

private:
    // How an item comes into the list: made by the owner (created when missing), found by the
    // watch, or found by a listing that gives each name once.
    enum class Arrival { Made, Found, Listed };
    bool isSkippedDotEntry(const std::string& name) const;
    // An entry the watch reported.
    int32_t addFoundItem(const std::string& name);
    int32_t appendItem(int32_t kind, const std::string& name, Arrival arrival);
    Iterator findExact(int32_t kind, const std::string& name) const;
    void eraseItem(Iterator position);
    std::string pathOf(const std::vector<std::string>& parts) const;

    bool m_dotEntries;
    std::string m_name;
    std::string m_root;
    std::string m_path;
    std::vector<std::string> m_pathParts; // the current path below the root
    uint32_t m_limit = 100;
    IVDirTreeCallback* m_callback = nullptr;
    ItemList m_items;
    FW::WatchID m_watchId = 0;
    FW::FileWatcher m_watcher;
};

} // namespace FILECACHE
