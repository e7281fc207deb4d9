/*
 * Loads the process-wide settings from the ini file and, outside the editor, the model file, then
 * hands out copies under one lock. initialize must publish the lock before it loads, because load
 * and the accessors take it. Within load the ini object is replaced first, then the application
 * type is read, which decides whether the model file counts and which HUI mode applies.
 * setMixerType can run again later and derives the system-data folders anew from the same ini
 * object. After finalize the accessors run without a lock, as before initialize.
 */
#include "ZephraCore/ZephraProductInfo.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_IniFile.h"
#include "TMS/TMSMutex.h"
#include "TMS/TMSMutexLocker.h"
#include "ZephraCore/ZephraGPIOCollection.h"
#include "ZephraCore/ZephraNetworkPorts.h"
#include "ZephraCore/ZephraSettingValues.h"
#include "ZephraCore/ZephraSheetVersion.h"
#include "klib/Report.h"
#include "ossupport/ApplicationType.h"

#include <QStandardPaths>

#include <arpa/inet.h>
#include <cstring>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
    constexpr const char* kSettingsFolder = ".";
    constexpr const char* kSettingsFileName = "SystemSetting.ini";
    constexpr const char* kModelFilePath = "./TZ8.model";
    constexpr uint32_t kModelFileBytes = 10;
    constexpr const char* kProductGroup = "ProductInfo";
    constexpr const char* kSettingGroup = "Setting";

    constexpr const char* kMixerTypeNames[ZephraProductInfo::kMaxMixerType + 1] = {
        "---",
        "PZ6",
        "PZ4",
        "PZ2",
        "PZ-RACK",
        "TZ8S",
        "TZ8",
    };

    constexpr const char* kDataFolderNames[ZephraProductInfo::kDataFolderGroups] = {
        "",
        "/Current",
        "/CurrentList",
        "/CurrentUnloadable",
        "/SceneList",
        "/Library",
        "/UserAccount",
        "/System",
    };

    struct ModelName {
        const char* text;
        int32_t mixerType;
    };
    constexpr ModelName kModelNames[] = { { "TZ8S", 5 }, { "TZ8S-P", 5 }, { "TZ8", 6 } };

    // The current type is one of this console's or none.
    bool isSelectableMixerType(int32_t type)
    {
        return type == 5 || type == 6;
    }

    std::string writableLocation(QStandardPaths::StandardLocation location)
    {
        return QStandardPaths::writableLocation(location).toUtf8().toStdString();
    }

    int32_t mixerTypeOfModelText(const char* text, uint32_t length)
    {
        // Length and bytes must both match, so "TZ8S-P" is not taken for "TZ8S" by its prefix, and
        // the text needs no terminating zero. A text that is not in the table gives 0.
        for (const ModelName& name : kModelNames) {
            if (std::strlen(name.text) == length && std::memcmp(name.text, text, length) == 0)
                return name.mixerType;
        }
        return 0;
    }

    int32_t applicationTypeOfSettings()
    {
        return ZephraProductInfo::getInstance().getApplicationType();
    }

} // namespace

ZephraProductInfo& ZephraProductInfo::getInstance()
{
    static ZephraProductInfo instance;
    return instance;
}

// Starts with an ini object of its own, so that setting() has one to ask before load or after a
// load that failed.
ZephraProductInfo::ZephraProductInfo()
    : m_Settings(std::make_unique<FILECACHE::IniFile>())
{
}

ZephraProductInfo::~ZephraProductInfo()
{
    // Null when finalize already ran, so the lock is deleted once.
    delete m_Lock.exchange(nullptr);
}

int32_t ZephraProductInfo::initialize()
{
    if (m_Lock.load())
        return kFailed;
    auto lock = std::make_unique<TMS::TMSMutex>("ProductInfo");
    if (!lock->isValid())
        return kFailed;
    // Ownership passes to m_Lock, and this must precede load, which takes the lock from there. A
    // failed load still leaves the object initialised, with the values it had before.
    m_Lock = lock.release();
    load();
    // The network support asks the application type of the settings.
    OSSUPPORT::setApplicationTypeProvider(applicationTypeOfSettings);
    return 0;
}

