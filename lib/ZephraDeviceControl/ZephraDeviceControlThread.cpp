/*
 * Builds the console's parameter model on the change from STOP to RUN and keeps it until the
 * thread is finalised. Start-up creates and registers the fields, brings the stored memory images
 * back, attaches links, timers and lists, and then announces the model through m_ModelAnnounced
 * and the published state. While the thread runs, a timer writes images that have become dirty.
 * Shut-down detaches the services, writes the images a last time, clears the addresses and waits
 * until the broker lets the fields go. These steps share the fields, m_Backups and m_Addresses, so
 * their order matters.
 */
#include "ZephraDeviceControl/ZephraDeviceControlThread.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkAPI.h"
#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"
#include "MMSFunc/config/mmsf_SelectedItemLoaderForPZ.h"
#include "R2DServer/module/R2dDataAccessorAccess.h"
#include "TMS/AbstractMessage.h"
#include "ZephraCore/ZephraMMSFieldInfo.h"
#include "ZephraCore/ZephraMMSFieldTable.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCore/ZephraTimeZones.h"
#include "ZephraDeviceControl/ZephraDataFolderReset.h"
#include "ZephraDeviceControl/ZephraMMSWakeupFunction.h"
#include "ZephraDeviceControl/ZephraShowRecovery.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraCoreServices/ZephraInitialValues.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraNetworkSettings.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraCoreServices/ZephraStorageMountChecker.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "devctrl/MMSBroker.h"
#include "fsw/fsw_api.h"
#include "klib/KVariant.h"
#include "klib/NumberText.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "os/os.h"
#include "wmsg/ShowWarning.h"

#include <cstring>
#include <string>

namespace ZEPHRA {

namespace {

    constexpr int32_t kOk = 0;
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr const char* kMMSState = "MMSState";
    constexpr const char* kPresetMarker = "preset_copied";
    constexpr uint32_t kBackupPeriodMs = 10000;
    constexpr uint32_t kTickPeriodMs = 1000;
    constexpr uint32_t kThreadTickMs = 100;
    constexpr uint32_t kThreadStackSize = 20000;
    constexpr uint32_t kThreadHeapSize = 20000;
    constexpr uint32_t kThreadLogLines = 100;
    constexpr uint32_t kReleasePollMs = 10;
    constexpr uint32_t kReleaseReportMs = 5000;
    constexpr int32_t kNotRegistered = static_cast<int32_t>(0x80000006u);
    // Combined with the task id to give one thread two subscriber ids: task 5 becomes 0x10005 and
    // 0x20005.
    constexpr uint32_t kChannelLinkSubscriber = 0x10000;
    constexpr uint32_t kChannelLinkSecondSubscriber = 0x20000;
    // The recorder's unit data.
    constexpr uint8_t kUnitDataGroup = 255;
    constexpr uint32_t kBatteryLevelItem = 35;
    constexpr uint32_t kBatteryAlarmItem = 75;

    using FC = MMSFUNC::FieldCollectionForPZ;

    struct AddressRow {
        const char* path;
        int32_t row;
    };

