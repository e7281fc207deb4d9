/*
 * Loads the selected parts of a project file into the scene banks, preset banks and current
 * memory, and can return the banks to their earlier state. preCheck estimates how full the preset
 * banks would become and leaves its bank listings for load. load moves files that are in the way
 * into a held folder kept under a journal, then extracts the project block by block: presets and
 * scene files go to the banks, lists and current memory to a mirror in the temporary folder. The
 * held files go back when the load fails, or through recoverInterrupted after a crash.
 */
#include "MMSFunc/config/mmsf_SelectedItemLoaderForPZ.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_LibraryBankContents.h"
#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "MMSFunc/config/mmsf_LoadMirrorForPZ.h"
#include "MMSFunc/config/mmsf_LoadPreCheckResult.h"
#include "MMSFunc/config/mmsf_PresetSelectionForPZ.h"
#include "MMSFunc/config/mmsf_StorageBindingsForPZ.h"
#include "MMSFunc/mmsf_ILoadReport.h"
#include "MMSFunc/mmsf_ItemFileCheck.h"
#include "MMSFunc/mmsf_LibraryItem.h"
#include "MMSFunc/mmsf_LibraryList.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProjectFile.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_SceneList.h"

#include "FileCache/fcache_DummyMBDFObserver.h"
#include "FileCache/fcache_DurablePoint.h"
#include "FileCache/fcache_ExtractionSession.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_IMBDFObserver.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "FileCache/fcache_MBDFTopBlock.h"
#include "fsw/fsw_api.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace MMSFUNC {

namespace {

    namespace fs = std::filesystem;
    using Selector = LoadItemSelectorForPZ;

    constexpr int32_t kReading = 0;
    constexpr uint32_t kScenesPerBank = 100;
    // cleanSceneBank takes one step per scene number, so two banks of 100 scenes need 200 steps.
    constexpr uint32_t kCleaningExtraSteps = 200;
    constexpr uint32_t kSceneLoadingSteps = 200;
    constexpr uint32_t kMaxFileName = 260;
    // A preset the rule turns down without overrides: its name is taken.
    constexpr int32_t kNameTaken = 1;
    // The position in these arrays is the library kind used throughout: tags, names, held
    // prefixes, selectors and limits must keep the same order. The scene arrays share the bank
    // number in the same way.
    constexpr const char* kLibraryTags[3] = { "Library:A", "Library:B", "Library:DNT" };
    constexpr const char* kLibraryNames[3] = { "BankA", "BankB", "Dante" };
    constexpr const char* kSceneTags[2] = { "Scene:A", "Scene:B" };
    constexpr const char* kSceneNames[2] = { "BankA", "BankB" };
    // Held files of every bank share one folder: a scene and a preset of one name stay apart.
    constexpr const char* kHeldLibraryPrefixes[3] = { "Library-BankA", "Library-BankB", "Library-Dante" };
    constexpr const char* kHeldScenePrefixes[2] = { "Scene-BankA", "Scene-BankB" };
    constexpr uint32_t kLibrarySelectors[3]
        = { Selector::kLibraryBankA, Selector::kLibraryBankB, Selector::kDantePatchLibrary };
    constexpr uint32_t kSceneSelectors[2] = { Selector::kSceneBankA, Selector::kSceneBankB };
    constexpr const char* kCurrentBackupName = "CurrentBackupFile.bup";
    constexpr const char* kSceneListBackupName = "CurrentListBackupFile.bup";

    // Gives -1 for a tag of no library, which callers use to tell presets from other blocks.
    int32_t libraryKindOf(const std::string& tag)
    {
        for (int32_t kind = 0; kind < 3; ++kind)
            if (tag == kLibraryTags[kind])
                return kind;
        return -1;
    }

    // Names a project or a bank gives are file names in one folder: never a path.
    bool isPlainFileName(const std::string& name)
    {
        // The colon bars drive forms such as "C:name". A name of 259 characters passes and one of
        // 260 does not, which also turns down a text that cleanSceneBank cut at the limit.
        return !name.empty() && name.size() < kMaxFileName && name != "." && name != ".."
            && name.find_first_of("/\\:") == std::string::npos;
    }

    bool isRegularFile(const std::string& path)
    {
        std::error_code error;
        // symlink_status looks at the link itself, so a symbolic link is not a regular file here,
        // whatever it points to. A path that cannot be examined is not one either.
        return fs::is_regular_file(fs::symlink_status(path, error));
    }

    // The deepest folder all locations lie in: their mirrors lie in its mirror.
    std::string commonFolder(const ProjectLocations& locations)
    {
        std::string common;
        bool first = true;
        for (const auto& entry : locations) {
            const std::string folder = fs::path(entry.second).lexically_normal().string();
            if (first)
                common = fs::path(folder).parent_path().string();
            first = false;
            // The slash in the comparison keeps "/d/lib" from passing as a parent of
            // "/d/library/A". For "/d/lib/A" and "/d/scene/A" the search starts at "/d/lib", fails
            // on the second folder and moves up to "/d".
            while (!common.empty() && folder.compare(0, common.size() + 1, common + "/") != 0) {
                const std::string parent = fs::path(common).parent_path().string();
                // The parent of a root is the root itself; without this test the loop would never
                // end. Folders with nothing in common below the root give an empty string.
                common = parent == common ? std::string() : parent;
            }
        }
        return common;
    }

