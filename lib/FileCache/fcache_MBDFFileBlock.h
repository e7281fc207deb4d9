#pragma once

#include "FileCache/fcache_MBDFAbstractBlock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace FILECACHE {

class DeflateStream;
class ExtractionSession;
class FileAccessor;
class FileContentUnpacker;

// A "#FILE" block: one file or directory with its relative path and attributes.
// Part A: 2-byte path length, reserved byte, scramble key, 4-byte flags, the
// path XOR the key. Part B: the content XOR the key, deflated (zlib) when flag
// 0x08 is set. The content of a file described without loading is streamed
// from the source file when the block is written.
class MBDFFileBlock : public MBDFAbstractBlock {
public:
    static constexpr const char* kSignature = "#FILE";
    static constexpr uint32_t kReadOnly = 0x01;
    static constexpr uint32_t kHidden = 0x02;
    static constexpr uint32_t kAttribute2 = 0x04;
    static constexpr uint32_t kCompressed = 0x08;
    static constexpr uint32_t kDirectory = 0x80;
    static constexpr int kDefaultLevel = 6;
    static constexpr int kMaxLevel = 10;

    MBDFFileBlock();

    int32_t parse(const uint8_t* buffer, uint64_t length, uint64_t* consumed) override;
    int32_t assign(MBDFAbstractBlock& other, bool deep) override;
    // Refused: the content is set through setFile only (0x80000000).
    int32_t setDataB(const uint8_t* data, uint32_t length) override;
    int32_t clear() override;
    // Signature "#FILE" and a part A that holds its entry header and path.
    bool isValid() const override;
    uint32_t signatureLength() const override;
    int32_t write(FileAccessor& accessor) override;
    // Also keeps where the content is streamed from, so that a copy added to an
    // archive can still be written.
    int32_t copyFrom(const MBDFAbstractBlock& other) override;

    // Describes baseDirectory/relativePath; level 0..10, 0 stores the content plain.
    // A relative path that breaks the entry-name rule (entryNameFault) gives 0x80000001.
    virtual int32_t setFile(const char* tagName, bool expectDirectory, const char* baseDirectory,
        const char* relativePath, bool loadNow, int level, uint8_t key);

    // The relative path, unscrambled; empty when the block is not valid.
    std::string path() const;
    uint8_t key() const;
    uint32_t flags() const;
    bool isDirectory() const { return (flags() & kDirectory) != 0; }
    bool isCompressed() const { return (flags() & kCompressed) != 0; }
    bool hasAttribute2() const { return (flags() & kAttribute2) != 0; }
    bool isHiddenEntry() const { return (flags() & kHidden) != 0; }
    bool isReadOnlyEntry() const { return (flags() & kReadOnly) != 0; }

    // Reads the source file into part B (scrambled, deflated when level > 0).
    int32_t loadContent(const char* baseDirectory, const char* relativePath, int level, uint8_t key);
    // Restores the entry below the target directory from part B in memory,
    // creating missing parent folders. A stored name that breaks the entry-name
    // rule gives 0x80000003; a file that fails is removed again.
    int32_t extract(const char* targetDirectory);
    int32_t extract(const char* targetDirectory, ExtractionSession& session);
    // Restores a file entry only as a new file: when its name is taken, nothing
    // is touched, the answer is 0x80000004 and nameTaken is set.
    int32_t extractAsNewFile(const char* targetDirectory, ExtractionSession& session, bool& nameTaken);
    // Restores a file entry as far as its content reads: what comes before damage stays in the
    // file, to read what a damaged entry still holds. 0 when it read whole, else the failure.
    int32_t extractReadablePart(const char* targetDirectory, ExtractionSession& session);
    // Restores the entry, streaming part B from the archive file when it is not
    // in memory; the accessor stands at the block's first byte.
    int32_t extractFromFile(const char* targetDirectory, FileAccessor& accessor);
    int32_t extractFromFile(const char* targetDirectory, FileAccessor& accessor, ExtractionSession& session);

    const std::string& baseDirectory() const { return m_baseDirectory; }
    int level() const { return m_level; }
    // Where write streams the content from.
    void setSource(const std::string& baseDirectory, int level);
    // The deflate stream write packs with; the blocks of one save share one, so
    // that zlib's state is made once per save. Copies keep it, clear drops it.
    void shareDeflater(std::shared_ptr<DeflateStream> deflater);

private:
    using ContentFill = std::function<int32_t(FileContentUnpacker& unpacker)>;

    // The stored path bytes, unscrambled, without stopping at a zero byte.
    std::string storedPath() const;
    // The entry-name rule on the stored path, and the warning for reserved bytes.
    int32_t checkStoredEntry(ExtractionSession& session) const;
    std::string targetPath(const char* targetDirectory) const;
    // What a restore that fails leaves of its file.
    enum class OnFailure { kRemove, kKeepPart };

    // nameTaken: null to replace a file of that name, else set when one is there.
    int32_t extractEntry(const char* targetDirectory, ExtractionSession& session, bool* nameTaken,
        OnFailure onFailure = OnFailure::kRemove);
    int32_t restoreFile(const std::string& fullPath, ExtractionSession& session, const ContentFill& fill,
        bool* nameTaken, OnFailure onFailure) const;
    void applyAttributes(const std::string& fullPath) const;
    int32_t writeStreamed(FileAccessor& accessor);
    int32_t streamContentFrom(FileAccessor& archive, FileContentUnpacker& unpacker, ExtractionSession& session);
    int32_t skipPadding(FileAccessor& archive, uint32_t length, ExtractionSession& session) const;
    void markCompressed(bool compressed);

    std::string m_baseDirectory;
    int m_level = kDefaultLevel;
    std::shared_ptr<DeflateStream> m_deflater;
};

// Registers "#FILE" once per process.
void registerFileBlockFactory();

} // namespace FILECACHE
