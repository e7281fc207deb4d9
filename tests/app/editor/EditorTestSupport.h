#pragma once

#include "lib/ZephraGUI/System/ConsoleGUITestSupport.h"

#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "editor/ZephraClientGUI.h"

#include <QString>

class QImage;
class QWidget;

// The editor tests run on the console GUI test environment (thread layer, product settings,
// broker with the shipped fields) with the editor's application object, the artwork and a
// user-data folder of their own under a non-ASCII name, so that "TZ8Editor.ini" lands there.
namespace EditorTest {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

// Once per program.
void setUpEditorEnvironment();
// The user-data folder of the product settings (holds "TZ8Editor.ini").
QString userDataFolder();
// A scratch folder for the program, non-ASCII.
QString scratchFolder();

// Lets posted events, deferred deletes and the timers due within `ms` run.
void spin(int ms);

// The widget as it paints offscreen.
QImage render(QWidget& widget);
// Whether a rendering holds a missing picture (a 3 x 3 block of a sentinel colour).
bool hasSentinelBlock(const QImage& rendering);

class EditorFixture : public ConsoleGUITest::ConsoleGUIFixture {
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
};

// The controller with "GUIBridge" and its model running ("MMSState" 1), so that views bind.
class ModelRunningFixture : public EditorFixture {
protected:
    void SetUp() override;

    ConsoleGUITest::RecordingThread m_system;
    ZEPHRA::ZephraClientGUI m_gui;
    ZEPHRA::ZephraGUIBridgeThread m_bridge;
};

} // namespace EditorTest
