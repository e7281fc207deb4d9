#pragma once

#include "MMSFunc/mmsf_ProjectFile.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

namespace MMSFUNC {

// What the extraction takes from the editor's PC file helpers (UTF-8 paths throughout).
class IExtractionFileHelpers {
public:
    virtual ~IExtractionFileHelpers() = default;
    // The file name of "<title>.<suffix>" that no entry of the folder has; empty when none is free.
    virtual std::string uniqueTitleFileName(
        const std::string& folder, const std::string& title, const std::string& suffix) const = 0;
    // Copies the contents of the source folder onto the destination folder, merging folders and
    // replacing files. True on success.
    virtual bool copyContents(const std::string& sourceFolder, const std::string& destinationFolder) const = 0;
};

// The editor's project file: extracts the scenes and library presets of a project into plain
// folders of the PC ("Scene/BankA", ..., "Library/Dante"), each preset and scene named after its
// title. The run goes through a private work folder that is removed in every case, and the
// destination receives the whole extraction or nothing of it.
class ZephraEditorProjectFile : public ProjectFile {
public:
    explicit ZephraEditorProjectFile(const IExtractionFileHelpers& helpers);
    ~ZephraEditorProjectFile() override;

    // 0x80000000 for an empty location; a location already in the map keeps its folder (0).
    int32_t addLocationFolder(const std::string& location, const std::string& folder);
    const std::map<std::string, std::string>& locationFolders() const { return m_locationFolders; }

    // Extracts the project fileName (relative to the attached folder) into the existing
    // destination folder. 0 on success or abort; 0x80000001 nothing attached, no name or
    // destination; 0x80000008 no template field; 0x80000004 no work folder; 0x8000000B the archive
    // cannot be read; 0x80000009 not a project of this product; 0x80000005 damaged; 0x80000000
    // any file failed or the final copy failed (the destination then holds nothing new).
    int32_t extractFiles(const char* fileName, const char* destination, const std::atomic<uint8_t>* abortFlag,
        FILECACHE::IMBDFObserver* observer);

    // Gives the restored file of the block in folder its title-based name; newPath is the file's
    // path afterwards (empty for a location without titles). 0, or 0x80000000 when the title
    // cannot be read (the file keeps its stored name).
    int32_t renameExtractedFile(const FILECACHE::MBDFFileBlock& block, const std::string& folder, std::string& newPath);
    int32_t readLibraryTitle(const FILECACHE::MBDFFileBlock& block, const std::string& folder, std::string& title);
    int32_t readSceneTitle(const FILECACHE::MBDFFileBlock& block, const std::string& folder, std::string& title);

private:
    class RunSteps;

    const IExtractionFileHelpers& m_helpers;
    std::map<std::string, std::string> m_locationFolders;
};

} // namespace MMSFUNC
