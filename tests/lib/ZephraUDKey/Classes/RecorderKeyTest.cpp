/*
 * Checks how recorder keys light up for transport notices and what a press does when the recorder
 * refuses or is absent. The fixture gives the host its own recorder data, marks USB storage as
 * connected and has the item list refresh, so that keys find a ready list. Notices then go out
 * through the host's callbacks from a second thread, and the queue is drained before the lights
 * are read. Host, availability flag and list are shared between tests, so TearDown has to undo
 * what SetUp changed.
 */
#include "KeyClassesFixture.h"

#include "RecPlay/Core/FileEntry.h"
#include "RecPlay/Core/RecPlayData.h"
#include "RecPlay/Core/RecPlayHost.h"
#include "RecPlay/Core/ZephraRecPlayFacade.h"
#include "ZephraGUI/Service/RecorderItemCacheList.h"
#include "ZephraUDKey/Classes/ZephraUDKeyRecorder.h"
#include "lib/ZephraGUI/Service/ScriptedRecorder.h"

#include <gtest/gtest.h>

#include <thread>

namespace KeyClassesTest {
namespace {

    using Warnings = std::vector<std::string>;
    using ZEPHRA::RecorderItemCacheList;

    // The recorder host's state replaced by one with USB storage connected and its folder listed, so
    // that the recorder list is ready.
    class RecorderKeyTest : public KeyClassesFixture {
    protected:
        void SetUp() override
        {
            KeyClassesFixture::SetUp();
            ZEPHRA::ZephraRecPlayFacade::isRecorderAvailable = true;
            host().attachData(&m_data, false);
            // Fetched through the facade, as other code would get it. The assertion proves that
            // the scripted data is really the one in use.
            m_recorder = ZEPHRA::ZephraRecPlayFacade().getRecPlayData();
            ASSERT_EQ(m_recorder, &m_data);
            // The connection has to be written before the event below, because the list works out
            // from it whether it is ready.
            write("/Status/USBStorage:0/ConnectStatus:0", KVariant(uint32_t(1)));
            RecorderItemCacheList* list = RecorderItemCacheList::getInstance();
            list->notifyRecPlayEvent(1);
            ASSERT_TRUE(list->isReady());
        }
        void TearDown() override
        {
            ZEPHRA::ZephraRecPlayFacade::isRecorderAvailable = false;
            // m_data is a member of the fixture, so the host must let go of it before the fixture
            // is destroyed. The event after it makes the shared list take notice of the change.
            host().attachData(nullptr, false);
            RecorderItemCacheList::getInstance()->notifyRecPlayEvent(1);
            KeyClassesFixture::TearDown();
        }
        // A transport notice as the recorder sends it, from its own thread.
        void transport(int32_t state)
        {
            // The second argument is true for state 0 only, and false for the other states.
            m_recorder->setTransport(state, state == 0);
            // The join guarantees that the callbacks have been issued before the drain; without it
            // the lights could be read too early.
            std::thread([] { host().notifyCallbacks(3); }).join();
            drain();
        }

        static RecPlay::RecPlayHost& host() { return ZEPHRA::ZephraRecPlayFacade().getHost()->host(); }

        ListCachesTest::ScriptedRecorderData m_data;
        RecPlay::RecPlayData* m_recorder = nullptr;
    };

    TEST_F(RecorderKeyTest, StopLightsFromPressToReleaseWhateverTheTransportDoes)
    {
        const auto key = makeKey("RECORDER", "TRANSPORT", "Stop", 1);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(led(1), 0);
        key->onPress();
        EXPECT_EQ(led(1), 9);
        // The key is still down here, yet the notice overwrites the held light 9 with 0, because a
        // refresh does not take the held state into account.
        transport(0);
        EXPECT_EQ(led(1), 0) << "a transport notice refreshes: the stop key only lights while held";
        key->onRelease();
        EXPECT_EQ(led(1), 0);
    }

    TEST_F(RecorderKeyTest, PlayAndRecordKeysShowTheTransportByTheRecordPrepareFlag)
    {
        const auto play = makeKey("RECORDER", "TRANSPORT", "Play/Pause", 0);
        const auto rec = makeKey("RECORDER", "TRANSPORT", "Rec", 2);
        const auto unknown = makeKey("RECORDER", "TRANSPORT", "Eject", 3);
        ASSERT_NE(play, nullptr);
        ASSERT_NE(rec, nullptr);
        ASSERT_NE(unknown, nullptr);
        ASSERT_FALSE(RecorderItemCacheList::getInstance()->isRecordPrepare());
        // The rows run in sequence on the same keys: states 1 and 2 show light 1, state 3 shows 2,
        // and states 0 and 4 turn it off again. The record key stays dark throughout, since the
        // prepare flag was asserted to be false.
        const struct {
            int32_t transport;
            int32_t playLED;
        } cases[] = { { 1, 1 }, { 2, 1 }, { 3, 2 }, { 0, 0 }, { 4, 0 } };
        for (const auto& c : cases) {
            transport(c.transport);
            EXPECT_EQ(led(0), c.playLED) << c.transport;
            EXPECT_EQ(led(2), 0) << "rec lights only while prepared: " << c.transport;
            EXPECT_EQ(led(3), 0);
        }
        const size_t before = warnings().size();
        unknown->onPress();
        unknown->onRelease();
        EXPECT_EQ(warnings().size(), before) << "a key without command sends nothing";
    }

    // The refusal shows up twice, as the return value of onPress and as exactly one new warning.
    // Warnings from before the press are cut off by their count.
    TEST_F(RecorderKeyTest, ARefusedAutoRecordIsReported)
    {
        // A folder at the recorder's file limit refuses a new recording that way.
        for (int32_t i = 0; i < 150; ++i)
            m_data.add(RecPlay::FileEntry::Wav, "take" + std::to_string(i) + ".wav");
        const auto key = makeKey("RECORDER", "TRANSPORT", "Auto Rec", 4);
        ASSERT_NE(key, nullptr);
        const size_t before = warnings().size();
        EXPECT_EQ(key->onPress(), ZEPHRA::ZephraUDKeyRecorder::kAutoRecFailed);
        const Warnings all = warnings();
        EXPECT_EQ(Warnings(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
            Warnings { "WMID_RECORDER_AUTOREC_FAILED" });
    }

    TEST_F(RecorderKeyTest, WithoutARecorderAPressDoesNothing)
    {
        // Cleared before the key is made, because the key looks for the recorder state when it is
        // built.
        ZEPHRA::ZephraRecPlayFacade::isRecorderAvailable = false;
        const auto key = makeKey("RECORDER", "TRANSPORT", "Next", 5);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->refreshLED(), kFailed) << "no recorder state was taken";
        // Makes the list look at the recorder again, so that it stops being ready before the
        // press.
        RecorderItemCacheList::getInstance()->notifyRecPlayEvent(1);
        const size_t before = warnings().size();
        EXPECT_EQ(key->onPress(), 0);
        EXPECT_EQ(led(5), 0) << "the list is not ready: not even the held light";
        EXPECT_EQ(warnings().size(), before);
    }

} // namespace
} // namespace KeyClassesTest