    // In the order of ZephraDeviceControlThread::Address.
    constexpr AddressRow kAddressRows[ZephraDeviceControlThread::kAddressCount] = {
        { "Scene/EditFlag", FC::kSetupRow },
        { "USBStorage/ConnectStatus", FC::kStatusRow },
        { "RecallSafe", FC::kSetupRow },
        { "Dante/RemoteDevice/WithRecall", FC::kSetupRow },
        { "Library", FC::kSetupRow },
        { "Bank/Info", FC::kSceneListRow },
        { "Bank/Info/Title", FC::kSceneStatusRow },
        { "Bank/Info/Comment", FC::kSceneStatusRow },
        { "Scene/LastScene", FC::kSetupRow },
        { "UserAccount", FC::kStaticSetupRow },
        { "UserAccount/TZ8/UserLevel", FC::kSecurityRow },
        { "UserAccount/TZ8/Account/Password", FC::kSecurityRow },
        { "InputChannel/Patch/Source", FC::kMixingRow },
        { "StInChannel/Patch/Source", FC::kMixingRow },
        { "FxRtnChannel/Patch/Source", FC::kMixingRow },
        { "Status/CommSession/ClientType", FC::kPropertyRow },
        { "Scene/RecallStatus", FC::kConsoleStatusRow },
        { "Scene/RecallCount", FC::kConsoleStatusRow },
        { "Oscillator/On", FC::kVolatileRow },
        { "AIO/Sheet/Type", FC::kConsoleStatusRow },
        { "Fan/Temperature/On", FC::kStaticSetupRow },
        { "Fan/Temperature/Off", FC::kStaticSetupRow },
        { "Fan/Temperature/Current", FC::kConsoleStatusRow },
    };

    // setUpBackups uses the same index for these rows and for m_Backups, so the rows must stay in
    // the order of the backup numbers. group picks the data folder and may differ from
    // storageKind, as in the last row with 4 and 7.
    struct BackupRow {
        int32_t storageKind;
        int32_t group;
        const char* fileName;
    };
    constexpr BackupRow kBackupRows[ZephraDeviceControlThread::kBackupCount] = {
        { 1, 1, "CurrentBackupFile.bup" },
        { 2, 2, "CurrentListBackupFile.bup" },
        { 3, 3, "CurrentUnloadableBackupFile.bup" },
        { 4, 7, "SystemBackupFile.bup" },
    };

    uint32_t sizeWithTerminator(const char* text)
    {
        return static_cast<uint32_t>(std::strlen(text) + 1);
    }

    const char* fieldName(int32_t row)
    {
        return ZephraMMSFieldTable::getFieldInfo(row)->fieldName;
    }

    ZephraProductInfo& product()
    {
        return ZephraProductInfo::getInstance();
    }

