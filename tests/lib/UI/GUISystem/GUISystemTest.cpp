/*
 * Tests the GUI system with an in-memory model and scripted views, from opening a view by name
 * down to the hooks the view receives. A request names a view, its holder names a layer, the layer
 * belongs to a course, and the course places the view in a window. The test system and the holders
 * write to one shared event log, so a test clears the log, issues a request and compares the exact
 * order of the entries. The main fixture registers two courses, and their numbers, layer order and
 * holders are assumed throughout its tests. The later tests build courses and layers by themselves
 * and check the null objects that stand in for failed lookups.
 */
#include "FakeModel.h"
#include "GuiTestSupport.h"
#include "ViewTestSupport.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_NullGUISystem.h"
#include "UI/GUISystem/gui_NullViewCourse.h"
#include "UI/GUISystem/gui_NullViewLayer.h"
#include "UI/GUISystem/gui_ViewCourse.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUISystem/gui_Window.h"

#include <QApplication>
#include <QPointer>

#include <memory>

using namespace UIWidgets;

namespace {

// The top bit makes this the lowest 32-bit integer, so it also serves wherever a test needs a
// negative answer from a hook.
const int32_t kFailed = static_cast<int32_t>(0x80000000);

// One row per layer of the main course. The order of the rows matters, because layers are added in
// that order and later ones lie above earlier ones.
struct LayerLayout {
    const char* name;
    // Name of the parent layer, or empty for a layer that stands alone. Closing the parent's view
    // first closes the views in the layers based on it.
    const char* base;
    // Handed on as x, y, width and height; views are centred inside it.
    QRect rect;
};

// The main course (course 1) has the layers, bottom up: LayerMain, LayerService with its child
// LayerServiceSub and grandchild LayerServiceSubSub, LayerTop. The editor course (course 0) has
// LayerEditor.
const LayerLayout kMainLayers[] = {
    { "LayerMain", "", QRect(0, 0, 1280, 782) },
    { "LayerService", "", QRect(100, 50, 800, 600) },
    { "LayerServiceSub", "LayerService", QRect(100, 50, 800, 600) },
    { "LayerServiceSubSub", "LayerServiceSub", QRect(100, 50, 800, 600) },
    { "LayerTop", "", QRect(0, 0, 1280, 782) },
};

// Ties a view name to the layer it opens in. Views that share a layer replace one another there.
struct HolderLayout {
    const char* layer;
    const char* view;
    // True reuses one instance across closing and reopening; false has the view deleted after
    // closing and created afresh for the next open.
    bool keep;
};

// View names must be unique, since they are the keys of the holder map: a repeated name would
// destroy a holder whose pointer was already registered. LayerService has two views so that tests
// can replace one with the other, and View_Confirmation is the one view that is not kept.
const HolderLayout kHolders[] = {
    { "LayerService", "View_ServiceScene", true },
    { "LayerService", "View_ServiceMeter", true },
    { "LayerServiceSub", "View_SceneSub", true },
    { "LayerServiceSubSub", "View_SceneSubSub", true },
    { "LayerMain", "View_Main", true },
    { "LayerTop", "View_Top", true },
    { "LayerTop", "View_Confirmation", false },
    { "LayerEditor", "View_Editor", true },
};

} // namespace

// Members are destroyed in reverse order of declaration, so the holders go first, then the layers
// and courses, then the windows, and the system and its model last. The log and the model are
// declared before the system because its constructor receives them.
class GUISystemTest : public GuiFixture {
protected:
    GUISystemTest()
        : m_system(m_log, &m_model)
        , m_window(1280, 782, &m_system)
    {
        // A course needs its window before it can take layers, so initialise comes ahead of
        // addLayer. Registration order sets the course numbers: the editor course becomes 0 and
        // the main course 1, which the lookup and panel event tests rely on.
        m_editorCourse.initialise(QStringLiteral("EditorCourse"), &m_editorWindow);
        m_system.registerCourse(&m_editorCourse);
        m_editorLayer.initialise(QStringLiteral("LayerEditor"), QString(), 0, 0, 400, 300);
        m_editorCourse.addLayer(&m_editorLayer);

        // The main course draws into the central widget of a GUI window, whereas the editor course
        // uses a plain QWidget. Closed kept views are treated differently in the two.
        m_mainCourse.initialise(QStringLiteral("MainCourse"), &m_window.centralPAWidget());
        m_system.registerCourse(&m_mainCourse);
        for (const LayerLayout& entry : kMainLayers) {
            m_layers.emplace_back(new ViewLayer());
            m_layers.back()->initialise(QString::fromLatin1(entry.name), QString::fromLatin1(entry.base), entry.rect.x(),
                entry.rect.y(), entry.rect.width(), entry.rect.height());
            m_mainCourse.addLayer(m_layers.back().get());
        }
        for (const HolderLayout& entry : kHolders) {
            // The map slot is created by the subscript and owns the holder; the system receives a
            // bare pointer.
            m_holders[entry.view].reset(new TestHolder(entry.layer, entry.view, entry.keep, m_log));
            m_system.registerViewHolder(m_holders[entry.view].get());
        }
        // A child widget counts as visible only when its ancestors are shown, so without these
        // calls the isVisible checks on open views would fail.
        m_window.show();
        m_editorWindow.show();
    }

    // Uses at() so that a mistyped view name throws instead of adding an empty slot to the map.
    TestHolder& holder(const std::string& view) { return *m_holders.at(view); }
    // Opens at once, without posting. An answer of 0 means the request was accepted, not that the
    // view is shown: a refused or blocked open also passes here, so tests check the layer
    // afterwards. A failed assertion leaves this helper only, and the calling test runs on.
    void open(const char* view, QVariantMap properties = QVariantMap())
    {
        ASSERT_EQ(m_system.openView(QString::fromLatin1(view), properties, false), 0);
    }
    // Gives the name of the view the layer records, empty when it records none. This can differ
    // from what is visible, as with deferred closes and empty views.
    QString shown(const char* layer) { return m_system.layer(QString::fromLatin1(layer)).currentView(); }

