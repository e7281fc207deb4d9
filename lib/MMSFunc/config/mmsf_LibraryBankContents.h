#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace MMSFUNC {

class FieldCollection;

// What a library bank held when its list was read: the names, protection and channel types of
// its presets, and the names its folder's files take (presets or not). A load's pre-check reads
// each bank once and its cleaning, which follows at once on the same thread, works from that
// reading instead of listing and reading the bank again.
class LibraryBankContents {
public:
    struct Preset {
        std::string name;
        bool isProtected = false;
        bool typed = false;
        std::string channelType;
        // Null when the preset names no channel type.
        const char* type() const { return typed ? channelType.c_str() : nullptr; }
    };

    // Reads the bank folder through a library list of that many positions.
    LibraryBankContents(const char* listName, FieldCollection* fields, const std::string& folder, uint32_t limit);

    const std::string& folder() const { return m_folder; }
    // The list's positions, free ones included.
    uint32_t positions() const { return m_positions; }
    const std::vector<Preset>& presets() const { return m_presets; }
    uint32_t protectedCount() const;
    // The preset read from that file name, or null when the list held none of that name.
    const Preset* find(const std::string& name) const;
    // Whether an entry of that name that is no folder (a link followed) was in the folder.
    bool listsFile(const std::string& name) const { return m_fileNames.count(name) != 0; }
    // A file the load moved away since.
    void forgetFile(const std::string& name) { m_fileNames.erase(name); }

private:
    void listFiles();

    std::string m_folder;
    uint32_t m_positions = 0;
    std::vector<Preset> m_presets;
    std::unordered_map<std::string, size_t> m_byName;
    std::unordered_set<std::string> m_fileNames;
};

} // namespace MMSFUNC
