// Each frame of the editor window renders through a walk of every widget below the window, hidden
// ones too: a screen the user closed or covered leaves the window's widget tree, and comes back as
// it was when the user opens it again with the tool bar's keys. A covered screen's meters do not
// tick, and show the levels of the moment it comes back. So do the overview's pages out of view.
#include "RunningEditor.h"
#include "UserInput.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_ModuleThumbInput.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/Main/view_Overview.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTimerEvent>

#include "TMS/AbstractThread.h"
#include "TMS/ThreadRepository.h"
#include "klib/KVariant.h"
#include "meterpool/MeterGroup.h"

#include <gtest/gtest.h>

using namespace ZEPHRA;
using namespace EditorTest;

namespace {

// The views in the window's tree that the user cannot see: closed, or open under an upper layer.
QStringList unseenViewsIn(ZephraClientGUI& gui)
{
    QStringList unseen;
    for (UIWidgets::View* view : gui.mainWindow()->editorWindow()->findChildren<UIWidgets::View*>()) {
        const QString name = view->viewInfo() != nullptr ? view->viewInfo()->viewName() : QString();
        if (view->isHidden() || gui.layerOfView(name).currentView() != name)
            unseen.append(name);
    }
    return unseen;
}

// The picture of a view but for its rounded corners, which nothing draws.
QImage pictureOf(QWidget& view)
{
    constexpr int kCorner = 8;
    return view.grab(view.rect().adjusted(kCorner, kCorner, -kCorner, -kCorner)).toImage();
}

// The system's state at start has reached the GUI and the refresh of every view it asks for has
// run: that refresh puts the overview back on the selected strip's page, so a page turned before
// it would be turned back.
bool startStateTaken()
{
    TMS::AbstractThread* bridge = TMS::ThreadRepository::findThread(ZEPHRA::ZephraGUIBridgeThread::kName);
    KVariant state;
    const bool taken = spinUntil([&] {
        return bridge != nullptr && bridge->getSystemInfo(state, "DebugState", 0) == 0
            && !bridge->isSystemInfoChanged("DebugState", 0, false);
    });
    QCoreApplication::sendPostedEvents();
    return taken;
}

int widgetsIn(const QWidget& widget)
{
    return widget.findChildren<QWidget*>().size();
}

// The meter clock's ticks (negative timer ids) a widget received.
class MeterTicks : public QObject {
public:
    explicit MeterTicks(QObject& watched)
        : m_watched(watched)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~MeterTicks() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count() const { return m_count; }
    void reset() { m_count = 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_watched && event->type() == QEvent::Timer && static_cast<QTimerEvent*>(event)->timerId() < 0)
            ++m_count;
        return false;
    }

private:
    QObject& m_watched;
    int m_count = 0;
};

// Every meter of every channel at that level, as the console link stores them, its held peak
// there too.
void setAllLevels(uint8_t level)
{
    ZephraMeterPool& pool = ZephraMeterPool::getInstance();
    pool.resetLevels();
    for (uint32_t group = 0; group < pool.groupCount(); ++group) {
        const METERPOOL::MeterGroup* meters = pool.group(group);
        for (uint32_t position = 0; meters != nullptr && position < meters->count(); ++position)
            (void)pool.setMeterValue(group, position, level, false);
    }
}

// The paint events of the widgets below a set of widgets.
class PaintsBelow : public QObject {
public:
    explicit PaintsBelow(QList<QWidget*> tops)
        : m_tops(std::move(tops))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintsBelow() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        for (QWidget* top : m_tops) {
            if (top == widget || top->isAncestorOf(widget))
                ++m_count;
        }
        return false;
    }

private:
    QList<QWidget*> m_tops;
    int m_count = 0;
};

