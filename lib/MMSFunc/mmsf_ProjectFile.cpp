#include "MMSFunc/mmsf_ProjectFile.h"

#include "FileCache/fcache_AccessorIo.h"
#include "FileCache/fcache_DeflateStream.h"
#include "FileCache/fcache_DirectoryListing.h"
#include "FileCache/fcache_DummyMBDFObserver.h"
#include "FileCache/fcache_DurablePoint.h"
#include "FileCache/fcache_ExtractionSession.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_FileTimeStamp.h"
#include "FileCache/fcache_MBDFEndBlock.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "FileCache/fcache_MBDFTopBlock.h"
#include "FileCache/fcache_PathText.h"
#include "FileCache/fcache_SafeSaveFile.h"
#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_InformationRecord.h"
#include "MMSFunc/mmsf_ItemFileName.h"
#include "MMSFunc/mmsf_LocationsSetAside.h"
#include "MMSFunc/mmsf_LockedFieldFactory.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_SelectedItemLoader.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "fsw/fsw_api.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#define PROJECT_REPORT(...) reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, __VA_ARGS__)

namespace MMSFUNC {

namespace {

    using FILECACHE::FileAccessor;
    using FILECACHE::IMBDFObserver;
    using FILECACHE::MBDF;

    constexpr const char* kInfoRoot = "Root";
    constexpr int32_t kReading = 0;
    constexpr int32_t kWriting = 1;
    constexpr int kFileLevel = 6;
    // Any fixed byte: readers take the key from each block.
    constexpr uint8_t kScrambleKey = 0x5A;
    constexpr uint32_t kCopyChunk = 64 * 1024;
    constexpr uint32_t kNoGroup = 0;
    constexpr uint8_t kLastWrite = 1;

    LockedFieldFactory& projectInfoFactory()
    {
        static LockedFieldFactory factory("ProjectInfo", "mms_ProjectInfo.xml");
        return factory;
    }

    struct LocationTable {
        std::mutex lock;
        ProjectLocations locations;
    };

    LocationTable& locationTable()
    {
        static LocationTable table;
        return table;
    }

