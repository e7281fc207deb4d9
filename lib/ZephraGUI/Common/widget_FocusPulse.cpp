#include "ZephraGUI/Common/widget_FocusPulse.h"

#include "UI/GUIWidget/gui_MeterClock.h"

#include <QEvent>
#include <QTimeLine>
#include <QWidget>

namespace ZEPHRA {

namespace {
    constexpr int kPulseInterval = 100;

    // Holds a pulse while its widget is out of sight (a page behind another, a screen left with
    // the focus on it): there is no frame to repaint then.
    class PulseHold : public QObject {
    public:
        PulseHold(QTimeLine& timeLine, QWidget& widget)
            : QObject(&timeLine)
            , m_timeLine(timeLine)
        {
            widget.installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Hide && m_timeLine.state() == QTimeLine::Running)
                m_timeLine.setPaused(true);
            else if (event->type() == QEvent::Show && m_timeLine.state() == QTimeLine::Paused)
                m_timeLine.setPaused(false);
            return false;
        }

    private:
        QTimeLine& m_timeLine;
    };
} // namespace

void setUpFocusPulse(QTimeLine& timeLine, QWidget* repainted)
{
    timeLine.setDuration(kFocusPulseDurationMs);
    timeLine.setUpdateInterval(kPulseInterval);
    timeLine.setLoopCount(0);
    timeLine.setEasingCurve(QEasingCurve::SineCurve);
    if (auto* owner = qobject_cast<QWidget*>(timeLine.parent()))
        new PulseHold(timeLine, *owner);
    if (repainted != nullptr)
        QObject::connect(&timeLine, &QTimeLine::valueChanged, repainted,
            [repainted](qreal) { UIWidgets::MeterClock::instance().updateOnNextFrame(repainted); });
}

} // namespace ZEPHRA
