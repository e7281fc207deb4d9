#pragma once

#include "FileCache/fcache_MBDFEndBlock.h"
#include "FileCache/fcache_MBDFTopBlock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace FILECACHE {

class FileAccessor;
class IMBDFBlockFactory;
class IMBDFObserver;
class MBDFFileBlock;

// A block archive file: one top block, the data blocks in order, one end block.
// Block kinds are made by the factory registered for their signature; unknown
// kinds are kept as plain blocks and written back unchanged.
class MBDF {
public:
    using BlockList = std::vector<std::unique_ptr<MBDFAbstractBlock>>;
    using Iterator = BlockList::const_iterator;
    static constexpr size_t kAppend = SIZE_MAX;

    MBDF();
    virtual ~MBDF();
    MBDF(const MBDF&) = delete;
    MBDF& operator=(const MBDF&) = delete;

    // Top block, end block and every data block valid.
    virtual bool isValid() const;
    // Loads the stored path again without data parts.
    virtual int32_t reload();
    // Replaces the content by the file's; with loadDataParts false only headers
    // and parts A are read. A non-zero abort byte stops with "Aborted." and 0.
    // Failures are also reported to the observer's onMBDFFailed.
    virtual int32_t load(
        const char* path, bool loadDataParts, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer);
    // Writes the archive; the previous file is replaced only by a complete new one.
    virtual int32_t save(const char* path, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer);

    // Clears and fills the top and end blocks; 0 or 0x80000000.
    int32_t create(
        const char* documentType, const char* product, uint32_t version, const uint8_t* id, uint32_t idLength);
    void clear();

    Iterator begin() const { return m_blocks.begin(); }
    Iterator end() const { return m_blocks.end(); }
    size_t blockCount() const { return m_blocks.size(); }
    // The block, or the shared null block at end().
    MBDFAbstractBlock& blockAt(Iterator position);
    const MBDFAbstractBlock& blockAt(Iterator position) const;
    // The block when it is a "#FILE" block, else null.
    MBDFFileBlock* fileBlockAt(Iterator position) const;

    // Inserts a deep copy of the block before the data block at index position
    // (at the end when beyond the list); 0, or 0x80000000 when it cannot be copied.
    template <class T> int32_t addBlock(const T& block, size_t position = kAppend)
    {
        std::unique_ptr<MBDFAbstractBlock> copy(new (std::nothrow) T());
        if (copy && copy->copyFrom(block) < 0)
            copy.reset();
        return adoptBlock(std::move(copy), position);
    }
    // Inserts the block itself; a null block reports a consistency failure, 0x80000000.
    int32_t adoptBlock(std::unique_ptr<MBDFAbstractBlock> block, size_t position = kAppend);

    // Reads the block's data parts from the stored path; accessor may be null.
    // On failure the block keeps what it held.
    int32_t loadBlock(Iterator position, FileAccessor* accessor);
    // The same where the caller knows the block's blockOffset: one that walks every block takes
    // them from blockOffsets() instead of summing the sizes before each block again.
    int32_t loadBlockAt(Iterator position, uint64_t offset, FileAccessor* accessor);
    int32_t unloadBlock(Iterator position);
    // (Re)opens the stored path read-only in the accessor at the block's first byte.
    int32_t openBlockData(FileAccessor* accessor, Iterator position) const;
    // The top block's size plus the sizes of the data blocks before this one.
    uint64_t blockOffset(Iterator position) const;
    // The blockOffset of every data block in order, in one pass; valid while the list and the
    // blocks' sizes stay as they are.
    std::vector<uint64_t> blockOffsets() const;

    bool isDocumentType(const char* documentType) const;
    bool isProduct(const char* product) const;
    std::string productName() const;
    uint32_t version() const;
    const uint8_t* fileId() const;
    uint32_t fileIdSize() const { return MBDFTopBlock::kFileIdSize; }
    // The path of the last load or save.
    const std::string& path() const { return m_path; }

    // The first registration of a signature wins; 0, or 0x80000000 for a null signature.
    static int32_t registerBlockFactory(const char* signature, IMBDFBlockFactory* factory);

private:
    // Answers a file known to be unreadable at once when the thread is listing bank items.
    int32_t readFile(
        const char* path, bool loadDataParts, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer);
    int32_t readArchive(
        const char* path, bool loadDataParts, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer);
    int32_t writeFile(const char* path, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer);

    MBDFTopBlock m_top;
    BlockList m_blocks;
    MBDFEndBlock m_end;
    std::string m_path;
};

} // namespace FILECACHE
