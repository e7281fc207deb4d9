// Each frame of the editor window renders through a walk of every widget below the window, hidden
// ones too: a screen the user closed or covered leaves the window's widget tree, and comes back as
// it was when the user opens it again with the tool bar's keys. A covered screen's meters do not
// tick, and show the levels of the moment it comes back.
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
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QStringList>
#include <QTimerEvent>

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

// What the editor's screen shows where the widget lies.
QImage onScreen(ZephraClientGUI& gui, const QWidget& widget)
{
    const QRect place(placeOf(gui, &widget, QPoint(0, 0)), placeOf(gui, &widget, widget.rect().bottomRight()));
    return screen(gui)->grab().toImage().copy(place);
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
