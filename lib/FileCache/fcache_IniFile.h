#pragma once

#include "FileCache/fcache_IniEntries.h"
#include "FileCache/fcache_VDirTreeItem.h"

#include <cstdint>
#include <string>

namespace FILECACHE {

// A small text file of sections, keys and values, held as a sorted map.
// Pairs whose section, key or value is empty are not kept.
class IniFile : public VDirTreeItem {
public:
    IniFile();

    // As for an item (creates a missing file), then empties the map.
    int32_t setup(const char* directory, int32_t kind, const char* name) override;
    // A modification reported by a watch reloads the file.
    int32_t onModified() override;
    // Reads the whole file into the map (emptied first); 0 or 0x80000000. A
    // syntax error stops at the offending byte and keeps the pairs read before it.
    virtual int32_t load();
    // Writes the map sorted, one blank line between sections; 0 or 0x80000000.
    virtual int32_t save(bool writeBom);

    // The default when section or key is empty or the pair is not stored.
    std::string getValue(const char* section, const char* key, const char* defaultValue) const;
    // Stores (or replaces) the value; an empty value removes the pair.
    // 0x80000000 for a null value or an empty section or key.
    int32_t setValue(const char* section, const char* key, const char* value);
    const IniEntries& entries() const { return m_entries; }

private:
    int32_t parseOpenFile();
    int32_t writeText(const std::string& text);

    IniEntries m_entries;
};

} // namespace FILECACHE
