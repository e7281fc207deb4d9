// Reading a project file: its headers and record, and the extraction of its files into the
// location folders, whole or through the selected-item loader.
#include "MMSFunc/mmsf_ProjectFile.h"
#include "MMSFunc/mmsf_ProjectFile_p.h"

#include "FileCache/fcache_DummyMBDFObserver.h"
#include "FileCache/fcache_DurablePoint.h"
#include "FileCache/fcache_ExtractionSession.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "FileCache/fcache_PathText.h"
#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_ItemFileName.h"
#include "MMSFunc/mmsf_LocationsSetAside.h"
#include "MMSFunc/mmsf_LockedFieldFactory.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_SelectedItemLoader.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <string>
#include <vector>

namespace MMSFUNC {

using namespace ProjectFileShared;

namespace {

    // Reads a project in stages, so that a bad file is turned away before a location folder is
    // touched. open() and load() both go through readProject(), which loads the block headers,
    // checks document type, product and validity, and fills the record field from its block. When
    // extracting, it then hands over to the selected-item loader or to extractWhole(). The latter
    // sets the old folder entries aside, lets extractLocations() restore block after block, and
    // either discards the old entries or puts them back. The steps object passed to
    // extractLocations() decides what happens around each file.
    constexpr uint32_t kNoGroup = 0;
    constexpr uint8_t kLastWrite = 1;

} // namespace

int32_t ProjectFile::readFailureCause(int32_t loaded)
{
    // Also called when the headers loaded but opening the file failed; loaded is then not negative
    // and the cause becomes kResultNoAccess.
    return loaded == kResultFormat ? kResultFormat : kResultNoAccess;
}

int32_t ProjectFile::open(const char* fileName)
{
    // The name is current before the read and stays so when the read fails. A null name becomes
    // empty here, and readProject() then refuses it.
    m_fileName = fileName ? fileName : "";
    return readProject(fileName, false, nullptr, nullptr, nullptr, 0) < 0 ? kResultFailed : kResultOk;
}

int32_t ProjectFile::load(const char* fileName, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer,
    LoadItemSelector* selector, uint8_t option)
{
    if (!isInitialized() || !fileName)
        return kResultBadArgument;
    // Set only after the checks, so a refused call keeps the previous current file.
    m_fileName = fileName;
    return readProject(fileName, true, abortFlag, observer, selector, option) < 0 ? kResultFailed : kResultOk;
}

int32_t ProjectFile::readProject(const char* fileName, bool extract, const std::atomic<uint8_t>* abortFlag,
    IMBDFObserver* observer, LoadItemSelector* selector, uint8_t option)
{
    if (!isInitialized())
        return kResultBadArgument;
    if (!m_infoField)
        return kResultNotOwner;
    if (!FILECACHE::hasText(fileName))
        return kResultBadArgument;
    FILECACHE::DummyMBDFObserver dummy;
    IMBDFObserver& report = observer ? *observer : dummy;
    const std::string path = pathOf(fileName);
    FileAccessor file;
    // This reads the headers only. The separately opened accessor stays open for the block data,
    // which is fetched one block at a time later.
    const int32_t loaded = m_archive.load(path.c_str(), false, nullptr, nullptr);
    if (loaded < 0 || file.open(path.c_str(), FileAccessor::kReadOnly) < 0) {
        m_archive.clear();
        report.onMBDFFailed(kReading, path.c_str(), readFailureCause(loaded));
        return kResultUnreadable;
    }
    // Identity is tested before validity, so a file of another document or product is answered as
    // such and not as a damaged project.
    if (!m_archive.isDocumentType(kDocumentType)
        || !(m_archive.isProduct(ZEPHRA::ZephraProductInfo::getProductName())
            || m_archive.isProduct(kOtherFamilyProduct))) {
        report.onMBDFFailed(kReading, path.c_str(), kResultFormat);
        m_archive.clear();
        return kResultOtherDocument;
    }
    if (!m_archive.isValid()) {
        report.onMBDFFailed(kReading, path.c_str(), kResultFormat);
        m_archive.clear();
        return kResultExhausted;
    }
    // Stays null for a plain read or without a selector; the null then leads to extractWhole() at
    // the end.
    SelectedItemLoader* loader = extract && selector ? getSelectedItemLoader() : nullptr;
    if (loader) {
        loader->setLocationSnapshot(locations());
        // Asked before the record is read, so a refused load leaves the record field as it was.
        if (!loader->preCheck(m_archive, observer, selector, abortFlag)) {
            m_archive.clear();
            return kResultNoAccess;
        }
    }
    const MBDF::Iterator info = findFieldBlock(m_archive, m_archive.begin(), kInfoBlockName);
    if (info == m_archive.end()) {
        report.onMBDFFailed(kReading, path.c_str(), kResultFormat);
        m_archive.clear();
        return kResultOtherDocument;
    }
    // The record comes before the files: if it cannot be read, the location folders have not been
    // changed by this load.
    if (readInformation(file) < 0) {
        report.onMBDFFailed(kReading, path.c_str(), kResultNoAccess);
        m_archive.clear();
        return kResultUnreadable;
    }
    // open() ends here, with the record filled and the archive holding headers for a later
    // flushToFile().
    if (!extract)
        return kResultOk;
    // A load cut short by a crash is ended before the locations are read or replaced.
    LocationsSetAside::recover(locations());
    if (loader) {
        const int32_t loaded = loader->load(path.c_str(), file, m_archive, abortFlag, observer, selector, 0);
        return loaded < 0 ? kResultFailed : kResultOk;
    }
    return extractWhole(file, path, abortFlag, report);
}

int32_t ProjectFile::readInformation(FileAccessor& file)
{
    const MBDF::Iterator info = findFieldBlock(m_archive, m_archive.begin(), kInfoBlockName);
    // loadImage() comes first and the stored data is laid over the field afterwards, the same
    // start writeInformation() makes for a new record.
    if (projectInfoFactory().loadImage(m_infoField, kInfoRoot) < 0 || m_archive.loadBlock(info, &file) < 0)
        return kResultFailed;
    const FILECACHE::MBDFAbstractBlock& block = m_archive.blockAt(info);
    DataSnapshot image;
    const int32_t written
        = image.setData(m_infoField, kInfoRoot, block.dataB(), static_cast<uint32_t>(block.sizeB())) < 0
            || image.restore(m_infoField, kInfoRoot, nullptr, 0, kNoGroup, true, kLastWrite) < 0
        ? kResultFailed
        : kResultOk;
    // Unloaded even when the data could not be written to the field, so the archive goes back to
    // headers only. It has to follow restore(), since the image was set from the block's own data.
    const int32_t unloaded = m_archive.unloadBlock(info);
    return written < 0 || unloaded < 0 ? kResultFailed : kResultOk;
}

namespace {

