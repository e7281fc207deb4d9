#pragma once

#include "MMSFunc/config/mmsf_LoadProgressForPZ.h"
#include "MMSFunc/config/mmsf_SelectiveImportForPZ.h"
#include "MMSFunc/mmsf_ILibraryProgress.h"
#include "MMSFunc/mmsf_LoadJournal.h"
#include "MMSFunc/mmsf_SelectedItemLoader.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace FILECACHE {
class ExtractionSession;
class FileAccessor;
class IMBDFObserver;
class MBDF;
class MBDFFileBlock;
}

namespace MMSFUNC {

class ILoadReport;
struct UnloadedItem;
class LibraryBankContents;
class LoadMirrorForPZ;

// The console's loader of a project with item choice: it checks that the chosen library banks
// will not overflow, cleans the chosen banks, extracts the project into a mirror below the
// temporary folder (presets straight into the real banks), imports the chosen parts of the
// current memory and scene banks, converts the other family's presets and scenes and removes
// the mirror, reporting 550 progress steps. Cleaned files are held aside under a journal until
// the load succeeded; a failed, aborted or crashed load takes out what it imported and puts them
// back with the memory images of before it.
//
// Runs on the loading thread; the abort flag comes from another.
class SelectedItemLoaderForPZ : public SelectedItemLoader, public ILibraryProgress {
public:
    static constexpr uint32_t kLibraryLimits[3] = { 1000, 1000, 20 };

    // The fields it writes (null: the console's field table); not owned.
    explicit SelectedItemLoaderForPZ(FieldCollection* fields = nullptr);
    ~SelectedItemLoaderForPZ() override;

    int32_t load(const char* projectPath, FILECACHE::FileAccessor& openedProject, FILECACHE::MBDF& project,
        const std::atomic<uint8_t>* abortFlag, FILECACHE::IMBDFObserver* observer, LoadItemSelector* selector,
        uint8_t writeOrigin) override;
    // The user's generic data location + "/Temp"; 0.
    int32_t temporaryDirectory(std::string& folder) override;
    bool preCheck(FILECACHE::MBDF& project, FILECACHE::IMBDFObserver* observer, LoadItemSelector* selector,
        const std::atomic<uint8_t>* abortFlag) override;
    void onProgress(const char* path, const char* message, bool finished) override;
    // Puts back what a load a crash cut short held, with the memory images of before it.
    int32_t recoverInterrupted() override;

    // Where mirrors are made (tests and the fuzz target use scratch folders).
    void setTemporaryFolder(const std::string& folder, const std::string& genericDataLocation);

private:
    bool aborted() const;
    std::string location(const char* name) const;
    int32_t cleanSceneBank(uint32_t bank, bool keepProtected);
    // Works from the bank as the pre-check read it; reads it again when that is not at hand.
    int32_t cleanLibraryBank(int32_t kind);
    int32_t handleBlock(FILECACHE::MBDF& project, size_t index, const std::string& target,
        const LoadMirrorForPZ& mirror, FILECACHE::ExtractionSession& session);
    int32_t importPreset(FILECACHE::MBDF& project, size_t index, int32_t kind, FILECACHE::ExtractionSession& session);
    // Writes a project preset as a new bank file, holding a file of its name the load did not
    // write (a folder stays); 0, 1 when the name is taken (without overrides) or the failure.
    int32_t writePreset(
        FILECACHE::MBDFFileBlock& block, int32_t kind, const std::string& name, FILECACHE::ExtractionSession& session);
    // Moves a bank file into the held folder as "<prefix>-<name>"; 0 or the file layer's code.
    int32_t hold(const std::string& file, const char* prefix, const std::string& name);
    // Scene files that no slot of the project names (a store's undo copy among them) arrive too,
    // so that the bank holds every scene file of the project; one that cannot is reported.
    void loadUnnamedSceneFiles(FILECACHE::MBDF& project, FILECACHE::FileAccessor& openedProject);
    // 0, 1 when a bank file of its name stays (without overrides), or the failure.
    int32_t writeUnnamedSceneFile(FILECACHE::MBDF& project, FILECACHE::FileAccessor& openedProject,
        const std::vector<uint64_t>& offsets, size_t index, uint32_t bank, const std::string& name,
        FILECACHE::ExtractionSession& session);
    void convertOtherFamily();
    // Tells the load's observer of an item it could not read: as that item when it takes load
    // reports, else as a failure with code.
    void notLoaded(const UnloadedItem& item, int32_t code);
    // One sync for the file systems of the scene and library banks.
    int32_t makeBanksDurable() const;
    std::string heldFolder() const;
    // What the journal of a load keeps: the banks and the memory images the caller rewrites.
    std::vector<LoadJournal::Bank> journalBanks() const;
    std::vector<std::string> journalImages() const;

    FieldCollection* m_fields;
    // The running load's observer, as load report when it is one, and its project.
    FILECACHE::IMBDFObserver* m_failures = nullptr;
    ILoadReport* m_loadReport = nullptr;
    std::string m_projectPath;
    uint8_t m_writeOrigin = 0;
    // Every scene and preset written into a bank must read whole; the other family's files are
    // read only when they are converted.
    bool m_checksItems = true;
    LoadItemSelector* m_selector = nullptr;
    const std::atomic<uint8_t>* m_abortFlag = nullptr;
    std::array<uint32_t, 3> m_countsAfterCleaning {};
    std::array<uint32_t, 3> m_currentCounts {};
    SelectiveImportForPZ::SceneFiles m_sceneFiles[2];
    // The library banks as the last pre-check read them, for the cleaning of the load after it,
    // and as the running load works from them.
    std::array<std::unique_ptr<LibraryBankContents>, 3> m_banks;
    std::array<std::unique_ptr<LibraryBankContents>, 3> m_loadBanks;
    // The location snapshot as the running pre-check or load took it.
    ProjectLocations m_locations;
    LoadProgressForPZ m_progress;
    std::string m_temporaryFolder;
    std::string m_genericDataLocation;
    // (held copy, original place) of cleaned files, and files this load put into the banks.
    std::vector<std::pair<std::string, std::string>> m_held;
    std::unordered_set<std::string> m_imported;
};

// The process's one loader, registered with the project files on first use; 0.
int32_t selectedItemLoaderInstance();

} // namespace MMSFUNC
