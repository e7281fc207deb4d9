#pragma once

#include <cstdint>
#include <string>

namespace MMSFUNC {

// The mirror tree of a project load with item choice: the project's files are extracted into a
// copy of their folders' paths below a temporary folder and read back from there. The temporary
// folder may be shared with other programs, so only mirrors made below it are ever removed, and
// every folder made there is the owner's alone.
class LoadMirrorForPZ {
public:
    // temporaryFolder holds the mirrors; genericDataLocation is what a path with a drive letter
    // is made relative to.
    LoadMirrorForPZ(std::string temporaryFolder, std::string genericDataLocation);

    // The user's generic data location + "/Temp".
    static std::string defaultTemporaryFolder();
    static std::string defaultGenericDataLocation();

    const std::string& temporaryFolder() const { return m_temporaryFolder; }
    // Where a folder's files are mirrored.
    std::string mirrorOf(const std::string& folder) const;
    // True when the path names something below the temporary folder (never the folder itself,
    // never through a ".." part).
    bool isStrictlyBelow(const std::string& path) const;
    // An empty mirror folder: what an earlier load left there is removed first; the folders
    // made are owner-only. 0x80000001 outside the temporary folder or below a link, 0x80000004
    // when it cannot be made.
    int32_t prepare(const std::string& mirror) const;
    // The mirror folder with its missing parents, owner-only, keeping what is there; codes as
    // prepare.
    int32_t make(const std::string& mirror) const;
    // Removes the mirror with everything below it (links are removed, never followed), and the
    // folders it lies in that are then empty, up to the temporary folder; 0, or
    // 0x80000001 outside the temporary folder or below a link, 0x80000004 when something stays.
    int32_t remove(const std::string& mirror) const;
    // Moves the mirror to a hidden name in the temporary folder and removes it there on a thread
    // of its own (what it holds may be many files), the folders it lay in at once when empty;
    // removed at once when it cannot be moved. Codes as
    // remove. Left over when the process ends first, it goes with the next prepare of the mirror.
    int32_t removeLater(const std::string& mirror) const;
    // Removes the mirror and what an earlier removeLater of it left; codes as remove.
    int32_t removeLeftover(const std::string& mirror) const;

private:
    bool passesLink(const std::string& path) const;
    std::string discardedPrefixOf(const std::string& mirror) const;
    void removeEmptyParents(const std::string& mirror) const;
    void removeLeftDiscarded(const std::string& mirror) const;

    std::string m_temporaryFolder;
    std::string m_genericDataLocation;
};

} // namespace MMSFUNC