TEST(ClosedScreensLeaveTheWindow, TheOverviewsPagesOutOfViewLeaveTheWindowAndShowTheLevelsWhenScrolledIn)
{
    constexpr uint8_t kLow = 40;
    constexpr uint8_t kHigh = 110;
    withRunningEditor([](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(startStateTaken());
        QWidget& window = *gui.mainWindow()->editorWindow();
        auto* overview = qobject_cast<View_Overview*>(viewOf(gui, "View_Overview"));
        QWidget* toolBar = viewOf(gui, "View_ToolBar");
        ASSERT_TRUE(overview != nullptr && toolBar != nullptr && overview->table() != nullptr);
        ASSERT_GT(overview->strips().size(), 2 * View_Overview::kStripsPerPage);
        const auto page = [&](int number) {
            QList<QWidget*> bars;
            for (int i = number * View_Overview::kStripsPerPage; i < (number + 1) * View_Overview::kStripsPerPage; ++i)
                bars.append(overview->strips().at(i));
            return bars;
        };
        // The pages the window holds: those the user sees. The strip holding the keyboard focus (the
        // selected strip's pan) stays as well, so that the keys still reach it.
        const auto pagesInWindow = [&] {
            QList<int> pages;
            const QWidget* focused = window.focusWidget();
            for (int i = 0; i < overview->strips().size(); ++i) {
                const Widget_ChBar* bar = overview->strips().at(i);
                const int number = i / View_Overview::kStripsPerPage;
                if (window.isAncestorOf(bar) && !(focused != nullptr && bar->isAncestorOf(focused))
                    && !pages.contains(number))
                    pages.append(number);
            }
            return pages;
        };
        MeterTicks toolBarTicks(*toolBar);
        const auto ticksPass = [&](int ticks) {
            toolBarTicks.reset();
            return spinUntil([&] { return toolBarTicks.count() >= ticks; });
        };
        EXPECT_EQ(pagesInWindow(), QList<int>({ 0 }));

        // The levels change while the second page is out of view: it paints nothing.
        PaintsBelow secondPagePaints(page(1));
        setAllLevels(kHigh);
        ASSERT_TRUE(ticksPass(5));
        EXPECT_EQ(secondPagePaints.count(), 0);

        // The user drags the strips by a page, from the outer margin of the page's first strip.
        QPointer<QWidget> focused = window.focusWidget();
        const auto dragPage = [&](int from, int direction) {
            Widget_ChBar* first = overview->strips().at(from * View_Overview::kStripsPerPage);
            PointerDrag dragged(gui, first, QPoint(4, first->height() / 2));
            for (int step = 0; step < 8; ++step)
                dragged.moveBy(QPoint(-direction * 60, 0));
            dragged.release();
        };
        dragPage(0, 1);
        ASSERT_TRUE(spinUntil([&] { return overview->table()->offsetValue() == View_Overview::kPageWidth; }));
        EXPECT_EQ(pagesInWindow(), QList<int>({ 1 }));
        auto* input = overview->strips().at(View_Overview::kStripsPerPage)->findChild<Widget_ModuleThumbInput_TROV*>();
        ASSERT_NE(input, nullptr);
        ASSERT_TRUE(input->isVisible());
        ASSERT_TRUE(ticksPass(3));
        const QImage high = onScreen(gui, *input);
        // What it shows is the pool's level: it follows it away and back.
        setAllLevels(kLow);
        EXPECT_TRUE(spinUntil([&] { return onScreen(gui, *input) != high; })) << "the meter stands still";
        setAllLevels(kHigh);
        EXPECT_TRUE(spinUntil([&] { return onScreen(gui, *input) == high; })) << "the meter showed another level";

        dragPage(1, -1);
        ASSERT_TRUE(spinUntil([&] { return overview->table()->offsetValue() == 0; }));
        EXPECT_EQ(pagesInWindow(), QList<int>({ 0 }));
        EXPECT_EQ(window.focusWidget(), focused) << "paging moved the focus";
        setAllLevels(0);
    });
}

