#pragma once

#include "FileCache/fcache_FileAccessor.h"

#include <cstdint>
#include <functional>
#include <string>

namespace FILECACHE {

// Writes a file through a temporary sibling that replaces the target only once
// it is complete and on the disk, so a failed or aborted save leaves the old
// file as it was.
class SafeSaveFile {
public:
    explicit SafeSaveFile(std::string targetPath);
    ~SafeSaveFile();
    SafeSaveFile(const SafeSaveFile&) = delete;
    SafeSaveFile& operator=(const SafeSaveFile&) = delete;

    // Opens the temporary sibling for writing. A target that is a directory or
    // read-only is refused (0x80000005, as opening it for writing would be).
    int32_t open();
    FileAccessor& accessor() { return m_accessor; }
    // Flushes, closes and moves the temporary over the target, keeping the
    // target's hidden attribute; on failure the temporary is removed.
    int32_t commit();
    // Closes and removes the temporary; the target stays untouched.
    void discard();

    // The temporary of a target "show.tz8f" is the hidden ".show.tz8f.XXXXXXXX.tmp" beside it
    // (X an upper-case hexadecimal digit; a hidden target keeps its one dot). For the name of a
    // folder entry of that form (or of the visible "show.tz8f.XXXXXXXX.tmp" of older saves), the
    // name before the tail (".show.tz8f" or "show.tz8f"); empty for any other name.
    static std::string targetOfTemporary(const std::string& entryName);
    // Removes the temporaries a crash left of saves of targetPath; how many, or the file layer's
    // code when the folder cannot be listed or one stays.
    static int32_t removeTemporariesOf(const std::string& targetPath);
    // The same for the temporaries of every file of the folder.
    static int32_t removeTemporariesIn(const std::string& folder);

private:
    static int32_t removeTemporaries(
        const std::string& folder, const std::function<bool(const std::string& target)>& ofTarget);

    std::string m_target;
    std::string m_temporary;
    FileAccessor m_accessor;
    bool m_hidden = false;
    bool m_attribute40 = false;
};

} // namespace FILECACHE
