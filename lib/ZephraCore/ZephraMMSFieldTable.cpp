/*
 * Holds the constant description of each model field and hands out its rows by field index. Each
 * row is put together at compile time from a definition file entry and the field's synchronising
 * and filter rules. The tables are tied together by position alone, so a new field needs its place
 * in both and a larger kFieldCount.
 */
#include "ZephraCore/ZephraMMSFieldTable.h"

#include "ZephraCore/ZephraMMSFieldInfo.h"

namespace ZEPHRA {

namespace {

    // The position is the field index, and the root name also serves as the field name. A missing
    // entry would still compile and leave null names at the end.
    constexpr ZephraMMSFieldFile kFieldFiles[ZephraMMSFieldTable::kFieldCount] = {
        { "Mixing", "mms_Mixing.xml" },
        { "Processing", "mms_Processing.xml" },
        { "FX", "mms_FX.xml" },
        { "Setup", "mms_Setup.xml" },
        { "StaticSetup", "mms_StaticSetup.xml" },
        { "Security", "mms_Security.xml" },
        { "Volatile", "mms_Volatile.xml" },
        { "Status", "mms_Status.xml" },
        { "Calibration", "mms_Calibration.xml" },
        { "Property", "mms_Property.xml" },
        { "SceneList", "mms_SceneList.xml" },
        { "SceneStatus", "mms_SceneStatus.xml" },
        { "SceneInfo", "mms_SceneInfo.xml" },
        { "PresetInfo", "mms_PresetInfo.xml" },
        { "ProjectInfo", "mms_ProjectInfo.xml" },
        { "ConsoleSetup", "mms_ConsoleSetup.xml" },
        { "Diagnostics", "mms_Diagnostics.xml" },
        { "ConsoleStatus", "mms_ConsoleStatus.xml" },
        { "Fading", "mms_Fading.xml" },
    };

    // Of the console setup only these parameters go to a console live.
    constexpr const char* kConsoleSetupLivePaths[] = {
        "Preference/Delay/Frame",
        "UserDefinedKeys/BankSelect",
        "UserDefinedKeys/Bank/Key/Function",
        "UserDefinedKeys/Bank/Key/Parameter1",
        "UserDefinedKeys/Bank/Key/Parameter2",
        "UserDefinedKeys/Bank/Key/Option",
        "UserDefinedKeys/Bank/Key/FileName",
        "UserDefinedKeys/Bank/Key/FileHash",
        "Tap/Interval",
        "FaderBank/MasterStrip/Source",
        "FaderBank/CustomBank/ChStrip/Source",
        "DAWRemote/DAWRemoteKeys/Enable",
    };
    constexpr uint32_t kConsoleSetupLivePathCount = sizeof kConsoleSetupLivePaths / sizeof kConsoleSetupLivePaths[0];

    // Points files at a single element of kFieldFiles, hence the file count of 1. row(15, ...)
    // thus gets the name "ConsoleSetup" and the file mms_ConsoleSetup.xml. An index outside
    // kFieldFiles does not compile, because the table is evaluated as a constant.
    constexpr ZephraMMSFieldInfo row(int32_t index, const char* code, int32_t syncKind,
        int32_t filterMode = ZephraMMSFieldInfo::kNoFilter, const char* const* paths = nullptr, uint32_t pathCount = 0)
    {
        return { index, kFieldFiles[index].rootName, code, syncKind, &kFieldFiles[index], 1, filterMode, paths,
            pathCount };
    }

    using S = ZephraMMSFieldInfo;

    // The first argument must equal the row's position: getFieldInfo picks by position, while row
    // picks the file by that argument. Nothing checks that the two agree.
    constexpr ZephraMMSFieldInfo kFieldTable[ZephraMMSFieldTable::kFieldCount] = {
        row(0, "MIX", S::kMemoriesChosenDirection),
        row(1, "PRC", S::kMemoriesChosenDirection),
        row(2, "FX", S::kMemoriesChosenDirection),
        row(3, "SUP", S::kMemoriesChosenDirection, S::kListedPathsNotSent),
        row(4, "STA", S::kNeverSynchronized),
        row(5, "SEC", S::kNeverSynchronized),
        row(6, "VOL", S::kMemoriesFromConsole),
        row(7, "STS", S::kMemoriesFromConsole),
        row(8, "CAL", S::kNeverSynchronized),
        row(9, "PRO", S::kTemporaryFromConsole),
        row(10, "SCL", S::kMemoriesChosenDirection),
        row(11, "SCS", S::kMemoriesFromConsole),
        row(12, "SCN", S::kNeverSynchronized),
        row(13, "PST", S::kNeverSynchronized),
        row(14, "PRJ", S::kNeverSynchronized),
        row(15, "CST", S::kMemoriesChosenDirection, S::kOnlyListedPathsSent, kConsoleSetupLivePaths,
            kConsoleSetupLivePathCount),
        row(16, "DIG", S::kNeverSynchronized),
        row(17, "CSS", S::kNeverSynchronized),
        row(18, nullptr, S::kNeverSynchronized),
    };

} // namespace

const ZephraMMSFieldInfo* ZephraMMSFieldTable::getFieldInfo(int32_t fieldIndex)
{
    // Both -1 and 19 give null, so callers must test the result. A returned row lives as long as
    // the program and is not to be freed.
    if (fieldIndex < 0 || fieldIndex >= kFieldCount)
        return nullptr;
    return &kFieldTable[fieldIndex];
}

} // namespace ZEPHRA
