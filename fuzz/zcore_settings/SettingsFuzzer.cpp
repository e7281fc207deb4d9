// Loads untrusted bytes as "SystemSetting.ini" (and their start as the model file "TZ8.model")
// into the product settings, then reads every setting back.
#include "TMS/tms.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "support/ScratchFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

constexpr size_t kModelBytes = 12;

// A relative name lands in the current working directory, so settings() has to run first and
// change into the scratch folder. Empty input still leaves an empty file, replacing the one from
// the previous input.
void writeFile(const char* name, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(name, "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

// The settings are read from the working directory: one folder of our own for the whole run.
ZEPHRA::ZephraProductInfo& settings()
{
    // The lambda runs once, on the first call, and changes the directory before the settings are
    // initialized. Later calls return the same object, so each load works on an instance that
    // earlier inputs have already used.
    static ZEPHRA::ZephraProductInfo& instance = []() -> ZEPHRA::ZephraProductInfo& {
        if (chdir(FuzzSupport::scratchFolder("zcore-settings").c_str()) != 0 || tmsInitialize() != 0)
            std::abort();
        ZEPHRA::ZephraProductInfo& info = ZEPHRA::ZephraProductInfo::getInstance();
        info.initialize();
        return info;
    }();
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZEPHRA::ZephraProductInfo& info = settings();
    writeFile("SystemSetting.ini", data, size);
    // Both files start with the same bytes: of a 100-byte input the model file gets the first 12,
    // while a 5-byte input goes whole into both.
    writeFile("TZ8.model", data, size < kModelBytes ? size : kModelBytes);
    // Refusing the files is a valid outcome; the checks below hold only for settings that loaded.
    if (info.load() != 0)
        return 0;

    const int32_t type = info.getMixerType(ZEPHRA::ZephraProductInfo::kCurrentType);
    if (type != 0 && type != 5 && type != 6)
        std::abort();
    if (info.getApplicationType() < 0 || info.getApplicationType() > 3)
        std::abort();
    for (int32_t group = 0; group < ZEPHRA::ZephraProductInfo::kDataFolderGroups; ++group) {
        if (info.getDataFolder(group, 0).empty())
            std::abort();
    }
    if (info.getUserDataPath() == "/" || info.getEtherPortName(0).empty())
        std::abort();
    std::string text;
    // The results are ignored; asking for each index only has to return without crashing.
    for (int32_t index = 0; index < 16; ++index)
        info.getVersionString(index, text);
    const auto developer = info.getDeveloperSettings();
    if (developer.debugOutputLevel < 0 || developer.debugOutputLevel > 2)
        std::abort();
    return 0;
}
