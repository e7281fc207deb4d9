#pragma once

#include <QString>
#include <QVariantMap>

#include <vector>

namespace ZEPHRA {
class ZephraClientGUI;
}

namespace EditorTest {

// A main screen of the console as a user reaches it: a short name, its view and what it is
// opened with.
struct MainScreen {
    const char* name;
    const char* view;
    QVariantMap properties;
};

// Both overview halves, CH VIEW, the selected channel's INPUT, EQ, gate, compressor and send page,
// the FX rack, the scene list, the library, SETUP and the meter screen.
const std::vector<MainScreen>& mainScreens();
// Opens the screen and waits until its layer shows it; false when it did not open.
bool openMainScreen(ZEPHRA::ZephraClientGUI& gui, const MainScreen& screen);
// Scene A01 of the first bank holds the show as it is now and the scene list asks before a recall
// (the console's own setting, seen by the scene screen); false when either did not take.
bool sceneA01AskedBeforeRecall(ZEPHRA::ZephraClientGUI& gui);

} // namespace EditorTest
