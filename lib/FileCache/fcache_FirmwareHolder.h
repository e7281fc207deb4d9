#pragma once

#include "FileCache/fcache_VDirTreeItem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace FILECACHE {

// Finds the firmware image "prefix" + version part + "." + extension with the
// greatest name in a directory, takes its version from the name and holds the
// whole file in memory. The version part is R/r or V/v, three digits (major,
// minor, patch) and an optional letter (default a).
class FirmwareHolder {
public:
    FirmwareHolder();
    virtual ~FirmwareHolder();
    FirmwareHolder(const FirmwareHolder&) = delete;
    FirmwareHolder& operator=(const FirmwareHolder&) = delete;

    // directory null means "."; prefix and extension may be null. 0 when a
    // candidate was found (loaded or not: see isLoaded), 0x80000000 when none.
    virtual int32_t load(const char* directory, const char* prefix, const char* extension);
    // With deleteFile, first deletes the file found by the last load.
    virtual int32_t unload(bool deleteFile);
    // Content present; otherwise false and 0x80000004 stored through result.
    virtual bool isLoaded(int32_t* result) const;

    // The version word of a file name, or 0 when it has none.
    static uint32_t parseVersion(const char* fileName, const char* prefix);

    const std::string& fileName() const { return m_fileName; }
    uint32_t version() const { return m_version; }
    const uint8_t* content() const { return m_content.get(); }
    uint32_t size() const { return m_size; }
    const VDirTreeItem& item() const { return m_item; }

private:
    void readContent();

    std::string m_fileName;
    uint32_t m_version = 0;
    std::unique_ptr<uint8_t[]> m_content;
    uint32_t m_size = 0;
    VDirTreeItem m_item;
};

} // namespace FILECACHE
