/*
 * Clicks user-defined keys on the panel and checks the DAW events they send, the bank and key mode
 * they write, and their LEDs. A test assigns keys or writes parameters, drains, operates the
 * panel, and compares the commands recorded by a thread named "MIDI". That record grows through a
 * whole test, so expected counts are totals and not the events of the last click. Selected bank 6
 * is DAW mode, where the panel keys have fixed DAW functions instead of the user's assignments.
 */
#include "KeyClassesFixture.h"

#include "ZephraUDKey/Classes/ZephraUDKeyDAWRemote.h"

#include <gtest/gtest.h>

namespace KeyClassesTest {
namespace {

    using Lines = std::vector<std::string>;

    const std::string kSelectedBank = "/ConsoleSetup/FaderBank:0/SelectedBank:0";
    const std::string kEnable = "/ConsoleSetup/DAWRemote:0/DAWRemoteKeys:0/Enable:0";
    // 0 makes keys A and B move by bank, 1 by channel.
    const std::string kKeyMode = "/ConsoleSetup/DAWRemote:0/DAWRemoteKeys:0/KeyMode1_2:0";

    // Builds the exact command text expected. A click gives two of them, State=1 for the press and
    // State=0 for the release.
    std::string event(const char* operation, int state)
    {
        return std::string("0x00000000 CommandName=DAW_EVENT Operation=") + operation
            + " State=" + std::to_string(state);
    }