    EventLog m_log;
    FakeCollection m_model;
    TestGUISystem m_system;
    Window m_window;
    QWidget m_editorWindow;
    ViewCourse m_editorCourse;
    ViewLayer m_editorLayer;
    ViewCourse m_mainCourse;
    std::vector<std::unique_ptr<ViewLayer>> m_layers;
    std::map<std::string, std::unique_ptr<TestHolder>> m_holders;
};

// Searching the application by object name is a second way to reach the system, so both the parent
// and the name have to hold.
TEST_F(GUISystemTest, TheGUISystemIsTheApplicationsChildNamedGUISystem)
{
    EXPECT_EQ(m_system.parent(), QCoreApplication::instance());
    EXPECT_EQ(QCoreApplication::instance()->findChild<QObject*>(QStringLiteral("GUISystem")), &m_system);
}

// Three nested layers are occupied, and opening into the lowest of them closes the deepest first:
// grandchild, child, then the old view. The new view's hooks run after the last of these closes.
TEST_F(GUISystemTest, OpeningIntoAnOccupiedLayerClosesItsChildLayersThenTheView)
{
    open("View_ServiceScene");
    open("View_SceneSub");
    open("View_SceneSubSub");
    m_log.clear();

    QVariantMap properties;
    properties.insert(QStringLiteral("_Mode"), 2);
    // The caller's own value for this key must be overwritten with the name of the view that was
    // replaced, while other keys such as _Mode pass through unchanged.
    properties.insert(QStringLiteral("_OldViewName"), QStringLiteral("replaced"));
    open("View_ServiceMeter", properties);

    const EventLog expected = {
        "eventClose:View_SceneSubSub",
        "eventClosed:View_SceneSubSub",
        "closed:View_SceneSubSub",
        "eventClose:View_SceneSub",
        "eventClosed:View_SceneSub",
        "closed:View_SceneSub",
        "eventClose:View_ServiceScene",
        "eventClosed:View_ServiceScene",
        "closed:View_ServiceScene",
        "eventOpen:View_ServiceMeter",
        "eventRefresh:View_ServiceMeter",
        "eventOpened:View_ServiceMeter",
        "opened:View_ServiceMeter",
    };
    EXPECT_EQ(m_log, expected);
    EXPECT_LT(indexIn(m_log, "closed:View_ServiceScene"), indexIn(m_log, "opened:View_ServiceMeter"));

    const QVariantMap received = holder("View_ServiceMeter").testView()->openProperties;
    EXPECT_EQ(received.value(QStringLiteral("_OldViewName")).toString(), QStringLiteral("View_ServiceScene"));
    EXPECT_EQ(received.value(QStringLiteral("_Mode")).toInt(), 2);
    EXPECT_EQ(shown("LayerService"), QStringLiteral("View_ServiceMeter"));
    EXPECT_TRUE(shown("LayerServiceSub").isEmpty());
    EXPECT_TRUE(shown("LayerServiceSubSub").isEmpty());
    EXPECT_FALSE(holder("View_ServiceScene").testView()->isVisible());
    EXPECT_TRUE(holder("View_ServiceMeter").testView()->isVisible());
}

TEST_F(GUISystemTest, OpeningIntoAFreeLayerCentresTheViewWithoutAnOldViewName)
{
    open("View_ServiceMeter");
    TestView* view = holder("View_ServiceMeter").testView();
    ASSERT_NE(view, nullptr);
    // The key is absent, not empty, when the layer was free, so a view can tell the two cases
    // apart by contains().
    EXPECT_FALSE(view->openProperties.contains(QStringLiteral("_OldViewName")));
    // 200 x 100 centred in (100, 50, 800, 600).
    EXPECT_EQ(view->openedRect, QRect(400, 300, 200, 100));
    // Horizontally 100 + (800 - 200) / 2 = 400 and vertically 50 + (600 - 100) / 2 = 300. The view
    // gets this position in its window's coordinates, not relative to the layer.
    EXPECT_EQ(view->geometry(), QRect(400, 300, 200, 100));
    EXPECT_EQ(holder("View_ServiceMeter").viewInfo().size(), QSize(200, 100));
}

// The views are opened top layer first, so the order of opening cannot produce the expected result
// by itself. Qt paints sibling widgets in the order of the children list, hence a lower index
// means further down.
TEST_F(GUISystemTest, ViewsStackInLayerOrder)
{
    open("View_Top");
    open("View_Main");
    open("View_ServiceScene");
    const QObjectList stack = m_window.centralPAWidget().children();
    const int main = stack.indexOf(holder("View_Main").testView());
    const int service = stack.indexOf(holder("View_ServiceScene").testView());
    const int top = stack.indexOf(holder("View_Top").testView());
    EXPECT_LT(main, service);
    EXPECT_LT(service, top);
}

// The old view is closed before the new holder's refusal takes effect, so nothing is restored and
// the layer ends up empty. The refusal comes before creation: no instance is made and no open hook
// runs.
TEST_F(GUISystemTest, ARefusedOpenLeavesTheLayerEmpty)
{
    open("View_ServiceScene");
    holder("View_ServiceMeter").allowOpen = false;
    m_log.clear();
    open("View_ServiceMeter");
    EXPECT_NE(indexIn(m_log, "closed:View_ServiceScene"), -1);
    EXPECT_EQ(indexIn(m_log, "eventOpen:View_ServiceMeter"), -1);
    EXPECT_EQ(holder("View_ServiceMeter").created, 0);
    EXPECT_TRUE(shown("LayerService").isEmpty());
}

