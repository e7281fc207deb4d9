/*
 * Builds the whole editor GUI object in the test process and checks what it sets up, what
 * attaching a system thread changes, and what closing its window leaves behind. The layout checks
 * hold tables of expected layers against the two view courses, position by position. The later
 * tests stand recording threads in for the system and the console link, so that messages sent to
 * them can be read back. The closing test runs a real event loop, and its checks rely on what was
 * prepared before the loop starts: settings file removed, thread attached, dialog answer queued.
 */
#include "EditorTestSupport.h"

#include "DialogScript.h"

#include "UI/GUISystem/gui_ViewCourse.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTimer>

using ZEPHRA::ZephraClientGUI;
using ZEPHRA::ZephraEditorSetting;

namespace EditorTest {
namespace {

// One expected layer. Its place in the table counts too, since rows are matched to a course's
// layers by index.
struct LayerRow {
    const char* name;
    QRect rect;
};

// Rectangles are relative to the console screen area, 800 by 480. The tool bar takes the top 46
// rows and the main layers the 434 below it, so a change to one height must be carried into the
// others.
const LayerRow kConsoleLayers[] = { { "LayerMain", { 0, 46, 800, 434 } }, { "LayerNavigation", { 0, 46, 104, 434 } },
    { "LayerToolBar", { 0, 0, 800, 46 } }, { "LayerChView", { 0, 46, 800, 434 } },
    { "LayerService", { 0, 46, 800, 434 } }, { "LayerIncoming", { 0, 46, 800, 434 } },
    { "LayerLibrary", { 0, 46, 800, 434 } }, { "LayerLibrarySub", { 0, 46, 800, 434 } },
    { "LayerSysMessage", { 0, 427, 800, 53 } }, { "LayerConfirmation", { 0, 0, 800, 480 } },
    { "LayerLogin", { 0, 0, 800, 480 } } };

// The popup layer spans the full 1280 by 782 area; the strips along the bottom start at 480 and
// are 302 high, which ends them at 782 as well.
const LayerRow kEditorLayers[] = { { "LayerEditorConnect", { 4, 238, 114, 232 } },
    { "LayerEditorLibraryHome", { 4, 4, 114, 146 } }, { "LayerEditorChNames", { 4, 160, 114, 68 } },
    { "LayerEditorFaderBank", { 4, 480, 114, 170 } }, { "LayerEditorFxEdit", { 4, 664, 114, 114 } },
    { "LayerEditorMenu", { 926, 126, 190, 344 } }, { "LayerEditorMute", { 926, 4, 190, 112 } },
    { "LayerEditorChStrip", { 119, 480, 861, 302 } }, { "LayerEditorSendsOnFader", { 1120, 4, 154, 474 } },
    { "LayerEditorMasterStrip", { 1013, 480, 260, 302 } }, { "LayerEditorPopup", { 0, 0, 1280, 782 } } };

void expectLayers(const UIWidgets::ViewCourse& course, const LayerRow* rows, size_t count)
{
    // Fatal, because the loop indexes the course by row and would run past its end if layers were
    // missing. It leaves only this function: the calling test goes on.
    ASSERT_EQ(static_cast<size_t>(course.layers().size()), count);
    for (size_t i = 0; i < count; ++i) {
        const UIWidgets::ViewLayer* layer = course.layers().at(static_cast<int>(i));
        EXPECT_EQ(layer->name(), QString::fromLatin1(rows[i].name)) << i;
        EXPECT_EQ(layer->rect(), rows[i].rect) << rows[i].name;
        EXPECT_TRUE(layer->baseLayerName().isEmpty()) << rows[i].name;
    }
}

using ClientGUITest = EditorFixture;

TEST_F(ClientGUITest, BuildsTheMainWindowWithBothCoursesAndTheSplash)
{
    ZephraClientGUI gui;
    EXPECT_EQ(gui.objectName(), QStringLiteral("GUISystem"));
    ASSERT_NE(gui.mainWindow(), nullptr);
    EXPECT_TRUE(gui.mainWindow()->isVisible());
    EXPECT_EQ(gui.mainWindow()->windowTitle(), QStringLiteral("Untitled - TZ8S - TZ8 Editor"));

    // Course 0 is the editor's and course 1 the console's; the names and parent windows below pin
    // that order.
    const UIWidgets::ViewCourse& editor = gui.course(0);
    const UIWidgets::ViewCourse& console = gui.course(1);
    EXPECT_EQ(editor.name(), QStringLiteral("EditorCourse"));
    EXPECT_EQ(console.name(), QStringLiteral("MainCourse"));
    EXPECT_EQ(editor.window(), gui.mainWindow()->getEditorArea());
    EXPECT_EQ(console.window(), gui.mainWindow()->getConsoleScreenArea());
    expectLayers(console, kConsoleLayers, sizeof kConsoleLayers / sizeof kConsoleLayers[0]);
    expectLayers(editor, kEditorLayers, sizeof kEditorLayers / sizeof kEditorLayers[0]);
    // These names are in neither table: looking up an unknown layer gives a null layer.
    EXPECT_TRUE(gui.layer(QStringLiteral("LayerDiagUpper")).isNull());
    EXPECT_TRUE(gui.layer(QStringLiteral("LayerHelp")).isNull());

    EXPECT_EQ(gui.layer(QStringLiteral("LayerLogin")).currentView(), QStringLiteral("View_OpeningSplash"));
    UIWidgets::View* splash = gui.holder(QStringLiteral("View_OpeningSplash"))->instance();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->parentWidget(), gui.mainWindow()->getConsoleScreenArea());
    EXPECT_EQ(splash->geometry(), QRect(0, 0, 800, 480));
    EXPECT_TRUE(splash->isVisible());
}

TEST_F(ClientGUITest, TheTitleNamesTheModelChosen)
{
    // Set before the GUI is built, as the title is read straight after construction.
    ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6), 0);
    ZephraClientGUI gui;
    EXPECT_EQ(gui.mainWindow()->windowTitle(), QStringLiteral("Untitled - TZ8 - TZ8 Editor"));
}

