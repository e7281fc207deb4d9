/*
 * Picks a firmware file from a directory listing and reads it into memory. load() drops the old
 * image, walks the sorted candidates until a name yields a version, records that file and calls
 * readContent(). Name and version are set before the content is read, so a result of 0 does not
 * prove that content is there; isLoaded() does.
 */
#include "FileCache/fcache_FirmwareHolder.h"

#include "FileCache/fcache_AccessorIo.h"
#include "FileCache/fcache_Report_p.h"
#include "FileCache/fcache_ResultCodes.h"
#include "FileCache/fcache_VDir.h"

#include "klib/VersionWord.h"

#include <cctype>
#include <cstring>
#include <new>

namespace FILECACHE {

namespace {

    constexpr uint32_t kCandidateLimit = 100;

    bool isDigit(char c)
    {
        // Accepts ASCII digits only, whatever the locale, and is well defined for negative char
        // values, unlike std::isdigit.
        return c >= '0' && c <= '9';
    }

} // namespace

FirmwareHolder::FirmwareHolder() = default;

FirmwareHolder::~FirmwareHolder() = default;

// Zero doubles as "no version", which lets load() skip files that match the pattern but not the
// naming scheme.
uint32_t FirmwareHolder::parseVersion(const char* fileName, const char* prefix)
{
    if (!fileName)
        return 0;
    const size_t prefixLength = prefix ? std::strlen(prefix) : 0;
    if (prefixLength > 0 && std::strncmp(fileName, prefix, prefixLength) != 0)
        return 0;
    // The first dot in the whole name ends the version part, and at least four characters must
    // stand between prefix and dot. With prefix "abc", "abcV12.bin" fails: its dot is at 6, below
    // 3 + 4.
    const char* const dot = std::strchr(fileName, '.');
    if (!dot || dot < fileName + prefixLength + 4)
        return 0;
    const char* const part = fileName + prefixLength;
    // The cast matters because toupper is undefined for negative values other than EOF.
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
    if ((kind != 'R' && kind != 'V') || !isDigit(part[1]) || !isDigit(part[2]) || !isDigit(part[3]))
        return 0;
    // With prefix "abc", "abcV123b.bin" gives kind 1, digits 1, 2, 3 and letter b; "abcV123.bin"
    // has its dot right after the digits, so the letter is a.
    const char letter = part + 4 < dot ? part[4] : 'a';
    uint32_t word = 0;
    if (makeVersionWord(&word, kind == 'V' ? 1 : 0, static_cast<uint32_t>(part[1] - '0'),
            static_cast<uint32_t>(part[2] - '0'), static_cast<uint32_t>(part[3] - '0'), letter)
        < 0)
        return 0;
    return word;
}

int32_t FirmwareHolder::load(const char* directory, const char* prefix, const char* extension)
{
    unload(false);
    const char* const folder = directory ? directory : ".";
    // Prefix "abc" and extension "bin" give "abc*.bin"; with both null the pattern is "*".
    std::string pattern = std::string(prefix ? prefix : "") + "*";
    if (extension)
        pattern += std::string(".") + extension;

    VDir candidates(true);
    candidates.open(folder, kCandidateLimit);
    candidates.sortItems(false);
    VDir::Iterator found = candidates.findItem(VDirTreeItem::kFile, pattern.c_str());
    uint32_t version = 0;
    // The first name with a nonzero version ends the search, so the sort order decides which image
    // is taken, not a comparison of version words.
    while (found != candidates.end() && (version = parseVersion((*found)->name().c_str(), prefix)) == 0)
        found = candidates.findNextItem(VDirTreeItem::kFile, pattern.c_str(), found);
    if (found == candidates.end()) {
        FCACHE_REPORT("[i] FirmwareHolder::load - firmware not found in [%s]!\n", folder);
        return kResultFailed;
    }
    // Recorded before reading, so unload(true) can delete the file even when its content could not
    // be loaded.
    m_item.setup((*found)->directory().c_str(), VDirTreeItem::kFile, (*found)->name().c_str());
    m_fileName = (*found)->name();
    m_version = version;
    readContent();
    return 0;
}

void FirmwareHolder::readContent()
{
    const char* const name = m_fileName.c_str();
    FileAccessor file;
    if (file.open(m_item.fullPath().c_str(), FileAccessor::kReadOnly) < 0) {
        FCACHE_REPORT("[E] FirmwareHolder::load - cannot open the firmware file [%s]!\n", name);
        unload(false);
        return;
    }
    const uint32_t size = FileAccessor::fileSize(m_item.fullPath().c_str());
    if (size == 0) {
        FCACHE_REPORT("[E] FirmwareHolder::load - cannot open the firmware file [%s]!\n", name);
        return;
    }
    std::unique_ptr<uint8_t[]> content(new (std::nothrow) uint8_t[size]);
    if (!content) {
        K_DBGBRK();
        unload(false);
        return;
    }
    uint32_t got = 0;
    // A file that became shorter after its size was taken counts as a read failure.
    if (AccessorIo::readFully(file, content.get(), size, &got) < 0 || got != size) {
        FCACHE_REPORT("[E] FirmwareHolder::load - cannot read the firmware file [%s]!\n", name);
        unload(false);
        return;
    }
    if (file.close() < 0) {
        FCACHE_REPORT("[E] FirmwareHolder::load - cannot close the firmware file [%s]!\n", name);
        unload(false);
        return;
    }
    // Content and size are set only once reading and closing have succeeded, so a partial image
    // never shows as loaded.
    m_content = std::move(content);
    m_size = size;
}

int32_t FirmwareHolder::unload(bool deleteFile)
{
    // The kind test keeps a holder that has not found a file from trying to delete one.
    if (deleteFile && m_item.kind() == VDirTreeItem::kFile)
        m_item.remove(false);
    m_fileName.clear();
    m_version = 0;
    m_content.reset();
    m_size = 0;
    return 0;
}

bool FirmwareHolder::isLoaded(int32_t* result) const
{
    if (m_content && m_size > 0)
        return true;
    if (result)
        *result = kResultAccess;
    return false;
}

} // namespace FILECACHE