    // The item a block of the project holds, by its location and path.
    UnloadedItem itemOfBlock(const std::string& tag, const std::string& relativePath)
    {
        UnloadedItem item;
        item.name = relativePath;
        if (tag == "Current") {
            item.kind = UnloadedItem::kCurrentMemory;
        } else if (tag == "CurrentList" || tag == "SceneList") {
            item.kind = UnloadedItem::kSceneList;
        } else if (libraryKindOf(tag) >= 0) {
            item.kind = UnloadedItem::kLibraryPreset;
            item.bank = static_cast<uint32_t>(libraryKindOf(tag));
        } else {
            // Whatever matched no tag above is treated as a scene, and only "Scene:B" puts it in
            // bank 1.
            item.bank = tag == kSceneTags[1] ? 1 : 0;
        }
        return item;
    }

    FieldCollection* consoleFields()
    {
        // Built at the first call and shared by all loaders that were given no fields of their
        // own.
        static FieldCollectionForPZ table;
        return &table;
    }

} // namespace

constexpr uint32_t SelectedItemLoaderForPZ::kLibraryLimits[3];

SelectedItemLoaderForPZ::SelectedItemLoaderForPZ(FieldCollection* fields)
    : m_fields(fields ? fields : consoleFields())
    , m_temporaryFolder(LoadMirrorForPZ::defaultTemporaryFolder())
    , m_genericDataLocation(LoadMirrorForPZ::defaultGenericDataLocation())
{
    FILECACHE::registerTopBlockFactory();
    FILECACHE::registerEndBlockFactory();
    FILECACHE::registerFileBlockFactory();
}

SelectedItemLoaderForPZ::~SelectedItemLoaderForPZ() = default;

// The held folder's path is derived from this folder at each call. Set it before load or
// recoverInterrupted, and to the same place as in the run before, or files held by an interrupted
// load will not be found.
void SelectedItemLoaderForPZ::setTemporaryFolder(const std::string& folder, const std::string& genericDataLocation)
{
    m_temporaryFolder = folder;
    m_genericDataLocation = genericDataLocation;
}

int32_t SelectedItemLoaderForPZ::temporaryDirectory(std::string& folder)
{
    folder = m_temporaryFolder;
    return 0;
}

bool SelectedItemLoaderForPZ::aborted() const
{
    // Without a flag the operation cannot be aborted. The flag is polled between steps, so an
    // abort takes effect at the next check.
    return m_abortFlag != nullptr && m_abortFlag->load() != 0;
}

// Looks in the copy taken at the start of preCheck or load. An empty string means the tag has no
// folder, and callers test for it.
std::string SelectedItemLoaderForPZ::location(const char* name) const
{
    const auto found = m_locations.find(name);
    return found == m_locations.end() ? std::string() : found->second;
}

// Called by the lists convertOtherFamily builds, which get this object as their progress receiver.
void SelectedItemLoaderForPZ::onProgress(const char* path, const char* message, bool finished)
{
    m_progress.step(path, message, finished);
}

