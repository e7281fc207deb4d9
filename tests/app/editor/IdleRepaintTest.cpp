// An idle console screen paints nothing but its focus frames: on each main screen of the whole
// editor, offline and untouched, every paint event inside the console screen over many event ticks
// lies within the rectangles of the widgets pulsing a focus or selected frame, and the pulse is
// painted. Linked to a console streaming level meters, a screen without meters still paints
// nothing beyond them, and the meter screen repaints only the meters whose picture changed.
#include "ConsoleLink.h"
#include "MainScreens.h"
#include "RunningEditor.h"

#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/Service/util_MeterStrips.h"
#include "ZephraGUI/Service/view_ServiceMeter.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QStringList>
#include <QTimeLine>
#include <QWidget>

#include "meterpool/MeterGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using EditorTest::spinUntil;
using EditorTest::withRunningEditor;
using ZEPHRA::ZephraClientGUI;

namespace {

// Enough 30 ms event ticks for every periodic job of a screen (meters, pulses, blinks) to run
// several times.
constexpr int kQuietTicks = 40;
constexpr int kPulsePaints = 3;

// What the console screen painted (in its own coordinates) and the GUI system's timer ticks,
// since the last reset.
class PaintRecorder : public QObject {
public:
    PaintRecorder(QWidget& screen, QObject& guiSystem)
        : m_screen(screen)
        , m_guiSystem(guiSystem)
    {
        QApplication::instance()->installEventFilter(this);
    }
    ~PaintRecorder() override { QApplication::instance()->removeEventFilter(this); }

    void reset()
    {
        m_painted = QRegion();
        m_paints = 0;
        m_ticks = 0;
    }
    const QRegion& painted() const { return m_painted; }
    int paints() const { return m_paints; }
    int ticks() const { return m_ticks; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_guiSystem && event->type() == QEvent::Timer)
            ++m_ticks;
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == &m_screen || m_screen.isAncestorOf(widget)) {
            const QPoint offset = widget->mapTo(&m_screen, QPoint(0, 0));
            m_painted += static_cast<QPaintEvent*>(event)->region().translated(offset);
            ++m_paints;
        }
        return false;
    }

private:
    QWidget& m_screen;
    QObject& m_guiSystem;
    QRegion m_painted;
    int m_paints = 0;
    int m_ticks = 0;
};

// Where a repaint of that place of a widget reaches, in the console screen. The graphics view
// draws smoothed edges, so a repaint reaches its margin's 2 pixels beyond the place.
QRegion repaintOf(const QWidget& widget, QWidget& screen, const QRect& place)
{
    constexpr int kSmoothingMargin = 2;
    return place.translated(widget.mapTo(&screen, QPoint(0, 0)))
        .adjusted(-kSmoothingMargin, -kSmoothingMargin, kSmoothingMargin, kSmoothingMargin);
}

QRegion repaintOf(const QWidget& widget, QWidget& screen)
{
    return repaintOf(widget, screen, widget.rect());
}

// Where the screen's focus frames pulse, in the console screen: the focused widget, a slider
// pulsing its focus highlight (with the frame of the thumbnail it sits in) and a thumbnail pulsing
// its focus or selected frame. A thumbnail without a frame (the fader section) is no such place:
// its blink shows nothing.
QRegion focusFrames(QWidget& screen)
{
    QRegion frames;
    const auto add = [&frames, &screen](QWidget* widget) {
        if (widget != nullptr && widget->isVisible() && screen.isAncestorOf(widget))
            frames += repaintOf(*widget, screen);
    };
    add(QApplication::focusWidget());
    for (ZEPHRA::Widget_Slider* slider : screen.findChildren<ZEPHRA::Widget_Slider*>()) {
        if (slider->focusTimeLine().state() != QTimeLine::Running)
            continue;
        add(slider);
        for (QWidget* above = slider->parentWidget(); above != nullptr; above = above->parentWidget()) {
            auto* thumb = qobject_cast<ZEPHRA::Widget_AbstractModuleThumb*>(above);
            if (thumb != nullptr && thumb->showsFrame())
                add(thumb);
        }
    }
    for (ZEPHRA::Widget_AbstractModuleThumb* thumb : screen.findChildren<ZEPHRA::Widget_AbstractModuleThumb*>()) {
        if ((thumb->isBlinking() || thumb->hasThumbFocus()) && thumb->showsFrame())
            add(thumb);
    }
    return frames;
}

// Lets a quiet stretch of ticks pass; false when the console screen painted outside its focus
// frames (and the place allowed besides) in every stretch until the wait ran out. The place
// painted last is in outside.
bool paintsOnlyFocusFrames(QWidget& screen, PaintRecorder& recorder, QRect& outside, const QRegion& allowed = {})
{
    recorder.reset();
    QRegion frames;
    const bool quiet = spinUntil([&] {
        if (recorder.ticks() < kQuietTicks)
            return false;
        frames = focusFrames(screen) + allowed;
        if ((recorder.painted() - frames).isEmpty())
            return true;
        recorder.reset();
        return false;
    });
    outside = (recorder.painted() - frames).boundingRect();
    return quiet;
}

// True once the first input meter shows another level than when asked.
bool metersMove()
{
    const METERPOOL::MeterGroup* input = ZEPHRA::ZephraMeterPool::getInstance().group(0);
    if (input == nullptr)
        return false;
    const uint8_t first = input->level(0);
    return spinUntil([&] { return input->level(0) != first; });
}