    bool isThisConsolesType(int32_t mixerType)
    {
        return mixerType == 0 || mixerType == 5 || mixerType == 6;
    }

} // namespace

ZephraDeviceControlThread::ZephraDeviceControlThread()
    : ZephraAppThread(kMessageRingLength)
{
}

ZephraDeviceControlThread::~ZephraDeviceControlThread()
{
    // Still set when onFinalize did not run through; the commit step holds this object's address
    // and must go before the object does.
    if (m_ModelAnnounced)
        watchLoadCommits(false);
    stopChannelLinks();
    // Fields before the link plug-in manager: their roots point at its plug-ins.
    for (MMS::IField*& field : m_Fields) {
        delete field;
        field = nullptr;
    }
}

int32_t ZephraDeviceControlThread::initializeThread()
{
    return initialize(kThreadName, 0, kStartStage, kThreadStackSize, kThreadHeapSize, kThreadLogLines,
        kThreadTickMs, TMS::AbstractMessage::emptyParameters());
}

// Null for a row out of range and also for one already removed by removeField, so callers must
// test the result.
MMS::IField* ZephraDeviceControlThread::getField(int32_t row) const
{
    return row >= 0 && row < kFieldCount ? m_Fields[row] : nullptr;
}

int32_t ZephraDeviceControlThread::addressRow(Address address)
{
    return kAddressRows[address].row;
}

bool ZephraDeviceControlThread::isEditor() const
{
    return product().getApplicationType() == ZephraProductInfo::kEditor;
}

int32_t ZephraDeviceControlThread::onInitialize(const TMS::ParameterMap& parameters)
{
    const int32_t result = ZephraAppThread::onInitialize(parameters);
    m_LowBattery = false; // the host has no battery query
    return result;
}

int32_t ZephraDeviceControlThread::onChangeStatus(int32_t newState, const TMS::ParameterMap& parameters)
{
    const int32_t result = ZephraAppThread::onChangeStatus(newState, parameters);
    // The base class has handled the change first, and the status is read after that. Only a step
    // from STOP to RUN without an announced model builds it, and the result of startUp then
    // replaces the base result.
    if (getStatus() != STOP || newState != RUN || m_ModelAnnounced)
        return result;
    return startUp();
}

// ---- Start-up ------------------------------------------------------------------------------

int32_t ZephraDeviceControlThread::startUp()
{
    // The broker must be ready before buildFields registers with it, and it reports back through
    // onBrokerEvent.
    if (DeviceControl::MMSBroker::getInstance()->initialize(&m_ModelLock, this) != kOk) {
        log("[E] ZephraDeviceControlThread::onInitialize - Cannot initialize 'MMS Broker'!\n");
        return kFailed;
    }
    for (int32_t row = 0; row < kFieldCount; ++row) {
        // With nothrow a failed allocation gives null and ends the start-up here; rows made so far
        // stay in m_Fields until the destructor deletes them.
        m_Fields[row] = new (std::nothrow) MMS::Field(&MMSWakeupFunction::getInstance(), &m_ModelLock);
        if (!m_Fields[row]) {
            log("[E] ZephraDeviceControlThread::onInitialize - Cannot make 'MMS Field[%d]'!\n", static_cast<int>(row));
            return kFailed;
        }
    }
    if (buildFields() != kOk)
        return kFailed;
    MMSFUNC::openFacades();
    // A load, an initialisation or a console's show a crash cut short: the state before comes
    // back whole before the images are read.
    const uint32_t recovered = ZephraShowRecovery::recoverAtStart();
    // The factory presets go into the folders of groups 1 to 3, from which setUpBackups reads
    // images, so they must be in place first. The initial values also come before the images, so
    // that they do not replace what the images bring back.
    copyFactoryPresetsOnFirstRun();
    ZephraInitialValues::initializeMemory(1);
    setUpBackups();
    watchLoadCommits(true);
    journalBankChanges(true);
    MMSFUNC::MMSAddress(&m_Collection, FC::kConsoleSetupRow, nullptr, "Common/SendsOnFader/TargetBus")
        .setValue(KVariant(0), 0);
    // Converting the other console family's "Setup" field is left out: only types 0, 5 and 6
    // can be current here.
    m_LinkPlugins.buildNodes(&m_Collection);
    startChannelLinks();
    getObjectTimerList().setTimer(kBackupTimer, kBackupPeriodMs, false, this);
    getObjectTimerList().getTimer(kBackupTimer).start();
    getObjectTimerList().setTimer(kListTimer, kTickPeriodMs, false, this);
    getObjectTimerList().getTimer(kListTimer).start();
    readSheetVersion();
    resolveAddresses(kSheetType, kFanCurrent + 1);
    updateFanThresholds();
    getObjectTimerList().setTimer(kTemperatureTimer, kTickPeriodMs, false, this);
    getObjectTimerList().getTimer(kTemperatureTimer).start();
    applyStoredTimeZone();
    ZephraStorageMountChecker::getInstance().registerObserver(this);
    ZephraSceneListFacade::initializeLists(product().getDataFolder(4, 0).c_str(), this);
    ZephraLibraryListFacade::initializeLists(product().getDataFolder(5, 0).c_str(), this);
    if (ZephraFileListFacade::initializeFileList(product().getStoragePath().c_str(), this) < 0)
        log("[E] ZephraDeviceControlThread::onInitialize - cannot list the project folder [%s]: no project is "
            "saved or loaded!\n",
            product().getStoragePath().c_str());
    ZephraUserLevelFacade::initializeUserLevel();
    // onInitialize set m_LowBattery to false, so this first call fills in the values without
    // recording a fault event.
    publishBatteryState(false);
    resolveAddresses(0, kSheetType);
    if (product().getApplicationType() == ZephraProductInfo::kOtherApplication)
        onMountStateChanged(1);
    for (int32_t index : { 0, 1 })
        ZephraNetworkSettings::getInstance(index).update(this);
    repairFaderBankSelection();
    // The memory the images brought back is the show as it was when the last run ended.
    takeChangesAsOwn(false);
    // Set at the end of the start-up: onFinalize takes the model down, and writes the images, only
    // when this flag is set.
    m_ModelAnnounced = true;
    publishModelState(kModelBuilt);
    const char* warning = ZephraShowRecovery::warningFor(recovered);
    if (warning != nullptr && !ZephraShowRecovery::isToldByHost())
        showWarning(warning);
    if (recovered & ZephraShowRecovery::kSynchronisationUndone)
        ZephraShowRecovery::tellSynchronisationUndone();
    return kOk;
}

// Reads each field from its definition files and then registers it with the broker. A file that
// cannot be built is logged and the remaining files are still read, so a field may come out
// incomplete without stopping the start-up.
int32_t ZephraDeviceControlThread::buildFields()
{
    const std::string folder = product().getDescriptorPath();
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    int32_t registered = kOk;
    for (int32_t row = 0; row < kFieldCount; ++row) {
        const ZephraMMSFieldInfo* info = ZephraMMSFieldTable::getFieldInfo(row);
        for (uint32_t file = 0; file < info->fileCount; ++file) {
            const ZephraMMSFieldFile& definition = info->files[file];
            MMS::Field* field = static_cast<MMS::Field*>(m_Fields[row]);
            field->beginConfigure();
            const int32_t built = mmsBuildFieldFromXmlFile(field, info->fieldName, sizeWithTerminator(info->fieldName),
                definition.rootName, sizeWithTerminator(definition.rootName), folder.c_str(),
                sizeWithTerminator(folder.c_str()), definition.fileName, sizeWithTerminator(definition.fileName),
                kMmsDefinitionModeCaller);
            if (built != kOk) {
                log("[E] ZephraDeviceControlThread::onInitialize - Cannot build 'MMS Field[%s]:[%s]' by [%s] !\n",
                    info->fieldName, definition.rootName, definition.fileName);
            } else {
                field->prepareRoots(1);
                m_LinkPlugins.registerPlugin(field, row);
            }
            // Closes beginConfigure after a failed build as well.
            field->endConfigure(1);
        }
        registered = broker->registerField(m_Fields[row], info->fieldName, DeviceControl::MMSBroker::kAccessReadWrite, 0);
        if (registered != kOk)
            log("[E] ZephraDeviceControlThread::onInitialize - Cannot regist 'MMS Field[%s]'!\n", info->fieldName);
    }
    // Only the last row stops the start-up; earlier failures are logged.
    return registered == kOk ? kOk : kFailed;
}

// A marker file in the base data folder tells whether the presets were copied. It is written only
// after the folders were reset, so a run cut short in between finds no marker at the next start
// and copies again.
void ZephraDeviceControlThread::copyFactoryPresetsOnFirstRun()
{
    const std::string base = product().getDataFolder(0, 0);
    const std::string marker = base + "/" + kPresetMarker;
    uint32_t size = 0;
    if (fsw_getFileSize(&size, marker.c_str()) == FSW_OK)
        return;
    resetDataFolder(1, nullptr);
    resetDataFolder(2, nullptr);
    resetDataFolder(3, nullptr);
    for (const char* bank : { "BankA", "BankB" })
        resetDataFolder(4, bank);
    for (const char* bank : { "BankA", "BankB", "Dante" })
        resetDataFolder(5, bank);
    // On a fresh location the folder may not exist yet; a lost marker would reset the folders
    // (and delete this run's backups) at the next start.
    FswFile file {};
    if (fsw_makePath(base.c_str()) != FSW_OK
        || fsw_open(&file, marker.c_str(), FSW_OPEN_WRITE | FSW_CREATE_ALWAYS) != FSW_OK) {
        log("[E] ZephraDeviceControlThread::onInitialize - Cannot write '%s'!\n", marker.c_str());
        return;
    }
    // The flush result is kept so that the file is closed even after a failed flush. The folder
    // entry is synced last, once both have succeeded.
    const int32_t flushed = fsw_flush(&file);
    if (fsw_close(&file) != FSW_OK || flushed != FSW_OK || fsw_syncFolderEntries(base.c_str()) != FSW_OK)
        log("[E] ZephraDeviceControlThread::onInitialize - Cannot write '%s'!\n", marker.c_str());
}

void ZephraDeviceControlThread::setUpBackups()
{
    for (int32_t backup = 0; backup < kBackupCount; ++backup) {
        const BackupRow& row = kBackupRows[backup];
        const std::string folder = product().getDataFolder(row.group, 0);
        m_Backups[backup].setup(row.storageKind, &m_Collection, folder.c_str(), row.fileName);
        m_Backups[backup].restoreMMS();
    }
}

// The step joins two results with a bitwise OR: both images are written even if one fails, and one
// negative code makes the whole result negative, for example 0 with 0x80000000. It captures this
// object, so it has to be removed before the object or its images go away.
void ZephraDeviceControlThread::watchLoadCommits(bool watch)
{
    MMSFUNC::selectedItemLoaderInstance();
    MMSFUNC::SelectedItemLoader* loader = MMSFUNC::getSelectedItemLoader();
    if (!loader)
        return;
    // A load with item choice counts as done only with the images of its memories written.
    if (watch)
        loader->setCommitStep([this] { return m_Backups[kCurrent].backupMMS() | writeListImage(); });
    else
        loader->setCommitStep(nullptr);
}

// Hands the bank-change journal two callbacks, one to write the list image and one to read it
// back. Installing needs the path of that image, so setUpBackups must have run; uninstalling must
// happen before this object goes away, since both callbacks use it.
void ZephraDeviceControlThread::journalBankChanges(bool journal)
{
    if (!journal) {
        ZephraBankChange::uninstall();
        return;
    }
    ZephraBankChange::Setup setup = ZephraShowRecovery::bankChangeSetup(m_Backups[kCurrentList].getPath());
    if (setup.heldFolder.empty()) {
        log("[E] ZephraDeviceControlThread::onInitialize - no folder for the bank changes' journal!\n");
        return;
    }
    setup.writeImages = [this] { return writeListImage(); };
    setup.rereadImages = [this] {
        // Held until the callback returns, so bank changes stay out while the image, the scene
        // lists and the libraries are read again and brought into step.
        const auto excluded = ZephraBankChange::excludeChanges();
        m_Backups[kCurrentList].restoreMMS();
        for (int32_t bank = 0; bank < ZephraSceneListFacade::kBankCount; ++bank) {
            if (ZephraSceneList* list = ZephraSceneListFacade().getSceneList(bank))
                list->reload();
        }
        ZephraLibraryListFacade().refreshAll();
    };
    ZephraBankChange::install(std::move(setup));
}

// excluded lives until the return, so no bank change can fall into the middle of the image. The
// timer, the commit step and the shut-down write the list image through here for that reason.
int32_t ZephraDeviceControlThread::writeListImage()
{
    const auto excluded = ZephraBankChange::excludeChanges();
    return m_Backups[kCurrentList].backupMMS();
}

// Only mixer types 0, 5 and 6 get a link manager; for another type the link API is set up with a
// null manager.
void ZephraDeviceControlThread::startChannelLinks()
{
    if (isThisConsolesType(product().getMixerType(ZephraProductInfo::kCurrentType))) {
        m_ChannelLinks = std::make_unique<MMSFUNC::ChannelLinkManager>();
        const uint32_t task = getTaskId();
        m_ChannelLinks->initialize(
            &m_Collection, task | kChannelLinkSubscriber, task | kChannelLinkSecondSubscriber, 1, nullptr, 0);
    }
    MMSFUNC::ChannelLinkAPI::getInstance().initialize(&m_Collection, m_ChannelLinks.get(), 0, 0);
}

// The link API was given a plain pointer to the manager, so it is finalised before the manager is
// deleted.
void ZephraDeviceControlThread::stopChannelLinks()
{
    MMSFUNC::ChannelLinkAPI::getInstance().finalize();
    m_ChannelLinks.reset();
}

int32_t ZephraDeviceControlThread::resetChannelLinks()
{
    if (m_ChannelLinks)
        m_ChannelLinks->updateLinks(0, MMSFUNC::ChannelLinkManager::kPassInitial);
    const int32_t reloaded = MMSFUNC::ChannelLinkAPI::getInstance().reloadTemplate();
    return reloaded < 0 ? reloaded : kOk;
}

// The version text is read as hexadecimal and only its low four bits are kept: "1A" becomes 0x1A
// and gives 10. Text that cannot be parsed gives 0.
void ZephraDeviceControlThread::readSheetVersion()
{
    const std::string text = "0x" + product().getSheetVersion();
    uint32_t value = 0;
    uint32_t kind = 0;
    if (parseIntegerText(&value, &kind, text.c_str(), static_cast<uint32_t>(text.size())) < 0)
        value = 0;
    m_SheetVersion = value & 0xF;
    log("[i] ZephraDeviceControlThread::SheetVersion=%d\n", static_cast<int>(m_SheetVersion));
}

// The first sheet with a type other than 0 decides, so types 0 and 3 give 490 and 450, and two
// zeros give 550 and 500. The off value lies below the on value in both pairs. If a type cannot be
// read, both thresholds stay as they were.
int32_t ZephraDeviceControlThread::updateFanThresholds()
{
    MMSFUNC::MMSAddress& sheetType = m_Addresses[kSheetType];
    int32_t type = 0;
    for (int32_t sheet = 0; sheet < 2 && type == 0; ++sheet) {
        sheetType.setIndex(sheetType.depth() - 1, sheet);
        int32_t result = kOk;
        const KVariant value = sheetType.value(&result);
        if (result < 0)
            return result;
        type = value.getInteger();
    }
    m_FanOnThreshold = type != 0 ? 490 : 550;
    m_FanOffThreshold = type != 0 ? 450 : 500;
    m_Addresses[kFanOn].setValue(KVariant(static_cast<uint32_t>(m_FanOnThreshold)), 0);
    m_Addresses[kFanOff].setValue(KVariant(static_cast<uint32_t>(m_FanOffThreshold)), 0);
    return kOk;
}

void ZephraDeviceControlThread::applyStoredTimeZone()
{
    MMSFUNC::MMSAddress city(&m_Collection, FC::kStaticSetupRow, nullptr, "DateTime/CityName");
    MMSFUNC::MMSAddress summerTime(&m_Collection, FC::kStaticSetupRow, nullptr, "DateTime/SummerTime");
    KVariant name = city.value();
    if (findTimeZone(name.getString()) < 0) {
        // An unknown city name is replaced in the model itself, so the stored setting and the zone
        // applied below agree.
        city.setStringValue("Tokyo", 0);
        summerTime.setValue(KVariant(0), 0);
        name = city.value();
    }
    applyTimeZone(name.getString(), summerTime.value().getInteger() != 0);
}

// The values are written on each call, but a fault event is recorded only when the state changes:
// false, true, true gives one event. Without access to the unit data that part is left out and the
// rest still runs.
void ZephraDeviceControlThread::publishBatteryState(bool low)
{
    MMSFUNC::MMSAddress(&m_Collection, FC::kStatusRow, nullptr, "BatteryStatus/LowVoltage")
        .setValue(KVariant(low ? 1 : 0), 0);
    R2D::IR2dParameterAccess* unitData = R2D::getR2dDataAccessor()->parameters();
    const KVariant alarm(static_cast<int32_t>(low ? 2 : 0));
    if (unitData) {
        unitData->setValue(kUnitDataGroup, kBatteryLevelItem, 0, 0, KVariant(static_cast<int32_t>(low ? 30 : 90)));
        unitData->setValue(kUnitDataGroup, kBatteryAlarmItem, 0, 0, alarm);
    }
    if (low != m_LowBattery) {
        R2D::recordR2dFaultEvent(kBatteryAlarmItem, 0, 0, alarm);
        m_LowBattery = low;
    }
}

// Covers first up to but not including end, so the two calls in startUp meet at kSheetType without
// overlap.
void ZephraDeviceControlThread::resolveAddresses(int32_t first, int32_t end)
{
    for (int32_t address = first; address < end; ++address)
        m_Addresses[address].setPathInCollection(
            &m_Collection, kAddressRows[address].row, nullptr, kAddressRows[address].path);
}

int32_t ZephraDeviceControlThread::repairFaderBankSelection()
{
    // The product settings keep only this console's mixer types (0, 5, 6) as current.
    return kOk;
}

void ZephraDeviceControlThread::publishModelState(int32_t state)
{
    setSystemInfo(kMMSState, 0, KVariant(static_cast<uint32_t>(state)));
    commitSystemInfo();
    // Stored last, so a thread that sees the new state here does so after the commit of the system
    // information was called.
    m_PublishedState.store(state);
}

// The last argument of getDataFolder selects the user's folder with 0 and the factory's with 1.
// With a sub-folder both sides are extended alike, so group 4 with "BankA" resets that bank alone.
int32_t ZephraDeviceControlThread::resetDataFolder(int32_t group, const char* subFolder)
{
    std::string userFolder = product().getDataFolder(group, 0);
    std::string factoryFolder = product().getDataFolder(group, 1);
    if (subFolder) {
        userFolder += std::string("/") + subFolder;
        factoryFolder += std::string("/") + subFolder;
    }
    return resetUserDataFolder(product().getDataFolder(0, 0), userFolder, factoryFolder);
}

int32_t ZephraDeviceControlThread::setRecallStatus(uint32_t value)
{
    return m_Addresses[kRecallStatus].setValue(KVariant(value), 0);
}

// ---- Timers and broker notices -------------------------------------------------------------

int32_t ZephraDeviceControlThread::onTimer(int32_t timerId, uint32_t)
{
    switch (timerId) {
    case kBackupTimer:
        // The system image is not written on this timer; onFinalize writes it.
        for (Backup backup : { kCurrent, kCurrentUnloadable }) {
            if (m_Backups[backup].isDirty())
                m_Backups[backup].backupMMS();
        }
        if (m_Backups[kCurrentList].isDirty())
            writeListImage();
        break;
    case kListTimer:
        onListTick();
        break;
    case kTemperatureTimer:
        onTemperatureTick();
        break;
    default:
        break;
    }
    return kOk;
}

// exchange lets only the first deferred removal publish the releasing state. Each last-reference
// notice raises the count that releaseFields watches.
void ZephraDeviceControlThread::onBrokerEvent(uint16_t, int32_t event)
{
    // Runs under the broker's lock on the caller's thread: only publish and count. The channel
    // links stop in the shut-down itself, which also deletes the fields the broker let go.
    if (event == kRemovalDeferred && !m_ReleasePublished.exchange(true))
        publishModelState(kModelReleasing);
    else if (event == kLastReferenceReleased)
        m_ReleasedFields.fetch_add(1);
}

// ---- Shut-down -----------------------------------------------------------------------------

int32_t ZephraDeviceControlThread::onFinalize()
{
    const int32_t result = ZephraAppThread::onFinalize();
    getObjectTimerList().removeTimer(kBackupTimer, false);
    getObjectTimerList().removeTimer(kListTimer, false);
    // A start-up that failed part way has no announced model, so nothing is written over the
    // stored images.
    if (!m_ModelAnnounced)
        return result;
    ZephraUserLevelFacade::finalizeUserLevel();
    ZephraSceneListFacade::finalizeLists();
    ZephraLibraryListFacade::finalizeLists();
    ZephraFileListFacade::finalizeFileList();
    for (int32_t index : { 0, 1 })
        ZephraNetworkSettings::getInstance(index).removeObserver(this);
    // The commit step and the journal's callbacks reach into m_Backups and the fields, so they are
    // detached before those are taken down.
    watchLoadCommits(false);
    journalBankChanges(false);
    // The scene list too: what an orderly end leaves is what the user had.
    for (Backup backup : { kCurrent, kCurrentUnloadable, kSystem })
        m_Backups[backup].backupMMS();
    writeListImage();
    // A console's show that had not arrived: the editor's goes back over what was just written.
    if (m_ShowKeptForConsole) {
        m_ShowKeptForConsole->putBack();
        m_ShowKeptForConsole.reset();
    }
    stopChannelLinks();
    // Addresses and facades give up their hold on the fields before releaseFields, which waits
    // without a time limit for a field still in use.
    for (MMSFUNC::MMSAddress& address : m_Addresses)
        address.clear();
    MMSFUNC::closeFacades();
    releaseFields();
    DeviceControl::MMSBroker::getInstance()->finalize();
    m_ModelAnnounced = false;
    if (result >= 0)
        publishModelState(kNoModel);
    return result;
}

// Returns true once the field is deleted, also when the broker did not know it. On false the
// pointer stays in m_Fields, so that releaseFields can try the row again later.
bool ZephraDeviceControlThread::removeField(int32_t row, bool reportWaiting)
{
    MMS::IField* field = nullptr;
    const int32_t result = DeviceControl::MMSBroker::getInstance()->unregisterField(&field, fieldName(row));
    if (result < 0 && result != kNotRegistered) {
        if (reportWaiting)
            log("[i] ZephraDeviceControlThread::onFinalize - Waiting all facade releasing for 'MMS Field[%s]'. "
                "err = 0x%08X\n",
                fieldName(row), static_cast<unsigned>(result));
        return false;
    }
    delete m_Fields[row];
    m_Fields[row] = nullptr;
    return true;
}

void ZephraDeviceControlThread::releaseFields()
{
    // The broker keeps a field whose last facade came back until its owner removes it; ask again
    // after each such notice. Notices are counted from before the first try, so one arriving
    // between that try and the wait is never missed.
    uint32_t seen = m_ReleasedFields.load();
    bool held = false;
    // The call stands before "|| held" so that each remaining row is tried; the other way round,
    // the first field still held would skip the rest.
    for (int32_t row = 0; row < kFieldCount; ++row)
        held = (m_Fields[row] && !removeField(row, true)) || held;
    uint32_t waited = 0;
    // Asks the broker again only when the notice count has moved. waited adds up the sleeps, so
    // the report comes after every 500 rounds of 10 ms.
    while (held) {
        sleep(kReleasePollMs);
        waited += kReleasePollMs;
        if (waited % kReleaseReportMs == 0) {
            for (int32_t row = 0; row < kFieldCount; ++row) {
                if (m_Fields[row])
                    log("[i] ZephraDeviceControlThread::onFinalize - 'MMS Field[%s]' is still held.\n", fieldName(row));
            }
        }
        const uint32_t released = m_ReleasedFields.load();
        if (released == seen)
            continue;
        // Taken over before the retry, so a notice that arrives during it changes the count and
        // causes one more round.
        seen = released;
        held = false;
        for (int32_t row = 0; row < kFieldCount; ++row)
            held = (m_Fields[row] && !removeField(row, false)) || held;
    }
}

} // namespace ZEPHRA