// The counterpart of a refused open: here the occupant objects, so neither view receives a hook
// and the layer keeps what it shows.
TEST_F(GUISystemTest, AViewThatCannotCloseBlocksTheOpen)
{
    open("View_ServiceScene");
    holder("View_ServiceScene").allowClose = false;
    m_log.clear();
    open("View_ServiceMeter");
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(shown("LayerService"), QStringLiteral("View_ServiceScene"));
}

// Opening the view a layer already shows is a full close and open, not a no-op. Being a kept view,
// it comes back as the same object, and it finds its own name as the old view name.
TEST_F(GUISystemTest, OpeningTheShownViewClosesAndReopensTheKeptInstance)
{
    open("View_ServiceScene");
    TestView* first = holder("View_ServiceScene").testView();
    m_log.clear();
    open("View_ServiceScene");
    EXPECT_EQ(holder("View_ServiceScene").testView(), first);
    EXPECT_EQ(holder("View_ServiceScene").created, 1);
    EXPECT_EQ(
        first->openProperties.value(QStringLiteral("_OldViewName")).toString(), QStringLiteral("View_ServiceScene"));
    EXPECT_LT(indexIn(m_log, "closed:View_ServiceScene"), indexIn(m_log, "opened:View_ServiceScene"));
}

TEST_F(GUISystemTest, ClosingRequests)
{
    // An empty layer: nothing happens.
    ASSERT_EQ(m_system.closeView(QStringLiteral("LayerService"), QString(), false), 0);
    EXPECT_TRUE(m_log.empty());

    open("View_ServiceMeter");
    m_log.clear();
    // Another view's name: nothing is closed.
    m_system.closeView(QStringLiteral("LayerService"), QStringLiteral("View_ServiceScene"), false);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(shown("LayerService"), QStringLiteral("View_ServiceMeter"));
    // An unknown layer is an error, unlike an empty one, which closes with 0.
    EXPECT_EQ(m_system.doCloseLayer(QStringLiteral("NoSuchLayer"), QString()), kFailed);

    m_system.closeView(QStringLiteral("LayerService"), QStringLiteral("View_ServiceMeter"), false);
    EXPECT_EQ(m_log,
        (EventLog { "eventClose:View_ServiceMeter", "eventClosed:View_ServiceMeter", "closed:View_ServiceMeter" }));
    EXPECT_TRUE(shown("LayerService").isEmpty());
}

// Child layers are closed before the base view is asked, so a child that refuses stops the request
// before the base view's eventClose runs.
TEST_F(GUISystemTest, AChildLayerThatCannotCloseKeepsTheBaseViewOpen)
{
    open("View_ServiceScene");
    open("View_SceneSub");
    holder("View_SceneSub").allowClose = false;
    m_log.clear();
    EXPECT_EQ(m_system.doCloseLayer(QStringLiteral("LayerService"), QString()), kFailed);
    EXPECT_TRUE(reported("gui_GUISystem"));
    EXPECT_EQ(shown("LayerService"), QStringLiteral("View_ServiceScene"));
    EXPECT_EQ(indexIn(m_log, "eventClose:View_ServiceScene"), -1);
}

// A negative answer to the question whether child layers may be closed is not a failure of the
// request. The step for the children is skipped, the base view still closes, and the child view
// stays open without it.
TEST_F(GUISystemTest, ANegativeCanCloseLayersSkipsTheChildren)
{
    open("View_ServiceScene");
    open("View_SceneSub");
    m_system.canCloseLayersAnswer = kFailed;
    EXPECT_EQ(m_system.doCloseLayer(QStringLiteral("LayerService"), QString()), 0);
    EXPECT_TRUE(shown("LayerService").isEmpty());
    EXPECT_EQ(shown("LayerServiceSub"), QStringLiteral("View_SceneSub"));
}

TEST_F(GUISystemTest, AHolderThatCreatesNoViewIsReported)
{
    holder("View_Main").createNothing = true;
    // Calls the direct form because its answer carries the failure; the open helper would assert
    // on anything but 0.
    EXPECT_EQ(m_system.doOpenView(QStringLiteral("View_Main"), QVariantMap()), kFailed);
    EXPECT_TRUE(reported("gui_GUISystem"));
    EXPECT_TRUE(shown("LayerMain").isEmpty());
    EXPECT_EQ(m_system.doOpenView(QStringLiteral("View_Unknown"), QVariantMap()), kFailed);
}

// A null name means every shown view, while an empty but non-null one is looked up as a name and
// matches nothing. QString() is null and QStringLiteral("") is not, so the two must not be
// exchanged.
TEST_F(GUISystemTest, RefreshByNameOrAll)
{
    open("View_ServiceScene");
    open("View_Main");
    open("View_Editor");
    m_log.clear();

    m_system.refreshView(QStringLiteral(""), false);
    EXPECT_TRUE(m_log.empty()) << "an empty but non-null name refreshes nothing";
    m_system.refreshView(QStringLiteral("View_ServiceMeter"), false);
    EXPECT_TRUE(m_log.empty()) << "not the view its layer shows";

    m_system.refreshView(QStringLiteral("View_Main"), false);
    EXPECT_EQ(m_log, (EventLog { "eventRefresh:View_Main" }));

    m_log.clear();
    m_system.refreshView(QString(), false);
    // The order follows course number and then layers bottom up, not the order of opening:
    // View_ServiceScene was opened first but is refreshed last.
    EXPECT_EQ(
        m_log, (EventLog { "eventRefresh:View_Editor", "eventRefresh:View_Main", "eventRefresh:View_ServiceScene" }));

    // The script can be changed while the view is open. One failing hook among the three views is
    // enough to make the whole refresh answer failure.
    holder("View_Main").script.eventRefresh = kFailed;
    EXPECT_EQ(m_system.doRefreshView(QString()), kFailed);
}