// True when each of the three preset banks would stay within its limit. False covers a missing
// selector or library folder, an abort and an overfull bank; only the overfull bank is announced
// through notifyLoadPreCheck. The listings and counts it stores are used again by load.
bool SelectedItemLoaderForPZ::preCheck(FILECACHE::MBDF& project, FILECACHE::IMBDFObserver* observer,
    LoadItemSelector* selector, const std::atomic<uint8_t>* abortFlag)
{
    m_progress.setObserver(observer);
    m_abortFlag = abortFlag;
    m_selector = selector;
    m_locations = locationSnapshot();
    m_progress.startPhase(LoadProgressForPZ::kPreCheck, static_cast<uint32_t>(project.blockCount()));
    if (selector == nullptr)
        return false;
    std::string folders[3];
    for (int32_t kind = 0; kind < 3; ++kind) {
        folders[kind] = location(kLibraryTags[kind]);
        if (folders[kind].empty())
            return false;
    }
    for (int32_t kind = 0; kind < 3; ++kind) {
        m_banks[kind] = std::make_unique<LibraryBankContents>(
            kLibraryNames[kind], m_fields, folders[kind], kLibraryLimits[kind]);
        m_currentCounts[kind] = static_cast<uint32_t>(m_banks[kind]->presets().size());
    }
    uint32_t presets[3] = {};
    uint32_t collisions[3] = {};
    for (auto position = project.begin(); position != project.end(); ++position) {
        const FILECACHE::MBDFFileBlock* block = project.fileBlockAt(position);
        const int32_t kind = block ? libraryKindOf(block->name()) : -1;
        if (kind >= 0) {
            ++presets[kind];
            const std::string name = block->path();
            // A file the bank's list read needs no second reading.
            const LibraryBankContents::Preset* listed = isPlainFileName(name) ? m_banks[kind]->find(name) : nullptr;
            // A collision is a project preset whose name belongs to a protected preset of the
            // bank. It is counted here because the estimate below would otherwise include that
            // name twice.
            if (listed != nullptr) {
                if (listed->isProtected)
                    ++collisions[kind];
            } else if (isPlainFileName(name) && m_banks[kind]->listsFile(name)) {
                // The folder has the file but the list has no entry for it, so the file is opened
                // just to learn whether it is protected. One that cannot be loaded counts as
                // unprotected.
                LibraryItem existing;
                if (existing.initialize(m_fields, folders[kind].c_str()) == 0 && existing.load(name.c_str(), false) == 0
                    && existing.isProtected())
                    ++collisions[kind];
            }
        }
        if (aborted()) {
            m_progress.step("", "Aborted", true);
            return false;
        }
        m_progress.step("", "pre checking", false);
    }
    // Presets each bank would hold after the load. A bank not chosen keeps its count, and one
    // chosen with overrides holds just the project's presets. Without overrides the protected
    // presets stay: 10 protected, 30 in the project and 4 collisions give 10 + 30 - 4 = 36.
    uint32_t estimate[3] = {};
    for (int32_t kind = 0; kind < 3; ++kind) {
        const bool chosen = selector->isSelected(Selector::kEverything) || selector->isSelected(kLibrarySelectors[kind]);
        if (!chosen)
            estimate[kind] = m_currentCounts[kind];
        else if (selector->overrides())
            estimate[kind] = presets[kind];
        else
            estimate[kind] = m_banks[kind]->protectedCount() + presets[kind] - collisions[kind];
    }
    if (estimate[0] <= kLibraryLimits[0] && estimate[1] <= kLibraryLimits[1] && estimate[2] <= kLibraryLimits[2])
        return true;
    LoadPreCheckResult result;
    result.libraryA = estimate[0];
    result.libraryB = estimate[1];
    notifyLoadPreCheck(result);
    return false;
}

