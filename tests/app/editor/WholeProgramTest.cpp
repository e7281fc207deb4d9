// The whole editor in one process on the offscreen platform: the program's start with the real
// "System" and "DeviceControl" on the shipped definitions, run from a scratch copy of its folder,
// with the standard dialogs answered from a script.
#include "DialogScript.h"
#include "RunningEditor.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/view_KeyboardLibrary.h"
#include "ZephraGUI/Common/view_KeyboardScene.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/Service/view_ServiceLibrary.h"
#include "ZephraGUI/Service/view_ServiceScene.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "klib/KVariant.h"
#include "wmsg/WarningManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace ZEPHRA;
using EditorTest::DialogScript;
using EditorTest::filesIn;
using EditorTest::spinUntil;
using EditorTest::withRunningEditor;
using ZEPHRA::EditorDialogs::SaveFirstAnswer;

namespace {

// Runs one session in which each step leans on the one before: the save provides the file, the
// edit makes the model differ from it, the load brings the old value back, and the refused close
// leaves the window up.
TEST(WholeProgramTest, SaveLoadAndTheClosePromptOnTheRealModel)
{
    // A failed ASSERT returns from this lambda only, so control still goes back to
    // withRunningEditor, which called it.
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        EXPECT_EQ(gui.layer("LayerMain").currentView(), "View_Overview");
        QStringList menus;
        // actions() counts separators and submenus as well as plain entries, so adding a separator
        // changes the expected string too. Joining the counts shows all four menus in one failure
        // message.
        for (QMenu* menu : { window.fileMenu(), window.setupMenu(), window.windowMenu(), window.helpMenu() })
            menus << QString::number(menu->actions().size());
        EXPECT_EQ(menus.join(','), "10,9,3,3");

        const QString show = QDir::current().filePath("Show.tz8f");
        // Queued before the menu handler runs, so that the scripted path is there when the handler
        // asks for one.
        DialogScript::savePaths.push_back(show);
        window.onMenuFileSaveAs();
        // The new title is the sign that the save has gone through. The rest of the test loads
        // this file, hence an ASSERT, which prints the title reached if the wait runs out.
        ASSERT_TRUE(spinUntil([&] { return window.windowTitle() == "Show - TZ8 - TZ8 Editor"; }))
            << window.windowTitle().toStdString();
        EXPECT_TRUE(QFileInfo(show).isFile());

        const char* direction = "/StaticSetup/Editor:0/Synchronize:0/Direction:0";
        // Written after the save, so the file still holds the earlier value. The wait for 1 below
        // can then be met by the load, not by a value that was there all along.
        gui.setParameterValue(direction, KVariant(int32_t(0)));
        DialogScript::answers.push_back(SaveFirstAnswer::DontSave);
        DialogScript::openPaths.push_back(show);
        window.onMenuFileLoad();
        EXPECT_TRUE(spinUntil([&] { return gui.getParameterValue(direction).getInteger() == 1; }));

        DialogScript::answers.push_back(SaveFirstAnswer::Cancel);
        // close() returns false when the window refuses the close event, which is what the Cancel
        // answer has to bring about.
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(DialogScript::prompts.last(), "TZ8 Editor|Save to a File before Exiting TZ8 Editor ?");
    });
}

