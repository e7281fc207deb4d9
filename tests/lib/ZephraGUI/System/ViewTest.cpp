/*
 * Opens and closes views by name on a test console GUI and checks which view is current, which
 * popups stay up, where keyboard focus lands and what a view is notified of. A test opens through
 * openView, which spins the event loop so the opening can settle, and after doCloseLayer it
 * usually spins again before reading the outcome. The GUI is a fixture member, so each test gets
 * its own, and SetUp activates its window because the focus results depend on that.
 */
#include "ConsoleGUITestSupport.h"

#include "UI/GUIWidget/gui_PASlider2.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace ConsoleGUITest {
namespace {

using ZEPHRA::Widget_PopupMenu;

class ViewTest : public ConsoleGUIFixture {
protected:
    RecordingView* openView(const char* name)
    {
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. A failed
        // open is recorded and the holder's view is still returned.
        EXPECT_EQ(m_gui.open(name), 0);
        TestConsoleGUI::spin(10);
        return m_gui.holderOf(name).view();
    }
    QString current()
    {
        QString name = "unchanged";
        m_gui.currentViewName(name);
        return name;
    }
    Widget_PopupMenu* popupIn(QWidget* parent)
    {
        auto* popup = new ZEPHRA::Widget_PopupMenu(parent, QRect(0, 0, 50, 40), QStringList { "a" }, 0, 13);
        // A new widget counts as hidden until show(). The tests read isHidden(), which looks at
        // the popup's own state, so a parent that was not shown does not matter.
        popup->show();
        return popup;
    }
    UIWidgets::PASlider2* addSlider(QWidget* view, const QPoint& at)
    {
        auto* slider = new UIWidgets::PASlider2(view, 0);
        slider->setGeometry(QRect(at, QSize(4, 4)));
        slider->setFocusPolicy(Qt::StrongFocus);
        slider->show();
        return slider;
    }
    // Counts over the view's whole record, which these tests do not clear, so an expected 1 also
    // rules out a repeated announcement.
    int pageChanges(RecordingView* view, const char* openClose, const char* viewName)
    {
        int count = 0;
        for (const QVariantMap& map : view->notifications) {
            count += map.value("_NotificationType") == "_PageChanged" && map.value("_OpenClose") == openClose
                && map.value("_ViewName") == viewName;
        }
        return count;
    }

    void SetUp() override
    {
        ConsoleGUIFixture::SetUp();
        // Qt gives keyboard focus to widgets of the active window, so without this the checks on
        // QApplication::focusWidget() would not find the expected widget.
        QApplication::setActiveWindow(m_gui.holderOf("View_Overview").guiSystem().course(1).window()->window());
    }