// Runs in a fixed order: recovery, cleaning, extraction, scene loading, conversion, commit. Once
// the journal is open each return goes through finish, and a new one must do so too, or the held
// files would be neither committed nor put back. Single items that fail are reported through
// notLoaded, and the load goes on.
int32_t SelectedItemLoaderForPZ::load(const char* projectPath, FILECACHE::FileAccessor& openedProject,
    FILECACHE::MBDF& project, const std::atomic<uint8_t>* abortFlag, FILECACHE::IMBDFObserver* observer,
    LoadItemSelector* selector, uint8_t writeOrigin)
{
    // Stands in for a missing observer so that report can be used without null checks. It lives on
    // this stack frame and m_failures may point to it, which is why that pointer is cleared before
    // load returns.
    FILECACHE::DummyMBDFObserver ignoring;
    FILECACHE::IMBDFObserver& report = observer ? *observer : ignoring;
    const char* path = projectPath ? projectPath : "";
    // What the pre-check read serves this load only.
    m_loadBanks = std::move(m_banks);
    m_locations = locationSnapshot();
    m_selector = selector;
    m_writeOrigin = writeOrigin;
    // A null flag leaves the one given to preCheck in force.
    if (abortFlag != nullptr)
        m_abortFlag = abortFlag;
    if (selector == nullptr)
        return kResultBadArgument;
    m_failures = &report;
    // An observer that also implements ILoadReport is told which items failed; for others, or with
    // no observer, this is null and notLoaded falls back to the general failure call.
    m_loadReport = dynamic_cast<ILoadReport*>(observer);
    m_projectPath = path;
    // Items of the other family arrive in its own layout and are converted at the very end, so the
    // wholeness checks are left out for them.
    m_checksItems = !project.isProduct(ProjectFile::kOtherFamilyProduct);
    const LoadMirrorForPZ mirror(m_temporaryFolder, m_genericDataLocation);
    const std::string mirrorRoot = mirror.mirrorOf(commonFolder(m_locations));
    m_held.clear();
    m_imported.clear();
    // The held files of a load a crash cut short go back before anything is cleaned; a leftover
    // of an aborted load would feed this one: mirror and held folder start empty.
    LoadJournal journal(heldFolder());
    const bool recovered = recoverInterrupted() >= 0;
    // The order of the terms matters: when recovery fails, the later ones are not evaluated, so
    // prepare cannot empty a held folder that still contains bank files waiting to go back.
    if (!recovered || mirror.prepare(mirrorRoot) != 0 || mirror.prepare(heldFolder()) != 0
        || journal.open(journalBanks(), journalImages()) < 0) {
        if (!recovered && m_loadReport != nullptr)
            m_loadReport->onInterruptedLoadKept(heldFolder());
        else
            report.onMBDFFailed(kReading, path, kResultNoAccess);
        m_loadBanks = {};
        m_failures = nullptr;
        m_loadReport = nullptr;
        return kResultNoAccess;
    }
    // The single way out for success and failure. A failed commit turns the result into
    // kResultNoAccess and then takes the same rollback as any other failure. The lambda refers to
    // locals of load, the journal and mirror among them, so it must not outlive the call.
    auto finish = [&](int32_t result) {
        // The banks' new files, then the caller's images, are durable before the journal goes:
        // until then a crash comes back to the state before the load.
        if (result == 0 && (makeBanksDurable() < 0 || runCommitStep() < 0 || journal.commit() < 0)) {
            report.onMBDFFailed(kReading, path, kResultNoAccess);
            result = kResultNoAccess;
        }
        const bool settled = result == 0 || journal.rollBack() >= 0;
        m_imported.clear();
        m_held.clear();
        mirror.removeLater(mirrorRoot);
        // What could not go back stays held for the next start.
        if (settled)
            mirror.removeLater(heldFolder());
        m_loadBanks = {};
        m_failures = nullptr;
        m_loadReport = nullptr;
        return result;
    };

    m_progress.startPhase(LoadProgressForPZ::kCleaning,
        m_currentCounts[0] + m_currentCounts[1] + m_currentCounts[2] + kCleaningExtraSteps);
    const bool everything = selector->isSelected(Selector::kEverything);
    int32_t cleaned = 0;
    // Without overrides the protected scenes stay where they are. The first bank that cannot be
    // cleaned ends the loop.
    for (uint32_t bank = 0; bank < 2 && cleaned == 0; ++bank)
        if (everything || selector->isSelected(kSceneSelectors[bank]))
            cleaned = cleanSceneBank(bank, !selector->overrides());
    if (cleaned == 0)
        for (int32_t kind = 0; kind < 3; ++kind)
            cleaned = cleanLibraryBank(kind);
    // The entries are block positions in one particular project; any left from an earlier load
    // would point to wrong blocks in this one.
    m_sceneFiles[0].clear();
    m_sceneFiles[1].clear();
    if (cleaned != 0) {
        report.onMBDFFailed(kReading, path, kResultNoAccess);
        return finish(cleaned);
    }

    m_progress.startPhase(LoadProgressForPZ::kExtraction, static_cast<uint32_t>(project.blockCount()));
    int32_t lastResult = 0;
    std::string madeTarget;
    FILECACHE::ExtractionSession session;
    const std::vector<uint64_t> offsets = project.blockOffsets();
    for (size_t index = 0; index < project.blockCount(); ++index) {
        const auto position = project.begin() + static_cast<std::ptrdiff_t>(index);
        const FILECACHE::MBDFFileBlock* block = project.fileBlockAt(position);
        const std::string folder = block ? location(block->name().c_str()) : std::string();
        // Blocks that are not files, or whose tag has no folder, are passed over before their
        // content is read.
        if (folder.empty())
            continue;
        const std::string target = mirror.mirrorOf(folder);
        // Bank files have already been moved by now, so an abort has to go through finish to bring
        // them back.
        if (aborted()) {
            m_progress.step(target.c_str(), "Aborted", true);
            return finish(kResultFailed);
        }
        // A block's content is read just before use and released by unloadBlock below, so the
        // project need not be in memory as a whole.
        const int32_t loaded = project.loadBlockAt(position, offsets[index], &openedProject);
        if (loaded >= 0) {
            // Made once for the run of blocks of one folder.
            const bool made = target == madeTarget || mirror.make(target) == 0;
            madeTarget = made ? target : std::string();
            lastResult = made ? handleBlock(project, index, target, mirror, session) : kResultNoAccess;
            if (isFailure(lastResult))
                notLoaded(itemOfBlock(block->name(), block->path()), lastResult);
        }
        const int32_t unloaded = project.unloadBlock(position);
        if (loaded < 0 || unloaded < 0) {
            // Tells one bad block from a project file that is gone, for instance with its removed
            // drive. If the file still exists, the loop goes on with the next block; if not, the
            // load ends and is rolled back.
            if (!FILECACHE::FileAccessor::exists(path)) {
                report.onMBDFFailed(kReading, path, kResultNoAccess);
                return finish(kResultUnreadable);
            }
            continue;
        }
        m_progress.step(target.c_str(), "Extracting files...", false);
    }

    if (!isFailure(lastResult)) {
        m_progress.startPhase(LoadProgressForPZ::kSceneLoading, kSceneLoadingSteps);
        SelectiveImportForPZ import(*m_fields, *selector, m_writeOrigin);
        // The scene import draws on two sources: the backups already extracted to the mirror, and
        // the scene files still inside the project, which handleBlock only noted by position.
        SelectiveImportForPZ::SceneBankSources sources;
        sources.sceneListBackup = mirror.mirrorOf(location("SceneList")) + "/" + kSceneListBackupName;
        sources.currentBackup = mirror.mirrorOf(location("Current")) + "/" + kCurrentBackupName;
        for (uint32_t bank = 0; bank < 2; ++bank) {
            sources.bankFolders[bank] = location(kSceneTags[bank]);
            sources.files[bank] = &m_sceneFiles[bank];
        }
        sources.notLoaded = [this](uint32_t bank, uint32_t number, const std::string& title) {
            UnloadedItem item;
            item.bank = bank;
            item.number = static_cast<int32_t>(number);
            item.name = title;
            notLoaded(item, kResultNoAccess);
        };
        // For a project of the other family this answers true without opening the file and leaves
        // title untouched.
        sources.keepIfWhole = [this](uint32_t bank, const std::string& fileName, std::string& title) {
            return !m_checksItems || keepSceneFileIfWhole(m_fields, location(kSceneTags[bank]), fileName, &title);
        };
        // Lies inside the mirror, so finish removes it along with the rest.
        sources.scratchFolder = mirrorRoot + "/DamagedScenes";
        sources.titleOf = [this](const std::string& folder, const std::string& fileName) {
            return sceneTitleAsFarAsItReads(m_fields, folder, fileName);
        };
        const int32_t scenes = import.loadSceneBanks(
            project, openedProject, sources, [this] { m_progress.step("", "scene loading...", false); });
        if (isFailure(scenes))
            report.onMBDFFailed(kReading, path, scenes);
        // Works through the same m_sceneFiles maps that loadSceneBanks received by pointer, so it
        // has to come second.
        loadUnnamedSceneFiles(project, openedProject);
    }
    // Comes before finish so that the converted files are in the banks when these are made
    // durable, and a failed commit can still undo the load.
    if (project.isProduct(ProjectFile::kOtherFamilyProduct))
        convertOtherFamily();
    const int32_t result = finish(0);
    if (m_progress.observer() != nullptr)
        m_progress.observer()->onMBDFProgressChanged(
            kReading, LoadProgressForPZ::kReportCount, LoadProgressForPZ::kReportCount, path, "Finshed.", true);
    return result;
}