    void registerBlockKinds()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            FILECACHE::registerTopBlockFactory();
            FILECACHE::registerEndBlockFactory();
            FILECACHE::registerFileBlockFactory();
            registerFieldBlockFactory();
        });
    }

    bool isAborted(const std::atomic<uint8_t>* abortFlag)
    {
        return abortFlag != nullptr && abortFlag->load() != 0;
    }

    bool isReadable(const std::string& path)
    {
        return FileAccessor::getAttributes(path.c_str(), nullptr, nullptr, nullptr, nullptr) >= 0;
    }

    // Copies length bytes from the source's offset to the target's current position.
    int32_t copyBytes(FileAccessor& source, uint64_t offset, uint64_t length, FileAccessor& target)
    {
        if (FILECACHE::AccessorIo::seekTo(source, offset) < 0)
            return kResultFailed;
        std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kCopyChunk]);
        if (!buffer)
            return kResultExhausted;
        while (length > 0) {
            const uint32_t chunk = length < kCopyChunk ? static_cast<uint32_t>(length) : kCopyChunk;
            uint32_t read = 0;
            if (FILECACHE::AccessorIo::readFully(source, buffer.get(), chunk, &read) < 0 || read != chunk
                || FILECACHE::AccessorIo::writeFully(target, buffer.get(), chunk) < 0)
                return kResultFailed;
            length -= chunk;
        }
        return kResultOk;
    }

    std::string savingPrefixOf(const std::string& fileName)
    {
        return "." + fileName + ".saving";
    }

    // ".<fileName>.saving<n>": the hidden copy a save over fileName writes first.
    bool isSavingCopyOf(const std::string& name, const std::string& fileName)
    {
        const std::string prefix = savingPrefixOf(fileName);
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            return false;
        return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
            [](char c) { return c >= '0' && c <= '9'; });
    }

    bool isSaveLeftoverOf(const std::string& name, const std::string& fileName)
    {
        if (isSavingCopyOf(name, fileName))
            return true;
        const std::string target = FILECACHE::SafeSaveFile::targetOfTemporary(name);
        return !target.empty() && (target == fileName || target == "." + fileName || isSavingCopyOf(target, fileName));
    }

    // A name beside fileName in the folder that nothing uses yet.
    std::string unusedSiblingName(const std::string& folder, const std::string& fileName)
    {
        for (int attempt = 1;; ++attempt) {
            const std::string candidate = savingPrefixOf(fileName) + std::to_string(attempt);
            if (!FileAccessor::exists(FILECACHE::joinPath(folder, candidate).c_str()))
                return candidate;
        }
    }

    // Reports a save under the name it writes: the observer never learns a temporary's name,
    // hears of the end only once the file is in place, and of a failure once, with its cause.
    class SaveReports : public IMBDFObserver {
    public:
        SaveReports(IMBDFObserver& target, std::string path)
            : m_target(target)
            , m_path(std::move(path))
        {
        }

        void onMBDFProgressChanged(
            int32_t direction, uint32_t position, uint32_t total, const char*, const char* text, bool finished) override
        {
            if (finished) {
                m_last = { true, direction, position, total, text ? text : "" };
                return;
            }
            m_target.onMBDFProgressChanged(direction, position, total, m_path.c_str(), text, false);
        }

        void onMBDFFailed(int32_t, const char*, int32_t result) override
        {
            if (m_failure == kResultOk)
                m_failure = result;
        }

        int32_t failure() const { return m_failure; }

        void finish(bool saved, int32_t cause)
        {
            if (!saved)
                m_target.onMBDFFailed(kWriting, m_path.c_str(), cause);
            else if (m_last.held)
                m_target.onMBDFProgressChanged(
                    m_last.direction, m_last.position, m_last.total, m_path.c_str(), m_last.text.c_str(), true);
        }

    private:
        struct LastReport {
            bool held = false;
            int32_t direction = kWriting;
            uint32_t position = 0;
            uint32_t total = 0;
            std::string text;
        };
        IMBDFObserver& m_target;
        const std::string m_path;
        LastReport m_last;
        int32_t m_failure = kResultOk;
    };

    bool isReadOnlyFile(const std::string& path)
    {
        bool readOnly = false;
        bool directory = false;
        return FileAccessor::getAttributes(path.c_str(), &readOnly, nullptr, nullptr, &directory) >= 0 && readOnly
            && !directory;
    }

    // What a failed save tells the user: a read-only target (FSW_E_ACCESS_DENIED) and a full disk
    // (FSW_E_DISK_FULL) by name; a memory failure, whose code the file layer uses for access,
    // as a plain failure.
    int32_t saveFailureCause(const std::string& target, int32_t reported)
    {
        if (isReadOnlyFile(target))
            return FSW_E_ACCESS_DENIED;
        if (reported == FSW_E_DISK_FULL)
            return reported;
        return reported == kResultExhausted || reported >= 0 ? kResultFailed : reported;
    }

} // namespace

int32_t addProjectItems(std::vector<std::pair<std::string, std::string>>& items, const char* path)
{
    if (!FILECACHE::hasText(path))
        return kResultFailed;
    const std::string text(path);
    if (text == "." || text == "..")
        return kResultOk;
    bool directory = false;
    if (FileAccessor::getAttributes(path, nullptr, nullptr, nullptr, &directory) < 0) {
        PROJECT_REPORT("[E] ProjectFile::addItem - cannot read a file attribution! [%s]\n", path);
        return kResultFailed;
    }
    if (!directory) {
        items.emplace_back(std::string(), text);
        return kResultOk;
    }
    FILECACHE::DirectoryListing listing;
    if (listing.open(path) < 0) {
        PROJECT_REPORT("[E] ProjectFile::addItem - cannot open a directory! [%s]\n", path);
        return kResultFailed;
    }
    std::string name;
    for (bool more = true; more;) {
        switch (listing.next(name)) {
        case FILECACHE::DirectoryListing::Step::Name: {
            if (name == "." || name == "..")
                break;
            bool listed = false;
            for (const auto& item : items)
                listed = listed || item.second == name;
            if (!listed)
                items.emplace_back(text, name);
            break;
        }
        case FILECACHE::DirectoryListing::Step::End:
            more = false;
            break;
        case FILECACHE::DirectoryListing::Step::SizeError:
            PROJECT_REPORT("[E] ProjectFile::addItem - cannot get a directory entry size!\n");
            more = false;
            break;
        case FILECACHE::DirectoryListing::Step::ReadError:
            PROJECT_REPORT("[E] ProjectFile::addItem - cannot read a directory entry! [%s/%s]\n", path, name.c_str());
            more = false;
            break;
        }
    }
    if (listing.close() < 0) {
        PROJECT_REPORT("[E] ProjectFile::addItem - cannot close a directory! [%s]\n", path);
        return kResultFailed;
    }
    return kResultOk;
}