int32_t ZephraProductInfo::finalize()
{
    // The provider goes before the lock, since it reads the application type through that lock.
    OSSUPPORT::setApplicationTypeProvider(nullptr);
    delete m_Lock.exchange(nullptr);
    return 0;
}

int32_t ZephraProductInfo::load()
{
    TMSMutexLocker guard(m_Lock.load());
    // Filled aside and moved into m_Settings only once it has loaded, so a failed reload keeps the
    // earlier settings.
    auto settings = std::make_unique<FILECACHE::IniFile>();
    // Binding an ini file creates it when missing; a missing settings file is an error here.
    const std::string path = std::string(kSettingsFolder) + "/" + kSettingsFileName;
    if (!FILECACHE::FileAccessor::exists(path.c_str())
        || settings->setup(kSettingsFolder, FILECACHE::VDirTreeItem::kFile, kSettingsFileName) != 0
        || settings->load() != 0) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[E] ZephraProductInfo::load() - Cannot load \"%s\".\n",
            kSettingsFileName);
        return kFailed;
    }
    // From here on setting() answers from the new file, so this must stand before the reads below.
    m_Settings = std::move(settings);

    m_ApplicationType = applicationTypeFromText(setting(kProductGroup, "ApplicationType", ""));
    // The editor does not look at the model file: its detected type is 0, and so is its current
    // type after a load.
    m_DetectedMixerType = m_ApplicationType == kEditor ? 0 : readDetectedMixerType();
    // Takes the same lock again, which works because it is recursive.
    setMixerType(m_DetectedMixerType);
    loadVersions();
    loadFolders();
    loadDeveloperSettings();
    loadNetworkPortNames();
    m_MMSExplorer = settingSwitch("UseMMSExplorer");
    m_TestRecPlay = settingSwitch("UseTestRecPlay");
    m_DebugConsole = settingSwitch("UseDebugConsole");
    loadDebugConsoleAddress();
    m_CpuLoad = settingSwitch("UseCpuLoad");
    return 0;
}

void ZephraProductInfo::loadDebugConsoleAddress()
{
    const std::string text = setting(kSettingGroup, "DebugConsoleAddress", kDebugConsoleLoopback);
    in_addr parsed {};
    // Only the result 1 means a valid address. A host name such as "localhost" does not parse and
    // ends in the loopback fallback below. The text itself is kept, not the parsed form.
    if (inet_pton(AF_INET, text.c_str(), &parsed) == 1) {
        m_DebugConsoleAddress = text;
        return;
    }
    m_DebugConsoleAddress = kDebugConsoleLoopback;
    reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
        "[W] ZephraProductInfo::load() - DebugConsoleAddress \"%s\" is no IPv4 address, %s is used.\n", text.c_str(),
        kDebugConsoleLoopback);
}

std::string ZephraProductInfo::setting(const char* group, const char* key, const char* fallback) const
{
    return m_Settings->getValue(group, key, fallback);
}

bool ZephraProductInfo::settingSwitch(const char* key) const
{
    return isSwitchOn(setting(kSettingGroup, key, ""));
}

std::string ZephraProductInfo::settingFolder(const char* key, const std::string& fallback) const
{
    return folderFromText(setting(kSettingGroup, key, fallback.c_str()));
}

int32_t ZephraProductInfo::readDetectedMixerType() const
{
    FILECACHE::FileAccessor file;
    if (file.open(kModelFilePath, FILECACHE::FileAccessor::kReadOnly) != 0)
        return 0;
    char text[kModelFileBytes];
    uint32_t length = 0;
    // A read may return fewer bytes than asked, so the loop goes on until the buffer is full, no
    // bytes come or the result is not 0. Ten bytes exceed the longest known name, "TZ8S-P" with 6,
    // so a longer file fills the buffer and matches nothing.
    while (length < kModelFileBytes) {
        uint32_t got = 0;
        const int32_t result = file.read(text + length, kModelFileBytes - length, &got);
        // A negative result drops what was read so far and counts as no model, while a positive
        // one keeps the bytes and ends the loop.
        if (result < 0)
            return 0;
        length += got;
        if (result != 0 || got == 0)
            break;
    }
    file.close();
    return mixerTypeOfModelText(text, length);
}