// Sends a block where its tag belongs. Current memory is imported at once, the lists are only
// extracted for the scene phase, presets go to their bank, and scene files are merely noted. A
// failure is returned only for a list; trouble with current memory or a preset is reported on the
// way and counts as handled.
int32_t SelectedItemLoaderForPZ::handleBlock(FILECACHE::MBDF& project, size_t index, const std::string& target,
    const LoadMirrorForPZ& mirror, FILECACHE::ExtractionSession& session)
{
    const auto position = project.begin() + static_cast<std::ptrdiff_t>(index);
    FILECACHE::MBDFFileBlock* block = project.fileBlockAt(position);
    const std::string tag = block->name();
    const std::string relativePath = block->path();
    if (tag == "Current") {
        if (relativePath.find(".old") != std::string::npos)
            return 0;
        if (block->extract(target.c_str(), session) >= 0) {
            SelectiveImportForPZ import(*m_fields, *m_selector, m_writeOrigin);
            import.importCurrentMemory(mirror.mirrorOf(location("Current")) + "/" + kCurrentBackupName);
        } else {
            notLoaded(itemOfBlock(tag, relativePath), kResultNoAccess);
        }
        return 0;
    }
    const int32_t kind = libraryKindOf(tag);
    if (kind >= 0)
        return importPreset(project, index, kind, session);
    if (tag == "CurrentList" || tag == "SceneList")
        return block->extract(target.c_str(), session) < 0 ? kResultNoAccess : 0;
    // Keyed by path within the bank: of two blocks with the same path the later one replaces the
    // earlier.
    for (uint32_t bank = 0; bank < 2; ++bank)
        if (tag == kSceneTags[bank])
            m_sceneFiles[bank][relativePath] = index;
    return 0;
}

int32_t SelectedItemLoaderForPZ::importPreset(
    FILECACHE::MBDF& project, size_t index, int32_t kind, FILECACHE::ExtractionSession& session)
{
    // A full bank takes no more presets, and the remaining ones are passed over without a report.
    // The count starts from what cleanLibraryBank left.
    if (m_countsAfterCleaning[kind] >= kLibraryLimits[kind])
        return 0;
    FILECACHE::MBDFFileBlock* block = project.fileBlockAt(project.begin() + static_cast<std::ptrdiff_t>(index));
    const std::string name = block->path();
    if (!isPlainFileName(name))
        return 0;
    // Whether the name is taken is asked by writing a new file.
    if (!isLibraryItemSelected(*m_selector, "", false, kind, false))
        return 0;
    const int32_t written = writePreset(*block, kind, name, session);
    // The bank's own file was kept on purpose, so this is neither an error nor one more preset.
    if (written == kNameTaken)
        return 0;
    if (written < 0) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[Load Selector] failed to export library file\n");
        notLoaded(itemOfBlock(block->name(), name), written);
    }
    ++m_countsAfterCleaning[kind];
    return 0;
}

