// The commands "Sync" sends on as console events, the console events it answers, and the model's
// changes and bank files it passes to the console.
#include "SyncThreadFixture.h"

#include "devctrl/IFacade.h"
#include "devctrl/MMSBroker.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace EditorSyncTest {
namespace {

// Three commands that should stay silent are posted first, then three that each stand for one
// console event. The texts the console received are compared at the end, so both the event names
// and the field names inside them are pinned.
TEST_F(SyncThreadTest, CommandsSendTheirEventsAndOthersSendNothing)
{
    connectFully("ClientToServer");
    // Taken after connecting, so the waits below measure growth from this point and not from an
    // empty list.
    const size_t before = m_Console->events().size();
    // Differs from the recall posted further down only in Status: the event is expected for Start,
    // not for End.
    post(command("Scene", { { "Operation", "Recall" }, { "Status", "End" }, { "NumberString", "7" } }));
    post(command("Scene", { { "Operation", "RecallUndo" }, { "Status", "Start" } }));
    post(command("SendSynchronized"));
    post(command("Scene", { { "Operation", "Recall" }, { "Status", "Start" }, { "NumberString", "7" } }));
    ASSERT_TRUE(eventually([&] { return m_Console->events().size() > before; }));
    post(command("Transport", { { "Operation", "Play" }, { "FileName", "a.wav" } }));
    ASSERT_TRUE(eventually([&] { return m_Console->events().size() > before + 1; }));
    post(command("PlayList", { { "Operation", "Sort" }, { "ModeName", "Name" }, { "Direction", "Up" } }));
    ASSERT_TRUE(eventually([&] { return m_Console->events().size() > before + 2; }));
    std::vector<std::pair<std::string, std::string>> sent;
    // These two names are left out so that they cannot land among the three events compared below.
    for (const auto& event : m_Console->eventsWithTexts())
        if (event.first != "KeepAlive" && event.first != "NotifySyncStatus")
            sent.push_back(event);
    // Stops the test here with fewer than three events, where end() - 3 would point before the
    // beginning.
    ASSERT_GE(sent.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> last(sent.end() - 3, sent.end());
    EXPECT_EQ(last[0], std::make_pair(std::string("RecallScene"), std::string("NUMBER:7")));
    // Fields travel under the console's own keys, separated by a space: Operation becomes OPERATE
    // and FileName becomes FILENAME.
    EXPECT_EQ(last[1], std::make_pair(std::string("Transport"), std::string("OPERATE:Play FILENAME:a.wav")));
    EXPECT_EQ(last[2], std::make_pair(std::string("PlayList"), std::string("OPERATE:Sort MODE:Name DIR:Up")));
}

TEST_F(SyncThreadTest, ConsoleEventsAreAnsweredByName)
{
    struct Case {
        const char* name;
        int32_t result;
    };
    // The null name belongs to the table too: it has to be refused like an unknown one.
    const Case cases[] = { { "KeepAlive", 0 }, { "onSynchronized", 0 }, { "Unknown", kFailed }, { nullptr, kFailed } };
    for (const Case& c : cases) {
        // Starts at 1, so an expected 0 can only have been written by the call.
        int32_t result = 1;
        // The lambda writes a local by reference that is read right after, so this relies on
        // runOnThread returning only once the lambda has run.
        ASSERT_TRUE(m_Sync.runOnThread([&] { result = m_Sync.execute(240, c.name, ""); }));
        EXPECT_EQ(result, c.result) << (c.name != nullptr ? c.name : "null");
    }
    // Advances the state but is not answered.
    int32_t result = 0;
    ASSERT_TRUE(m_Sync.runOnThread([&] { result = m_Sync.execute(240, "onSetClientType", ""); }));
    EXPECT_EQ(result, kFailed);
}

TEST_F(SyncThreadTest, SelectedChannelsFromTheModelGoToTheConsoleBelow224Only)
{
    MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress toConsole(&fields, MMSFUNC::FieldCollectionForPZ::kStaticSetupRow, "StaticSetup",
        "Editor/Synchronize/SyncSelectedCH/EditorToConsole");
    MMSFUNC::MMSAddress selected(
        &fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, "ConsoleSetup", "Common/SelectedCH");
    // Switched on before connecting, so that the connection already runs in the direction under
    // test.
    ASSERT_EQ(toConsole.setValue(KVariant(static_cast<int32_t>(1)), 0), 0);
    connectFully("ClientToServer");
    auto selections = [&] {
        std::vector<std::string> texts;
        for (const auto& event : m_Console->eventsWithTexts())
            if (event.first == "ChangeSelectedCH")
                texts.push_back(event.second);
        return texts;
    };
    // The connection itself sends the selection once in this direction.
    ASSERT_TRUE(eventually([&] { return selections().size() == 1; }));
    // Each channel is taken in before the next is written, so none hides another; the last one
    // sent shows that everything sent before it has arrived.
    for (uint32_t channel : { 224u, 5u, 223u }) {
        ASSERT_EQ(selected.setValue(KVariant(channel), 0), 0);
        // Setting the event only announces the change; the empty call after it gives the thread a
        // further turn to take it in.
        ASSERT_TRUE(m_Sync.runOnThread([&] { m_Sync.setUserEvent(ZephraClientSyncThread::kModelEvent); }));
        ASSERT_TRUE(m_Sync.runOnThread([] {}));
    }
    const std::vector<std::string> sent { "CHINFO:5", "CHINFO:223" };
    ASSERT_TRUE(eventually([&] { return selections().size() >= 1 + sent.size(); }));
    const std::vector<std::string> texts = selections();
    // The first text is the one from connecting and is skipped. Had 224 been sent, it would stand
    // in front of 5, as it was written first, and the lists would differ.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), sent);
    ASSERT_EQ(toConsole.setValue(KVariant(static_cast<int32_t>(0)), 0), 0);
}

// Partner values the link plug-ins write (change kind 1) are computed by the console's own
// plug-ins: only the addressed values travel as live changes.
TEST_F(SyncThreadTest, LinkChangesAreNotSentAsLiveChanges)
{
    connectFully("ClientToServer");
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    DeviceControl::IFacade* editor = nullptr;
    ASSERT_EQ(broker->openFacade(&editor, "Mixing", 0, 0, 1, 0x7E000000u), 0);
    const char* path = "InputChannel/Fader/Level";
    const auto write = [&](uint32_t channel, int32_t level, uint8_t flags) {
        const uint32_t indexes[] = { channel, 0, 0 };
        // The path length counts the terminating null, hence the + 1; 3 is the number of indexes,
        // of which only the first, the channel, varies.
        EXPECT_GE(editor->setValueByPath(KVariant(level), nullptr, path, static_cast<uint32_t>(std::strlen(path) + 1),
                      indexes, 3, 7, 0, 0, flags, nullptr),
            0);
    };
    const auto onConsole = [&](uint32_t channel) {
        const uint32_t indexes[] = { channel, 0, 0 };
        KVariant value;
        m_Console->writer(0)->getValueByPath(
            &value, nullptr, nullptr, path, static_cast<uint32_t>(std::strlen(path) + 1), indexes, 3, 0);
        return value.getInteger();
    };
    constexpr uint8_t kLinkWrite = 0x04;
    // The link change is written before the plain one: once -2345 has reached channel 4, a -1234
    // sent for channel 3 should have arrived as well, so channel 3 is checked without a further
    // wait.
    write(3, -1234, kLinkWrite);
    write(4, -2345, 0);
    ASSERT_TRUE(m_Sync.runOnThread([&] { m_Sync.setUserEvent(ZephraClientSyncThread::kModelEvent); }));
    EXPECT_TRUE(eventually([&] { return onConsole(4) == -2345; })) << "a plain change travels";
    EXPECT_NE(onConsole(3), -1234) << "a link change stays";
    EXPECT_EQ(broker->closeFacade(&editor, "Mixing"), 0);
}

TEST_F(SyncThreadTest, LibrarySyncOffKeepsTheLibraryBanksButNotTheSceneBanksFromTheConsole)
{
    connectFully("ClientToServer");
    post(command("LibSync", { { "Switch", "Off" } }));
    const std::string userData = s_UserData->path();
    const std::string preset = "0123456789ABCDEF0123456789ABCDEF.tz8p";
    const std::string scene = "FEDCBA9876543210FEDCBA9876543210.tz8s";
    // The stream is a temporary, so the file is written out and closed at the end of the
    // statement.
    std::ofstream(userData + "/Library/BankA/" + preset) << "preset";
    std::ofstream(userData + "/SceneList/BankA/" + scene) << "scene";
    // The scene is written after the preset, and its arrival shows that bank files are being
    // passed on at all; without it, the missing preset would prove nothing.
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(m_Console->bankFolder(0) + "/" + scene); }));
    // An absence cannot be waited for, so the preset gets this extra time to turn up wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(m_Console->bankFolder(2) + "/" + preset));
    // Both files are taken out of the user data again, so that they are not found there as bank
    // entries afterwards.
    std::filesystem::remove(userData + "/Library/BankA/" + preset);
    std::filesystem::remove(userData + "/SceneList/BankA/" + scene);
}

} // namespace
} // namespace EditorSyncTest
