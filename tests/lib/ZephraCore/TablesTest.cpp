/*
 * Pins the fixed tables of the core library and the small functions that read them: the MMS
 * fields, the time zones, the default network port names and the system information items. Most
 * tests call a lookup directly and compare rows, including the index on either side of the table.
 * The time zone test swaps in its own setting function to see which offsets arrive. The last test
 * needs a running root thread, because the items are declared while that thread initializes.
 */
#include "ZephraCoreTestSupport.h"

#include "TMS/AbstractMessage.h"
#include "TMS/SystemThread.h"
#include "ZephraCore/ZephraMMSFieldTable.h"
#include "ZephraCore/ZephraMMSFieldInfo.h"
#include "ZephraCore/ZephraNetworkPorts.h"
#include "ZephraCore/ZephraSystemInfoItems.h"
#include "ZephraCore/ZephraTimeZones.h"
#include "klib/KVariant.h"

#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace ZEPHRA;
using namespace ZephraCoreTest;

namespace {

TEST(FieldTable, Rows)
{
    // Position is the contract here: each name and sync kind belongs to the row with the same
    // index. Both lists need 19 entries, the number of rows the loop visits.
    const std::vector<std::string> names = { "Mixing", "Processing", "FX", "Setup", "StaticSetup", "Security",
        "Volatile", "Status", "Calibration", "Property", "SceneList", "SceneStatus", "SceneInfo", "PresetInfo",
        "ProjectInfo", "ConsoleSetup", "Diagnostics", "ConsoleStatus", "Fading" };
    const std::vector<int32_t> syncKinds = { 2, 2, 2, 2, 0, 0, 3, 3, 0, 1, 2, 3, 0, 0, 0, 2, 0, 0, 0 };
    for (int32_t index = 0; index < 19; ++index) {
        const ZephraMMSFieldInfo* row = ZephraMMSFieldTable::getFieldInfo(index);
        // Has to be an assertion, since the next lines read through the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->index, index);
        EXPECT_EQ(row->fieldName, names[index]);
        EXPECT_EQ(row->syncKind, syncKinds[index]) << names[index];
        ASSERT_EQ(row->fileCount, 1u);
        EXPECT_EQ(std::string(row->files[0].rootName), names[index]);
        // The file name follows from the field name, for example "mms_Mixing.xml" for row 0.
        EXPECT_EQ(std::string(row->files[0].fileName), "mms_" + names[index] + ".xml");
    }
    EXPECT_STREQ(ZephraMMSFieldTable::getFieldInfo(0)->channelCode, "MIX");
    EXPECT_STREQ(ZephraMMSFieldTable::getFieldInfo(2)->channelCode, "FX");
    EXPECT_STREQ(ZephraMMSFieldTable::getFieldInfo(18)->fieldName, "Fading");
    // A row may have no channel code at all, so users of this field must expect a null pointer.
    EXPECT_EQ(ZephraMMSFieldTable::getFieldInfo(18)->channelCode, nullptr);
    EXPECT_EQ(ZephraMMSFieldTable::getFieldInfo(19), nullptr);
    EXPECT_EQ(ZephraMMSFieldTable::getFieldInfo(-1), nullptr);
}

TEST(FieldTable, CommunicationFilters)
{
    const ZephraMMSFieldInfo* setup = ZephraMMSFieldTable::getFieldInfo(3);
    EXPECT_EQ(setup->filterMode, ZephraMMSFieldInfo::kListedPathsNotSent);
    EXPECT_EQ(setup->filterPathCount, 0u) << "a mode without paths gets no filter";
    const ZephraMMSFieldInfo* consoleSetup = ZephraMMSFieldTable::getFieldInfo(15);
    EXPECT_EQ(consoleSetup->filterMode, ZephraMMSFieldInfo::kOnlyListedPathsSent);
    // Stops the test if the count is wrong, because entry 11 is read below.
    ASSERT_EQ(consoleSetup->filterPathCount, 12u);
    EXPECT_STREQ(consoleSetup->filterPaths[0], "Preference/Delay/Frame");
    EXPECT_STREQ(consoleSetup->filterPaths[11], "DAWRemote/DAWRemoteKeys/Enable");
    for (int32_t index : { 0, 1, 2, 4, 17, 18 })
        EXPECT_EQ(ZephraMMSFieldTable::getFieldInfo(index)->filterMode, ZephraMMSFieldInfo::kNoFilter);
}

TEST(TimeZones, Table)
{
    EXPECT_EQ(getTimeZoneCount(), 154);
    EXPECT_STREQ(getTimeZoneName(0), "Abu Dhabi");
    // Two places share a name, and the country in brackets keeps them apart for findTimeZone().
    EXPECT_STREQ(getTimeZoneName(75), "La Paz (Mexico)");
    EXPECT_STREQ(getTimeZoneName(76), "La Paz (Bolivia)");
    EXPECT_STREQ(getTimeZoneName(153), "Zagreb");
    EXPECT_EQ(getTimeZoneName(154), nullptr);
    EXPECT_EQ(getTimeZoneName(-1), nullptr);
    // The search wants the exact name: another case or a trailing space gives -1, and so do a null
    // pointer and a text longer than any name.
    EXPECT_EQ(findTimeZone("Tokyo"), 139);
    EXPECT_EQ(findTimeZone("tokyo"), -1);
    EXPECT_EQ(findTimeZone("Tokyo "), -1);
    EXPECT_EQ(findTimeZone(nullptr), -1);
    EXPECT_EQ(findTimeZone(std::string(300, 'x').c_str()), -1);
    // A name listed twice would give the same index for both rows, so one of them would fail.
    for (int32_t i = 0; i < getTimeZoneCount(); ++i)
        EXPECT_EQ(findTimeZone(getTimeZoneName(i)), i) << "names are unique";
}

// Lives outside the test because recordOffset() is a plain function and has no other place to
// store what it receives.
std::vector<int32_t> g_AppliedOffsets;
int32_t recordOffset(int32_t minutes)
{
    g_AppliedOffsets.push_back(minutes);
    // Differs from the 0 of the default setting, so a 7 from applyTimeZone() shows that this
    // function's result was passed back.
    return 7;
}

TEST(TimeZones, ApplyPassesTheOffsetOn)
{
    g_AppliedOffsets.clear();
    const TimeZoneSetting previous = setTimeZoneSetting(recordOffset);
    EXPECT_EQ(applyTimeZone("Tokyo", true), 7);
    EXPECT_EQ(applyTimeZone("Newfoundland", false), 7);
    EXPECT_EQ(applyTimeZone("Atlantis", true), kFailed);
    EXPECT_EQ(applyTimeZone(nullptr, false), kFailed);
    // Two entries for four calls: the unknown name and the null pointer were refused before the
    // setting function was reached.
    const std::vector<int32_t> expected = { 600, -240 };
    EXPECT_EQ(g_AppliedOffsets, expected);
    // The former setting must be back before the next check, which would otherwise get 7 from
    // recordOffset().
    setTimeZoneSetting(previous);
    EXPECT_EQ(applyTimeZone("Tokyo", false), 0) << "the default setting does nothing";
}

// Names are taken in list order for the first two ports. A missing one gets the default of its own
// position, so a single interface is followed by "eth1" and not "eth0", and a third name is
// ignored.
TEST(NetworkPorts, DefaultsFromTheInterfaceList)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(defaultNetworkPortNames(Names {}), (std::array<std::string, 2> { "eth0", "eth1" }));
    EXPECT_EQ(defaultNetworkPortNames(Names { "enp1s0" }), (std::array<std::string, 2> { "enp1s0", "eth1" }));
    EXPECT_EQ(defaultNetworkPortNames(Names { "a", "b", "c" }), (std::array<std::string, 2> { "a", "b" }));
}

