#include "MMSFunc/mmsf_ZephraEditorProjectFile.h"

#include "FileCache/fcache_DummyMBDFObserver.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "FileCache/fcache_PathText.h"
#include "MMSFunc/mmsf_ItemFileName.h"
#include "MMSFunc/mmsf_LibraryItem.h"
#include "MMSFunc/mmsf_PrivateWorkFolder.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_SceneItem.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "klib/KVariant.h"

#include <QDir>
#include <QFile>

#include <unistd.h>
#include <utility>

namespace MMSFUNC {

namespace {

    using FILECACHE::FileAccessor;
    using FILECACHE::IMBDFObserver;

    constexpr int32_t kReading = 0;
    constexpr const char* kTitlePath = "Info/Title";

    const struct {
        const char* location;
        const char* folder;
    } kLocationFolders[] = {
        { "Scene:A", "Scene/BankA" },
        { "Scene:B", "Scene/BankB" },
        { "Library:A", "Library/BankA" },
        { "Library:B", "Library/BankB" },
        { "Library:DNT", "Library/Dante" },
    };

    bool isLibraryLocation(const std::string& location) { return location == "Library:A" || location == "Library:B"; }

    bool isSceneLocation(const std::string& location) { return location == "Scene:A" || location == "Scene:B"; }

    std::string fileNameOf(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    std::string folderOf(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? std::string() : path.substr(0, slash);
    }

    // A rename that fails instead of replacing an entry that took the name meanwhile.
    bool renameWithoutReplacing(const std::string& from, const std::string& to)
    {
        if (::link(from.c_str(), to.c_str()) != 0)
            return false;
        if (::unlink(from.c_str()) == 0)
            return true;
        ::unlink(to.c_str());
        return false;
    }

    // Lies in a destination while an extraction fills it.
    constexpr const char* kIncompleteMarker = "EXTRACTION INCOMPLETE.txt";

    bool writeIncompleteMarker(const std::string& marker, const char* projectName)
    {
        if (!QDir().mkpath(QFile::decodeName(folderOf(marker).c_str())))
            return false;
        QFile file(QFile::decodeName(marker.c_str()));
        const QByteArray text = QByteArrayLiteral("The extraction of \"") + QByteArray(projectName)
            + QByteArrayLiteral("\" into this folder did not finish: files of it are missing here.\n");
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size() && file.flush();
    }

    // The sign in a destination while a run may leave it with part of the files. A run that
    // ends without copying leaves the destination as it was, with the sign of an earlier run.
    class IncompleteMarker {
    public:
        IncompleteMarker(std::string path, const char* projectName)
            : m_path(std::move(path))
            , m_projectName(projectName)
            , m_earlier(FileAccessor::exists(m_path.c_str()))
        {
            // One that cannot be written now is written again before the copy, which fails without it.
            if (!m_earlier)
                (void)write();
        }
        ~IncompleteMarker()
        {
            if (!m_settled && !m_earlier)
                FileAccessor::remove(m_path.c_str(), false);
        }
        IncompleteMarker(const IncompleteMarker&) = delete;
        IncompleteMarker& operator=(const IncompleteMarker&) = delete;

        bool write() { return writeIncompleteMarker(m_path, m_projectName); }
        // The copy did not finish: the sign stays.
        void keep() { m_settled = true; }
        // Every file arrived.
        bool remove()
        {
            m_settled = true;
            return FileAccessor::remove(m_path.c_str(), false) >= 0;
        }

    private:
        const std::string m_path;
        const char* const m_projectName;
        const bool m_earlier;
        bool m_settled = false;
    };

    // The title's text when the value read is valid.
    int32_t titleOf(int32_t read, const KVariant& value, std::string& title)
    {
        if (read < 0 || !value.isValid())
            return kResultFailed;
        const char* text = value.getString();
        title = text ? text : "";
        return kResultOk;
    }

} // namespace

// One run's steps: folders made as files arrive, each file named after its title (or its stored
// name where the title cannot be read) and announced under that name. Any file that cannot be
// restored, or is refused, fails the whole run.
class ZephraEditorProjectFile::RunSteps : public ProjectFile::ExtractionSteps {
public:
    RunSteps(ZephraEditorProjectFile& project, IMBDFObserver& report, std::string path)
        : m_project(project)
        , m_report(report)
        , m_path(std::move(path))
    {
    }