// A scene stored from the scene screen through its title page and recalled again, on the real
// model, scene banks and "DeviceControl".
TEST(WholeProgramTest, TheSceneScreenStoresAndRecallsOnTheRealModel)
{
    // The fader is set to -1000, stored, moved to -3000 and recalled. Only the recall can bring
    // the first value back.
    withRunningEditor([](ZephraClientGUI& gui) {
        const char* fader = "/Mixing/InputChannel:3/Fader:0/Level:0";
        // With both confirmations at 0 the test has no question to answer between a click and its
        // effect, neither for the store nor for the recall.
        gui.setParameterValue("/ConsoleSetup/Preference:0/Confirmation:0/Store:0", KVariant(int32_t(0)));
        gui.setParameterValue("/ConsoleSetup/Preference:0/Confirmation:0/Recall:0", KVariant(int32_t(0)));
        gui.setParameterValue("/ConsoleSetup/Scene:0/SelectedScene:0", KVariant("A07", 3));
        gui.setParameterValue(fader, KVariant(int32_t(-1000)));
        // Read back instead of built from -1000, so that later comparisons use the value in the
        // form the model returns it.
        const KVariant stored = gui.getParameterValue(fader);

        ASSERT_EQ(gui.doOpenView("View_ServiceScene", QVariantMap()), 0);
        auto* scene = qobject_cast<View_ServiceScene*>(gui.holder("View_ServiceScene")->instance());
        ASSERT_NE(scene, nullptr);
        // The store is meant for the selected scene, so the list must show A07 as selected first.
        // The null check comes before std::string, which must not be built from a null pointer.
        ASSERT_TRUE(spinUntil([&] {
            int32_t position = -1;
            const KVariant name = scene->list().selectedItem(position).sceneKey;
            return name.getString() != nullptr && std::string(name.getString()) == "A07";
        }));
        const QString bankA = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/SceneList/BankA";
        // The bank may already hold scenes, so the store is measured as one file more than before.
        // Overwriting a file would leave the count unchanged and let the wait fail.
        const int before = filesIn(bankA, "*.tz8s");
        QTest::mouseClick(scene->storeButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerIncoming").currentView() == "View_KeyboardScene"; }));
        auto* page = qobject_cast<View_KeyboardScene*>(gui.holder("View_KeyboardScene")->instance());
        ASSERT_NE(page, nullptr);
        // Qt gives keyboard focus to a widget only in the active window, so the window is
        // activated before setFocus().
        QApplication::setActiveWindow(gui.mainWindow());
        page->titleEdit()->setFocus();
        ASSERT_TRUE(spinUntil([&] { return page->titleEdit()->hasFocusWithin(); }));
        // Removes any title the page opened with, so that the field holds just the four clicked
        // letters.
        page->titleEdit()->setText(QString());
        // Soft keys are looked up by character code, for example 'S' as 83. The checks on the
        // title ignore case.
        for (char key : std::string("SHOW"))
            QTest::mouseClick(
                page->keyboard()->key(static_cast<uint32_t>(key)), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(page->titleEdit()->text().toUpper(), QStringLiteral("SHOW"));
        QTest::mouseClick(page->findChild<UIWidgets::PAButton*>(QStringLiteral("OKButton")), Qt::LeftButton,
            Qt::NoModifier, QPoint(5, 5));
        ASSERT_TRUE(spinUntil([&] { return filesIn(bankA, "*.tz8s") == before + 1; }));
        EXPECT_TRUE(spinUntil([&] {
            // The rows are read afresh at each poll, since the list may learn of the new title
            // later than the file appears. A missing A07 row or a null title just means another
            // poll.
            for (int32_t row = 0; row < scene->list().rowCount(); ++row) {
                const SceneItemCache& item = scene->list().row(row);
                if (item.sceneKey == KVariant("A07", 3))
                    return item.title.getString() != nullptr
                        && QString::fromUtf8(item.title.getString()).toUpper() == QStringLiteral("SHOW");
            }
            return false;
        }));

        gui.setParameterValue(fader, KVariant(int32_t(-3000)));
        // Makes sure the fader really left the stored value; otherwise the last wait would succeed
        // without any recall.
        ASSERT_NE(gui.getParameterValue(fader), stored);
        // A disabled button ignores clicks, so the click has to wait until recall is possible.
        ASSERT_TRUE(spinUntil([&] { return scene->recallButton()->isEnabled(); }));
        QTest::mouseClick(scene->recallButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_TRUE(spinUntil([&] { return gui.getParameterValue(fader) == stored; }));
    });
}

// A channel preset stored from the library screen through its name page and its EQ recalled
// again, on the real model, library banks and "DeviceControl".
TEST(WholeProgramTest, TheLibraryScreenStoresAndRecallsAChannelPresetOnTheRealModel)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        const char* gain = "/Mixing/InputChannel:0/PEQ:0/Bank:0/BandL:0/Gain:0";
        gui.setParameterValue("/ConsoleSetup/Preference:0/Confirmation:0/Recall:0", KVariant(int32_t(0)));
        // Input index 0 is the channel whose gain is changed below, and the one the closing
        // message calls CH1.
        gui.setParameterValue(
            "/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        gui.setParameterValue(gain, KVariant(int32_t(600)));
        const KVariant stored = gui.getParameterValue(gain);

        // Emptied before the screen opens, so that the check at the end covers only paths missed
        // from here on.
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        // Tells the library which view it is opened from. Coming from the EQ view is expected to
        // give library type 1 and, later, a button reading "Recall EQ".
        const QVariantMap fromEQ { { "_CurrentView", QStringLiteral("View_SelChEQ") } };
        ASSERT_EQ(gui.doOpenView("View_ServiceLibrary", fromEQ), 0);
        auto* library = qobject_cast<View_ServiceLibrary*>(gui.holder("View_ServiceLibrary")->instance());
        ASSERT_NE(library, nullptr);
        EXPECT_EQ(library->libraryType(), 1);
        const QString bankA = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Library/BankA";
        const int before = filesIn(bankA, "*.tz8p");
        QTest::mouseClick(library->button(View_ServiceLibrary::kStoreAsTag), Qt::LeftButton, Qt::NoModifier,
            QPoint(5, 5));
        ASSERT_TRUE(
            spinUntil([&] { return gui.layer("LayerLibrarySub").currentView() == "View_KeyboardLibrary"; }));
        auto* page = qobject_cast<View_KeyboardLibrary*>(gui.holder("View_KeyboardLibrary")->instance());
        ASSERT_NE(page, nullptr);
        QApplication::setActiveWindow(gui.mainWindow());
        page->titleEdit()->setFocus();
        ASSERT_TRUE(spinUntil([&] { return page->titleEdit()->hasFocusWithin(); }));
        for (char key : std::string("KICK"))
            QTest::mouseClick(
                page->keyboard()->key(static_cast<uint32_t>(key)), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Kept exactly as the field shows it, because the list entry and the recall message are
        // compared with it letter for letter.
        const QString title = page->titleEdit()->text();
        EXPECT_EQ(title.toLower(), QStringLiteral("kick"));
        QTest::mouseClick(page->findChild<UIWidgets::PAButton*>(QStringLiteral("OKButton")), Qt::LeftButton,
            Qt::NoModifier, QPoint(5, 5));
        ASSERT_TRUE(spinUntil([&] { return filesIn(bankA, "*.tz8p") == before + 1; }));
        // The preset just stored must be the selected one before the recall, which is expected to
        // name it in its message.
        ASSERT_TRUE(spinUntil([&] {
            int32_t position = -1;
            const KVariant selected = library->list().selectedItem(position).title;
            return selected.getString() != nullptr && QString::fromUtf8(selected.getString()) == title;
        }));

        gui.setParameterValue(gain, KVariant(int32_t(-600)));
        ASSERT_NE(gui.getParameterValue(gain), stored);
        UIWidgets::PAButton* recall = library->button(View_ServiceLibrary::kRecallModuleTag);
        ASSERT_TRUE(spinUntil([&] { return recall->isEnabled(); }));
        EXPECT_EQ(recall->text(), QStringLiteral("Recall EQ"));
        QTest::mouseClick(recall, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_TRUE(spinUntil([&] { return gui.getParameterValue(gain) == stored; }));
        const std::string report = "EQ Parameters are Recalled from " + title.toStdString() + " to CH1";
        // The text is compared only after a result of 0, and the buffer is cleared at each poll. A
        // title of KICK gives "EQ Parameters are Recalled from KICK to CH1".
        EXPECT_TRUE(spinUntil([&] {
            char text[128] = {};
            return WMSG::WarningManager::getInstance()->getActiveText(
                       nullptr, nullptr, text, sizeof text, "WMID_RECALLED_LIBRARY")
                == 0
                && report == text;
        }));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(' ').toStdString();
    });
}

} // namespace

// Hands the command line to the editor's own test runner and returns its result as the exit code
// of the process.
int main(int argc, char** argv)
{
    return EditorTest::runEditorTests(argc, argv);
}
