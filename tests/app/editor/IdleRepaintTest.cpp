// An idle console screen paints nothing but its focus frames: on each main screen of the whole
// editor, offline and untouched, every paint event inside the console screen over many event ticks
// lies within the rectangles of the widgets pulsing a focus or selected frame, and the pulse is
// painted.
#include "MainScreens.h"
#include "RunningEditor.h"

#include "UI/GUIWidget/gui_PABase.h"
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

#include <gtest/gtest.h>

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

// Where the screen's focus frames pulse, in the console screen: the focused widget, a slider
// pulsing its focus highlight (with the frame of the thumbnail it sits in) and a thumbnail pulsing
// its focus or selected frame. A thumbnail without a frame (the fader section) is no such place:
// its blink shows nothing. The graphics view draws smoothed edges, so each frame's repaint reaches
// its margin's 2 pixels beyond the widget.
QRegion focusFrames(QWidget& screen)
{
    constexpr int kSmoothingMargin = 2;
    QRegion frames;
    const auto add = [&frames, &screen](QWidget* widget) {
        if (widget != nullptr && widget->isVisible() && screen.isAncestorOf(widget))
            frames += QRect(widget->mapTo(&screen, QPoint(0, 0)), widget->size())
                          .adjusted(-kSmoothingMargin, -kSmoothingMargin, kSmoothingMargin, kSmoothingMargin);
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

TEST(IdleRepaintTest, AnIdleMainScreenPaintsOnlyItsFocusFrame)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        QWidget* screen = gui.mainWindow()->getConsoleScreenArea();
        ASSERT_NE(screen, nullptr);
        PaintRecorder recorder(*screen, gui);
        for (const EditorTest::MainScreen& each : EditorTest::mainScreens()) {
            SCOPED_TRACE(each.name);
            ASSERT_TRUE(EditorTest::openMainScreen(gui, each));
            recorder.reset();
            // Opening animations end; from then on a quiet stretch of ticks paints at most the
            // focus frame. A screen that keeps repainting more never gets there.
            QRegion frames;
            const bool quiet = spinUntil([&] {
                if (recorder.ticks() < kQuietTicks)
                    return false;
                frames = focusFrames(*screen);
                if ((recorder.painted() - frames).isEmpty())
                    return true;
                recorder.reset();
                return false;
            });
            const QRect outside = (recorder.painted() - frames).boundingRect();
            EXPECT_TRUE(quiet) << "painted " << outside.width() << "x" << outside.height() << " at " << outside.x()
                               << "," << outside.y() << " outside the focus frames";
            if (frames.isEmpty())
                continue;
            // The pulse goes on, within its frame.
            recorder.reset();
            EXPECT_TRUE(spinUntil([&] { return recorder.paints() >= kPulsePaints; }));
            EXPECT_TRUE((recorder.painted() - frames).isEmpty());
        }
    });
}

} // namespace