// Puts one preset into its bank. A negative code means it is not there, and kNameTaken that the
// existing file stays. Three kinds of name clash are handled in turn: with a file this load wrote
// itself, with a file known from the listing, and with one discovered only when the extraction
// meets it.
int32_t SelectedItemLoaderForPZ::writePreset(
    FILECACHE::MBDFFileBlock& block, int32_t kind, const std::string& name, FILECACHE::ExtractionSession& session)
{
    const std::string folder = location(kLibraryTags[kind]);
    const std::string file = folder + "/" + name;
    const bool overrides = m_selector->overrides();
    // The file now in the bank came from this project and any earlier one is already held, so a
    // repeated name is extracted over it without another hold.
    if (m_imported.count(file) != 0) {
        if (!overrides)
            return kNameTaken;
        const int32_t again = block.extract(folder.c_str(), session);
        return again >= 0 && m_checksItems && !keepPresetFileIfWhole(m_fields, folder, name) ? kResultFormat : again;
    }
    // A file the bank was listed with is held at once: no look at it first.
    const LibraryBankContents* bank = m_loadBanks[kind].get();
    bool held = false;
    if (overrides && bank != nullptr && bank->listsFile(name)) {
        const int32_t moved = hold(file, kHeldLibraryPrefixes[kind], name);
        // A listed file may have vanished since the listing was read. Then there is nothing to
        // hold and the name is free; any other failure stops before the bank's file is touched.
        if (moved < 0 && moved != FSW_E_NOT_FOUND)
            return moved;
        held = moved >= 0;
    }
    bool nameTaken = false;
    // Writes only under a free name and says through nameTaken when there was none, so a file the
    // listing missed is not overwritten.
    int32_t result = block.extractAsNewFile(folder.c_str(), session, nameTaken);
    if (nameTaken) {
        if (!overrides)
            return kNameTaken;
        // A file that came after the listing is held the same way; a folder stays.
        std::error_code error;
        // When a file was already held for this name, a second clash is not fought again: the
        // extraction's result is returned.
        if (held || fs::is_directory(fs::status(file, error)))
            return result;
        const int32_t moved = hold(file, kHeldLibraryPrefixes[kind], name);
        if (moved < 0)
            return moved;
        held = true;
        result = block.extractAsNewFile(folder.c_str(), session, nameTaken);
    }
    // A damaged preset is never left in the bank.
    if (result >= 0 && m_checksItems && !keepPresetFileIfWhole(m_fields, folder, name))
        result = kResultFormat;
    if (result < 0) {
        // The file it was to replace comes back at once: the load goes on.
        if (held && FILECACHE::FileAccessor::moveToNewName(m_held.back().first.c_str(), file.c_str()) >= 0)
            m_held.pop_back();
        return result;
    }
    m_imported.insert(file);
    return 0;
}

// Goes by the scene list in the fields, not by the folder's contents, so files the list does not
// name stay. The files are moved to the held folder instead of being deleted, which is what makes
// a rollback possible.
int32_t SelectedItemLoaderForPZ::cleanSceneBank(uint32_t bank, bool keepProtected)
{
    MMSAddress fileName(m_fields, FieldCollectionForPZ::kSceneListRow, nullptr, "Bank/Info/FileName");
    MMSAddress protect(m_fields, FieldCollectionForPZ::kSceneStatusRow, nullptr, "Bank/Info/Protect");
    // Depth 0 means a path did not resolve; without both columns neither the files nor their
    // protection are known.
    if (fileName.depth() == 0 || protect.depth() == 0)
        return kResultNotOwner;
    const std::string folder = location(kSceneTags[bank]);
    for (uint32_t number = 0; number < kScenesPerBank; ++number) {
        fileName.setIndices(static_cast<int32_t>(bank), static_cast<int32_t>(number), 0, 0, 0);
        protect.setIndices(static_cast<int32_t>(bank), static_cast<int32_t>(number), 0, 0, 0);
        const KVariant value = fileName.value();
        const char* text = value.getString();
        // The text may be null, and strnlen bounds the read should the terminator be missing.
        const std::string name = text ? std::string(text, strnlen(text, kMaxFileName)) : std::string();
        // A protected scene is spared only with keepProtected; otherwise the protect column plays
        // no part.
        if (isPlainFileName(name) && (!keepProtected || protect.value().getInteger() == 0)) {
            const std::string file = folder + "/" + name;
            if (isRegularFile(file))
                hold(file, kHeldScenePrefixes[bank], name);
        }
        m_progress.step(name.c_str(), "clean scenes ...", false);
    }
    return 0;
}

