#pragma once

#include "ZephraCore/ZephraVersionTable.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace FILECACHE {
class IniFile;
}
namespace TMS {
class TMSMutex;
}

namespace ZEPHRA {

// The process-wide product settings: application type, current mixer type, the system-data,
// user-data and storage folders, network port names, developer switches and the component
// versions. Read from "SystemSetting.ini" in the working directory (and, except in the editor,
// the one-line model file "TZ8.model"); nothing writes them back.
//
// Every accessor holds the recursive lock "ProductInfo" for its duration. Used before
// initialize (no lock yet) an accessor reports a consistency failure and runs unlocked.
class ZephraProductInfo {
public:
    enum ApplicationType : int32_t { kOtherApplication = 0, kFirmware = 1, kFaderInspection = 2, kEditor = 3 };
    enum MixerTypeSlot : int32_t { kCurrentType = 0, kDetectedType = 1, kReservedType = 2 };
    static constexpr int32_t kMaxMixerType = 6;
    static constexpr int32_t kDataFolderGroups = 8;
    static constexpr int32_t kDataFolderVariants = 2; // 0 user data, 1 factory presets
    static constexpr const char* kDebugConsoleLoopback = "127.0.0.1";

    // Settings that only a developer looks at; none of them changes what the editor does.
    struct DeveloperSettings {
        int32_t huiMode = 0;
        uint32_t huiPort = 0;
        uint32_t huiBaudRate = 115200;
        int32_t debugOutputLevel = 0;
        bool startupDiagnosis = false;
        bool splashOnEmulator = false;
        bool splashTimeCode = false;
        bool dummyMetersOnEmulator = false;
    };

    static ZephraProductInfo& getInstance();

    // Creates the lock and loads (the load result is not passed on); 0x80000000 when already
    // initialised or the lock cannot be made.
    int32_t initialize();
    // Deletes the lock.
    int32_t finalize();
    // Reads "SystemSetting.ini" and the model file; 0x80000000 (reported, nothing set) when the
    // settings file is missing or cannot be read.
    int32_t load();

    // The current type becomes 5 or 6, any other type up to 6 makes it 0; the system-data
    // folders are rebuilt. 0x80000000 for a type above 6, which changes nothing.
    int32_t setMixerType(int32_t type);
    // kDetectedType, kReservedType (always 0), any other slot the current type.
    int32_t getMixerType(int32_t slot) const;
    // "---", "PZ6", "PZ4", "PZ2", "PZ-RACK", "TZ8S", "TZ8"; "---" outside 0..6.
    const char* getMixerTypeName(int32_t slot) const;
    static const char* getProductName() { return "TZ8"; }
    int32_t getApplicationType() const;

    // Empty for a group outside 0..7 or a variant outside 0..1.
    std::string getDataFolder(int32_t group, int32_t variant) const;
    std::string getUserDataPath() const;
    std::string getDescriptorPath() const;
    std::string getFontPath() const;
    std::string getOpeningPath() const;
    std::string getHelpPath() const;
    std::string getStoragePath() const;
    std::string getFirmwarePath() const;
    // 0 the console network, 1 the audio network; empty for any other index.
    std::string getEtherPortName(int32_t index) const;

    bool isMMSExplorerEnabled() const;
    bool isTestRecPlayEnabled() const;
    bool isDebugConsoleEnabled() const;
    // The IPv4 address the TCP debug console listens on: "DebugConsoleAddress" of group
    // "Setting", 127.0.0.1 when missing or not an IPv4 address (reported at load).
    std::string getDebugConsoleAddress() const;
    bool isCpuLoadEnabled() const;
    // No setting sets it.
    bool getSpareFlag() const;
    DeveloperSettings getDeveloperSettings() const;

    // The recorder views compare their list counts with it.
    static uint32_t getRecorderListLimit() { return 150; }
    // Two characters from the board revision inputs.
    std::string getSheetVersion() const;
    uint32_t getVersion(int32_t index) const;
    std::string getVersionText(int32_t index) const;
    int32_t getVersionString(int32_t index, std::string& text) const;

private:
    ZephraProductInfo();
    ~ZephraProductInfo();
    ZephraProductInfo(const ZephraProductInfo&) = delete;
    ZephraProductInfo& operator=(const ZephraProductInfo&) = delete;

    std::string setting(const char* group, const char* key, const char* fallback) const;
    bool settingSwitch(const char* key) const;
    std::string settingFolder(const char* key, const std::string& fallback) const;
    int32_t readDetectedMixerType() const;
    void loadVersions();
    void loadFolders();
    void loadDeveloperSettings();
    void loadNetworkPortNames();
    void loadDebugConsoleAddress();
    std::string copyLocked(const std::string& text) const;

    std::atomic<TMS::TMSMutex*> m_Lock { nullptr };
    std::unique_ptr<FILECACHE::IniFile> m_Settings;
    int32_t m_DetectedMixerType = 0;
    int32_t m_ReservedMixerType = 0;
    int32_t m_CurrentMixerType = 0;
    int32_t m_ApplicationType = kOtherApplication;
    ZephraVersionTable m_Versions;
    std::string m_SheetVersion;
    std::string m_FirmwarePath;
    std::string m_StoragePath;
    std::string m_DescriptorPath;
    std::string m_FontPath;
    std::string m_OpeningPath;
    std::string m_HelpPath;
    std::array<std::array<std::string, kDataFolderVariants>, kDataFolderGroups> m_DataFolders;
    std::array<std::string, 2> m_EtherPortNames;
    bool m_MMSExplorer = false;
    bool m_TestRecPlay = false;
    bool m_DebugConsole = false;
    std::string m_DebugConsoleAddress = kDebugConsoleLoopback;
    bool m_CpuLoad = false;
    bool m_SpareFlag = false;
    DeveloperSettings m_Developer;
};

} // namespace ZEPHRA
