/*
 * Saves a file by writing a temporary beside it and moving that over the target at the end. open()
 * creates the temporary, the caller writes through accessor(), and commit() or discard() ends the
 * save; the destructor discards what was not committed. m_temporary holds a name just as long as
 * there may be a temporary to remove. The static functions recognise leftovers by the form of
 * their names and delete them.
 */
#include "FileCache/fcache_SafeSaveFile.h"

#include "FileCache/fcache_DirectoryListing.h"
#include "FileCache/fcache_ResultCodes.h"

#include "fsw/fsw_api.h"

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace FILECACHE {

namespace {

    constexpr int32_t kAccessDenied = static_cast<int32_t>(0x80000005);

    // A dot, eight digits and ".tmp": 1 + 8 + 4.
    constexpr size_t kTailLength = 13; // ".XXXXXXXX.tmp"

    // Hidden, so that a crash never leaves anything a user would take for the file itself.
    std::string temporarySiblingOf(const std::string& target)
    {
        uint8_t id[16] = {};
        createUuidBytes(id, sizeof(id));
        char suffix[16];
        // Four bytes give eight digits. They must stay upper-case, as targetOfTemporary() accepts
        // no others.
        std::snprintf(suffix, sizeof(suffix), ".%02X%02X%02X%02X", id[0], id[1], id[2], id[3]);
        const size_t slash = target.rfind('/');
        const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
        const bool hidden = target.compare(nameStart, 1, ".") == 0;
        // The temporary stays in the target's folder: "a/show.x" gives, for instance,
        // "a/.show.x.0A1B2C3D.tmp".
        return target.substr(0, nameStart) + (hidden ? "" : ".") + target.substr(nameStart) + suffix + ".tmp";
    }

    bool isUpperHex(char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    }

} // namespace

SafeSaveFile::SafeSaveFile(std::string targetPath)
    : m_target(std::move(targetPath))
{
}

SafeSaveFile::~SafeSaveFile()
{
    discard();
}

int32_t SafeSaveFile::open()
{
    // One save at a time: a second open() would lose the name of the first temporary.
    if (m_accessor.isOpen())
        return kResultFormat;
    if (FileAccessor::exists(m_target.c_str())) {
        bool readOnly = false;
        bool directory = false;
        // Besides the check below, this keeps the two attributes that commit() puts on the new
        // file.
        const int32_t result
            = FileAccessor::getAttributes(m_target.c_str(), &readOnly, &m_hidden, &m_attribute40, &directory);
        if (result < 0)
            return result;
        if (readOnly || directory)
            return kAccessDenied;
        // A target that another accessor writes to is not replaced behind its back.
        FileAccessor probe;
        const int32_t busy = probe.open(m_target.c_str(), FileAccessor::kOpenExisting);
        if (busy < 0)
            return busy;
        probe.close();
    }
    m_temporary = temporarySiblingOf(m_target);
    const int32_t result = m_accessor.open(m_temporary.c_str(), FileAccessor::kCreateOrTruncate);
    if (result < 0)
        m_temporary.clear();
    return result;
}

int32_t SafeSaveFile::commit()
{
    if (!m_accessor.isOpen())
        return kResultFormat;
    // The data must be flushed before the move replaces the old file. The close runs even after a
    // failed flush, whose code is then the one returned.
    int32_t result = m_accessor.flush();
    const int32_t closed = m_accessor.close();
    if (result >= 0)
        result = closed;
    // Set while the file still has its temporary name, so the target appears with its attributes
    // already in place.
    if (result >= 0 && (m_hidden || m_attribute40))
        result = FileAccessor::setAttributes(m_temporary.c_str(), false, m_hidden, m_attribute40);
    if (result >= 0)
        result = FileAccessor::moveFile(m_temporary.c_str(), m_target.c_str());
    if (result < 0) {
        // Here the accessor is closed already; what remains is to remove the temporary.
        discard();
        return result;
    }
    // The file now bears the target's name, so discard() must find nothing to remove.
    m_temporary.clear();
    return 0;
}

std::string SafeSaveFile::targetOfTemporary(const std::string& entryName)
{
    // A name that is nothing but a tail has no target before it.
    if (entryName.size() <= kTailLength)
        return std::string();
    // ".show.tz8f.0A1B2C3D.tmp" has 23 characters: the tail starts at 10, the digits fill 11 to 18
    // and ".tmp" starts at 19, which is tail + 9.
    const size_t tail = entryName.size() - kTailLength;
    if (entryName[tail] != '.' || entryName.compare(tail + 9, 4, ".tmp") != 0)
        return std::string();
    for (size_t i = tail + 1; i < tail + 9; ++i) {
        if (!isUpperHex(entryName[i]))
            return std::string();
    }
    return entryName.substr(0, tail);
}

int32_t SafeSaveFile::removeTemporariesOf(const std::string& targetPath)
{
    const size_t slash = targetPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : targetPath.substr(0, slash);
    const std::string name = slash == std::string::npos ? targetPath : targetPath.substr(slash + 1);
    // Leftovers of "show.tz8f" yield ".show.tz8f" or, in the visible form, "show.tz8f"; both
    // belong to it.
    return removeTemporaries(
        folder, [&name](const std::string& target) { return target == name || target == "." + name; });
}

int32_t SafeSaveFile::removeTemporariesIn(const std::string& folder)
{
    return removeTemporaries(folder, [](const std::string&) { return true; });
}

int32_t SafeSaveFile::removeTemporaries(
    const std::string& folder, const std::function<bool(const std::string& target)>& ofTarget)
{
    DirectoryListing listing;
    const int32_t opened = listing.open(folder.c_str());
    if (opened < 0)
        return opened;
    // Names are collected first and deleted after the loop, so the folder does not change while it
    // is being listed.
    std::vector<std::string> leftovers;
    std::string entry;
    DirectoryListing::Step step;
    while ((step = listing.next(entry)) == DirectoryListing::Step::Name) {
        const std::string target = targetOfTemporary(entry);
        if (!target.empty() && ofTarget(target))
            leftovers.push_back(entry);
    }
    // After a broken listing the names found so far are still removed, but the result stays a
    // failure.
    int32_t result = step == DirectoryListing::Step::End ? listing.close() : kResultFailed;
    for (const std::string& leftover : leftovers) {
        const int32_t removed = FileAccessor::remove((folder + "/" + leftover).c_str(), false);
        // One file that cannot be removed does not stop the rest; the last failure is returned
        // instead of the count.
        if (removed < 0)
            result = removed;
    }
    return result < 0 ? result : static_cast<int32_t>(leftovers.size());
}

void SafeSaveFile::discard()
{
    if (m_accessor.isOpen())
        m_accessor.close();
    if (!m_temporary.empty()) {
        FileAccessor::remove(m_temporary.c_str(), false);
        m_temporary.clear();
    }
}

} // namespace FILECACHE
