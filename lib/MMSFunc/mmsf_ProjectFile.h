#pragma once

#include "FileCache/fcache_MBDF.h"
#include "MMSFunc/mmsf_ProjectLocations.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class KVariant;

namespace FILECACHE {
class FileAccessor;
class IMBDFObserver;
class MBDFFileBlock;
struct FileTimeStamp;
}

namespace MMS {
class IField;
}

namespace MMSFUNC {

class FieldCollection;
class LoadItemSelector;

// One project file (".tz8f", or the other family's ".pzf"): the files of the project locations
// as "#FILE" blocks behind the project-information record ("#MMS FIELD" block "Project"). Writes
// a project from the location folders, reads its record, rewrites it with a changed record and
// extracts it back, whole or through the registered selected-item loader.
//
// No lock of its own: the file list serialises the use of its projects. The location table is
// process-wide (first registration of a name wins).
class ProjectFile {
public:
    static constexpr const char* kDocumentType = "ProjectFile";
    static constexpr const char* kInfoBlockName = "Project";
    static constexpr const char* kOtherFamilyProduct = "PZ";

    ProjectFile();
    virtual ~ProjectFile();
    ProjectFile(const ProjectFile&) = delete;
    ProjectFile& operator=(const ProjectFile&) = delete;

    // 0x80000001 when initialised already (or for a null folder); the collection is not owned.
    int32_t initialize(FieldCollection* collection, const char* folder);
    // Makes the file current and reads its record without extracting; 0 or 0x80000000.
    int32_t open(const char* fileName);
    // Makes the file current and extracts it: whole without a selector, else through the
    // loader. 0 or 0x80000000 (0x80000001 not initialised or no name).
    int32_t load(const char* fileName, const std::atomic<uint8_t>* abortFlag, FILECACHE::IMBDFObserver* observer,
        LoadItemSelector* selector, uint8_t option);
    // Writes a new project of the location folders under fileName with a fresh record; after
    // success the previously current file (another name) is deleted. 0 or 0x80000000
    // (0x80000001 not initialised or no name).
    int32_t save(const char* fileName, const char* comment, const char* ownerName,
        const std::atomic<uint8_t>* abortFlag, FILECACHE::IMBDFObserver* observer, uint32_t writeOrigin,
        int32_t option);
    // Rewrites the current file with the current record, copying its file blocks byte for byte;
    // with a new name the rewrite goes there and the current file is deleted.
    int32_t flushToFile(const char* newFileName);

    int32_t getValue(const char* path, const int32_t* indexes, uint32_t depth, KVariant& value, uint32_t origin);
    int32_t setValue(
        const char* path, const int32_t* indexes, uint32_t depth, const KVariant& value, uint32_t writeOrigin);
    bool isModified(bool clear);
    // The record's time (UTC, or local when asked), out-of-range fields replaced.
    int32_t getTimeStamp(FILECACHE::FileTimeStamp& stamp, bool toLocal);
    std::string getFileName() const;
    bool isInitialized() const { return m_collection != nullptr; }
    // Deletes folder/fileName (not recursively).
    int32_t removeFile(const char* fileName);
    // Deletes the current file and forgets it.
    int32_t remove();
    // The archive of the location folders, saved to folder/fileName.
    int32_t writeProjectFile(
        const char* fileName, const std::atomic<uint8_t>* abortFlag, FILECACHE::IMBDFObserver* observer);
    // Reads the file's headers and record (the archive keeps the headers); when extracting, also
    // its files. Results: 0x80000001 not initialised or no name, 0x80000008 no record field,
    // 0x8000000B unreadable, 0x80000009 another document, product or no record, 0x80000005
    // damaged, 0x80000004 refused by the loader's pre-check; the loader's result as its sign.
    int32_t readProject(const char* fileName, bool extract, const std::atomic<uint8_t>* abortFlag,
        FILECACHE::IMBDFObserver* observer, LoadItemSelector* selector, uint8_t option);
    // The blocks of the last read or write (headers; data unloaded after a read).
    const FILECACHE::MBDF& archive() const { return m_archive; }

    // 0x80000000 for an empty name; an existing name keeps its folder (0).
    // Removes what saves of folder/fileName that never ended left beside it: the hidden copies
    // ".<name>.saving<n>" and the temporaries of the file and of those copies. A save of that
    // file must not be running. The number of entries removed, or 0x80000000 when the folder
    // cannot be listed or an entry cannot be removed.
    static int32_t removeSaveTemporaries(const std::string& folder, const std::string& fileName);

    static int32_t registerLocation(const char* name, const char* folder);
    static ProjectLocations locations();
    // The first "#MMS FIELD" block at or after start named name (any with a null name), or end.
    static FILECACHE::MBDF::Iterator findFieldBlock(
        const FILECACHE::MBDF& archive, FILECACHE::MBDF::Iterator start, const char* name);

protected:
    // What an extraction of the mapped locations does around each file it restores.
    class ExtractionSteps {
    public:
        virtual ~ExtractionSteps() = default;
        // Before the file at index is restored to target; false skips it as failed.
        virtual bool onRestoring(uint32_t index, uint32_t count, const std::string& target) = 0;
        // After it was restored into folder: 0, or the file's negative status.
        virtual int32_t onRestored(
            const FILECACHE::MBDFFileBlock& block, const std::string& folder, uint32_t index, uint32_t count)
            = 0;
        // An entry that is no plain file name, reported and not restored.
        virtual void onRefused() = 0;
        // The abort flag was found set before the file at index.
        virtual void onAborted(uint32_t index, uint32_t count, const std::string& target) = 0;
    };
    enum class ExtractionEnd { Complete, Failed, Aborted, Unreadable };

    // Restores the "#FILE" blocks of the current archive whose location the map names into
    // that location's folder, in archive order. Failed: a block could not be restored or a step
    // failed it. Unreadable: the archive vanished, reported as (0, path, 0x80000004).
    ExtractionEnd extractLocations(FILECACHE::FileAccessor& file, const std::string& path,
        const ProjectLocations& folders, const std::atomic<uint8_t>* abortFlag, FILECACHE::IMBDFObserver& report,
        ExtractionSteps& steps);
    FILECACHE::MBDF& currentArchive() { return m_archive; }
    FieldCollection* attachedCollection() const { return m_collection; }
    bool hasTemplateField() const { return m_infoField != nullptr; }
    std::string pathOf(const std::string& fileName) const;
    // What to report for an archive that could not be read (the load's result): a file that is
    // no archive or is damaged or cut short is a format failure (0x80000003), not one of access.
    static int32_t readFailureCause(int32_t loaded);

private:
    int32_t readInformation(FILECACHE::FileAccessor& file);
    int32_t extractWhole(FILECACHE::FileAccessor& file, const std::string& path, const std::atomic<uint8_t>* abortFlag,
        FILECACHE::IMBDFObserver& observer);
    int32_t writeInformation(const char* comment, const char* ownerName, uint32_t writeOrigin);
    int32_t writeRewrite(FILECACHE::FileAccessor& target, const std::string& currentPath);

    FieldCollection* m_collection = nullptr;
    std::string m_folder;
    std::string m_fileName;
    MMS::IField* m_infoField = nullptr;
    bool m_modified = false;
    FILECACHE::MBDF m_archive;
};

// The (folder, name) pairs of a path: the path itself when it is a file, else the entries
// directly inside it (no descent), skipping "." and ".." and names already listed. 0 or
// 0x80000000; entries read before a listing error stay.
int32_t addProjectItems(std::vector<std::pair<std::string, std::string>>& items, const char* path);

} // namespace MMSFUNC