TEST_F(GUISystemTest, NotificationsReachOneViewOrAll)
{
    open("View_ServiceScene");
    open("View_Editor");
    QVariantMap notification;
    notification.insert(QStringLiteral("_NotificationType"), QStringLiteral("_Recalled"));
    m_log.clear();

    // A layer name that is not found turns the notification into a broadcast to the shown views.
    m_system.notifyView(notification, QStringLiteral("NoSuchLayer"), QString(), false);
    EXPECT_EQ(m_log, (EventLog { "eventNotify:View_Editor", "eventNotify:View_ServiceScene" }));
    EXPECT_EQ(holder("View_Editor").testView()->lastNotification, notification);

    m_log.clear();
    // Once the layer is known, the broadcast no longer applies. A view name other than the shown
    // one reaches nobody, an empty layer reaches nobody, and a null view name selects whatever the
    // layer shows.
    m_system.notifyView(notification, QStringLiteral("LayerService"), QStringLiteral("View_ServiceMeter"), false);
    EXPECT_TRUE(m_log.empty());
    m_system.notifyView(notification, QStringLiteral("LayerMain"), QString(), false);
    EXPECT_TRUE(m_log.empty());
    m_system.notifyView(notification, QStringLiteral("LayerService"), QString(), false);
    EXPECT_EQ(m_log, (EventLog { "eventNotify:View_ServiceScene" }));

    holder("View_ServiceScene").script.eventNotify = kFailed;
    EXPECT_EQ(holder("View_ServiceScene").notifyInstance(notification), 0) << "notify answers 0 whatever the hook";
}

// The last argument of a request chooses between posting and running at once. Posting answers 0
// before anything has happened, so the layer is still empty until the posted events are delivered.
TEST_F(GUISystemTest, PostedRequestsRunFromTheEventLoopUntilClosing)
{
    EXPECT_EQ(m_system.openView(QStringLiteral("View_Main"), QVariantMap(), true), 0);
    EXPECT_TRUE(shown("LayerMain").isEmpty());
    QCoreApplication::sendPostedEvents(&m_system);
    EXPECT_EQ(shown("LayerMain"), QStringLiteral("View_Main"));

    // Both requests are still queued when closing begins. They are dropped on delivery: View_Top
    // does not open and View_Main does not close. A direct request made afterwards has no effect
    // either.
    m_system.openView(QStringLiteral("View_Top"), QVariantMap(), true);
    m_system.closeView(QStringLiteral("LayerMain"), QString(), true);
    EXPECT_EQ(m_system.setClosing(), 0);
    QCoreApplication::sendPostedEvents(&m_system);
    EXPECT_TRUE(shown("LayerTop").isEmpty());
    EXPECT_EQ(shown("LayerMain"), QStringLiteral("View_Main"));
    m_system.openView(QStringLiteral("View_Top"), QVariantMap(), false);
    EXPECT_TRUE(shown("LayerTop").isEmpty());
}

TEST_F(GUISystemTest, ADeferredOpenAndCloseEndWhenTheViewSaysSo)
{
    // With the answer 10 the view is shown but eventOpened waits until the view itself calls
    // opened().
    holder("View_Main").script.eventOpen = 10;
    open("View_Main");
    TestView* view = holder("View_Main").testView();
    EXPECT_EQ(indexIn(m_log, "eventOpened:View_Main"), -1);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->opened(), 0);
    EXPECT_NE(indexIn(m_log, "eventOpened:View_Main"), -1);

    // The same answer from eventClose splits the close in two. The layer forgets the view
    // immediately, so it can take another, while the widget stays visible until closed() hides it
    // and runs eventClosed.
    holder("View_Main").script.eventClose = 10;
    m_log.clear();
    m_system.closeView(QStringLiteral("LayerMain"), QString(), false);
    EXPECT_TRUE(view->isVisible()) << "the view closes itself later";
    EXPECT_TRUE(shown("LayerMain").isEmpty()) << "the layer is cleared at once";
    EXPECT_EQ(indexIn(m_log, "eventClosed:View_Main"), -1);
    EXPECT_EQ(view->closed(), 0);
    EXPECT_FALSE(view->isVisible());
    EXPECT_NE(indexIn(m_log, "eventClosed:View_Main"), -1);
}

// A render of a window walks every widget below it, hidden ones too: a closed kept view waits
// outside its window, once the close request is over, and comes back when it opens.
TEST_F(GUISystemTest, AClosedKeptViewLeavesItsWindowUntilItOpensAgain)
{
    open("View_Main");
    open("View_Top");
    TestView* view = holder("View_Main").testView();
    // Counted with both views open, so the later check can show that exactly one widget has left
    // the window.
    const int widgetsOpen = m_window.findChildren<QWidget*>().size();
    m_system.closeView(QStringLiteral("LayerMain"), QString(), false);
    EXPECT_EQ(view->window(), &m_window) << "the close request's hooks see the view where it was";
    // The move out of the window is itself posted, which is why the view was still in its window
    // on the line before. Called without a receiver, this delivers the posted events of all
    // objects.
    QCoreApplication::sendPostedEvents();
    EXPECT_NE(view->window(), &m_window);
    EXPECT_EQ(m_window.findChildren<QWidget*>().size(), widgetsOpen - 1);
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(&view->guiSystem(), &m_system) << "found through the window it waits in";
    EXPECT_EQ(view->modelCollection(), &m_model);

    m_log.clear();
    open("View_Main");
    EXPECT_EQ(holder("View_Main").testView(), view);
    EXPECT_EQ(holder("View_Main").created, 1);
    EXPECT_EQ(view->parentWidget(), &m_window.centralPAWidget());
    EXPECT_TRUE(view->isVisible());
    // Centred in the 1280 x 782 layer again: (1280 - 200) / 2 = 540 and (782 - 100) / 2 = 341.
    EXPECT_EQ(view->geometry(), QRect(540, 341, 200, 100));
    const EventLog expected = { "eventOpen:View_Main", "eventRefresh:View_Main", "eventOpened:View_Main",
        "opened:View_Main" };
    EXPECT_EQ(m_log, expected);
    const QObjectList stack = m_window.centralPAWidget().children();
    EXPECT_LT(stack.indexOf(view), stack.indexOf(holder("View_Top").testView())) << "still below the upper layer";
}

