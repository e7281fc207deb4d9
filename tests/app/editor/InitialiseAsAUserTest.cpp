// Initialize Memory as a user chooses it, on the whole editor run from a copy of the program's
// folder as it ships: each initialisation brings the channel names back to their defaults and
// reports no failed step.
#include "DialogScript.h"
#include "RunningEditor.h"

#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "klib/ConsoleCapture.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZEPHRA;
using namespace EditorTest;

namespace {

const char* const kChannelOneName = "/Mixing/InputChannel:0/Label:0/Name:0";
const char* const kBusyScreen = "View_ConfirmProgressBarSaveLoad";

std::string channelOneName(ZephraClientGUI& gui)
{
    const KVariant name = gui.getParameterValue(kChannelOneName);
    return name.getString() != nullptr ? std::string(name.getString()) : std::string();
}

TEST(InitialiseAsAUser, EachInitialisationResetsTheShowWithoutAFailedStep)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        const std::string original = channelOneName(gui);
        for (const char* entry : { "Initialize Memory/Current Memory", "Initialize Memory/All Memory" }) {
            SCOPED_TRACE(entry);
            ASSERT_GE(gui.setParameterValue(kChannelOneName, KVariant("Kick", 4)), 0);
            ASSERT_TRUE(spinUntil([&] { return channelOneName(gui) == "Kick"; }));
            DBGC::ConsoleCapture console;
            DialogScript::answers.push_back(EditorDialogs::SaveFirstAnswer::DontSave);
            ASSERT_TRUE(chooseFromFileMenu(window, QString::fromLatin1(entry)));
            ASSERT_TRUE(spinUntil([&] { return channelOneName(gui) == original; })) << channelOneName(gui);
            // The busy screen, opened before the request, closes on the reply, which follows the
            // report of each step.
            ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerConfirmation").currentView() != kBusyScreen; }));
            EXPECT_TRUE(console.text().find("initialize failed") == std::string::npos) << console.text();
        }
    });
}

} // namespace