ProjectFile::ProjectFile()
{
    registerBlockKinds();
    m_infoField = projectInfoFactory().createField(kInfoRoot);
    const ProductBindings& bindings = productBindings();
    bindings.registerProjectLocations();
    bindings.selectedItemLoaderInstance();
}

ProjectFile::~ProjectFile()
{
    if (m_infoField)
        projectInfoFactory().releaseField(&m_infoField);
    m_archive.clear();
}

int32_t ProjectFile::registerLocation(const char* name, const char* folder)
{
    if (!FILECACHE::hasText(name))
        return kResultFailed;
    LocationTable& table = locationTable();
    std::lock_guard<std::mutex> hold(table.lock);
    table.locations.emplace(name, folder ? folder : "");
    return kResultOk;
}

ProjectLocations ProjectFile::locations()
{
    LocationTable& table = locationTable();
    std::lock_guard<std::mutex> hold(table.lock);
    return table.locations;
}

MBDF::Iterator ProjectFile::findFieldBlock(const MBDF& archive, MBDF::Iterator start, const char* name)
{
    for (MBDF::Iterator position = start; position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        if (block.signature() == MBDFMMSFieldBlock::kSignature && (name == nullptr || block.name() == name))
            return position;
    }
    return archive.end();
}

int32_t ProjectFile::initialize(FieldCollection* collection, const char* folder)
{
    if (m_collection || !collection || !folder)
        return kResultBadArgument;
    m_collection = collection;
    m_folder = folder;
    m_fileName.clear();
    m_modified = false;
    return kResultOk;
}

std::string ProjectFile::pathOf(const std::string& fileName) const
{
    return FILECACHE::joinPath(m_folder, fileName);
}

int32_t ProjectFile::removeSaveTemporaries(const std::string& folder, const std::string& fileName)
{
    if (fileName.empty())
        return kResultFailed;
    FILECACHE::DirectoryListing listing;
    if (listing.open(folder.c_str()) < 0)
        return kResultFailed;
    std::vector<std::string> leftovers;
    std::string name;
    FILECACHE::DirectoryListing::Step step;
    while ((step = listing.next(name)) == FILECACHE::DirectoryListing::Step::Name) {
        if (isSaveLeftoverOf(name, fileName))
            leftovers.push_back(name);
    }
    const bool listed = step == FILECACHE::DirectoryListing::Step::End && listing.close() >= 0;
    bool removedAll = listed;
    for (const std::string& leftover : leftovers) {
        const std::string path = FILECACHE::joinPath(folder, leftover);
        if (FileAccessor::remove(path.c_str(), false) < 0) {
            PROJECT_REPORT("[E] ProjectFile::removeSaveTemporaries - cannot remove [%s]!\n", path.c_str());
            removedAll = false;
        }
    }
    return removedAll ? static_cast<int32_t>(leftovers.size()) : kResultFailed;
}

int32_t ProjectFile::readFailureCause(int32_t loaded)
{
    return loaded == kResultFormat ? kResultFormat : kResultNoAccess;
}

int32_t ProjectFile::open(const char* fileName)
{
    m_fileName = fileName ? fileName : "";
    return readProject(fileName, false, nullptr, nullptr, nullptr, 0) < 0 ? kResultFailed : kResultOk;
}