void ZephraProductInfo::loadVersions()
{
    m_Versions.setVersion(3, "V0.00");
    m_Versions.setVersion(1, "V0.00");
    m_Versions.setVersion(2, "V1.05a");
    m_SheetVersion = composeSheetVersion(ZephraGPIOCollection::getInstance());
    m_Versions.setDefaults();
}

void ZephraProductInfo::loadFolders()
{
    m_FirmwarePath = settingFolder("FirmwarePath", "./Firmware");
    m_StoragePath = settingFolder("StoragePath", writableLocation(QStandardPaths::DocumentsLocation));
    // Data folders are later deleted recursively: an empty or root base counts as absent.
    std::string userData = settingFolder("UserDataPath", "");
    if (userData.empty() || userData == "/")
        userData = folderFromText(writableLocation(QStandardPaths::AppDataLocation));
    // Group 0 has an empty suffix and so is the base itself; with the base "/data", group 4
    // becomes "/data/SceneList". Variant 1 is filled by setMixerType.
    for (int32_t group = 0; group < kDataFolderGroups; ++group)
        m_DataFolders[group][0] = userData + kDataFolderNames[group];
}

void ZephraProductInfo::loadDeveloperSettings()
{
    const bool useHUI = settingSwitch("UseHUI");
    // 0 is off, 1 is on in the firmware, 2 is on in any other application. m_ApplicationType must
    // be set by then.
    m_Developer.huiMode = !useHUI ? 0 : m_ApplicationType == kFirmware ? 1 : 2;
    m_Developer.huiPort = unsignedFromText(setting(kSettingGroup, "HUIPort", "0"), 0);
    m_Developer.huiBaudRate = unsignedFromText(setting(kSettingGroup, "HUIBaudRate", "115200"), 115200);
    m_Developer.debugOutputLevel = debugOutputLevelFromText(setting(kSettingGroup, "DebugOutputLevel", "2"));
    m_Developer.startupDiagnosis = settingSwitch("StartupDiag");
    m_Developer.splashOnEmulator = settingSwitch("ShowSplashOnEmu");
    m_Developer.splashTimeCode = settingSwitch("ShowSplashTimecode");
    m_Developer.dummyMetersOnEmulator = settingSwitch("ShowDummyMeterOnEmu");
}

void ZephraProductInfo::loadNetworkPortNames()
{
    // The host's interfaces only supply fallbacks. With a single interface "en0" and neither key
    // set, the ports are "en0" and "eth1".
    const std::array<std::string, 2> defaults = defaultNetworkPortNames(hostInterfaceNames());
    m_EtherPortNames[0] = setting(kSettingGroup, "EtherPortEmu", defaults[0].c_str());
    m_EtherPortNames[1] = setting(kSettingGroup, "EtherPortDanteEmu", defaults[1].c_str());
}

int32_t ZephraProductInfo::setMixerType(int32_t type)
{
    TMSMutexLocker guard(m_Lock.load());
    // Only types above 6 are refused. Type 3 or -1 returns 0 but makes the current type 0.
    if (type > kMaxMixerType)
        return kFailed;
    m_CurrentMixerType = isSelectableMixerType(type) ? type : 0;
    // The base does not depend on the type. With the base "/sys", fonts are in "/sys/Font" and the
    // factory scene lists in "/sys/FactoryPreset/SceneList".
    const std::string base = settingFolder("SystemDataPath", ".");
    m_DescriptorPath = base + "/Descriptor";
    m_FontPath = base + "/Font";
    m_OpeningPath = base + "/Opening";
    m_HelpPath = base + "/Help";
    const std::string factoryBase = base + "/FactoryPreset";
    for (int32_t group = 0; group < kDataFolderGroups; ++group)
        m_DataFolders[group][1] = factoryBase + kDataFolderNames[group];
    return 0;
}

int32_t ZephraProductInfo::getMixerType(int32_t slot) const
{
    TMSMutexLocker guard(m_Lock.load());
    switch (slot) {
    case kDetectedType:
        return m_DetectedMixerType;
    case kReservedType:
        return m_ReservedMixerType;
    default:
        return m_CurrentMixerType;
    }
}