int32_t SelectedItemLoaderForPZ::cleanLibraryBank(int32_t kind)
{
    if (kind < 0 || kind > 2)
        return kResultBadArgument;
    const std::string folder = location(kLibraryTags[kind]);
    std::unique_ptr<LibraryBankContents>& read = m_loadBanks[kind];
    // The listing read by preCheck is reused when it belongs to the same folder. It is read afresh
    // when preCheck did not run or the location has changed since.
    if (read == nullptr || read->folder() != folder)
        read = std::make_unique<LibraryBankContents>(kLibraryNames[kind], m_fields, folder, kLibraryLimits[kind]);
    uint32_t removed = 0;
    for (const LibraryBankContents::Preset& preset : read->presets()) {
        if (isLibraryItemSelected(*m_selector, preset.type(), preset.isProtected, kind, false)
            && isPlainFileName(preset.name)
            && hold(folder + "/" + preset.name, kHeldLibraryPrefixes[kind], preset.name) >= 0) {
            // Keeps the listing in step with the folder: writePreset asks listsFile and would
            // otherwise try to hold a file that is already gone. The loop and the count below rely
            // on presets() keeping its entries.
            read->forgetFile(preset.name);
            ++removed;
        }
        m_progress.step("", "clean libraries ...", false);
    }
    // One step for every position of the list, free ones included.
    for (size_t position = read->presets().size(); position < read->positions(); ++position)
        m_progress.step("", "clean libraries ...", false);
    const uint32_t items = static_cast<uint32_t>(read->presets().size());
    // What importPreset counts on from: 40 presets with 25 moved away leave 15. A preset that
    // could not be moved still takes up a place.
    m_countsAfterCleaning[kind] = items > removed ? items - removed : 0;
    return 0;
}

void SelectedItemLoaderForPZ::loadUnnamedSceneFiles(FILECACHE::MBDF& project, FILECACHE::FileAccessor& openedProject)
{
    const bool everything = m_selector->isSelected(Selector::kEverything);
    const std::vector<uint64_t> offsets = project.blockOffsets();
    FILECACHE::ExtractionSession session;
    for (uint32_t bank = 0; bank < 2; ++bank) {
        if (!everything && !m_selector->isSelected(kSceneSelectors[bank]))
            continue;
        for (const auto& file : m_sceneFiles[bank]) {
            const int32_t written
                = writeUnnamedSceneFile(project, openedProject, offsets, file.second, bank, file.first, session);
            if (written == 0)
                continue;
            reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
                "[E] SelectedItemLoader - cannot load scene file [%s]!\n", file.first.c_str());
            // kNameTaken is positive and no failure code, so it is reported as kResultFailed.
            notLoaded(itemOfBlock(kSceneTags[bank], file.first), written < 0 ? written : kResultFailed);
        }
    }
}

// Writes one scene file into its bank under the name it has in the project. Returns 0 when
// written, kNameTaken when a file in its place stays, kResultFormat for a bad name, a missing
// block or a damaged file, and kResultNoAccess for other failures.
int32_t SelectedItemLoaderForPZ::writeUnnamedSceneFile(FILECACHE::MBDF& project, FILECACHE::FileAccessor& openedProject,
    const std::vector<uint64_t>& offsets, size_t index, uint32_t bank, const std::string& name,
    FILECACHE::ExtractionSession& session)
{
    const auto position = project.begin() + static_cast<std::ptrdiff_t>(index);
    // The index is checked before the block is looked up, because it also selects the entry in
    // offsets.
    FILECACHE::MBDFFileBlock* block = index < offsets.size() ? project.fileBlockAt(position) : nullptr;
    if (block == nullptr || !isPlainFileName(name))
        return kResultFormat;
    if (project.loadBlockAt(position, offsets[index], &openedProject) < 0)
        return kResultNoAccess;
    const std::string folder = location(kSceneTags[bank]);
    bool nameTaken = false;
    int32_t result = block->extractAsNewFile(folder.c_str(), session, nameTaken);
    // A file of the bank in its way is held and replaced with overrides; else it stays.
    if (nameTaken) {
        result = kNameTaken;
        if (m_selector->overrides() && isRegularFile(folder + "/" + name)
            && hold(folder + "/" + name, kHeldScenePrefixes[bank], name) >= 0)
            result = block->extractAsNewFile(folder.c_str(), session, nameTaken);
    }
    if (result == 0 && m_checksItems && !keepSceneFileIfWhole(m_fields, folder, name))
        result = kResultFormat;
    // Released before the result is judged, so that neither a damaged file nor a taken name leaves
    // the block loaded.
    const int32_t unloaded = project.unloadBlock(position);
    if (result == kResultFormat)
        return result;
    return result < 0 || unloaded < 0 ? kResultNoAccess : result;
}

// Moves a bank file aside so that it can come back later. The held name starts with the bank's
// prefix: "Intro" from scene bank A becomes "Scene-BankA-Intro". A negative result means the file
// was not moved.
int32_t SelectedItemLoaderForPZ::hold(const std::string& file, const char* prefix, const std::string& name)
{
    const std::string held = heldFolder() + "/" + prefix + "-" + name;
    // A held file is never replaced by another of the same held name.
    const int32_t moved = FILECACHE::FileAccessor::moveToNewName(file.c_str(), held.c_str());
    if (moved >= 0)
        m_held.emplace_back(held, file);
    return moved;
}

