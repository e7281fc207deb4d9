// The whole editor against the console program: a console killed and started again is linked to
// again, and its meters move on the screen each time.
#include "ConsoleLink.h"
#include "RunningEditor.h"

#include "ZephraCore/ZephraMeterPool.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientSyncThread.h"
#include "meterpool/MeterGroup.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using EditorTest::spinUntil;

// The console's meters move between 40 and 120; a dark meter is below.
bool metersMove()
{
    const METERPOOL::MeterGroup* input = ZEPHRA::ZephraMeterPool::getInstance().group(0);
    return input != nullptr && spinUntil([&] { return input->level(0) >= 40; });
}

TEST(MetersAfterEveryConnect, AConsoleKilledAndStartedAgainShowsItsMetersEachTime)
{
    const EditorTest::ConsoleLinkSetup link;
    EditorTest::withRunningEditor([&](ZEPHRA::ZephraClientGUI& gui) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(testing::Message() << "connect " << round);
            EditorTest::ConsoleProgram console(link.meterPort());
            ASSERT_NE(console.port(), 0);
            ASSERT_TRUE(EditorTest::linkToConsole(gui, console.port()));
            EXPECT_TRUE(metersMove());
            console.kill();
            ASSERT_TRUE(spinUntil([&] { return gui.editorState() == 0; }));
            EXPECT_TRUE(spinUntil([&] {
                return ZEPHRA::ZephraMeterPool::getInstance().group(0)->level(0) < 40;
            })) << "dark while offline";
        }
    });
}

} // namespace