    int32_t makeDurable(const ProjectLocations& locations)
    {
        FILECACHE::DurablePoint durable;
        for (const auto& location : locations)
            durable.add(location.second);
        return durable.commit();
    }

} // namespace

// Serves different kinds of extraction: folders may name only some of the locations, and blocks of
// others are passed over without a report. A file that fails does not stop the loop; it is
// remembered and turns the final answer into Failed.
ProjectFile::ExtractionEnd ProjectFile::extractLocations(FileAccessor& file, const std::string& path,
    const ProjectLocations& folders, const std::atomic<uint8_t>* abortFlag, IMBDFObserver& report,
    ExtractionSteps& steps)
{
    FILECACHE::ExtractionSession session;
    const uint32_t count = static_cast<uint32_t>(m_archive.blockCount());
    // Offsets are looked up by block position, so index advances in the loop header and counts
    // skipped blocks too. With the record first and two files behind it, the first file uses
    // offsets[1], not offsets[0].
    const std::vector<uint64_t> offsets = m_archive.blockOffsets();
    uint32_t index = 0;
    bool failed = false;
    for (MBDF::Iterator position = m_archive.begin(); position != m_archive.end(); ++position, ++index) {
        FILECACHE::MBDFFileBlock* block = m_archive.fileBlockAt(position);
        if (!block)
            continue;
        const auto location = folders.find(block->name());
        if (location == folders.end())
            continue;
        const std::string entry = block->path();
        // Location folders are flat: an entry that is no plain file name is not followed.
        if (block->isDirectory() || !isPlainFileName(entry.c_str())) {
            // A refused entry is reported but does not set failed; onRefused() lets the steps
            // object decide what it means.
            report.onMBDFFailed(kReading, path.c_str(), kResultFormat);
            steps.onRefused();
            continue;
        }
        const std::string target = FILECACHE::joinPath(location->second, entry);
        // Looked at before each file that would be restored. A flag set while the last one is
        // being written is no longer noticed, and the extraction ends as complete.
        if (isAborted(abortFlag)) {
            steps.onAborted(index, count, target);
            return ExtractionEnd::Aborted;
        }
        if (!steps.onRestoring(index, count, target)) {
            failed = true;
            continue;
        }
        const int32_t loaded = m_archive.loadBlockAt(position, offsets[index], &file);
        // A block that failed to load is not extracted, but it is unloaded in either case, so at
        // most one file's data is held at a time.
        const int32_t extracted = loaded < 0 ? loaded : block->extract(location->second.c_str(), session);
        const int32_t unloaded = m_archive.unloadBlock(position);
        if (loaded < 0 || extracted < 0 || unloaded < 0) {
            // Tells one bad block from a vanished archive. While the project file can still be
            // reached the loop goes on to the next block; otherwise further tries are pointless
            // and it stops.
            if (!isReadable(path)) {
                report.onMBDFFailed(kReading, path.c_str(), kResultNoAccess);
                return ExtractionEnd::Unreadable;
            }
            failed = true;
            continue;
        }
        if (steps.onRestored(*block, location->second, index, count) < 0)
            failed = true;
    }
    return failed ? ExtractionEnd::Failed : ExtractionEnd::Complete;
}

int32_t ProjectFile::extractWhole(
    FileAccessor& file, const std::string& path, const std::atomic<uint8_t>* abortFlag, IMBDFObserver& report)
{
    // One copy serves setting aside, extracting and making durable. Fetching the table anew for
    // each step could bring in a location registered meanwhile, whose old entries were not set
    // aside.
    const ProjectLocations table = locations();
    LocationsSetAside keptEntries;
    if (keptEntries.setAside(table) < 0) {
        report.onMBDFFailed(kReading, path.c_str(), kResultNoAccess);
        return kResultFailed;
    }
    // Each file is announced before it is restored; an abort puts the old entries back.
    class WholeLoadSteps : public ExtractionSteps {
    public:
        WholeLoadSteps(IMBDFObserver& report, LocationsSetAside& keptEntries)
            : m_report(report)
            , m_keptEntries(keptEntries)
        {
        }
        bool onRestoring(uint32_t index, uint32_t count, const std::string& target) override
        {
            // The position counts blocks, not files, so the first file announced is usually not
            // number 0.
            m_report.onMBDFProgressChanged(kReading, index, count, target.c_str(), "Extracting files...", false);
            return true;
        }
        int32_t onRestored(const FILECACHE::MBDFFileBlock&, const std::string&, uint32_t, uint32_t) override
        {
            return kResultOk;
        }
        // A refused entry leaves the rest of the load valid.
        void onRefused() override { }
        void onAborted(uint32_t index, uint32_t count, const std::string& target) override
        {
            // Restored before the report, so that an observer reacting to "Aborted." finds the
            // folders already put back.
            m_keptEntries.restore();
            m_report.onMBDFProgressChanged(kReading, index, count, target.c_str(), "Aborted.", true);
        }

    private:
        IMBDFObserver& m_report;
        LocationsSetAside& m_keptEntries;
    } steps(report, keptEntries);

    const uint32_t count = static_cast<uint32_t>(m_archive.blockCount());
    const ExtractionEnd end = extractLocations(file, path, table, abortFlag, report, steps);
    // An abort answers 0: onAborted() has restored the entries and told the observer, which is how
    // the caller learns of it.
    if (end == ExtractionEnd::Aborted)
        return kResultOk;
    // extractLocations() has already reported this failure, so only the old entries are put back
    // here.
    if (end == ExtractionEnd::Unreadable) {
        keptEntries.restore();
        return kResultUnreadable;
    }
    bool failed = end == ExtractionEnd::Failed;
    // The new files are made durable together before the old ones go: a crash
    // leaves one complete set, the old one still set aside or the new one.
    if (!failed && (makeDurable(table) < 0 || keptEntries.discard() < 0)) {
        report.onMBDFFailed(kReading, path.c_str(), kResultNoAccess);
        failed = true;
    }
    // One failed file is enough to bring back the old entries of the whole load; new and old files
    // are not left mixed.
    if (failed)
        keptEntries.restore();
    // The spelling is kept: the progress views compare this text.
    report.onMBDFProgressChanged(kReading, count, count, path.c_str(), "Finshed.", true);
    return failed ? kResultFailed : kResultOk;
}

} // namespace MMSFUNC
