// An idle console screen paints nothing but its focus frames: on each main screen of the whole
// editor, offline and untouched, every paint event inside the console screen over many event ticks
// lies within the rectangles of the widgets pulsing a focus or selected frame, and the pulse is
// painted. Linked to a console streaming level meters, a screen without meters still paints
// nothing beyond them.
#include "ConsoleLink.h"
#include "MainScreens.h"
#include "RunningEditor.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTimeLine>
#include <QWidget>

#include "meterpool/MeterGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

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

// Where a widget's repaint reaches, in the console screen. The graphics view draws smoothed
// edges, so a repaint reaches its margin's 2 pixels beyond the widget.
QRegion repaintOf(const QWidget& widget, QWidget& screen)
{
    constexpr int kSmoothingMargin = 2;
    return QRect(widget.mapTo(&screen, QPoint(0, 0)), widget.size())
        .adjusted(-kSmoothingMargin, -kSmoothingMargin, kSmoothingMargin, kSmoothingMargin);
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

// The meters the editor shows around the screen move all the time; SETUP itself shows none.
TEST(IdleRepaintTest, LinkedWithMetersStreamingTheSetupScreenPaintsOnlyItsFocusFrame)
{
    const EditorTest::ConsoleLinkSetup link;
    const EditorTest::ConsoleProgram console(link.meterPort());
    ASSERT_NE(console.port(), 0);
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(EditorTest::linkToConsole(gui, console.port()));
        const METERPOOL::MeterGroup* input = ZEPHRA::ZephraMeterPool::getInstance().group(0);
        ASSERT_NE(input, nullptr);
        const auto metersMove = [input] {
            const uint8_t first = input->level(0);
            return spinUntil([&] { return input->level(0) != first; });
        };
        ASSERT_TRUE(metersMove());
        const auto setup = std::find_if(EditorTest::mainScreens().begin(), EditorTest::mainScreens().end(),
            [](const EditorTest::MainScreen& each) { return std::strcmp(each.name, "SETUP") == 0; });
        ASSERT_NE(setup, EditorTest::mainScreens().end());
        ASSERT_TRUE(EditorTest::openMainScreen(gui, *setup));
        QWidget* screen = gui.mainWindow()->getConsoleScreenArea();
        ASSERT_NE(screen, nullptr);
        // The tool bar's meter key shows the levels of every channel.
        UIWidgets::ViewHolder* toolBar = gui.holder(QStringLiteral("View_ToolBar"));
        ASSERT_NE(toolBar, nullptr);
        const QWidget* meterKey = toolBar->instance()->findChild<UIWidgets::PAButton*>(QStringLiteral("Meter"));
        ASSERT_NE(meterKey, nullptr);
        const QRegion levels = repaintOf(*meterKey, *screen);
        PaintRecorder recorder(*screen, gui);
        QRect outside;
        EXPECT_TRUE(paintsOnlyFocusFrames(*screen, recorder, outside, levels))
            << "painted " << outside.width() << "x" << outside.height() << " at " << outside.x() << "," << outside.y()
            << " outside the focus frames and the meter key";
        EXPECT_TRUE(metersMove()) << "the meters went on";
    });
}

} // namespace