    TestConsoleGUI m_gui;
};

TEST_F(ViewTest, OpeningOrClosingAViewClosesTheContextMenu)
{
    openView("View_Overview");
    openView("View_ContextMenu");
    // Without this check the test would also pass if the menu had not opened at all.
    ASSERT_EQ(m_gui.shown("LayerContextMenu"), "View_ContextMenu");
    openView("View_Help");
    EXPECT_TRUE(m_gui.shown("LayerContextMenu").isEmpty());

    // The menu is opened again over the help view, so that this time only a closing can take it
    // away.
    openView("View_ContextMenu");
    m_gui.doCloseLayer("LayerHelp", QString());
    TestConsoleGUI::spin(10);
    EXPECT_TRUE(m_gui.shown("LayerContextMenu").isEmpty());
}

TEST_F(ViewTest, RecallAndProjectChangeHideNestedPopupsAndPageChangesDoNot)
{
    RecordingView* view = openView("View_Overview");
    // Puts one popup a level deeper than the other, so hiding has to reach through the view's
    // descendants and not just its children.
    auto* inner = new QWidget(view);
    Widget_PopupMenu* nested = popupIn(inner);
    Widget_PopupMenu* direct = popupIn(view);
    view->notify({ { "_NotificationType", "_PageChanged" } });
    EXPECT_FALSE(nested->isHidden());
    view->notify({ { "_NotificationType", "_Recalled" } });
    EXPECT_TRUE(nested->isHidden());
    EXPECT_TRUE(direct->isHidden());
    // Hidden by the recall above, so it must be up again for the project change to have something
    // to hide.
    direct->show();
    view->notify({ { "_NotificationType", "_ProjectChanged" } });
    EXPECT_TRUE(direct->isHidden());
}

TEST_F(ViewTest, DefaultFocusGoesToTheSliderStrictlyUpAndLeft)
{
    struct Case {
        std::vector<QPoint> sliders;
        int expected;
    };
    // In the first case (5, 40) is both left of and above (10, 50), while (5, 60) is left but
    // lower, so index 1 wins. In the second, (5, 50) shares its y with (10, 50), and a tie does
    // not displace the first slider.
    const Case cases[] = {
        { { { 10, 50 }, { 5, 40 }, { 5, 60 } }, 1 },
        { { { 10, 50 }, { 5, 50 } }, 0 },
    };
    RecordingHolder& holder = m_gui.holderOf("View_Overview");
    for (const Case& c : cases) {
        // The sliders come first: a view without default focus never becomes current.
        ASSERT_EQ(holder.createInstance(), 0);
        std::vector<UIWidgets::PASlider2*> sliders;
        for (const QPoint& at : c.sliders)
            sliders.push_back(addSlider(holder.view(), at));
        RecordingView* view = openView("View_Overview");
        ASSERT_EQ(m_gui.currentView(), view);
        EXPECT_EQ(QApplication::focusWidget(), sliders[c.expected]);
        EXPECT_EQ(view->setDefaultFocus(), 0);
        m_gui.doCloseLayer("LayerMain", QString());
        // Sliders left behind would join the next case, and the last check needs a view with none.
        for (auto* slider : sliders)
            delete slider;
    }
    RecordingView* bare = openView("View_Overview");
    EXPECT_EQ(m_gui.currentView(), nullptr) << "no slider left";
    EXPECT_EQ(bare->setDefaultFocus(), kFailed);
}

TEST_F(ViewTest, FocusHelpersActOnlyOnTheCurrentView)
{
    RecordingView* overview = openView("View_Overview");
    ASSERT_EQ(m_gui.holderOf("View_ServiceLibrary").createInstance(), 0);
    addSlider(m_gui.holderOf("View_ServiceLibrary").view(), QPoint(1, 1));
    RecordingView* library = openView("View_ServiceLibrary");
    ASSERT_EQ(m_gui.currentView(), library);
    QWidget* target = new QWidget(overview);
    EXPECT_EQ(overview->setFocusIfTop(target), kFailed);
    EXPECT_FALSE(overview->isTopView());
    EXPECT_TRUE(library->isTopView());
}

TEST_F(ViewTest, OutsideTheConsoleGUISystemTheQueriesRefuse)
{
    UIWidgets::ViewInfo info("LayerMain", "View_Loose");
    QWidget window;
    ZEPHRA::ZephraView loose(&info, &window);
    EXPECT_EQ(loose.notifyMenuConditionChanged(), kFailed);
    EXPECT_EQ(loose.focusWidget(), nullptr);
    EXPECT_FALSE(loose.isTopView());
}

TEST_F(ViewTest, TheLibraryCoversTheOverviewUntilItCloses)
{
    RecordingView* overview = openView("View_Overview");
    openView("View_ServiceLibrary");
    EXPECT_EQ(current(), "View_ServiceLibrary");
    EXPECT_TRUE(overview->isHidden());
    // Taken while the library covers the overview, so the growth checked below comes from the
    // closing.
    const size_t refreshedBefore = overview->notifications.size();
    m_gui.doCloseLayer("LayerLibrary", QString());
    TestConsoleGUI::spin(20);
    EXPECT_EQ(current(), "View_Overview");
    EXPECT_FALSE(overview->isHidden());
    EXPECT_EQ(pageChanges(overview, "_Closed", "View_ServiceLibrary"), 1);
    EXPECT_GT(overview->notifications.size(), refreshedBefore);
}

TEST_F(ViewTest, APlainViewEndsTheSearch)
{
    openView("View_Overview");
    // Opened directly, since openView would go on to ask a holder for its RecordingView. The plain
    // view is not skipped in favour of the overview beneath: the lookup returns false and clears
    // the name.
    m_gui.open("View_ServicePlain");
    TestConsoleGUI::spin(10);
    QString name = "unchanged";
    EXPECT_FALSE(m_gui.currentViewName(name));
    EXPECT_TRUE(name.isEmpty());
}

TEST_F(ViewTest, PopupsAreHiddenFromTheOpeningLayerDown)
{
    RecordingView* overview = openView("View_Overview");
    Widget_PopupMenu* mainPopup = popupIn(overview);
    openView("View_ChPage");
    EXPECT_FALSE(mainPopup->isHidden()) << "the channel layer is not in the popup list";
    EXPECT_EQ(m_gui.hidePopupMenus("LayerChView"), kFailed);
    RecordingView* scene = openView("View_ServiceScene");
    Widget_PopupMenu* servicePopup = popupIn(scene);
    EXPECT_TRUE(mainPopup->isHidden());
    mainPopup->show();
    EXPECT_EQ(m_gui.hidePopupMenus("LayerService"), 0);
    EXPECT_TRUE(servicePopup->isHidden());
    EXPECT_TRUE(mainPopup->isHidden());
    mainPopup->show();
    m_gui.doCloseLayer("LayerService", QString());
    EXPECT_EQ(m_gui.hidePopupMenus("LayerService"), 0) << "stops at the empty service layer";
    EXPECT_FALSE(mainPopup->isHidden());
}

TEST_F(ViewTest, CloseTopViewClosesOnlyTheConfirmation)
{
    openView("View_Overview");
    openView("View_ConfirmWarning");
    openView("View_ContextMenu");
    ASSERT_EQ(m_gui.shown("LayerContextMenu"), "View_ContextMenu");
    EXPECT_EQ(m_gui.closeTopView(), 0);
    TestConsoleGUI::spin(20);
    EXPECT_TRUE(m_gui.shown("LayerConfirmation").isEmpty());
    EXPECT_EQ(m_gui.shown("LayerMain"), "View_Overview");

    // The holder now refuses to close, and closeTopView has to pass that on instead of reporting
    // success.
    m_gui.holderOf("View_ConfirmWarning").allowClose = false;
    openView("View_ConfirmWarning");
    TestConsoleGUI::spin(10);
    EXPECT_EQ(m_gui.closeTopView(), kFailed);
}

TEST_F(ViewTest, MainAndHomeNamesFollowTheMainLayer)
{
    openView("View_SelChView");
    EXPECT_EQ(m_gui.mainViewName(), "View_SelChView");
    EXPECT_EQ(m_gui.homeViewName(), "View_SelChView");
    // A second view on the main layer changes the main name but leaves the home name on the first.
    openView("View_SelChEq");
    EXPECT_EQ(m_gui.mainViewName(), "View_SelChEq");
    EXPECT_EQ(m_gui.homeViewName(), "View_SelChView");
}

TEST_F(ViewTest, FocusComesBackToTheRememberedWidget)
{
    RecordingView* overview = openView("View_Overview");
    auto* x = new UIWidgets::PAWidget(overview);
    // The focus is remembered by object name in the view's properties, so the widget needs a name
    // to be found again.
    x->setObjectName("X");
    x->setFocusPolicy(Qt::StrongFocus);
    x->show();
    x->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), x);
    openView("View_ServiceLibrary");
    EXPECT_EQ(overview->viewInfo()->properties().value(ZEPHRA::ZephraGUISystem::rememberedFocusKey()), "X");
    m_gui.doCloseLayer("LayerLibrary", QString());
    TestConsoleGUI::spin(20);
    EXPECT_EQ(QApplication::focusWidget(), x);
}

TEST_F(ViewTest, EveryOpenAndCloseIsAnnouncedAsAPageChange)
{
    RecordingView* overview = openView("View_Overview");
    openView("View_Help");
    m_gui.doCloseLayer("LayerHelp", QString());
    TestConsoleGUI::spin(20);
    EXPECT_EQ(pageChanges(overview, "_Opened", "View_Overview"), 1);
    EXPECT_EQ(pageChanges(overview, "_Opened", "View_Help"), 1);
    EXPECT_EQ(pageChanges(overview, "_Closed", "View_Help"), 1);
}

} // namespace
} // namespace ConsoleGUITest