    bool onRestoring(uint32_t, uint32_t, const std::string& target) override
    {
        // A name that an earlier file of the run took is never restored over.
        if (FileAccessor::exists(target.c_str()))
            return false;
        return QDir().mkpath(QFile::decodeName(folderOf(target).c_str()));
    }

    // A file whose title cannot be read keeps its stored name: it is extracted all the same.
    int32_t onRestored(
        const FILECACHE::MBDFFileBlock& block, const std::string& folder, uint32_t index, uint32_t count) override
    {
        std::string newPath;
        (void)m_project.renameExtractedFile(block, folder, newPath);
        m_report.onMBDFProgressChanged(
            kReading, index, count, fileNameOf(newPath).c_str(), "Extracting files...", false);
        return kResultOk;
    }

    // The loop reported the entry already.
    void onRefused() override
    {
        m_refused = true;
        m_failureReported = true;
    }

    void onAborted(uint32_t index, uint32_t count, const std::string&) override
    {
        m_report.onMBDFProgressChanged(kReading, index, count, "", "Aborted.", true);
    }

    bool refused() const { return m_refused; }
    bool failureReported() const { return m_failureReported; }

private:
    ZephraEditorProjectFile& m_project;
    IMBDFObserver& m_report;
    const std::string m_path;
    bool m_refused = false;
    bool m_failureReported = false;
};

ZephraEditorProjectFile::ZephraEditorProjectFile(const IExtractionFileHelpers& helpers)
    : m_helpers(helpers)
{
    for (const auto& entry : kLocationFolders)
        addLocationFolder(entry.location, entry.folder);
}

ZephraEditorProjectFile::~ZephraEditorProjectFile() = default;

int32_t ZephraEditorProjectFile::addLocationFolder(const std::string& location, const std::string& folder)
{
    if (location.empty())
        return kResultFailed;
    m_locationFolders.emplace(location, folder);
    return kResultOk;
}

int32_t ZephraEditorProjectFile::extractFiles(
    const char* fileName, const char* destination, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer)
{
    if (!isInitialized())
        return kResultBadArgument;
    if (!hasTemplateField())
        return kResultNotOwner;
    if (!FILECACHE::hasText(fileName) || !FILECACHE::hasText(destination))
        return kResultBadArgument;
    // In the destination from the start, so that a run killed at any step leaves it there; a run
    // that ends takes it away unless the destination received only part of the files.
    const std::string marker = FILECACHE::joinPath(destination, kIncompleteMarker);
    IncompleteMarker sign(marker, fileName);
    // Private to this run (0700, a unique name) and removed with it, whatever the outcome.
    const PrivateWorkFolder workFolder(PrivateWorkFolder::kExtraction);
    if (!workFolder.isValid())
        return kResultNoAccess;
    const std::string work = workFolder.path();

    FILECACHE::DummyMBDFObserver dummy;
    IMBDFObserver& report = observer ? *observer : dummy;
    const std::string path = pathOf(fileName);
    FILECACHE::MBDF& archive = currentArchive();
    FileAccessor file;
    const int32_t loaded = archive.load(path.c_str(), false, nullptr, nullptr);
    if (loaded < 0 || file.open(path.c_str(), FileAccessor::kReadOnly) < 0) {
        archive.clear();
        report.onMBDFFailed(kReading, path.c_str(), readFailureCause(loaded));
        return kResultUnreadable;
    }
    // The other family's projects hold other banks: only this product's are extracted.
    if (!archive.isDocumentType(kDocumentType) || !archive.isProduct(ZEPHRA::ZephraProductInfo::getProductName())) {
        report.onMBDFFailed(kReading, path.c_str(), kResultFormat);
        archive.clear();
        return kResultOtherDocument;
    }
    if (!archive.isValid()) {
        report.onMBDFFailed(kReading, path.c_str(), kResultFormat);
        archive.clear();
        return kResultExhausted;
    }

    ProjectLocations folders;
    for (const auto& location : m_locationFolders)
        folders.emplace(location.first, FILECACHE::joinPath(work, location.second));
    RunSteps steps(*this, report, path);
    const uint32_t count = static_cast<uint32_t>(archive.blockCount());
    const ExtractionEnd end = extractLocations(file, path, folders, abortFlag, report, steps);
    if (end == ExtractionEnd::Aborted)
        return kResultOk;
    if (end == ExtractionEnd::Unreadable)
        return kResultUnreadable;
    // The spelling is kept: the progress views compare this text.
    report.onMBDFProgressChanged(kReading, count, count, path.c_str(), "Finshed.", true);
    // All or nothing: one failed file keeps every file of the run out of the destination.
    if (end == ExtractionEnd::Failed || steps.refused()) {
        // A file that could not be restored is said once, so that no one takes the run for complete.
        if (!steps.failureReported())
            report.onMBDFFailed(kReading, path.c_str(), kResultFailed);
        return kResultFailed;
    }
    // The sign stays in a destination the copy could not finish, whatever stopped it.
    if (!sign.write() || !m_helpers.copyContents(work, destination)) {
        sign.keep();
        // Said after "Finshed.", so that no one takes the run for complete.
        report.onMBDFFailed(kReading, path.c_str(), kResultFailed);
        return kResultFailed;
    }
    if (!sign.remove()) {
        report.onMBDFFailed(kReading, path.c_str(), kResultNoAccess);
        return kResultNoAccess;
    }
    return kResultOk;
}

int32_t ZephraEditorProjectFile::renameExtractedFile(
    const FILECACHE::MBDFFileBlock& block, const std::string& folder, std::string& newPath)
{
    newPath.clear();
    const std::string location = block.name();
    std::string title;
    int32_t read = kResultOk;
    if (isLibraryLocation(location))
        read = readLibraryTitle(block, folder, title);
    else if (isSceneLocation(location))
        read = readSceneTitle(block, folder, title);
    else
        return kResultOk;
    const std::string entry = block.path();
    const std::string currentPath = FILECACHE::joinPath(folder, entry);
    if (read < 0) {
        newPath = currentPath;
        return kResultFailed;
    }
    const std::string name = m_helpers.uniqueTitleFileName(folder, title, fileNameExtension(entry));
    const std::string target = FILECACHE::joinPath(folder, name);
    // Without a free name, or with the name taken meanwhile, the file keeps its stored name.
    newPath = !name.empty() && renameWithoutReplacing(currentPath, target) ? target : currentPath;
    return kResultOk;
}

int32_t ZephraEditorProjectFile::readLibraryTitle(
    const FILECACHE::MBDFFileBlock& block, const std::string& folder, std::string& title)
{
    LibraryItem item;
    KVariant value;
    const int32_t read = item.initialize(attachedCollection(), folder.c_str()) < 0
            || item.load(block.path().c_str(), false) < 0
        ? kResultFailed
        : item.getValue(kTitlePath, nullptr, 0, value, 0);
    return titleOf(read, value, title);
}

int32_t ZephraEditorProjectFile::readSceneTitle(
    const FILECACHE::MBDFFileBlock& block, const std::string& folder, std::string& title)
{
    SceneItem item;
    KVariant value;
    // Kept loaded: without, the scene item drops what it read at once.
    const int32_t read = item.initialize(attachedCollection(), folder.c_str()) < 0
            || item.load(nullptr, block.path().c_str(), true) < 0
        ? kResultFailed
        : item.getValue(kTitlePath, nullptr, 0, value, 0);
    return titleOf(read, value, title);
}

} // namespace MMSFUNC
