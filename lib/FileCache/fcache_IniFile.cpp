/*
 * Keeps an ini file's values in a sorted map between load() and save(). Loading parses the file in
 * pieces into the map, and saving formats the whole map as text. Both work through the caller's
 * handle if the file is already open; otherwise load() opens and closes it, and save() goes
 * through SafeSaveFile. getValue() and setValue() touch only the map, so changes reach the disk
 * with save() alone.
 */
#include "FileCache/fcache_IniFile.h"

#include "FileCache/fcache_AccessorIo.h"
#include "FileCache/fcache_IniParser.h"
#include "FileCache/fcache_IniWriter.h"
#include "FileCache/fcache_PathText.h"
#include "FileCache/fcache_ResultCodes.h"
#include "FileCache/fcache_SafeSaveFile.h"

namespace FILECACHE {

namespace {
    constexpr uint32_t kPieceSize = 256;
} // namespace

IniFile::IniFile() = default;

int32_t IniFile::setup(const char* directory, int32_t kind, const char* name)
{
    const int32_t result = VDirTreeItem::setup(directory, kind, name);
    // Entries of the previous file are dropped even when the new setup fails.
    m_entries.clear();
    return result;
}

int32_t IniFile::onModified()
{
    // Reloading replaces the map, so values set but not yet saved are lost.
    return load();
}

int32_t IniFile::load()
{
    if (kind() != kFile)
        return kResultFailed;
    // Remembered so that a handle the caller opened stays open afterwards.
    const bool openedHere = !isOpen();
    if (openedHere && open(FileAccessor::kReadOnly) < 0)
        return kResultFailed;
    const int32_t result = parseOpenFile();
    if (openedHere)
        close();
    return result;
}

int32_t IniFile::parseOpenFile()
{
    // Cleared before anything can fail: after an error the map holds no old values, only what was
    // parsed so far.
    m_entries.clear();
    // A handle opened by the caller may stand anywhere in the file.
    if (seek(0, 0) < 0)
        return kResultFailed;
    IniParser parser(m_entries);
    // The size taken now bounds the read; a file that shrinks meanwhile ends early.
    uint32_t remaining = fileSize();
    char piece[kPieceSize];
    while (remaining > 0) {
        const uint32_t wanted = remaining < kPieceSize ? remaining : kPieceSize;
        uint32_t got = 0;
        if (read(piece, wanted, &got) < 0)
            return kResultFailed;
        if (got == 0)
            break;
        remaining -= got;
        // The last argument tells the parser that the text ends here. A 600-byte file read in full
        // pieces is fed as 256, 256 and 88 bytes, and only the third call sets it.
        if (parser.feed(piece, got, remaining == 0) < 0)
            return kResultFailed;
        if (remaining == 0)
            return 0;
    }
    // Reached by an empty file or one that ended early, where no piece carried the end flag; the
    // parser is still told to finish.
    return parser.feed(nullptr, 0, true) < 0 ? kResultFailed : 0;
}

int32_t IniFile::save(bool writeBom)
{
    if (kind() != kFile)
        return kResultFailed;
    std::string text = writeBom ? "\xEF\xBB\xBF" : "";
    text += formatIniText(m_entries);
    return writeText(text) < 0 ? kResultFailed : 0;
}

int32_t IniFile::writeText(const std::string& text)
{
    if (isOpen()) {
        // The caller holds the file open: write through its handle.
        uint32_t written = 0;
        const int32_t result = write(text.data(), static_cast<uint32_t>(text.size()), &written);
        return result < 0 || written != text.size() ? kResultFailed : 0;
    }
    SafeSaveFile file(fullPath());
    // A failed open or write returns before commit(), which is called only once the whole text has
    // been written.
    if (file.open() < 0 || AccessorIo::writeFully(file.accessor(), text.data(), static_cast<uint32_t>(text.size())) < 0)
        return kResultFailed;
    return file.commit();
}

std::string IniFile::getValue(const char* section, const char* key, const char* defaultValue) const
{
    const std::string fallback = defaultValue ? defaultValue : "";
    if (!hasText(section) || !hasText(key))
        return fallback;
    // Section and key are compared byte by byte, so upper and lower case differ.
    const auto found = m_entries.find(std::make_pair(std::string(section), std::string(key)));
    return found == m_entries.end() ? fallback : found->second;
}

int32_t IniFile::setValue(const char* section, const char* key, const char* value)
{
    // A null value is an error and leaves the map unchanged, unlike an empty one.
    if (!value || !hasText(section) || !hasText(key))
        return kResultFailed;
    const auto pair = std::make_pair(std::string(section), std::string(key));
    // An empty value would not survive a save and load: it removes the pair instead.
    if (value[0] == '\0')
        m_entries.erase(pair);
    else
        m_entries[pair] = value;
    return 0;
}

} // namespace FILECACHE
