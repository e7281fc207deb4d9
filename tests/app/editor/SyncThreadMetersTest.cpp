// The console's meters reach the meter pool: blocks go to their point of the right kind, and unicast
// meters are asked for while connected.
#include "SyncThreadFixture.h"

#include "KMDP/IClientMeterDataAccessor.h"
#include "KMDP/kmdp_ports.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "meterpool/MeterGroup.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace EditorSyncTest {
namespace {

TEST_F(SyncThreadTest, MeterBlocksGoToTheirPointOfTheRightKind)
{
    ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
    int32_t withPeaks = -1;
    int32_t otherKind = -1;
    for (int32_t point = 0; point < ZEPHRA::ZephraMeterPool::kCategoryCount; ++point) {
        const METERPOOL::MeterGroup* group = pool.group(static_cast<uint32_t>(point));
        if (group == nullptr)
            continue;
        if (withPeaks < 0 && (group->kind() == 1 || group->kind() == 2) && group->hasPeaks())
            withPeaks = point;
        if (otherKind < 0 && group->kind() == 3)
            otherKind = point;
    }
    ASSERT_GE(withPeaks, 0);
    ASSERT_GE(otherKind, 0);
    const uint8_t data[2] = { 100, 120 };
    struct Case {
        uint8_t control;
        int32_t point;
        int32_t result;
    };
    const Case cases[] = {
        { 0x80, withPeaks, 0 }, // levels, another block follows
        { 0x01, withPeaks, 0 }, // peaks
        { 0x02, withPeaks, kFailed }, // levels of the other kind
        { 0x02, otherKind, 0 },
        { 0x00, otherKind, kFailed },
        { 0x03, withPeaks, kFailed },
        { 0x00, 91, kFailed },
        { 0x00, 255, kFailed },
    };
    for (const Case& c : cases) {
        KMDP::KMDPBlockHeader header {};
        header.control = c.control;
        header.type = static_cast<uint8_t>(c.control & 0x1F);
        header.meterPoint = static_cast<uint8_t>(c.point);
        header.elementCount = 2;
        int32_t result = 1;
        ASSERT_TRUE(m_Sync.runOnThread([&] { result = m_Sync.putMeterBlock(&header, data, sizeof data); }));
        EXPECT_EQ(result, c.result) << int(c.control) << " at " << c.point;
    }
    // Positions past the point's end are left out, not written beyond it.
    KMDP::KMDPBlockHeader past {};
    past.meterPoint = static_cast<uint8_t>(withPeaks);
    past.firstElement = 0xFFFF;
    past.elementCount = 2;
    int32_t result = 1;
    ASSERT_TRUE(m_Sync.runOnThread([&] { result = m_Sync.putMeterBlock(&past, data, sizeof data); }));
    EXPECT_EQ(result, 0);
}

TEST_F(SyncThreadTest, UnicastMetersAreAskedForAndReachTheMeterPool)
{
    MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress unicast(
        &fields, MMSFUNC::FieldCollectionForPZ::kStaticSetupRow, "StaticSetup", "Editor/LevelMeter/Unicast/On");
    ASSERT_EQ(unicast.setValue(KVariant(static_cast<uint32_t>(1)), 0), 0);
    connectFully("ServerToClient");

    // Asked for on reaching Synchronized, then once a period.
    const auto requests = [&] {
        int count = 0;
        for (const auto& [name, text] : m_Console->eventsWithTexts()) {
            if (name == "RequestMeter") {
                EXPECT_EQ(text, "metertype:unicast operation:start target:all interval:30 duration:10000");
                ++count;
            }
        }
        return count;
    };
    EXPECT_TRUE(eventually([&] { return requests() == 1; }));
    SyncTest::g_clockOffset += 8000;
    EXPECT_TRUE(eventually([&] { return requests() == 2; }));

    ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
    int32_t point = -1;
    for (int32_t each = 0; each < ZEPHRA::ZephraMeterPool::kCategoryCount && point < 0; ++each) {
        const METERPOOL::MeterGroup* group = pool.group(static_cast<uint32_t>(each));
        if (group != nullptr && group->kind() == 1)
            point = each;
    }
    ASSERT_GE(point, 0);
    const uint8_t rest = pool.group(static_cast<uint32_t>(point))->level(0);
    // From the console 127.0.0.1, product "TZ8": one block of levels for the point's first meter.
    std::vector<uint8_t> datagram = { 'K', 'M', 'D', 'P', 127, 0, 0, 1, 0, 0, 0, 0, 'T', 'Z', '8', 0, 0, 0, 0, 0 };
    const std::vector<uint8_t> block = { 0x00, static_cast<uint8_t>(point), 0, 0, 0, 0, 0, 1, 100 };
    datagram.insert(datagram.end(), block.begin(), block.end());
    const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(sender, 0);
    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    target.sin_port = htons(KMDP::meterPort(true));
    EXPECT_TRUE(eventually([&] {
        ::sendto(sender, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return pool.group(static_cast<uint32_t>(point))->level(0) == 100;
    }));
    ::close(sender);

    post(command("Disconnect"));
    ASSERT_TRUE(reachesState(0));
    EXPECT_EQ(pool.group(static_cast<uint32_t>(point))->level(0), rest) << "levels reset on disconnection";
    ASSERT_EQ(unicast.setValue(KVariant(static_cast<uint32_t>(0)), 0), 0);
}

} // namespace
} // namespace EditorSyncTest