TEST(ClosedScreensLeaveTheWindow, ACoveredOverviewReadsNoMetersAndFollowsTheLevelsAgainWhenItComesBack)
{
    constexpr uint8_t kLow = 40;
    constexpr uint8_t kHigh = 110;
    withRunningEditor([](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        QWidget* overview = viewOf(gui, "View_Overview");
        QWidget* toolBar = viewOf(gui, "View_ToolBar");
        Widget_ChBar* tile = overviewTile(gui, 0);
        ASSERT_TRUE(overview != nullptr && toolBar != nullptr && tile != nullptr && tile->namePlate() != nullptr);
        auto* input = tile->findChild<Widget_ModuleThumbInput_TROV*>();
        ASSERT_NE(input, nullptr);
        MeterTicks overviewTicks(*overview);
        MeterTicks toolBarTicks(*toolBar);
        const auto ticksPass = [&](int ticks) {
            toolBarTicks.reset();
            return spinUntil([&] { return toolBarTicks.count() >= ticks; });
        };

        // The meter reads the low level, then the screen is covered.
        setAllLevels(kLow);
        ASSERT_TRUE(ticksPass(3));
        // The selected strip's name plate opens its CH VIEW; on a strip not selected yet, the
        // first click selects it and focuses its pan.
        const auto chViewShown = [&] {
            QWidget* chView = viewOf(gui, "View_ChView");
            return chView != nullptr && chView->isVisible();
        };
        ASSERT_TRUE(activate(*gui.mainWindow()));
        Widget_ChNamePlate& plate = *tile->namePlate();
        click(gui, &plate);
        ASSERT_TRUE(spinUntil([&] { return chViewShown() || (plate.panSlider() != nullptr && plate.panSlider()->hasFocus()); }));
        if (!chViewShown()) {
            click(gui, &plate);
            ASSERT_TRUE(spinUntil(chViewShown));
        }
        ASSERT_TRUE(chViewShown());
        ASSERT_FALSE(overview->isVisible());
        overviewTicks.reset();
        setAllLevels(kHigh);
        ASSERT_TRUE(ticksPass(10));
        EXPECT_EQ(overviewTicks.count(), 0) << "the covered overview's meters ticked";

        auto* close = viewOf(gui, "View_ChView")->findChild<UIWidgets::PAButton*>(QStringLiteral("Close"));
        ASSERT_NE(close, nullptr);
        click(gui, close);
        ASSERT_TRUE(spinUntil([&] { return overview->isVisible() && !chViewShown(); }));
        EXPECT_TRUE(spinUntil([&] { return overviewTicks.count() > 0; })) << "the meters tick again";
        ASSERT_TRUE(ticksPass(3));
        const QImage high = onScreen(gui, *input);
        ASSERT_TRUE(ticksPass(3));
        ASSERT_EQ(onScreen(gui, *input), high) << "the screen stands still";
        // Back to the level it read before it was covered, the meter follows.
        setAllLevels(kLow);
        EXPECT_TRUE(spinUntil([&] { return onScreen(gui, *input) != high; })) << "the meter kept the level it showed";
        setAllLevels(0);
    });
}

TEST(ClosedScreensLeaveTheWindow, TheWindowHoldsOnlyTheScreensOnViewAndAClosedScreenComesBackAsItWas)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        QWidget& window = *gui.mainWindow()->editorWindow();
        // A key of the tool bar or the editor's side panel; true once the view is in front.
        const auto press = [&](const char* panel, const char* key, const char* view) {
            QWidget* keys = viewOf(gui, panel);
            auto* button = keys != nullptr ? keys->findChild<UIWidgets::PAButton*>(QString::fromLatin1(key)) : nullptr;
            if (button == nullptr)
                return false;
            click(gui, button);
            return spinUntil([&] {
                const QWidget* shown = viewOf(gui, view);
                return shown != nullptr && shown->isVisible() && unseenViewsIn(gui).isEmpty();
            });
        };
        QWidget* overview = viewOf(gui, "View_Overview");
        ASSERT_NE(overview, nullptr);
        const int withOverview = widgetsIn(window);

        ASSERT_TRUE(press("View_ToolBar", "Meter", "View_ServiceMeter")) << unseenViewsIn(gui).join(' ').toStdString();
        QWidget* meter = viewOf(gui, "View_ServiceMeter");
        EXPECT_FALSE(window.isAncestorOf(overview)) << "covered";
        EXPECT_EQ(widgetsIn(window), withOverview - widgetsIn(*overview) - 1 + widgetsIn(*meter) + 1);
        const int withMeter = widgetsIn(window);
        const QImage meterShown = pictureOf(*meter);

        ASSERT_TRUE(press("View_ToolBar", "Scene", "View_ServiceScene")) << unseenViewsIn(gui).join(' ').toStdString();
        QWidget* scene = viewOf(gui, "View_ServiceScene");
        EXPECT_FALSE(window.isAncestorOf(meter)) << "closed";
        EXPECT_EQ(widgetsIn(window), withMeter - widgetsIn(*meter) - 1 + widgetsIn(*scene) + 1);

        ASSERT_TRUE(press("View_ToolBar", "Meter", "View_ServiceMeter")) << unseenViewsIn(gui).join(' ').toStdString();
        EXPECT_EQ(viewOf(gui, "View_ServiceMeter"), meter) << "the same screen, kept";
        EXPECT_FALSE(window.isAncestorOf(scene));
        EXPECT_EQ(widgetsIn(window), withMeter);
        EXPECT_TRUE(meter->isVisible());
        EXPECT_TRUE(spinUntil([&] { return pictureOf(*meter) == meterShown; })) << "shows what it showed";

        ASSERT_TRUE(press("View_EditorLibraryHome", "HomeButton", "View_Overview")) << unseenViewsIn(gui).join(' ').toStdString();
        EXPECT_FALSE(window.isAncestorOf(meter));
        EXPECT_EQ(widgetsIn(window), withOverview);
    });
}

} // namespace