int32_t ProjectFile::load(const char* fileName, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer,
    LoadItemSelector* selector, uint8_t option)
{
    if (!isInitialized() || !fileName)
        return kResultBadArgument;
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
    const int32_t loaded = m_archive.load(path.c_str(), false, nullptr, nullptr);
    if (loaded < 0 || file.open(path.c_str(), FileAccessor::kReadOnly) < 0) {
        m_archive.clear();
        report.onMBDFFailed(kReading, path.c_str(), readFailureCause(loaded));
        return kResultUnreadable;
    }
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
    SelectedItemLoader* loader = extract && selector ? getSelectedItemLoader() : nullptr;
    if (loader) {
        loader->setLocationSnapshot(locations());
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
    if (readInformation(file) < 0) {
        report.onMBDFFailed(kReading, path.c_str(), kResultNoAccess);
        m_archive.clear();
        return kResultUnreadable;
    }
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
    if (projectInfoFactory().loadImage(m_infoField, kInfoRoot) < 0 || m_archive.loadBlock(info, &file) < 0)
        return kResultFailed;
    const FILECACHE::MBDFAbstractBlock& block = m_archive.blockAt(info);
    DataSnapshot image;
    const int32_t written
        = image.setData(m_infoField, kInfoRoot, block.dataB(), static_cast<uint32_t>(block.sizeB())) < 0
            || image.restore(m_infoField, kInfoRoot, nullptr, 0, kNoGroup, true, kLastWrite) < 0
        ? kResultFailed
        : kResultOk;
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

ProjectFile::ExtractionEnd ProjectFile::extractLocations(FileAccessor& file, const std::string& path,
    const ProjectLocations& folders, const std::atomic<uint8_t>* abortFlag, IMBDFObserver& report,
    ExtractionSteps& steps)
{
    FILECACHE::ExtractionSession session;
    const uint32_t count = static_cast<uint32_t>(m_archive.blockCount());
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
            report.onMBDFFailed(kReading, path.c_str(), kResultFormat);
            steps.onRefused();
            continue;
        }
        const std::string target = FILECACHE::joinPath(location->second, entry);
        if (isAborted(abortFlag)) {
            steps.onAborted(index, count, target);
            return ExtractionEnd::Aborted;
        }
        if (!steps.onRestoring(index, count, target)) {
            failed = true;
            continue;
        }
        const int32_t loaded = m_archive.loadBlockAt(position, offsets[index], &file);
        const int32_t extracted = loaded < 0 ? loaded : block->extract(location->second.c_str(), session);
        const int32_t unloaded = m_archive.unloadBlock(position);
        if (loaded < 0 || extracted < 0 || unloaded < 0) {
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
            m_keptEntries.restore();
            m_report.onMBDFProgressChanged(kReading, index, count, target.c_str(), "Aborted.", true);
        }

    private:
        IMBDFObserver& m_report;
        LocationsSetAside& m_keptEntries;
    } steps(report, keptEntries);

    const uint32_t count = static_cast<uint32_t>(m_archive.blockCount());
    const ExtractionEnd end = extractLocations(file, path, table, abortFlag, report, steps);
    if (end == ExtractionEnd::Aborted)
        return kResultOk;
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
    if (failed)
        keptEntries.restore();
    // The spelling is kept: the progress views compare this text.
    report.onMBDFProgressChanged(kReading, count, count, path.c_str(), "Finshed.", true);
    return failed ? kResultFailed : kResultOk;
}

int32_t ProjectFile::writeProjectFile(
    const char* fileName, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer)
{
    if (!isInitialized() || !FILECACHE::hasText(fileName))
        return kResultBadArgument;
    if (!m_infoField)
        return kResultNotOwner;
    bool failed = createItemArchive(m_archive, kDocumentType) < 0;
    if (failed || addInformationBlock(m_archive, kInfoBlockName, m_infoField, kInfoRoot) < 0) {
        PROJECT_REPORT("[E] ProjectFile::writeProjectFile - cannot add [%s] block!\n", kInfoBlockName);
        return kResultFailed;
    }
    // One zlib state for the whole save, reset for every file.
    const auto deflater = std::make_shared<FILECACHE::DeflateStream>();
    for (const auto& location : locations()) {
        std::vector<std::pair<std::string, std::string>> entries;
        if (addProjectItems(entries, location.second.c_str()) < 0)
            failed = true;
        for (const auto& entry : entries) {
            FILECACHE::MBDFFileBlock block;
            if (block.setFile(location.first.c_str(), false, entry.first.c_str(), entry.second.c_str(), false,
                    kFileLevel, kScrambleKey)
                < 0) {
                PROJECT_REPORT("[E] ProjectFile::writeProjectFile - cannot add [%s] block!\n", entry.second.c_str());
                const std::string entryPath = FILECACHE::joinPath(entry.first, entry.second);
                if (!isReadable(entryPath)) {
                    if (observer)
                        observer->onMBDFFailed(kReading, entryPath.c_str(), kResultNoAccess);
                    return kResultUnreadable;
                }
                failed = true;
                continue;
            }
            block.shareDeflater(deflater);
            if (m_archive.addBlock(block) < 0)
                failed = true;
        }
    }
    const std::string path = pathOf(fileName);
    if (m_archive.save(path.c_str(), abortFlag, observer) < 0)
        return kResultFailed;
    // An aborted save writes nothing and still answers 0.
    if (isAborted(abortFlag))
        return kResultFailed;
    return failed ? kResultFailed : kResultOk;
}

