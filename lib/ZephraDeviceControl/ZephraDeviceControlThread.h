#pragma once

#include "FileCache/fcache_IMBDFObserver.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ILibraryListObserver.h"
#include "MMSFunc/mmsf_ILoadReport.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCoreServices/ZephraAppThread.h"
#include "ZephraCoreServices/IZephraNetworkSettingsObserver.h"
#include "ZephraCoreServices/IZephraStorageMountCallback.h"
#include "ZephraCoreServices/ZephraBackupFunc.h"
#include "ZephraDeviceControl/ZephraLoadEnd.h"
#include "ZephraMMS/ZephraMMSLinkPluginManager.h"
#include "devctrl/IBrokerNotifier.h"
#include "devctrl/devctrl_MMSMutex.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace MMS {
class IField;
}
namespace MMSFUNC {
class ChannelLinkManager;
}

namespace ZEPHRA {

class ZephraMemoryFolders;

// The "DeviceControl" thread: owns the parameter model. At its first start it builds the 19
// fields from their definition files, registers them with the broker, restores the backup images
// and announces the model ("MMSState" 1); it then runs every command that changes the model as a
// whole, watches its own change subscription and raises the numbered events of the other
// threads; at the end it writes the final backups and releases the model.
class ZephraDeviceControlThread : public ZephraAppThread,
                                  public DeviceControl::IBrokerNotifier,
                                  public MMSFUNC::ILibraryListObserver,
                                  public IZephraStorageMountCallback,
                                  public FILECACHE::IMBDFObserver,
                                  public MMSFUNC::ILoadReport,
                                  public IZephraNetworkSettingsObserver {
public:
    static constexpr const char* kThreadName = "DeviceControl";
    static constexpr uint8_t kStartStage = 2;
    static constexpr uint32_t kMessageRingLength = 5;
    static constexpr int32_t kFieldCount = 19;
    static constexpr int32_t kFadingRow = 18;

    // Object timers.
    enum Timer : int32_t { kBackupTimer = 0, kListTimer = 1, kDiagnosisTimer = 2, kTemperatureTimer = 3 };
    // The backup images, in the order they are kept.
    enum Backup : int32_t { kCurrent = 0, kCurrentList = 1, kCurrentUnloadable = 2, kSystem = 3, kBackupCount = 4 };
    // The cached addresses, in the order they are resolved.
    enum Address : int32_t {
        kSceneEditFlag,
        kStorageConnectStatus,
        kRecallSafe,
        kDanteWithRecall,
        kLibrary,
        kBankInfo,
        kBankInfoTitle,
        kBankInfoComment,
        kLastScene,
        kUserAccount,
        kUserLevel,
        kPassword,
        kInputPatch,
        kStInPatch,
        kFxRtnPatch,
        kClientType,
        kRecallStatus,
        kRecallCount,
        kOscillatorOn,
        kSheetType,
        kFanOn,
        kFanOff,
        kFanCurrent,
        kAddressCount
    };

    ZephraDeviceControlThread();
    // Deletes the channel-link manager and every field still held, then the members.
    ~ZephraDeviceControlThread() override;

    // As a child of the root: the common sizes, a 100 ms tick for the object timers.
    int32_t initializeThread();

    int32_t onTimer(int32_t timerId, uint32_t count) override;
    // The broker's notices: 1 publishes "MMSState" 2; 2 wakes the shut-down wait.
    void onBrokerEvent(uint16_t task, int32_t event) override;

    // Replaces the user-data folder of the group (and sub-folder) by its factory copy; 0 or the
    // failures ORed together.
    int32_t resetDataFolder(int32_t group, const char* subFolder);
    // Only the other console family's mixer types have banks to repair; 0.
    int32_t repairFaderBankSelection();
    // 0, or the negative result of reading the sheet type.
    int32_t updateFanThresholds();
    int32_t setRecallStatus(uint32_t value);

    // Runs this thread's own handler of event n (6: later, through the loop), then raises n on
    // every named thread; 0.
    int32_t sendNumberedEvent(uint32_t eventNumber);
    // Raises the event on every named thread only.
    void raiseOnNamedThreads(uint32_t eventNumber);

    // A scene list's report for bank 0 (A) or 1 (B) about the scene of that number; runs on this
    // thread. 0.
    int32_t onSceneEvent(int32_t bank, const std::string& number, int32_t event, uint32_t factor);
    // Recall starts: the start levels of the fade from the faders. 0x80000000 without the fields or
    // the fading state.
    int32_t prepareFade();
    // Recall finished: the recalled scene's fade (flags, start levels, targets, time) or every
    // flag off. 0x80000000 without the fields or when the scene's fade settings cannot be read.
    int32_t applyFadeTargets();

    // The storage medium's state: 0 removed, 1 mounted, 2 unmounted, 3 and 4 busy or failed.
    int32_t onMountStateChanged(int32_t state) override;
    // Runs this thread's own handler, then raises event 7 on every named thread; 0.
    int32_t onNetworkSettingsUpdated(const char* interfaceName) override;

    // The recall filters of both scene banks, of the three library banks; 0.
    int32_t refreshSceneLists();
    int32_t refreshLibraryLists();

    // FILECACHE::IMBDFObserver
    void onMBDFProgressChanged(int32_t direction, uint32_t position, uint32_t total, const char* path,
        const char* text, bool finished) override;
    void onMBDFFailed(int32_t direction, const char* path, int32_t code) override;
    // MMSFUNC::ILoadReport: kept for the editor, which names them when the load has ended.
    void onItemNotLoaded(const MMSFUNC::UnloadedItem& item) override;
    void onInterruptedLoadKept(const std::string& folder) override;

    // Read by tests and the probe.
    uint16_t getFanOnThreshold() const { return m_FanOnThreshold; }
    uint16_t getFanOffThreshold() const { return m_FanOffThreshold; }
    uint32_t getSheetVersion() const { return m_SheetVersion; }
    uint32_t getUnitMask() const { return m_UnitMask; }
    ZephraBackupFunc& getBackup(Backup backup) { return m_Backups[backup]; }
    MMS::IField* getField(int32_t row) const;
    // The "MMSState" this thread published last (0 before start-up).
    int32_t getPublishedModelState() const { return m_PublishedState.load(); }

protected:
    int32_t onInitialize(const TMS::ParameterMap& parameters) override;
    int32_t onChangeStatus(int32_t newState, const TMS::ParameterMap& parameters) override;
    int32_t onChangeSystemInfo() override;
    int32_t onReceiveMessage(const TMS::AbstractMessage& message) override;
    int32_t onFinalize() override;

    int32_t onModelChanged() override;
    int32_t onRecalled() override;
    int32_t onSceneListChanged() override;
    int32_t onLibraryListChanged() override;
    int32_t onProjectChanged() override;
    int32_t onSceneEditReset() override;
    int32_t onUserAccessChanged() override;
    int32_t onOtherEvent(uint32_t eventId) override;

    // MMSFUNC::ILibraryListObserver
    int32_t onFileListChanged(
        MMSFUNC::IFileList* list, const MMSFUNC::ListItemHandle& handle, int32_t action, int32_t arg) override;
    using ZephraAppThread::onFileListChanged;
    int32_t onSceneListChanged(
        MMSFUNC::ISceneList* list, const MMSFUNC::ListItemHandle& handle, int32_t action, int32_t factor) override;
    using ZephraAppThread::onSceneListChanged;
    int32_t onLibraryListChanged(
        MMSFUNC::ILibraryList* list, const MMSFUNC::ListItemHandle& handle, int32_t action, int32_t arg) override;
    using ZephraAppThread::onLibraryListChanged;

private:
    struct ChangeMarks {
        bool sceneRefresh = false;
        bool libraryRefresh = false;
        bool recallNotice = false;
        bool userAccess = false;
        bool unloadableBackup = false;
        bool currentBackup = false;
    };

    // Start-up, in its steps.
    int32_t startUp();
    int32_t buildFields();
    int32_t buildField(int32_t row);
    void copyFactoryPresetsOnFirstRun();
    void setUpBackups();
    // Hands the selected-item loader the writing of the images as the last step of its loads.
    void watchLoadCommits(bool watch);
    // Every change of the banks ends with the scene-list image written (any thread).
    void journalBankChanges(bool journal);
    // The scene-list image, kept from a bank change of another thread while it is written.
    int32_t writeListImage();
    void startChannelLinks();
    void readSheetVersion();
    void applyStoredTimeZone();
    void publishBatteryState(bool low);
    void resolveAddresses(int32_t first, int32_t end);
    // Shut-down, in its steps.
    void releaseFields();
    // Unregisters and deletes the field; false while the broker still holds it.
    bool removeField(int32_t row, bool reportWaiting);
    void stopChannelLinks();
    // After a memory initialisation: the groups are read again from the reset model, and the
    // switches a new group starts with come from the reset group 0.
    int32_t resetChannelLinks();
    void publishModelState(int32_t state);

    // Change watch.
    void watchRoot(DeviceControl::IFacade* facade, int32_t row, const char* root, ChangeMarks& marks);
    void applyWatchRules(int32_t row, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
        ChangeMarks& marks);
    bool matches(Address address, int32_t row, const uint32_t* ids, uint32_t depth) const;
    // A change a project file holds: memories of the Current and list images, but neither the
    // console's own operating state nor the edit mark that follows recalls and loads.
    bool isShowChange(int32_t row, const uint32_t* ids, uint32_t depth) const;
    void noteShowEdited();
    // What the watch has not yet seen is the running command's own doing, not an edit: after it
    // the show counts as edited exactly when `edited` says so.
    void takeChangesAsOwn(bool edited);
    void actOnMarks(const ChangeMarks& marks);
    void onListTick();
    void onTemperatureTick();

    // Commands.
    int32_t onCommand(const TMS::AbstractMessage& message);
    int32_t initializeTarget(const char* target);
    int32_t onLoadProject(const TMS::AbstractMessage& message);
    int32_t onSaveProject(const TMS::AbstractMessage& message);
    // Tells the end of a load once, from what the file layer said, the load's result and the
    // memories' restore; true when the show on screen is the file's.
    bool endLoad(const std::string& path, int32_t loaded, int32_t restored);
    // A save that ended before the file list said so still ends in one completion.
    void completeSaveLoad(int32_t direction, const std::string& path, int32_t result);
    // One "[E]" line per failed save or load: which file, and the code.
    void logSaveLoadFailure(int32_t direction, const char* path, int32_t code);
    int32_t resetNetworkSettings();
    int32_t onSceneCommand(const TMS::AbstractMessage& message);
    // Every scene and library bank: 0 before a project load, 1 after it, 2 before a console
    // replaces them.
    void prepareLists(int32_t moment);
    int32_t onPrepareToSync(const TMS::AbstractMessage& message);
    int32_t onSynchronize(const TMS::AbstractMessage& message);
    // A console's show replaces the editor's: the memories and every bank stay aside until it has
    // arrived whole (endConsoleShow true), else they come back. 0, or 0x80000000 with nothing set aside.
    int32_t keepShowForConsole();
    // A show put back is told with the cause the link gave, if any.
    void endConsoleShow(bool arrived, const std::string& cause = std::string());
    int32_t restoreShowImages();
    // Every scene and library bank reads its folder again.
    void reloadLists();
    void afterShowPutBack(const std::string& cause);
    int32_t onDiagCommand(const TMS::AbstractMessage& message);
    int32_t onDiagResult(const TMS::AbstractMessage& message);
    void sendRecallEndNotice();
    // "Scene" with the operation, "End" and "Scene/LastScene" to the remote-control servers.
    void sendSceneEndNotice(const char* operation);
    // Events 2 and 3, this thread's event-3 handler again, event 9 on the named threads.
    void announceListChanges();
    void onRecallFinished(const std::string& number, uint32_t factor);
    int32_t runMode();
    bool isEditor() const;
    // The field-table row of a cached address.
    static int32_t addressRow(Address address);

    DeviceControl::MMSMutex m_ModelLock;
    std::array<MMS::IField*, kFieldCount> m_Fields {};
    MMSFUNC::FieldCollectionForPZ m_Collection;
    std::array<ZephraBackupFunc, kBackupCount> m_Backups;
    ZephraMMSLinkPluginManager m_LinkPlugins;
    std::unique_ptr<MMSFUNC::ChannelLinkManager> m_ChannelLinks;
    // The editor's show while a console's replaces it.
    std::unique_ptr<ZephraMemoryFolders> m_ShowKeptForConsole;
    std::array<MMSFUNC::MMSAddress, kAddressCount> m_Addresses;
    // Set by the lists' notices, which come on whichever thread changed a list; taken by the list
    // tick on this thread.
    std::atomic<uint8_t> m_ScenePending[2] = {};
    std::atomic<uint8_t> m_LibraryPending[3] = {};
    std::atomic<uint8_t> m_FilePending { 0 };
    bool m_FirstEditNotice = false;
    bool m_SecondEditNotice = false;
    bool m_LowBattery = false;
    uint32_t m_UnitMask = 0;
    int32_t m_PendingDiagCommand = -1;
    int32_t m_PendingDiagSequence = 0;
    int32_t m_EditorState = 0;
    bool m_TemperatureLog = false;
    uint32_t m_SheetVersion = 0;
    uint16_t m_FanOnThreshold = 490;
    uint16_t m_FanOffThreshold = 450;
    std::array<int16_t, 10> m_TemperatureSamples {};
    uint16_t m_TemperatureIndex = 0;
    bool m_ModelAnnounced = false;
    std::atomic<bool> m_ReleasePublished { false };
    std::atomic<int32_t> m_PublishedState { 0 };
    // Set when the file list reports the end of a save (this task only).
    bool m_SaveLoadCompleted = false;
    // A project load runs in the file list: its end is held until the memories followed it.
    bool m_LoadingProject = false;
    ZephraLoadEnd m_LoadEnd;
    // Items the running load could not read.
    uint32_t m_ItemsNotLoaded = 0;
    // The show changed since it was last loaded or saved (told once until the next settle).
    bool m_ShowEdited = false;
    // What m_ShowEdited was when the show was kept for a console's: a put-back brings it back.
    bool m_KeptShowEdited = false;
    std::atomic<uint32_t> m_ReleasedFields { 0 };
};

} // namespace ZEPHRA