TEST_F(ClientGUITest, AttachNamesTheCollectionsOnce)
{
    ConsoleGUITest::RecordingThread system;
    ASSERT_TRUE(system.run("EditorSystem"));
    ZephraClientGUI gui;
    // Refused until a system thread is attached; the same call succeeds further down.
    EXPECT_EQ(gui.editorFacades().buildFacade(1, 6, 0x40000000u, false), kFailed);
    EXPECT_EQ(gui.attachSystemThread(&system, &system.getLogger()), 0);
    ConsoleGUITest::RecordingThread other;
    ASSERT_TRUE(other.run("EditorOther"));
    EXPECT_EQ(gui.attachSystemThread(&other, &other.getLogger()), kFailed);

    // Drops earlier output, so the collection name found below comes from this build.
    m_console.clear();
    EXPECT_EQ(gui.editorFacades().buildFacade(1, 6, 0x40000000u, false), 0);
    EXPECT_NE(m_console.text().find("ZephraFacadeCollection[GUIEDITOR]"), std::string::npos) << m_console.text();
    EXPECT_EQ(gui.editorFacades().releaseFacade(), 0);
}

TEST_F(ClientGUITest, ClosingTheLastWindowWritesTheSettingsFileFirst)
{
    const QString file = QDir(userDataFolder()).filePath(QStringLiteral("TZ8Editor.ini"));
    // With any earlier file gone, the one found after the loop was written by this test.
    QFile::remove(file);
    ZephraEditorSetting::getInstance().read();
    ConsoleGUITest::RecordingThread system;
    ASSERT_TRUE(system.run("EditorClosing"));
    ConsoleGUITest::RecordingThread sync;
    ASSERT_TRUE(sync.run("Sync"));
    ZephraClientGUI gui;
    ASSERT_EQ(gui.attachSystemThread(&system, &system.getLogger()), 0);
    ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6), 0);
    gui.mainWindow()->move(40, 30);
    spin(30);
    // Queued before the close, which asks about the unsaved file.
    DialogScript::answers.push_back(ZEPHRA::EditorDialogs::SaveFirstAnswer::DontSave);
    // The last window counts as closed only inside the event loop, which then ends.
    QTimer::singleShot(0, gui.mainWindow(), [&gui] { EXPECT_TRUE(gui.mainWindow()->close()); });
    QCoreApplication::exec();
    EXPECT_TRUE(gui.isClosing());
    ASSERT_TRUE(QFile::exists(file));
    QSettings written(file, QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("MixerType/type")).toString(), QStringLiteral("TZ8"));
    // Compared with the window's actual position, not with 40, 30, so a platform that places it
    // elsewhere still passes.
    EXPECT_EQ(written.value(QStringLiteral("MainWindow/pos")).toPoint(), gui.mainWindow()->pos());
    EXPECT_EQ(written.value(QStringLiteral("MainWindow/size")).toSize(), gui.mainWindow()->size());
    // "System" was released after the file was written.
    EXPECT_EQ(system.getTaskId(), TMS::AbstractThread::kNoId);
    // The console link was told to disconnect before the window went; its thread takes the
    // message in on its own loop.
    ConsoleGUITest::TestConsoleGUI::spinUntil([&sync] { return !sync.received().empty(); });
    // One copy serves both the count and the text, as the thread runs on its own. A wait that
    // timed out shows here as a count of 0, and a repeated disconnect as 2.
    const std::vector<std::string> received = sync.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].find("CommandName=Disconnect"), std::string::npos) << received[0];
}

} // namespace
} // namespace EditorTest