int32_t ProjectFile::writeInformation(const char* comment, const char* ownerName, uint32_t writeOrigin)
{
    const ZEPHRA::ZephraProductInfo& product = ZEPHRA::ZephraProductInfo::getInstance();
    const struct {
        const char* path;
        const char* text;
    } texts[] = { { "Info/ProductName", ZEPHRA::ZephraProductInfo::getProductName() },
        { "Info/ProductSubName", product.getMixerTypeName(ZEPHRA::ZephraProductInfo::kCurrentType) },
        { "Info/Comment", comment ? comment : "" }, { "Info/OwnerName", ownerName ? ownerName : "" } };
    int32_t result = projectInfoFactory().loadImage(m_infoField, kInfoRoot) < 0 ? kResultFailed : kResultOk;
    for (const auto& text : texts) {
        if (setValue(text.path, nullptr, 0, KVariant(text.text, KVariant::kMaxStringSize), writeOrigin) < 0)
            result = kResultFailed;
    }
    if (writeCurrentTimeStamp(m_infoField, kInfoRoot, writeOrigin) < 0)
        result = kResultFailed;
    return result;
}

int32_t ProjectFile::save(const char* fileName, const char* comment, const char* ownerName,
    const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer, uint32_t writeOrigin, int32_t option)
{
    if (!isInitialized() || !FILECACHE::hasText(fileName))
        return kResultBadArgument;
    if (!m_infoField)
        return kResultNotOwner;
    const std::string target = pathOf(fileName);
    FILECACHE::DummyMBDFObserver dummy;
    SaveReports reports(observer ? *observer : dummy, target);
    // A protected file is refused before anything is written.
    if (isReadOnlyFile(target)) {
        reports.finish(false, FSW_E_ACCESS_DENIED);
        return kResultFailed;
    }
    // What an earlier save of this file left when it never ended goes first.
    removeSaveTemporaries(m_folder, fileName);
    // A project saved over an existing name replaces it only once complete.
    const bool replacing = FileAccessor::exists(target.c_str());
    const std::string writeName = replacing ? unusedSiblingName(m_folder, fileName) : std::string(fileName);
    const bool written = writeInformation(comment, ownerName, writeOrigin) >= 0
        && writeProjectFile(writeName.c_str(), abortFlag, &reports) >= 0;
    int32_t moved = kResultOk;
    if (written && replacing)
        moved = FileAccessor::moveFile(pathOf(writeName).c_str(), target.c_str());
    const bool replaced = moved >= 0;
    reports.finish(written && replaced, saveFailureCause(target, !written ? reports.failure() : moved));
    const bool failed = !written || !replaced;
    if (failed) {
        // Only what this call created goes.
        if (FileAccessor::exists(pathOf(writeName).c_str()))
            removeFile(writeName.c_str());
        if (!m_fileName.empty())
            readProject(m_fileName.c_str(), false, nullptr, observer, nullptr, static_cast<uint8_t>(option));
        else
            m_archive.clear();
        return kResultFailed;
    }
    if (!m_fileName.empty() && m_fileName != fileName)
        removeFile(m_fileName.c_str());
    m_fileName = fileName;
    m_modified = false;
    // The headers as written, so that a later rewrite finds each block where it lies.
    m_archive.load(target.c_str(), false, nullptr, nullptr);
    return kResultOk;
}

int32_t ProjectFile::writeRewrite(FileAccessor& target, const std::string& currentPath)
{
    FileAccessor current;
    if (current.open(currentPath.c_str(), FileAccessor::kReadOnly) < 0)
        return kResultFailed;
    MBDFMMSFieldBlock information;
    if (information.setFieldImage(kInfoBlockName, m_infoField, kInfoRoot) < 0)
        return kResultFormat;
    // The top block and every block but the record are copied as they lie in the file.
    if (copyBytes(current, 0, m_archive.blockOffset(m_archive.begin()), target) < 0)
        return kResultFailed;
    for (MBDF::Iterator position = m_archive.begin(); position != m_archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = m_archive.blockAt(position);
        const bool isRecord = block.signature() == MBDFMMSFieldBlock::kSignature && block.name() == kInfoBlockName;
        const int32_t result = isRecord
            ? information.write(target)
            : copyBytes(current, m_archive.blockOffset(position), block.totalSize(), target);
        if (result < 0)
            return kResultFailed;
    }
    FILECACHE::MBDFEndBlock end;
    if (end.set() < 0 || end.write(target) < 0)
        return kResultFailed;
    return kResultOk;
}