const char* ZephraProductInfo::getMixerTypeName(int32_t slot) const
{
    // The lock is held only while the type is read; the name is a constant, so the returned
    // pointer stays valid.
    const int32_t type = getMixerType(slot);
    return type >= 0 && type <= kMaxMixerType ? kMixerTypeNames[type] : kMixerTypeNames[0];
}

int32_t ZephraProductInfo::getApplicationType() const
{
    TMSMutexLocker guard(m_Lock.load());
    return m_ApplicationType;
}

// Takes a reference so that the copy is made while the lock is held. A parameter passed by value
// would be copied before that, when load might be writing the member.
std::string ZephraProductInfo::copyLocked(const std::string& text) const
{
    TMSMutexLocker guard(m_Lock.load());
    return text;
}

std::string ZephraProductInfo::getDataFolder(int32_t group, int32_t variant) const
{
    if (group < 0 || group >= kDataFolderGroups || variant < 0 || variant >= kDataFolderVariants)
        return std::string();
    return copyLocked(m_DataFolders[group][variant]);
}

std::string ZephraProductInfo::getUserDataPath() const
{
    return getDataFolder(0, 0);
}

std::string ZephraProductInfo::getDescriptorPath() const
{
    return copyLocked(m_DescriptorPath);
}

std::string ZephraProductInfo::getFontPath() const
{
    return copyLocked(m_FontPath);
}

std::string ZephraProductInfo::getOpeningPath() const
{
    return copyLocked(m_OpeningPath);
}

std::string ZephraProductInfo::getHelpPath() const
{
    return copyLocked(m_HelpPath);
}

std::string ZephraProductInfo::getStoragePath() const
{
    return copyLocked(m_StoragePath);
}

std::string ZephraProductInfo::getFirmwarePath() const
{
    return copyLocked(m_FirmwarePath);
}

std::string ZephraProductInfo::getEtherPortName(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_EtherPortNames.size()))
        return std::string();
    return copyLocked(m_EtherPortNames[index]);
}

bool ZephraProductInfo::isMMSExplorerEnabled() const
{
    TMSMutexLocker guard(m_Lock.load());
    return m_MMSExplorer;
}

bool ZephraProductInfo::isTestRecPlayEnabled() const
{
    TMSMutexLocker guard(m_Lock.load());
    return m_TestRecPlay;
}

bool ZephraProductInfo::isDebugConsoleEnabled() const
{
    TMSMutexLocker guard(m_Lock.load());
    return m_DebugConsole;
}

std::string ZephraProductInfo::getDebugConsoleAddress() const
{
    return copyLocked(m_DebugConsoleAddress);
}

bool ZephraProductInfo::isCpuLoadEnabled() const
{
    TMSMutexLocker guard(m_Lock.load());
    return m_CpuLoad;
}

bool ZephraProductInfo::getSpareFlag() const
{
    TMSMutexLocker guard(m_Lock.load());
    return m_SpareFlag;
}

ZephraProductInfo::DeveloperSettings ZephraProductInfo::getDeveloperSettings() const
{
    TMSMutexLocker guard(m_Lock.load());
    // The whole struct is copied under the lock, so its fields come from one load and not from a
    // mix of two.
    return m_Developer;
}

std::string ZephraProductInfo::getSheetVersion() const
{
    return copyLocked(m_SheetVersion);
}

uint32_t ZephraProductInfo::getVersion(int32_t index) const
{
    TMSMutexLocker guard(m_Lock.load());
    return m_Versions.getVersion(index);
}

std::string ZephraProductInfo::getVersionText(int32_t index) const
{
    TMSMutexLocker guard(m_Lock.load());
    return m_Versions.getText(index);
}

int32_t ZephraProductInfo::getVersionString(int32_t index, std::string& text) const
{
    // Held while the table answers, because load rewrites the table under the same lock.
    TMSMutexLocker guard(m_Lock.load());
    return m_Versions.getVersionString(index, text);
}

} // namespace ZEPHRA