TEST(IdleRepaintTest, AnIdleMainScreenPaintsOnlyItsFocusFrame)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        QWidget* screen = gui.mainWindow()->getConsoleScreenArea();
        ASSERT_NE(screen, nullptr);
        PaintRecorder recorder(*screen, gui);
        for (const EditorTest::MainScreen& each : EditorTest::mainScreens()) {
            SCOPED_TRACE(each.name);
            ASSERT_TRUE(EditorTest::openMainScreen(gui, each));
            // Opening animations end; from then on a quiet stretch of ticks paints at most the
            // focus frame. A screen that keeps repainting more never gets there.
            QRect outside;
            EXPECT_TRUE(paintsOnlyFocusFrames(*screen, recorder, outside))
                << "painted " << outside.width() << "x" << outside.height() << " at " << outside.x() << ","
                << outside.y() << " outside the focus frames";
            const QRegion frames = focusFrames(*screen);
            if (frames.isEmpty())
                continue;
            // The pulse goes on, within its frame.
            recorder.reset();
            EXPECT_TRUE(spinUntil([&] { return recorder.paints() >= kPulsePaints; }));
            EXPECT_TRUE((recorder.painted() - frames).isEmpty());
        }
    });
}

// The whole editor linked to the console program, its meters moving; the body gets the console
// screen on the main screen of that name and where the tool bar's meter key, which shows the levels
// of every channel, repaints.
void withMetersStreaming(const char* screenName, const QStringList& consoleOptions,
    const std::function<void(ZephraClientGUI&, QWidget& screen, const QRegion& meterKey)>& body)
{
    const EditorTest::ConsoleLinkSetup link;
    const EditorTest::ConsoleProgram console(link.meterPort(), consoleOptions);
    ASSERT_NE(console.port(), 0);
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(EditorTest::linkToConsole(gui, console.port()));
        ASSERT_TRUE(metersMove()) << "the meters reach the editor";
        const auto chosen = std::find_if(EditorTest::mainScreens().begin(), EditorTest::mainScreens().end(),
            [screenName](const EditorTest::MainScreen& each) { return std::strcmp(each.name, screenName) == 0; });
        ASSERT_NE(chosen, EditorTest::mainScreens().end());
        ASSERT_TRUE(EditorTest::openMainScreen(gui, *chosen));
        QWidget* screen = gui.mainWindow()->getConsoleScreenArea();
        ASSERT_NE(screen, nullptr);
        UIWidgets::ViewHolder* toolBar = gui.holder(QStringLiteral("View_ToolBar"));
        ASSERT_NE(toolBar, nullptr);
        const QWidget* meterKey = toolBar->instance()->findChild<UIWidgets::PAButton*>(QStringLiteral("Meter"));
        ASSERT_NE(meterKey, nullptr);
        body(gui, *screen, repaintOf(*meterKey, *screen));
        EXPECT_TRUE(metersMove()) << "the meters went on";
    });
}

// The meters the editor shows around the screen move all the time; SETUP itself shows none.
TEST(IdleRepaintTest, LinkedWithMetersStreamingTheSetupScreenPaintsOnlyItsFocusFrame)
{
    withMetersStreaming("SETUP", {}, [](ZephraClientGUI& gui, QWidget& screen, const QRegion& meterKey) {
        PaintRecorder recorder(screen, gui);
        QRect outside;
        EXPECT_TRUE(paintsOnlyFocusFrames(screen, recorder, outside, meterKey))
            << "painted " << outside.width() << "x" << outside.height() << " at " << outside.x() << "," << outside.y()
            << " outside the focus frames and the meter key";
    });
}

// The console moves the meter of every second channel; the others flicker between two levels
// below the first lit one, so their bytes change every interval but not their picture: the meter
// screen repaints the meters of the moving channels, and those of the others not at all.
TEST(IdleRepaintTest, LinkedWithMetersStreamingTheMeterScreenRepaintsOnlyTheMetersThatChanged)
{
    constexpr uint32_t kMovingEvery = 2;
    const QStringList options { QStringLiteral("--moving-every"), QString::number(kMovingEvery),
        QStringLiteral("--still-levels"), QStringLiteral("20,60") };
    withMetersStreaming("METER", options, [&](ZephraClientGUI& gui, QWidget& screen, const QRegion& meterKey) {
        auto* view = qobject_cast<ZEPHRA::View_ServiceMeter*>(gui.holder(QStringLiteral("View_ServiceMeter"))->instance());
        ASSERT_NE(view, nullptr);
        const int32_t page = view->currentPage();
        QRegion moving;
        QRegion still;
        for (int32_t index = 0; index < ZEPHRA::MeterScreen::kBlockCount; ++index) {
            UIWidgets::PAButton* block = view->block(page, index);
            UIWidgets::PAWidget* background
                = block != nullptr ? block->findChildByTag(ZEPHRA::MeterScreen::kFirstBlockTag + index, -1) : nullptr;
            if (background == nullptr || !background->isVisible())
                continue;
            for (const ZEPHRA::MeterScreen::Strip& strip : ZEPHRA::MeterScreen::strips(page, index)) {
                if (strip.position % kMovingEvery == 0)
                    moving += repaintOf(*background, screen, ZEPHRA::MeterScreen::meterArea(strip));
                else
                    still += ZEPHRA::MeterScreen::meterArea(strip).translated(background->mapTo(&screen, QPoint()));
            }
        }
        ASSERT_FALSE(still.isEmpty());
        PaintRecorder recorder(screen, gui);
        QRect outside;
        EXPECT_TRUE(paintsOnlyFocusFrames(screen, recorder, outside, meterKey + moving))
            << "painted " << outside.width() << "x" << outside.height() << " at " << outside.x() << "," << outside.y()
            << " outside the moving meters, the focus frames and the meter key";
        EXPECT_TRUE((recorder.painted() & still).isEmpty()) << "a still meter was repainted";
        recorder.reset();
        EXPECT_TRUE(spinUntil([&] { return recorder.painted().intersects(moving); })) << "the moving meters repaint";
    });
}

} // namespace
