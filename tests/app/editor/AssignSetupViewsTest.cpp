/*
 * Drives the DCA, mute group and recall safe setup screens, and the menu panel beside them,
 * against a running model. The assignment tests seed the selection and a cleared flag through
 * parameter paths, open the view, check how it is drawn, click a control and wait for the flag to
 * read 1. The menu test instead changes the selection and compares a key's text. Missing pictures
 * are collected in a cache shared by the whole process, so that list is cleared before a view
 * opens.
 */
#include "EditorTestSupport.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Setting/view_SettingDCA.h"
#include "ZephraGUI/Setting/view_SettingMuteGroupAssign.h"
#include "ZephraGUI/Setting/view_SettingRecallSafe.h"
#include "ZephraGUI/Setting/widget_ButtonForMultiBits.h"
#include "ZephraGUI/Setting/widget_RecallSafeCell.h"
#include "editor/EditorSidePanels.h"
#include "klib/KVariant.h"

#include <QCoreApplication>
#include <QTest>

namespace {

class AssignSetupViewsTest : public EditorTest::ModelRunningFixture {
protected:
    void write(const char* path, const KVariant& value)
    {
        // A negative result counts as failure. The assertion returns only from this helper, so the
        // failure is recorded with its path while the calling test runs on.
        ASSERT_GE(m_gui.setParameterValue(QString::fromLatin1(path), value), 0) << path;
    }
    int32_t read(const char* path) { return m_gui.getParameterValue(QString::fromLatin1(path)).getInteger(); }
    // Gives nullptr alike when opening returns non-zero, when the view has no holder and when the
    // instance is of another type, so callers assert on the result before using it.
    template <class View> View* open(const char* viewName, const QVariantMap& properties = {})
    {
        if (m_gui.doOpenView(QString::fromLatin1(viewName), properties) != 0)
            return nullptr;
        UIWidgets::ViewHolder* holder = m_gui.holder(QString::fromLatin1(viewName));
        return holder != nullptr ? qobject_cast<View*>(holder->instance()) : nullptr;
    }
    static void click(QWidget* target)
    {
        // Callers pass lookup results straight in, and findChild gives nullptr when no child has
        // the name.
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    }
    // Renders without a missing picture, and the registry row is the setup layer's.
    void expectDrawn(QWidget& view, const char* name)
    {
        UIWidgets::ViewHolder* holder = m_gui.holder(QString::fromLatin1(name));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerService"));
        EXPECT_EQ(m_gui.layer(QStringLiteral("LayerService")).currentView(), QString::fromLatin1(name));
        EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(view)));
        // Read after the render above, so a picture first requested while painting is counted too.
        // A failure prints the paths joined by "|".
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QStringLiteral("|")).toStdString();
    }
};

TEST_F(AssignSetupViewsTest, TheDCAScreenAssignsAChannelInTheModel)
{
    const char* const assign = "/Mixing/InputChannel:2/DCAGroup:3/Assign:0";
    write("/ConsoleStatus/GUI:0/View_SettingDCA:0/SelectedDCA:0", KVariant(int32_t { 3 }));
    // Starting from 0 means the 1 awaited below has to come after this write.
    write(assign, KVariant(int32_t { 0 }));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    auto* dca = open<ZEPHRA::View_SettingDCA>("View_SettingDCA");
    ASSERT_NE(dca, nullptr);
    expectDrawn(*dca, "View_SettingDCA");
    // Button names count from 1 and model channels from 0: CH3 is InputChannel:2. The group in the
    // path, 3, is the selected DCA written above.
    click(dca->findChild<UIWidgets::PAButton*>(QStringLiteral("CH3")));
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return read(assign) == 1; })) << read(assign);
}

TEST_F(AssignSetupViewsTest, TheMenuPanelFollowsTheSelectedDCA)
{
    write("/ConsoleStatus/GUI:0/View_SettingDCA:0/SelectedDCA:0", KVariant(int32_t { 0 }));
    auto* dca = open<ZEPHRA::View_SettingDCA>("View_SettingDCA");
    ASSERT_NE(dca, nullptr);
    auto* menu = open<ZEPHRA::View_EditorMenu>("View_EditorMenu");
    ASSERT_NE(menu, nullptr);
    // The openings' own posted notices first; then the panel shows the DCA screen's menu.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(menu->eventNotify({ { QStringLiteral("_CurrentView"), QStringLiteral("View_SettingDCA") } }), 0);
    // The selection counts from 0 and the caption from 1, so 0 reads DCA1 here and 5 reads DCA6
    // below.
    EXPECT_EQ(menu->key(0)->text(), QStringLiteral("Clear DCA1"));
    // Another DCA refreshes the screen (its reaction to the selection), and the panel follows.
    write("/ConsoleStatus/GUI:0/View_SettingDCA:0/SelectedDCA:0", KVariant(int32_t { 5 }));
    ASSERT_EQ(dca->refresh(), 0);
    // Compared without spinning the event loop, so the panel must have its new text by the time
    // refresh returns.
    EXPECT_EQ(menu->key(0)->text(), QStringLiteral("Clear DCA6"));
}

TEST_F(AssignSetupViewsTest, TheMuteGroupScreenAssignsAChannelInTheModel)
{
    const char* const assign = "/Mixing/InputChannel:4/MuteGroup:1/Assign:0";
    write("/ConsoleStatus/GUI:0/View_SettingMuteGroup:0/CurrentGroupID:0", KVariant(int32_t { 1 }));
    write(assign, KVariant(int32_t { 0 }));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    auto* mute = open<ZEPHRA::View_SettingMuteGroupAssign>("View_SettingMuteGroupAssign");
    ASSERT_NE(mute, nullptr);
    expectDrawn(*mute, "View_SettingMuteGroupAssign");
    // Stops the test before at(4) could index past the end of a shorter list.
    ASSERT_EQ(mute->plates().size(), 19);
    // Plates are indexed from 0 like the model's channels, so plate 4 belongs to InputChannel:4.
    click(mute->plates().at(4));
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return read(assign) == 1; })) << read(assign);
}

TEST_F(AssignSetupViewsTest, TheRecallSafeScreenMakesAChannelSafeInTheModel)
{
    const char* const safe = "/Setup/RecallSafe:0/PZ:0/InputChannel:1/SafeOn:0";
    write("/ConsoleStatus/GUI:0/View_SettingRecallSafe:0/Tab:0/Page:0", KVariant(int32_t { 0 }));
    write(safe, KVariant(int32_t { 0 }));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    auto* recallSafe = open<ZEPHRA::View_SettingRecallSafe>("View_SettingRecallSafe");
    ASSERT_NE(recallSafe, nullptr);
    ASSERT_NE(recallSafe->table(), nullptr);
    expectDrawn(*recallSafe, "View_SettingRecallSafe");
    // Cell 1 of the first page stands for InputChannel:1, the channel in the path above.
    auto* row = qobject_cast<ZEPHRA::Widget_RecallSafeCell*>(recallSafe->table()->cell(1));
    ASSERT_NE(row, nullptr);
    auto* safeButton = row->findChild<ZEPHRA::WidgetButtonForMultiBits*>();
    ASSERT_NE(safeButton, nullptr);
    QTest::mousePress(safeButton, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(safeButton, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return read(safe) == 1; })) << read(safe);
}

} // namespace