// Walks through four cases around the posted move: a close still in progress, a view reopened in
// time, a view that someone else has reparented, and a view whose window is not a GUI window.
TEST_F(GUISystemTest, OnlyAViewThatStaysClosedWhereItsHolderPutItLeavesItsWindow)
{
    holder("View_Main").script.eventClose = 10;
    open("View_Main");
    TestView* deferred = holder("View_Main").testView();
    m_system.closeView(QStringLiteral("LayerMain"), QString(), false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(deferred->window(), &m_window) << "still closing";
    EXPECT_TRUE(deferred->isVisible());
    // Ending the deferred close makes the view eligible, but it moves out only when posted events
    // are delivered again.
    deferred->closed();
    QCoreApplication::sendPostedEvents();
    EXPECT_NE(deferred->window(), &m_window);

    open("View_ServiceScene");
    TestView* reopened = holder("View_ServiceScene").testView();
    // No events are delivered between this close and the next open, so the move is still pending
    // when the view is shown again and must then do nothing.
    m_system.closeView(QStringLiteral("LayerService"), QString(), false);
    open("View_ServiceScene");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(reopened->window(), &m_window) << "opened again before the close request was over";
    EXPECT_TRUE(reopened->isVisible());

    open("View_Top");
    TestView* moved = holder("View_Top").testView();
    m_system.closeView(QStringLiteral("LayerTop"), QString(), false);
    // A reparented view is left alone both when it closes and when it opens again, so the layer
    // does not take it back.
    QWidget elsewhere(&m_window.centralPAWidget());
    moved->setParent(&elsewhere);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(moved->parentWidget(), &elsewhere) << "its owner moved it";
    open("View_Top");
    EXPECT_EQ(moved->parentWidget(), &elsewhere);
    // Destroying a QWidget deletes its children, so the view goes back to the central widget
    // before the local parent goes out of scope.
    moved->setParent(&m_window.centralPAWidget());

    // The editor window is a plain QWidget, so the closed view keeps its parent there.
    m_system.openView(QStringLiteral("View_Editor"), QVariantMap(), false);
    TestView* outsideAGUIWindow = holder("View_Editor").testView();
    m_system.closeView(QStringLiteral("LayerEditor"), QString(), false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(outsideAGUIWindow->parentWidget(), &m_editorWindow);
}

// Hiding an instance is not closing it: the layer still records the view and the widget merely
// waits outside the window. Showing it must restore its place in the stack, not put it on top.
TEST_F(GUISystemTest, AnOpenViewHiddenUnderUpperLayersWaitsOutsideItsWindowUntilShown)
{
    open("View_Main");
    open("View_Top");
    TestView* view = holder("View_Main").testView();
    holder("View_Main").hideInstance();
    EXPECT_FALSE(m_window.isAncestorOf(view));
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(shown("LayerMain"), QStringLiteral("View_Main"));
    // True reports that the view was brought back; a repeated call finds it shown and answers
    // false.
    EXPECT_TRUE(holder("View_Main").showInstance());
    EXPECT_EQ(view->parentWidget(), &m_window.centralPAWidget());
    EXPECT_TRUE(view->isVisible());
    const QObjectList stack = m_window.centralPAWidget().children();
    EXPECT_LT(stack.indexOf(view), stack.indexOf(holder("View_Top").testView())) << "back under the upper layer";
    EXPECT_FALSE(holder("View_Main").showInstance()) << "shown already";

    // Closes a view that already waits outside. The following open has to bring it back to the
    // central widget even though it was not there when the close began.
    holder("View_Main").hideInstance();
    m_log.clear();
    m_system.closeView(QStringLiteral("LayerMain"), QString(), false);
    QCoreApplication::sendPostedEvents();
    open("View_Main");
    EXPECT_EQ(view->parentWidget(), &m_window.centralPAWidget()) << "closed and opened while it waited";
    EXPECT_TRUE(view->isVisible());

    // A view that is not kept stays below its window when hidden.
    open("View_Confirmation");
    holder("View_Confirmation").hideInstance();
    EXPECT_TRUE(m_window.isAncestorOf(holder("View_Confirmation").testView())) << "not kept";
}

TEST_F(GUISystemTest, FailingHooksAreReported)
{
    holder("View_Main").script.eventOpened = kFailed;
    open("View_Main");
    EXPECT_TRUE(reported("gui_View")) << "a failing eventOpened is reported; the open still succeeds";
    EXPECT_EQ(shown("LayerMain"), QStringLiteral("View_Main"));
    TestView* view = holder("View_Main").testView();
    EXPECT_EQ(view->opened(), 0);

    // The view answers with its own code and not with the one its hook returned, so a caller can
    // tell a failing hook from kFailed.
    const int32_t hookFailed = static_cast<int32_t>(0x80000002);
    holder("View_Main").script.eventOpen = kFailed;
    EXPECT_EQ(view->open(QRect(0, 0, 10, 10), QVariantMap()), hookFailed);
    holder("View_Main").script.eventOpen = 0;
    holder("View_Main").script.eventRefresh = kFailed;
    EXPECT_EQ(view->refresh(), hookFailed);
    holder("View_Main").script.eventClose = kFailed;
    EXPECT_EQ(view->close(), hookFailed);
    EXPECT_EQ(view->open(QRect(), QVariantMap()), hookFailed) << "an invalid rectangle";
}

// Zero by zero is a valid QSize but an empty one. The hooks are skipped, yet the layer records the
// name, so a recorded view need not have been opened.
TEST_F(GUISystemTest, AnEmptyViewNeverOpensButItsLayerRecordsIt)
{
    holder("View_Main").size = QSize(0, 0);
    open("View_Main");
    EXPECT_EQ(indexIn(m_log, "eventOpen:View_Main"), -1);
    EXPECT_EQ(indexIn(m_log, "opened:View_Main"), -1);
    EXPECT_EQ(shown("LayerMain"), QStringLiteral("View_Main"));
}

TEST_F(GUISystemTest, AViewNotKeptIsDeletedAndCreatedAgain)
{
    holder("View_Confirmation").size = QSize(300, 200);
    open("View_Confirmation");
    // QPointer turns null when the object is destroyed, which makes the deletion observable
    // without touching freed memory.
    QPointer<TestView> first = holder("View_Confirmation").testView();
    ASSERT_FALSE(first.isNull());
    m_system.closeView(QStringLiteral("LayerTop"), QString(), false);
    // Asking for DeferredDelete by type carries out pending deletions without a running event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(holder("View_Confirmation").instance(), nullptr);

    // The size changes between the two creations, and the recorded size must follow the new
    // instance instead of keeping 300 x 200.
    holder("View_Confirmation").size = QSize(320, 240);
    open("View_Confirmation");
    EXPECT_EQ(holder("View_Confirmation").created, 2);
    EXPECT_EQ(holder("View_Confirmation").viewInfo().size(), QSize(320, 240));
}

// Nothing delivers the deferred deletion between the two opens, so the old instance still exists
// while the holder creates a second one. When the old one finally dies, the holder must not lose
// its pointer to the new one.
TEST_F(GUISystemTest, AViewNotKeptAndNotYetDeletedIsReplaced)
{
    open("View_Confirmation");
    QPointer<TestView> first = holder("View_Confirmation").testView();
    open("View_Confirmation");
    TestView* second = holder("View_Confirmation").testView();
    EXPECT_NE(second, first.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(holder("View_Confirmation").testView(), second) << "the old view's end is ignored";
}

TEST_F(GUISystemTest, PanelEventsOfKind1GoFromTheTopLayerDown)
{
    open("View_Main");
    open("View_ServiceScene");
    open("View_Top");
    holder("View_ServiceScene").script.takesPanelEvents = true;
    m_log.clear();

    PanelId id;
    // The number after the kind selects the course, here the main course. Views are asked from the
    // top layer down until one takes the event, so View_Main below the taker is not asked.
    ASSERT_EQ(id.set(PanelId::kKindViews, 1, 0, 0, 0), 0);
    HUIButtonEvent press(id, GUIEventTypes::instance().buttonPress);
    EXPECT_TRUE(QCoreApplication::sendEvent(&m_system, &press));
    EXPECT_EQ(m_log, (EventLog { "button:View_Top", "button:View_ServiceScene" }));

    // Without a taker the event goes to QObject's own handler.
    m_log.clear();
    holder("View_ServiceScene").script.takesPanelEvents = false;
    QCoreApplication::sendEvent(&m_system, &press);
    EXPECT_EQ(m_log, (EventLog { "button:View_Top", "button:View_ServiceScene", "button:View_Main" }));

    m_log.clear();
    ASSERT_EQ(id.set(PanelId::kKindViews, 2, 0, 0, 0), 0);
    HUIButtonEvent beyond(id, GUIEventTypes::instance().buttonPress);
    QCoreApplication::sendEvent(&m_system, &beyond);
    EXPECT_TRUE(m_log.empty()) << "no third course";
}

TEST_F(GUISystemTest, PanelEventsOfKind0And2)
{
    PanelId own;
    ASSERT_EQ(own.set(PanelId::kKindSystem, 0, 1, 0, 0), 0);
    HUIButtonEvent press(own, GUIEventTypes::instance().buttonPress);
    EXPECT_TRUE(QCoreApplication::sendEvent(&m_system, &press));
    EXPECT_EQ(m_log, (EventLog { "button:GUISystem" }));
    // The test system takes buttons but leaves encoders to the base handler, so this shows an
    // event of the system kind being left untaken.
    HUIEncoderEvent encoder(own, 1, 1, 0);
    EXPECT_FALSE(QCoreApplication::sendEvent(&m_system, &encoder)) << "the base handler takes nothing";

    open("View_Main");
    TestView* view = holder("View_Main").testView();
    // The view needs a focus policy before it can stand in for a focused control. focusWidget()
    // reports the last child that was given focus, even when the window is not active.
    view->setFocusPolicy(Qt::StrongFocus);
    view->setFocus();
    ASSERT_EQ(m_window.centralPAWidget().focusWidget(), view);
    holder("View_Main").script.takesPanelEvents = true;
    m_log.clear();
    PanelId focus;
    ASSERT_EQ(focus.set(PanelId::kKindFocusWidget, 1, 8, 0, 0), 0);
    HUIEncoderEvent turn(focus, 2, 0, 0);
    EXPECT_TRUE(QCoreApplication::sendEvent(&m_system, &turn));
    EXPECT_EQ(m_log, (EventLog { "encoder:View_Main" }));

    // An event of the discarded type counts as handled although it leads nowhere.
    QEvent discarded(GUIEventTypes::instance().discarded);
    EXPECT_TRUE(QCoreApplication::sendEvent(&m_system, &discarded));
}

// Failed lookups of courses and layers give null objects, so callers can go on calling without a
// check. A missing holder is a plain null pointer and has to be tested for.
TEST_F(GUISystemTest, Lookups)
{
    EXPECT_EQ(&m_system.course(0), &m_editorCourse);
    EXPECT_EQ(&m_system.course(1), &m_mainCourse);
    EXPECT_TRUE(m_system.course(2).isNull());
    EXPECT_TRUE(m_system.course(-1).isNull());
    EXPECT_EQ(&m_system.course(QStringLiteral("MainCourse")), &m_mainCourse);
    EXPECT_TRUE(m_system.course(QStringLiteral("NoCourse")).isNull());
    EXPECT_EQ(&m_system.courseOfLayer(QStringLiteral("LayerEditor")), &m_editorCourse);
    EXPECT_EQ(&m_system.courseOfView(QStringLiteral("View_Top")), &m_mainCourse);
    EXPECT_TRUE(m_system.courseOfView(QStringLiteral("View_Unknown")).isNull());
    EXPECT_EQ(m_system.layerOfView(QStringLiteral("View_SceneSub")).name(), QStringLiteral("LayerServiceSub"));
    EXPECT_TRUE(m_system.layerOfView(QStringLiteral("View_Unknown")).isNull());
    EXPECT_TRUE(m_system.layer(QStringLiteral("NoLayer")).isNull());
    EXPECT_EQ(m_system.holder(QStringLiteral("View_Unknown")), nullptr);
    EXPECT_FALSE(m_system.property(QStringLiteral("anything")).isValid());

    // A failed lookup also resets the output, so the 5 must not survive.
    int32_t number = 5;
    EXPECT_EQ(m_system.lookupId(number, QStringLiteral("Bank")), kFailed);
    EXPECT_EQ(number, 0);
    m_system.defineId(QStringLiteral("Bank"), 7);
    EXPECT_EQ(m_system.lookupId(number, QStringLiteral("Bank")), 0);
    EXPECT_EQ(number, 7);

    // Registering the same course twice is refused, which keeps the course numbers unambiguous.
    EXPECT_EQ(m_system.registerCourse(&m_mainCourse), kFailed);
    EXPECT_EQ(m_system.registerViewHolder(nullptr), kFailed);
    EXPECT_EQ(m_system.modelCollection(), &m_model);
}

// A parameter is fetched by path for each access and released afterwards: one read and one write
// give two releases. For an unknown path a read yields an invalid variant and a write answers
// kFailed.
TEST_F(GUISystemTest, ParametersByAddress)
{
    FakeModelData& level = m_model.addParameter("/Mixing/Ch:3/Level:0");
    level.value = KVariant(static_cast<int32_t>(-12));
    EXPECT_EQ(m_system.getParameterValue(QStringLiteral("/Mixing/Ch:3/Level:0")).getInteger(), -12);
    EXPECT_EQ(m_system.setParameterValue(QStringLiteral("/Mixing/Ch:3/Level:0"), KVariant(static_cast<int32_t>(4))), 0);
    EXPECT_EQ(level.value.getInteger(), 4);
    EXPECT_EQ(level.releases, 2) << "released after each access";
    EXPECT_FALSE(m_system.getParameterValue(QStringLiteral("/Mixing/None:0")).isValid());
    EXPECT_EQ(m_system.setParameterValue(QStringLiteral("/Mixing/None:0"), KVariant(static_cast<int32_t>(1))), kFailed);

    // The model's own error code must come through unchanged instead of being replaced by kFailed.
    level.writeResult = static_cast<int32_t>(0x8000000B);
    EXPECT_EQ(m_system.setParameterValue(QStringLiteral("/Mixing/Ch:3/Level:0"), KVariant(static_cast<int32_t>(9))),
        static_cast<int32_t>(0x8000000B));

    EventLog log;
    TestGUISystem withoutModel(log);
    EXPECT_FALSE(withoutModel.getParameterValue(QStringLiteral("/Mixing/Ch:3/Level:0")).isValid());
    EXPECT_EQ(withoutModel.setParameterValue(QStringLiteral("/Mixing/Ch:3/Level:0"), KVariant()), kFailed);
}

// A view finds its system by way of the window it sits in, and inherits the model collection from
// its parent widget. In a plain window it falls back to the null system and reports that, and
// requests made through it answer 0 without opening anything.
TEST_F(GUISystemTest, ViewsFindTheGUISystemThroughTheirWindow)
{
    open("View_Main");
    EXPECT_EQ(&holder("View_Main").testView()->guiSystem(), &m_system);
    EXPECT_EQ(m_window.centralPAWidget().modelCollection(), &m_model);
    EXPECT_EQ(holder("View_Main").testView()->modelCollection(), &m_model) << "inherited from the central widget";

    ViewInfo info("LayerMain", "View_Loose");
    QWidget plainWindow;
    View loose(&info, &plainWindow);
    EXPECT_EQ(&loose.guiSystem(), &NullGUISystem::instance());
    EXPECT_TRUE(reported("gui_View"));
    EXPECT_EQ(loose.guiSystem().openView(QStringLiteral("View_Main"), QVariantMap(), false), 0);
}

// The holder is not registered with any system, so it sees the null one. Creating then fails, and
// the other operations fail as well because there is no instance to work on.
TEST_F(GUISystemTest, HolderWithoutGUISystemCreatesNothing)
{
    EventLog log;
    TestHolder lonely("LayerMain", "View_Lonely", true, log);
    EXPECT_EQ(&lonely.guiSystem(), &NullGUISystem::instance());
    EXPECT_EQ(lonely.createInstance(), kFailed);
    EXPECT_EQ(lonely.openInstance(QRect(0, 0, 1, 1), QVariantMap()), kFailed);
    EXPECT_EQ(lonely.refreshInstance(), kFailed);
    EXPECT_EQ(lonely.closeInstance(), kFailed);
    EXPECT_EQ(lonely.notifyInstance(QVariantMap()), kFailed);
    EXPECT_EQ(lonely.created, 0);
}

// Reading an unknown property is not free of side effects: it adds an empty entry under that name,
// so contains() alone does not prove that a value was set.
TEST_F(GUISystemTest, ViewInfoProperties)
{
    ViewInfo info("LayerMain", "View_Main");
    EXPECT_FALSE(info.size().isValid());
    EXPECT_FALSE(info.property(QStringLiteral("_Bank")).isValid());
    EXPECT_TRUE(info.properties().contains(QStringLiteral("_Bank"))) << "created empty";
    EXPECT_EQ(info.setProperty(QStringLiteral("_Bank"), 2), 0);
    EXPECT_EQ(info.property(QStringLiteral("_Bank")).toInt(), 2);
}

// ---- Courses and layers --------------------------------------------------------------------

class CourseTest : public GuiFixture { };

// After a failed initialise the course has no window, and adding or listing layers fails. Looking
// up a layer still answers with the null object instead of an error.
TEST_F(CourseTest, LayersNeedAWindow)
{
    ViewCourse course;
    ViewLayer layer;
    EXPECT_EQ(course.initialise(QStringLiteral("MainCourse"), nullptr), kFailed);
    EXPECT_EQ(course.addLayer(&layer), kFailed);
    EXPECT_TRUE(reported("gui_ViewCourse"));
    EXPECT_TRUE(course.layer(QStringLiteral("LayerMain")).isNull());
    QStringList children;
    EXPECT_EQ(course.childLayers(children, QStringLiteral("LayerMain")), kFailed);
}

TEST_F(CourseTest, ChildLayersAreTheHigherDirectChildren)
{
    QWidget window;
    ViewCourse course;
    ASSERT_EQ(course.initialise(QStringLiteral("MainCourse"), &window), 0);
    // The layer named Below has Base as its base but is added before it. Child layers are searched
    // for above the base, so Below is left out, and Grandchild is left out because its base is
    // Child.
    ViewLayer below, base, child, grandchild, otherChild, top;
    below.initialise(QStringLiteral("Below"), QStringLiteral("Base"), 0, 0, 10, 10);
    base.initialise(QStringLiteral("Base"), QString(), 0, 0, 10, 10);
    child.initialise(QStringLiteral("Child"), QStringLiteral("Base"), 0, 0, 10, 10);
    grandchild.initialise(QStringLiteral("Grandchild"), QStringLiteral("Child"), 0, 0, 10, 10);
    otherChild.initialise(QStringLiteral("OtherChild"), QStringLiteral("Base"), 0, 0, 10, 10);
    top.initialise(QStringLiteral("Top"), QString(), 0, 0, 10, 10);
    for (ViewLayer* layer : { &below, &base, &child, &grandchild, &otherChild, &top })
        ASSERT_EQ(course.addLayer(layer), 0);
    // A null layer has its own error code, distinct from the kFailed of a course without a window.
    EXPECT_EQ(course.addLayer(nullptr), static_cast<int32_t>(0x80000001));

    QStringList children;
    ASSERT_EQ(course.childLayers(children, QStringLiteral("Base")), 0);
    EXPECT_EQ(children, (QStringList { QStringLiteral("Child"), QStringLiteral("OtherChild") }));
    EXPECT_EQ(course.childLayers(children, QStringLiteral("Missing")), kFailed);
    EXPECT_EQ(&course.layer(QStringLiteral("Grandchild")), &grandchild);
    EXPECT_TRUE(course.layer(QStringLiteral("Missing")).isNull());

    // A new initialise empties the layers.
    ASSERT_EQ(course.initialise(QStringLiteral("MainCourse"), &window), 0);
    EXPECT_TRUE(course.layers().isEmpty());
}

// Odd differences are halved with integer division, which drops the fraction: 10 + (101 - 40) / 2
// = 40 and 20 + (51 - 20) / 2 = 35.
TEST_F(CourseTest, CentredRectangles)
{
    ViewLayer layer;
    layer.initialise(QStringLiteral("LayerService"), QString(), 10, 20, 101, 51);
    QRect rect;
    EXPECT_EQ(layer.centeredRect(rect, QSize(40, 20)), 0);
    EXPECT_EQ(rect, QRect(40, 35, 40, 20));
    layer.centeredRect(rect, QSize(200, 100));
    // Division rounds toward zero for negative differences too: (101 - 200) / 2 = -49 gives 10 -
    // 49 = -39, and (51 - 100) / 2 = -24 gives 20 - 24 = -4. Rounding down would shift both by
    // one.
    EXPECT_EQ(rect, QRect(-39, -4, 200, 100)) << "a view larger than its layer gets negative offsets";
}

// The null objects are reached through shared instances, so anything one caller managed to store
// would show up for the others. Changing calls answer 0 and leave no trace, and output arguments
// such as the rectangle stay as they were.
TEST_F(CourseTest, NullObjectsChangeNothing)
{
    NullViewLayer& layer = NullViewLayer::instance();
    EXPECT_TRUE(layer.isNull());
    EXPECT_EQ(layer.setCurrentView(QStringLiteral("View_Main")), 0);
    EXPECT_TRUE(layer.currentView().isEmpty());
    EXPECT_EQ(layer.initialise(QStringLiteral("L"), QString(), 1, 2, 3, 4), 0);
    EXPECT_TRUE(layer.name().isEmpty());
    QRect rect(1, 2, 3, 4);
    EXPECT_EQ(layer.centeredRect(rect, QSize(10, 10)), 0);
    EXPECT_EQ(rect, QRect(1, 2, 3, 4));

    NullViewCourse& course = NullViewCourse::instance();
    QWidget window;
    EXPECT_TRUE(course.isNull());
    EXPECT_EQ(course.initialise(QStringLiteral("C"), &window), 0);
    EXPECT_EQ(course.window(), nullptr);
    EXPECT_EQ(course.addLayer(&layer), 0);
    EXPECT_TRUE(course.layers().isEmpty());

    NullGUISystem& system = NullGUISystem::instance();
    int32_t number = 3;
    // Here the null system differs from the real one: the unknown name answers 0 instead of
    // kFailed, though the number is reset to 0 in both.
    EXPECT_EQ(system.lookupId(number, QStringLiteral("x")), 0);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(system.modelCollection(), nullptr);
    EXPECT_TRUE(system.course(0).isNull());
    EXPECT_TRUE(system.layer(QStringLiteral("LayerMain")).isNull());
    EXPECT_EQ(system.holder(QStringLiteral("View_Main")), nullptr);
}
