#pragma once

#include "FileCache/fcache_MBDF.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace FILECACHE {

class IMBDFObserver;
class MBDFFileBlock;

// Packs a directory tree into an archive of document type "Archive", one
// "#FILE" block per entry, and unpacks it again. Entries are listed depth-first,
// each directory before its content; the root itself is no entry.
class AbstractArchiveFile {
public:
    // How entries meet the blocks of the archive.
    class IBlockBridge {
    public:
        virtual MBDFFileBlock* createBlock() = 0;
        virtual void destroyBlock(MBDFFileBlock* block) = 0;
        // Appends a copy of the block (with its source directory and level).
        virtual int32_t addBlock(MBDF& archive, const MBDFFileBlock& block) = 0;
        virtual MBDFFileBlock* findBlock(const MBDF& archive, MBDF::Iterator position) = 0;
        virtual MBDFFileBlock* findExtractBlock(const MBDF& archive, MBDF::Iterator position) = 0;
        // The block attached to an entry listed from an archive.
        virtual MBDFAbstractBlock* entryBlockFor(MBDFFileBlock* block) = 0;
        // The block attached to an entry added with a non-zero value.
        virtual MBDFAbstractBlock* entryBlockFrom(uintptr_t value) = 0;
        virtual void releaseEntryBlock(MBDFAbstractBlock* block) = 0;
        virtual ~IBlockBridge() = default;
    };

    struct Entry {
        bool isDirectory = false;
        std::string path;
        MBDFAbstractBlock* block = nullptr;
    };

    explicit AbstractArchiveFile(std::unique_ptr<IBlockBridge> bridge);
    virtual ~AbstractArchiveFile();
    AbstractArchiveFile(const AbstractArchiveFile&) = delete;
    AbstractArchiveFile& operator=(const AbstractArchiveFile&) = delete;

    // Sets the root, drops every entry and clears the archive.
    int32_t setRootDirectory(const char* directory);
    int32_t addAllItems();
    // Adds the file, or the directory and everything below it.
    int32_t addItem(const char* relativePath, uintptr_t value = 0);
    int32_t addDirectoryItems(const char* relativeDirectory);
    // Appends an entry unless the path is already listed.
    int32_t addEntry(bool isDirectory, const char* relativePath, uintptr_t value);
    const Entry* findEntry(const char* relativePath) const;
    int32_t clearItems();

    // Reads an "Archive" file (without contents) and lists its entries; with a
    // product text the product must match and the version be at least minimumVersion.
    int32_t open(const char* directory, const char* fileName, const char* product, uint32_t minimumVersion);
    // Writes every entry as a "#FILE" block; contents are streamed at this point.
    int32_t save(const char* directory, const char* fileName, const char* product, uint32_t version, int level,
        uint8_t key, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer);
    // Restores every entry of the opened archive below the target directory.
    int32_t extract(const char* targetDirectory, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer);

    const std::string& rootDirectory() const { return m_root; }
    const std::vector<Entry>& entries() const { return m_entries; }
    const MBDF& archive() const { return m_archive; }

private:
    std::string m_root;
    std::vector<Entry> m_entries;
    MBDF m_archive;
    std::unique_ptr<IBlockBridge> m_bridge;
};

} // namespace FILECACHE
