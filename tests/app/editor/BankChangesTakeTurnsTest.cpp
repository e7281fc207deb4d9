// Bank changes take turns with a memory initialisation: its busy screen covers the console screen
// until it has ended, and a store pressed right after it lands whole in the new show.
#include "DialogScript.h"
#include "RunningEditor.h"

#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/view_KeyboardScene.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/Service/view_ServiceScene.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "klib/KVariant.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace ZEPHRA;
using EditorTest::DialogScript;
using EditorTest::spinUntil;
using EditorTest::withRunningEditor;

namespace {

const char* const kBusyLayer = "LayerConfirmation";
const char* const kBusyView = "View_ConfirmProgressBarSaveLoad";

QString sceneBankA()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/SceneList/BankA";
}

// The titles of the scene screen's rows that hold a scene.
std::set<std::string> listedTitles(View_ServiceScene& scene)
{
    std::set<std::string> titles;
    for (int32_t row = 0; row < scene.list().rowCount(); ++row) {
        const SceneItemCache& item = scene.list().row(row);
        if (item.title.getString() != nullptr && *item.title.getString() != '\0')
            titles.insert(QString::fromUtf8(item.title.getString()).toUpper().toStdString());
    }
    return titles;
}

// Store, the title typed on the scene keyboard, OK: as the user does it.
void storeByClicks(ZephraClientGUI& gui, View_ServiceScene& scene, const std::string& title)
{
    QTest::mouseClick(scene.storeButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerIncoming").currentView() == "View_KeyboardScene"; }));
    auto* page = qobject_cast<View_KeyboardScene*>(gui.holder("View_KeyboardScene")->instance());
    ASSERT_NE(page, nullptr);
    QApplication::setActiveWindow(gui.mainWindow());
    page->titleEdit()->setFocus();
    ASSERT_TRUE(spinUntil([&] { return page->titleEdit()->hasFocusWithin(); }));
    page->titleEdit()->setText(QString());
    for (char key : title)
        QTest::mouseClick(
            page->keyboard()->key(static_cast<uint32_t>(key)), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(page->findChild<UIWidgets::PAButton*>(QStringLiteral("OKButton")), Qt::LeftButton, Qt::NoModifier,
        QPoint(5, 5));
}

// The scene screen as it is shown now (an initialisation may build it anew).
View_ServiceScene* sceneScreen(ZephraClientGUI& gui)
{
    if (gui.layer("LayerService").currentView() != "View_ServiceScene"
        && gui.doOpenView("View_ServiceScene", QVariantMap()) != 0)
        return nullptr;
    return qobject_cast<View_ServiceScene*>(gui.holder("View_ServiceScene")->instance());
}

TEST(BankChangesTakeTurns, AStorePressedRightAfterInitializeAllLandsWholeInTheNewShow)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        gui.setParameterValue("/ConsoleSetup/Preference:0/Confirmation:0/Store:0", KVariant(int32_t(0)));
        gui.setParameterValue("/ConsoleSetup/Scene:0/SelectedScene:0", KVariant("A07", 3));
        View_ServiceScene* scene = sceneScreen(gui);
        ASSERT_NE(scene, nullptr);
        ASSERT_NO_FATAL_FAILURE(storeByClicks(gui, *scene, "OLD"));
        ASSERT_TRUE(spinUntil([&] { return listedTitles(*scene).count("OLD") == 1; }));
        const QPointer<QWidget> storeButton = scene->storeButton();
        const QPoint storePlace = storeButton->mapToGlobal(QPoint(5, 5));

        DialogScript::answers.push_back(EditorDialogs::SaveFirstAnswer::DontSave);
        ASSERT_TRUE(EditorTest::chooseFromFileMenu(window, QStringLiteral("Initialize Memory/All Memory")));
        ASSERT_TRUE(spinUntil([&] { return gui.layer(kBusyLayer).currentView() == kBusyView; }));
        // The store button's place belongs to the busy screen: a press there stores nothing.
        QWidget* pressed = QApplication::widgetAt(storePlace);
        ASSERT_NE(pressed, nullptr);
        EXPECT_NE(pressed, storeButton.data());
        QTest::mouseClick(pressed, Qt::LeftButton, Qt::NoModifier, pressed->mapFromGlobal(storePlace));
        ASSERT_TRUE(spinUntil([&] { return gui.layer(kBusyLayer).currentView() != kBusyView; }));
        EXPECT_NE(gui.layer("LayerIncoming").currentView(), "View_KeyboardScene");
        scene = sceneScreen(gui);
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(spinUntil([&] { return listedTitles(*scene).empty(); })) << "the initialised show";
        EXPECT_EQ(EditorTest::filesIn(sceneBankA(), "*.tz8s"), 0);

        // The initialisation asks for a confirmation of each store again.
        gui.setParameterValue("/ConsoleSetup/Preference:0/Confirmation:0/Store:0", KVariant(int32_t(0)));
        ASSERT_NO_FATAL_FAILURE(storeByClicks(gui, *scene, "NEW"));
        ASSERT_TRUE(spinUntil([&] { return listedTitles(*scene) == std::set<std::string> { "NEW" }; }));
        EXPECT_EQ(EditorTest::filesIn(sceneBankA(), "*.tz8s"), 1);
    });
}

} // namespace