    // A thread named "MIDI" records what the keys send.
    class DAWRemoteKeysTest : public KeyClassesFixture {
    protected:
        void SetUp() override
        {
            KeyClassesFixture::SetUp();
            // The name matters: without a thread called "MIDI" the events are dropped, as the last
            // test shows.
            ASSERT_TRUE(m_midi.run("MIDI"));
        }
        Lines received(size_t count)
        {
            // Waits for at least count commands, then returns everything recorded, so surplus
            // commands show up in the caller's comparison.
            EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return m_midi.received().size() >= count; }));
            return m_midi.received();
        }

        ConsoleGUITest::RecordingThread m_midi;
    };

    TEST_F(DAWRemoteKeysTest, KeysAAndBSendTheBankOrChannelPairByKeyMode)
    {
        // Key A gets a user function on purpose: in DAW mode it must send BANK_LEFT instead.
        assign(0, "SCENE", "INC");
        write(kSelectedBank, KVariant(uint32_t(6)));
        write(kKeyMode, KVariant(int32_t(0)));
        drain();
        clickPanel(0);
        EXPECT_EQ(received(2), (Lines { event("BANK_LEFT", 1), event("BANK_LEFT", 0) }));
        write(kKeyMode, KVariant(int32_t(1)));
        clickPanel(1);
        clickPanel(2);
        // Six in total: two from the first click, two from key B in the channel role and two from
        // the third key.
        EXPECT_EQ(received(6),
            (Lines { event("BANK_LEFT", 1), event("BANK_LEFT", 0), event("CH_RIGHT", 1), event("CH_RIGHT", 0),
                event("REW", 1), event("REW", 0) }));
    }

    TEST_F(DAWRemoteKeysTest, PanelKeySixTogglesTheKeyModeOnReleaseAndTheLEDsFollow)
    {
        write(kEnable, KVariant(uint32_t(1)));
        write(kKeyMode, KVariant(int32_t(0)));
        write("/ConsoleStatus/DAWRemote:0/Switch:0/BankDown:0", KVariant(uint32_t(0)));
        write("/ConsoleStatus/DAWRemote:0/Switch:0/ChannelDown:0", KVariant(uint32_t(1)));
        drain();
        pressPanel(6);
        // The press alone must not change the mode; the toggle comes with the release.
        EXPECT_EQ(integer(kKeyMode), 0);
        releasePanel(6);
        EXPECT_EQ(integer(kKeyMode), 1);
        EXPECT_TRUE(m_midi.received().empty()) << "mode change sends nothing";

        // ChannelDown is already 1 from before the mode change. Going through 0 makes the next
        // write a real change for the LED to follow.
        write("/ConsoleStatus/DAWRemote:0/Switch:0/ChannelDown:0", KVariant(uint32_t(0)));
        write("/ConsoleStatus/DAWRemote:0/Switch:0/ChannelDown:0", KVariant(uint32_t(1)));
        drain();
        EXPECT_EQ(led(0), 1) << "key A shows CH_LEFT in the channel role";
        write("/ConsoleStatus/DAWRemote:0/Switch:0/BankDown:0", KVariant(uint32_t(0)));
        drain();
        EXPECT_EQ(led(0), 1) << "the bank entry writes nothing in the channel role";

        // A second click toggles back to 0, and key A sends bank moves again.
        clickPanel(6);
        EXPECT_EQ(integer(kKeyMode), 0);
        clickPanel(0);
        EXPECT_EQ(received(2), (Lines { event("BANK_LEFT", 1), event("BANK_LEFT", 0) }));

        write("/ConsoleStatus/DAWRemote:0/Transport:0/Play:0", KVariant(uint32_t(1)));
        drain();
        EXPECT_EQ(led(5), 1) << "key F follows PLAY";
        write("/ConsoleStatus/DAWRemote:0/Transport:0/Play:0", KVariant(uint32_t(0)));
        drain();
        EXPECT_EQ(led(5), 0);
    }

    TEST_F(DAWRemoteKeysTest, AUserTransportKeySendsItsFunctionOutsideDAWMode)
    {
        assign(3, "DAW REMOTE", "TRANSPORT", "Fast Forward");
        clickPanel(3);
        EXPECT_EQ(received(2), (Lines { event("FF", 1), event("FF", 0) }));
        write("/ConsoleStatus/DAWRemote:0/Transport:0/FF:0", KVariant(uint32_t(1)));
        drain();
        EXPECT_EQ(led(3), 1);

        // In DAW mode key D is the transport key "FF" of entry 5, not the user's key.
        write(kSelectedBank, KVariant(uint32_t(6)));
        drain();
        clickPanel(3);
        // Two more than before the click; only the number is checked here.
        EXPECT_EQ(received(4).size(), 4u);

        assign(4, "DAW REMOTE", "TRANSPORT", "Scrub");
        // Leaves DAW mode, so that the user's assignment of key 4 applies.
        write(kSelectedBank, KVariant(uint32_t(0)));
        drain();
        clickPanel(4);
        // There is no event to wait for, so a fixed spin gives a wrong one time to arrive.
        ConsoleGUITest::TestConsoleGUI::spin(50);
        EXPECT_EQ(m_midi.received().size(), 4u) << "an unknown function sends nothing";
    }

    TEST_F(DAWRemoteKeysTest, TheDAWRemoteKeyLightsWhileHeldAndSelectsTheDAWBank)
    {
        // Starts from another bank, so that the change to 6 on release can be seen.
        write(kSelectedBank, KVariant(uint32_t(1)));
        assign(2, "DAW REMOTE", "DAW REMOTE");
        pressPanel(2);
        EXPECT_EQ(led(2), 1);
        EXPECT_EQ(integer(kSelectedBank), 1);
        releasePanel(2);
        EXPECT_EQ(integer(kSelectedBank), 6);
        clickPanel(0);
        EXPECT_EQ(received(2), (Lines { event("BANK_LEFT", 1), event("BANK_LEFT", 0) }));
    }

    TEST(DAWRemoteEventTest, WithoutAMIDIThreadTheEventIsReportedAndDropped)
    {
        // No fixture is used, so no "MIDI" thread runs. The suite setup that the fixture would
        // have triggered is called by hand.
        ConsoleGUITest::ConsoleGUIFixture::SetUpTestSuite();
        DBGC::ConsoleCapture console;
        // Dropping the event is not an error to the caller, whereas a null operation is.
        EXPECT_GE(ZEPHRA::ZephraUDKeyDAWRemote::sendDAWEvent("PLAY", 1), 0);
        EXPECT_NE(console.text().find("K_DBGBRK lib/ZephraUDKey/ZephraUDKeyDAWRemote:[335]"), std::string::npos)
            << console.text();
        EXPECT_EQ(ZEPHRA::ZephraUDKeyDAWRemote::sendDAWEvent(nullptr, 1), kFailed);
    }

} // namespace
} // namespace KeyClassesTest