// Makes no conversion call of its own: it builds the list of each bank over the bank's folder,
// with this object as progress receiver, and discards the list afterwards. Both scene banks and
// the first two libraries are covered; the "Dante" library is not.
void SelectedItemLoaderForPZ::convertOtherFamily()
{
    for (int32_t kind = 0; kind < 2; ++kind) {
        m_progress.startPhase(LoadProgressForPZ::kLibraryBankA + static_cast<uint32_t>(kind), kLibraryLimits[kind]);
        LibraryList list;
        list.initializeWithProgress(kLibraryNames[kind], m_fields, location(kLibraryTags[kind]).c_str(),
            kLibraryLimits[kind], nullptr, this);
        m_progress.step("", "library converting...", false);
    }
    for (uint32_t bank = 0; bank < 2; ++bank) {
        m_progress.startPhase(LoadProgressForPZ::kSceneBankA + bank, kScenesPerBank);
        SceneList list;
        list.initializeWithProgress(kSceneNames[bank], m_fields, 0, nullptr, location(kSceneTags[bank]).c_str(),
            kScenesPerBank, nullptr, this);
        m_progress.step("", "scene converting...", false);
    }
}

// Uses one channel, not both: a load report gets the item itself, a plain observer just the
// project path and the code. Outside a load both pointers are null and nothing is sent.
void SelectedItemLoaderForPZ::notLoaded(const UnloadedItem& item, int32_t code)
{
    if (m_loadReport != nullptr)
        m_loadReport->onItemNotLoaded(item);
    else if (m_failures != nullptr)
        m_failures->onMBDFFailed(kReading, m_projectPath.c_str(), code);
}

// Covers the five bank folders, two for scenes and three for libraries. finish calls it ahead of
// the journal's commit, since after that the old files can no longer be brought back.
int32_t SelectedItemLoaderForPZ::makeBanksDurable() const
{
    FILECACHE::DurablePoint durable;
    for (const char* tag : kSceneTags)
        durable.add(location(tag));
    for (const char* tag : kLibraryTags)
        durable.add(location(tag));
    return durable.commit();
}

// The name is fixed so that a later run can find what an interrupted one left behind.
std::string SelectedItemLoaderForPZ::heldFolder() const
{
    return m_temporaryFolder + "/HeldByLoad";
}

// Pairs each prefix with its bank folder. These must be the prefixes hold uses, because a held
// file's name is what tells which bank it came from.
std::vector<LoadJournal::Bank> SelectedItemLoaderForPZ::journalBanks() const
{
    std::vector<LoadJournal::Bank> banks;
    for (uint32_t bank = 0; bank < 2; ++bank)
        banks.push_back(LoadJournal::Bank { kHeldScenePrefixes[bank], location(kSceneTags[bank]) });
    for (int32_t kind = 0; kind < 3; ++kind)
        banks.push_back(LoadJournal::Bank { kHeldLibraryPrefixes[kind], location(kLibraryTags[kind]) });
    return banks;
}

// Names the two backup images in their real folders, not in the mirror. An image whose location is
// unknown is left out.
std::vector<std::string> SelectedItemLoaderForPZ::journalImages() const
{
    std::vector<std::string> images;
    for (const auto& image :
        { std::make_pair("Current", kCurrentBackupName), std::make_pair("SceneList", kSceneListBackupName) })
        if (!location(image.first).empty())
            images.push_back(location(image.first) + "/" + image.second);
    return images;
}

int32_t SelectedItemLoaderForPZ::recoverInterrupted()
{
    const int32_t recovered = LoadJournal::recover(heldFolder());
    // Returns ahead of the clean-up below, which would otherwise delete held files that have not
    // gone back yet.
    if (recovered < 0)
        return recovered;
    // Once the held files are back, what a load a crash cut short left has no use: its mirror of
    // the data folders and the held folder go.
    ProjectLocations locations = locationSnapshot();
    // This can run before any project locations are registered; without them the old mirror's path
    // could not be worked out.
    if (locations.empty()) {
        registerProjectLocations();
        locations = ProjectFile::locations();
    }
    const LoadMirrorForPZ mirror(m_temporaryFolder, m_genericDataLocation);
    const std::string mirrorRoot = locations.empty() ? std::string() : mirror.mirrorOf(commonFolder(locations));
    // A leftover that cannot be removed is only logged, because the bank files are already back
    // and the recovery counts as done.
    if (!mirrorRoot.empty() && mirror.removeLeftover(mirrorRoot) == kResultNoAccess)
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[E] SelectedItemLoader - cannot remove [%s]!\n",
            mirrorRoot.c_str());
    if (mirror.removeLeftover(heldFolder()) == kResultNoAccess)
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[E] SelectedItemLoader - cannot remove [%s]!\n",
            heldFolder().c_str());
    return recovered;
}

int32_t selectedItemLoaderInstance()
{
    // The static object lives until the program ends, so the pointer registered below stays valid.
    // call_once keeps repeated or simultaneous calls from registering it again.
    static SelectedItemLoaderForPZ loader;
    static std::once_flag registered;
    std::call_once(registered, [] { setSelectedItemLoader(&loader); });
    return 0;
}

} // namespace MMSFUNC