int32_t ProjectFile::flushToFile(const char* newFileName)
{
    if (!isInitialized())
        return kResultFailed;
    const std::string current = pathOf(m_fileName);
    const bool renaming = FILECACHE::hasText(newFileName) && m_fileName != newFileName;
    const std::string targetPath = renaming ? pathOf(newFileName) : current;
    bool readOnly = false;
    bool hidden = false;
    bool attribute40 = false;
    if (m_fileName.empty()
        || FileAccessor::getAttributes(current.c_str(), &readOnly, &hidden, &attribute40, nullptr) < 0) {
        PROJECT_REPORT("[E] ProjectFile::flushToFile - cannot get attribute!\n");
        return kResultFailed;
    }
    if (findFieldBlock(m_archive, m_archive.begin(), kInfoBlockName) == m_archive.end())
        return kResultOtherDocument;
    // Renaming onto another file would destroy that project.
    if (renaming && FileAccessor::exists(targetPath.c_str()))
        return kResultFailed;
    FILECACHE::SafeSaveFile target(targetPath);
    if (target.open() < 0) {
        PROJECT_REPORT("[E] ProjectFile::flushToFile - cannot open new project file!\n");
        return kResultFailed;
    }
    const int32_t written = writeRewrite(target.accessor(), current);
    if (written == kResultFormat) {
        target.discard();
        PROJECT_REPORT("[E] ProjectFile::flushToFile - cannot initialize [%s] block!\n", kInfoBlockName);
        return kResultFailed;
    }
    if (written < 0 || target.commit() < 0) {
        target.discard();
        PROJECT_REPORT("[E] ProjectFile::flushToFile - cannot write new project file!\n");
        return kResultFailed;
    }
    bool reverted = true;
    if (renaming) {
        // The new name decides whether the file is hidden; the rest goes with it.
        reverted = FileAccessor::remove(current.c_str(), false) >= 0
            && FileAccessor::setAttributes(
                   targetPath.c_str(), readOnly, FileAccessor::isHidden(targetPath.c_str()), attribute40)
                >= 0;
    }
    m_archive.load(targetPath.c_str(), false, nullptr, nullptr);
    if (!reverted) {
        PROJECT_REPORT("[E] ProjectFile::flushToFile - cannot revert attribute!\n");
        return kResultFailed;
    }
    m_modified = false;
    return kResultOk;
}

int32_t ProjectFile::getValue(
    const char* path, const int32_t* indexes, uint32_t depth, KVariant& value, uint32_t origin)
{
    if (!m_infoField)
        return kResultNotOwner;
    MMSAddress address;
    if (!path || address.setPath(m_infoField, kInfoRoot, path) < 0
        || (indexes && depth > 0 && address.setIndexArray(indexes, depth) < 0))
        return kResultFailed;
    int32_t result = 0;
    value = address.value(&result, nullptr, 0, origin);
    return result < 0 ? kResultFailed : kResultOk;
}

int32_t ProjectFile::setValue(
    const char* path, const int32_t* indexes, uint32_t depth, const KVariant& value, uint32_t writeOrigin)
{
    if (!m_infoField)
        return kResultNotOwner;
    MMSAddress address;
    if (!path || address.setPath(m_infoField, kInfoRoot, path) < 0
        || (indexes && depth > 0 && address.setIndexArray(indexes, depth) < 0)
        || address.setValue(value, writeOrigin) < 0)
        return kResultFailed;
    m_modified = true;
    return kResultOk;
}

bool ProjectFile::isModified(bool clear)
{
    const bool modified = m_modified;
    if (clear)
        m_modified = false;
    return modified;
}

int32_t ProjectFile::getTimeStamp(FILECACHE::FileTimeStamp& stamp, bool toLocal)
{
    if (!m_infoField)
        return kResultNotOwner;
    readTimeStamp(m_infoField, kInfoRoot, stamp, toLocal);
    return kResultOk;
}

std::string ProjectFile::getFileName() const
{
    return m_fileName;
}

int32_t ProjectFile::removeFile(const char* fileName)
{
    if (!isInitialized() || !FILECACHE::hasText(fileName))
        return kResultBadArgument;
    return FileAccessor::remove(pathOf(fileName).c_str(), false) < 0 ? kResultFailed : kResultOk;
}

int32_t ProjectFile::remove()
{
    const int32_t result = removeFile(m_fileName.c_str());
    m_fileName.clear();
    m_modified = false;
    return result;
}

} // namespace MMSFUNC