// A root thread that declares the items as the application's root does.
class DeclaringRoot : public TMS::SystemThread {
public:
    DeclaringRoot()
        : TMS::SystemThread(1)
    {
    }
    // Releases the task only if it has an id, which covers a root that was never initialized.
    // Doing it here, and not in the base class, means that declared still exists while the task is
    // being released.
    ~DeclaringRoot() override
    {
        if (getTaskId() != kNoId)
            release();
    }
    // Starts at 1, meaning not declared yet, and then takes the result of the declaration. It is
    // atomic because the test polls it while the root's thread may be writing it.
    std::atomic<int32_t> declared { 1 };

protected:
    int32_t onInitialize(const TMS::ParameterMap& parameters) override
    {
        // The base class is initialized first, and its result is what the caller gets. The result
        // of the declaration is kept apart in declared, so the test can tell the two failures from
        // each other.
        const int32_t result = TMS::SystemThread::onInitialize(parameters);
        declared = declareSystemInfoItems(*this);
        return result;
    }
};

TEST(SystemInfoItems, TheRootDeclaresTheFifteenItems)
{
    DeclaringRoot root;
    ASSERT_EQ(root.initialize("System", 0, 0, 20000, 20000, 100, 0, TMS::AbstractMessage::emptyParameters()), 0);
    // A successful initialize() does not mean that the items are there yet, so the test polls
    // every 2 ms for up to 10 seconds. On a timeout declared is still 1 and the assertion after
    // the loop fails. The steady clock keeps the limit unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (root.declared == 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(root.declared, 0);
    const std::vector<std::string> names = { "ProductState", "RunMode", "DebugState", "PanelState/PNFD",
        "PanelState/IsProper", "MMSState", "DSPState", "HUIState", "GUIState", "EditorState", "UpdateState/MAIN",
        "UpdateState/PNFDC", "UpdateState/FPGA", "UpdateState/DSP", "UpdateState/DANTE" };
    for (const std::string& name : names) {
        KVariant value;
        EXPECT_EQ(root.getSystemInfo(value, name.c_str(), 0), 0) << name;
        bool ok = false;
        EXPECT_EQ(value.getInteger(&ok), 0) << name;
    }
    KVariant value;
    // An undeclared name must be refused; otherwise the successful reads above would not prove
    // that the items had been declared.
    EXPECT_NE(root.getSystemInfo(value, "SyncState", 0), 0);
}

} // namespace
