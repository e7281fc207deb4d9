#include "ZephraGUI/Common/widget_FocusPulse.h"

#include <QTimeLine>
#include <QWidget>

namespace ZEPHRA {

namespace {
    constexpr int kPulseInterval = 100;
} // namespace

void setUpFocusPulse(QTimeLine& timeLine, QWidget* repainted)
{
    timeLine.setDuration(kFocusPulseDurationMs);
    timeLine.setUpdateInterval(kPulseInterval);
    timeLine.setLoopCount(0);
    timeLine.setEasingCurve(QEasingCurve::SineCurve);
    if (repainted != nullptr)
        QObject::connect(&timeLine, &QTimeLine::valueChanged, repainted, [repainted](qreal) { repainted->update(); });
}

} // namespace ZEPHRA
