/*
 * Runs API calls, linked fader writes and manager update passes on three threads at once, while a
 * plug-in queries the API from inside the writes. The threads must finish within a time bound,
 * which turns a deadlock into a failure instead of a hang. Afterwards one more pass settles the
 * state, and the manager's group tables are compared with the group ids in the model.
 */
#include "LinkedConsole.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkAPI.h"
#include "klib/KVariant.h"
#include "mms/IField.h"
#include "mms/ILinkPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using LinkTest::kMixing;
using LinkTest::LinkedConsole;
using MMSFUNC::ChannelLinkAPI;

constexpr int kRounds = 300;
constexpr auto kTimeBound = std::chrono::seconds(60);

// A link node that asks the API for the written channel's group inside every write, as the
// delay and stereo links do.
class QueryingPlugin : public LinkTest::TestLinkPlugin {
public:
    // Runs on the thread that is writing the field, so the API is entered from inside a write.
    // assignGroup nests the other way round, writing the field from inside the API, and the test
    // needs both orders to occur.
    int32_t onChanged(const KVariant&, const KVariant*, uint32_t element, const uint32_t*, const uint32_t*, uint32_t,
        MMS::ILinkReason*, MMS::MMS_PLUGIN_STRUCT*) override
    {
        bool off = false;
        if (ChannelLinkAPI::getInstance().groupOfChannel(&off, 0, static_cast<int32_t>(element)) >= 0)
            ++queries;
        return 0;
    }

    std::atomic<int> queries { 0 };
};

TEST(ConcurrentLinkTest, ApiWritesAndUpdatePassesRunTogether)
{
    LinkedConsole console;
    // The field calls its plugins when it goes: the plugin outlives it.
    QueryingPlugin plugin;
    const std::unique_ptr<MMS::Field> prepared = LinkTest::preparedMixingField();
    // Plug-ins are registered between preparing the field and endConfigure. The length 13 counts
    // the terminating zero of the 12-letter path.
    ASSERT_GE(prepared->registerPluginByPath(&plugin, nullptr, "InputChannel", 13), 0);
    ASSERT_GE(prepared->endConfigure(1), 0);
    // Must precede the writes below: the console helpers look the field up through the overlay,
    // and would otherwise write to the shipped Mixing field.
    console.overlay.mixing = prepared.get();
    for (int32_t channel = 0; channel < 6; ++channel)
        console.setGroup(0, channel, 1);
    for (const char* key : { "ChannelLink/Input/Fader", "ChannelLink/Input/ChannelOn" })
        console.setSwitch(1, key, 0, 1);
    console.start();
    ChannelLinkAPI& api = ChannelLinkAPI::getInstance();
    ASSERT_EQ(api.initialize(&console.overlay, console.manager.get(), 0, 0), 0);

    std::atomic<int> finished { 0 };
    std::atomic<int> failures { 0 };
    std::thread setupView([&] {
        for (int i = 0; i < kRounds; ++i) {
            // The channel and group repeat together every four rounds: channels 6 and 8 go to
            // group 1, channels 7 and 9 to group 2.
            if (api.assignGroup(0, 6 + i % 4, 1 + i % 2) < 0 || api.setSwitch(0, 1 + i % 2, "Fader", 0, 1) < 0)
                ++failures;
            api.groupOfChannel(nullptr, 0, i % 16);
        }
        ++finished;
    });
    std::thread writer([&] {
        for (int i = 0; i < kRounds; ++i) {
            // Channel 0 is in group 1 with Fader on, so each new level, from 0 down to -4900, is
            // also carried to the other members.
            if (console.write(kMixing, "InputChannel/Fader/Level", { 0 }, -100 * (i % 50)) < 0)
                ++failures;
        }
        ++finished;
    });
    std::thread deviceControl([&] {
        for (int i = 0; i < kRounds; ++i)
            console.pass();
        ++finished;
    });
    const auto deadline = std::chrono::steady_clock::now() + kTimeBound;
    while (finished.load() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Joining a blocked thread would hang, and destroying a joinable one terminates the process
    // anyway, so the failure is recorded first and the run is aborted.
    if (finished.load() < 3) {
        ADD_FAILURE() << "the three threads did not finish in time (a lock-order deadlock?)";
        std::abort();
    }
    setupView.join();
    writer.join();
    deviceControl.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(plugin.queries.load(), 0);

    // Picks up group changes made after the device-control thread's last pass; without it the
    // tables could lag behind the model.
    console.pass();
    for (int32_t group = 1; group < MMSFUNC::kLinkGroups; ++group) {
        std::vector<int32_t> expected;
        for (uint32_t channel = 0; channel < 16; ++channel) {
            const int32_t id = console.read(kMixing, "InputChannel/ChannelLink/GroupId", { channel });
            if (id == group)
                expected.push_back(MMSFUNC::ChannelLinkManager::memberWord(0, static_cast<int32_t>(channel)));
            // The reverse lookup must agree with the model for ungrouped channels too, where both
            // give 0.
            EXPECT_EQ(console.manager->groupOf(nullptr, 0, static_cast<int32_t>(channel)), id) << channel;
        }
        EXPECT_EQ(console.members(group), expected) << group;
    }
    ASSERT_GE(console.write(kMixing, "InputChannel/Fader/On", { 0 }, 1), 0);
    // The low 24 bits of a member word are the channel number.
    for (int32_t word : console.members(1))
        EXPECT_EQ(console.read(kMixing, "InputChannel/Fader/On", { static_cast<uint32_t>(word & 0xFFFFFF) }), 1);
    EXPECT_EQ(api.finalize(), 0);
    // Locals go in reverse order, so the prepared field is destroyed before the console. The
    // manager works on that field and has to be dropped first.
    console.manager.reset();
}

} // namespace
