/*
 * Turns pointer travel, encoder steps and property writes into value changes, and paints the
 * result as groove, bar and knob. The value is reached through m_localValue, together with the
 * slot 0 data and its expression when the model is used; positions are indexes read back from it,
 * not kept here. A press stores a start point, a start index and a detent zone, and each move
 * computes the index afresh from that anchor. m_pressPhase carries the gesture from the press
 * through hold timer and moves to the release. The travel must be recomputed whenever size, knob
 * or orientation changes.
 */
#include "UI/GUIWidget/gui_PASlider2.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"

#include "ModelFramework/IModelData.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace UIWidgets {

namespace {
    constexpr int kMinimumTravel = 2;
    constexpr double kDetentLength = 20.0;
    // Pixels across the axis per fine-control stage, and the factor of each stage.
    constexpr int kFineDistance = 45;
    constexpr int kFineStage = 5;
    constexpr int kFinestFactor = 15;
    constexpr int kThreePatchExtra = 10;
    // Scales beyond these would make the step count overflow.
    constexpr float kLeastStepScale = 0.01F;
    constexpr float kGreatestStepScale = 100.0F;

    // A picture layer without a name: until a setter supplies one, paintLayer fills the groove and
    // the bar with black.
    FaceStyle layerStyle()
    {
        return FaceStyle { 0, QColor(), nullptr, nullptr, BackgroundImage, nullptr, nullptr };
    }
} // namespace

PASlider2::PASlider2(QWidget* parent, int32_t holdTime)
    : PAWidget(parent)
    , m_knobFace(layerStyle())
    , m_valueBar(layerStyle())
    , m_groove(layerStyle())
    , m_holdTime(holdTime)
{
    recomputeTravel();
}

int32_t PASlider2::setOrientation(int32_t orientation)
{
    m_orientation = orientation;
    recomputeTravel();
    update();
    return kResultOk;
}

int32_t PASlider2::setKnobSize(int width, int height)
{
    m_knobSize = QSize(std::clamp(width, 0, QWIDGETSIZE_MAX), std::clamp(height, 0, QWIDGETSIZE_MAX));
    recomputeTravel();
    update();
    return kResultOk;
}

void PASlider2::setStepScale(float scale)
{
    m_stepScale = scale >= kLeastStepScale && scale <= kGreatestStepScale ? scale : 1.0F;
}

int32_t PASlider2::setKnobInside(bool inside)
{
    m_knobInside = inside;
    recomputeTravel();
    return kResultOk;
}

int32_t PASlider2::setHoldTime(int32_t milliseconds)
{
    m_holdTime = milliseconds;
    return kResultOk;
}

int32_t PASlider2::setGroove(int32_t backgroundType, const char* source)
{
    m_groove.backgroundType = backgroundType;
    m_groove.background = source;
    return kResultOk;
}

int32_t PASlider2::setValueBar(int32_t backgroundType, const char* source)
{
    m_valueBar.backgroundType = backgroundType;
    m_valueBar.background = source;
    return kResultOk;
}

int32_t PASlider2::setKnobStyle(int32_t fontKey, const char* textColourName, const char* icon,
    const char* iconWhenHandled, int32_t backgroundType, const char* background, const char* backgroundWhenHandled)
{
    const QColor colour = textColourName != nullptr ? QColor(QString::fromLatin1(textColourName)) : QColor();
    m_knobFace
        = FaceStyle { fontKey, colour, icon, iconWhenHandled, backgroundType, background, backgroundWhenHandled };
    return kResultOk;
}

int PASlider2::knobAlongAxis() const
{
    if (!m_knobInside)
        return 0;
    return m_orientation == kVertical ? m_knobSize.height() : m_knobSize.width();
}

int PASlider2::lengthAlongAxis() const
{
    return m_orientation == kVertical ? height() : width();
}

void PASlider2::recomputeTravel()
{
    // A widget 200 pixels long with a knob of 20 travels 180, which gives 181 positions. The lower
    // bound keeps the step count above one when the widget is no longer than its knob.
    m_travelLength = std::max(kMinimumTravel, lengthAlongAxis() - knobAlongAxis());
}

ModelFramework::IModelData* PASlider2::valueData() const
{
    // Null when the model is switched off, whatever slot 0 holds. valueExpression follows it, so
    // the local value never gets an expression without its data.
    return m_useModel ? modelData(0) : nullptr;
}

const Expression::IExpression* PASlider2::valueExpression() const
{
    return valueData() != nullptr ? expression(0) : nullptr;
}

int PASlider2::valueIndex(uint32_t count) const
{
    const int raw = static_cast<int>(m_localValue.valueIndex(valueData(), valueExpression(), count));
    if (m_barMode != 4)
        return raw;
    return std::max(0, static_cast<int>(count) - raw);
}

int PASlider2::position() const
{
    return valueIndex(static_cast<uint32_t>(m_travelLength + 1));
}

void PASlider2::setPosition(int index)
{
    const int steps = m_travelLength + 1;
    // Undoes the reversal made in valueIndex, so writing back what position() returned reaches the
    // local value as the raw index it came from.
    if (m_barMode == 4)
        index = std::max(0, steps - index);
    // A refused write is reported by the local value and the model.
    (void)m_localValue.setValueFromIndex(
        valueData(), valueExpression(), static_cast<uint32_t>(std::max(0, index)), static_cast<uint32_t>(steps));
    update();
}

int32_t PASlider2::stepPosition(
    int32_t delta, uint32_t acceleration, uint32_t stepMode, bool notify, uint32_t writeFlags)
{
    if (m_barMode == 4)
        delta = -delta;
    const int32_t result
        = m_localValue.stepValue(valueData(), valueExpression(), delta, acceleration, stepMode, writeFlags);
    if (notify || result != kResultOk)
        emit positionChanged();
    return result;
}

bool PASlider2::hasNominal(ModelFramework::IModelData* modelData) const
{
    if (modelData == nullptr)
        return false;
    int32_t error = 0;
    const KVariant nominal = modelData->getNominal(&error);
    return error == 0 && nominal.isValid();
}

QPoint PASlider2::knobPoint() const
{
    const int v = position();
    // y grows downwards while the index grows upwards. With a travel of 180 and a knob of 20,
    // index 0 lies at 190 and index 180 at 10.
    if (m_orientation == kVertical)
        return QPoint(width() / 2, m_travelLength + m_knobSize.height() / 2 - v);
    return QPoint(v + m_knobSize.width() / 2, height() / 2);
}

void PASlider2::setKnobPoint(const QPoint& point)
{
    m_knobPoint = point;
    update();
}

QRect PASlider2::knobHitRect() const
{
    const QPoint centre = knobPoint();
    if (m_orientation == kVertical)
        return QRect((width() - m_knobSize.width()) / 2, centre.y() - m_knobSize.height() / 2 - 1, m_knobSize.width(),
            m_knobSize.height());
    return QRect(centre.x() - m_knobSize.width() / 2 - 1, (height() - m_knobSize.height()) / 2, m_knobSize.width(),
        m_knobSize.height());
}

void PASlider2::resizeEvent(QResizeEvent* event)
{
    recomputeTravel();
    PAWidget::resizeEvent(event);
}

// ---- Painting ------------------------------------------------------------------------------

void PASlider2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintGroove(painter, rect());
    // Set after the groove is painted, so a disabled slider, or one that uses the model but has no
    // data, dims its bar and knob and leaves the groove at full strength.
    if (!isEnabled() || (m_useModel && modelData(0) == nullptr))
        painter.setOpacity(kDisabledOpacity);
    paintValueBar(painter, rect());
    paintKnob(painter, rect());
}

void PASlider2::paintLayer(QPainter& painter, const FaceStyle& layer) const
{
    if (layer.backgroundType == BackgroundNone)
        return;
    if (layer.backgroundType != BackgroundImage) {
        painter.fillRect(rect(), layer.background != nullptr ? QColor(layer.background) : QColor(Qt::transparent));
        return;
    }
    // A layer without a picture name is drawn as a missing picture, but is not one to report.
    const QString name = layer.background != nullptr ? QString::fromUtf8(layer.background) : QString();
    const QPixmap image = name.isEmpty() ? QPixmap() : ResourceCache::instance().pixmap(name);
    if (image.isNull()) {
        painter.fillRect(rect(), QColor(Qt::black));
        return;
    }
    if (m_orientation == kVertical) {
        // Half the knob plus 10 pixels at each end: a knob 40 high gives margins of 30.
        const int margin = static_cast<int>(m_knobSize.height() * 0.5 + kThreePatchExtra);
        paintVerticalThreePatch(painter, rect(), image, margin, margin);
    } else {
        const int margin = static_cast<int>(m_knobSize.width() * 0.5 + kThreePatchExtra);
        paintHorizontalThreePatch(painter, rect(), image, margin, margin);
    }
}

void PASlider2::paintGroove(QPainter& painter, const QRect&)
{
    paintLayer(painter, m_groove);
}

void PASlider2::paintValueBar(QPainter& painter, const QRect&)
{
    if (m_barMode == 2)
        return;
    const int along = lengthAlongAxis() - knobAlongAxis();
    const auto steps = static_cast<uint32_t>(std::max(0, along + 1));
    const int v = valueIndex(steps);
    const int o = (m_barMode == 0 || m_barMode == 3 || m_barMode == 4)
        ? 0
        : static_cast<int>(m_localValue.nominalIndex(valueData(), valueExpression(), steps));
    // Half the knob shifts the ends of the bar to the knob's centre. For a vertical slider 200
    // long with a knob of 20, v = 100 and o = 60, along is 180 and the bar covers y 90 to 130,
    // from the centre of the knob to where that centre would be at the nominal value.
    const double k = knobAlongAxis() / 2.0;
    const bool toMaximumEnd = m_barMode == 3 || m_barMode == 4;
    QRectF bar;
    if (m_orientation == kVertical) {
        if (toMaximumEnd)
            bar = QRectF(0, 0, width(), along - v + k);
        else if (v >= o)
            bar = QRectF(0, along - v + k, width(), v - o);
        else
            bar = QRectF(0, along - o + k, width(), o - v);
    } else {
        if (toMaximumEnd)
            bar = QRectF(v - o + k, 0, width() - (v - o + k), height());
        else if (v >= o)
            bar = QRectF(o + k, 0, v - o, height());
        else
            bar = QRectF(v + k, 0, o - v, height());
    }
    if (bar.isEmpty())
        return;
    painter.save();
    // The layer is painted across the whole widget and only the clip follows the value, so the
    // picture is uncovered rather than stretched as the bar grows.
    painter.setClipRect(bar);
    paintLayer(painter, m_valueBar);
    painter.restore();
}

void PASlider2::paintKnob(QPainter& painter, const QRect&)
{
    if (!m_knobInside)
        return;
    const int v = position();
    QRect knob;
    if (m_orientation == kVertical)
        knob = QRect(QPoint((width() - m_knobSize.width()) / 2, height() - m_knobSize.height() - v), m_knobSize);
    else
        knob = QRect(QPoint(v, (height() - m_knobSize.height()) / 2), m_knobSize);
    paintFace(painter, knob, m_knobTextAlignment, m_knobText, m_knobFace, isHandled(), false, -1);
}

// ---- Input ---------------------------------------------------------------------------------

void PASlider2::resetToDefault()
{
    (void)m_localValue.resetToDefault(valueData(), valueExpression());
    emit positionChanged();
}

void PASlider2::killHoldTimer()
{
    if (m_holdTimer != 0)
        killTimer(m_holdTimer);
    m_holdTimer = 0;
}

// Sets a new reference for dragTo. m_fineFactor must already have its new value, because the
// detent zone is computed in steps of that factor.
void PASlider2::anchor(const QPoint& point, int startIndex)
{
    m_startIndex = startIndex;
    m_pressPoint = point;
    computeDetent();
}

void PASlider2::computeDetent()
{
    // A low bound above the high one is an empty zone, kept when there is no nominal value to stop
    // at.
    m_detentSide = DetentNone;
    m_detentLow = kDetentLength;
    m_detentHigh = -kDetentLength;
    ModelFramework::IModelData* data = valueData();
    if (!hasNominal(data))
        return;
    const auto steps = static_cast<uint32_t>(std::lround((m_travelLength * m_fineFactor + 1) / m_stepScale));
    const double b = m_localValue.nominalIndex(data, valueExpression(), steps);
    const double s = kDetentLength * m_stepScale;
    const double t = m_startIndex * m_fineFactor / m_stepScale;
    m_detentIndex = static_cast<int32_t>(b);
    // The zone begins at the nominal value and extends away from the start, so the drag reaches
    // the nominal at its usual place and is then held. With factor and scale 1, start 60 and
    // nominal 100 give a zone of 100 to 120; start 140 gives 80 to 100. A start on the nominal
    // lies in the middle of 90 to 110.
    if (b > t) {
        m_detentSide = DetentAbove;
        m_detentLow = b;
        m_detentHigh = b + s;
    } else if (b < t) {
        m_detentSide = DetentBelow;
        m_detentLow = b - s;
        m_detentHigh = b;
    } else {
        m_detentSide = DetentCentred;
        m_detentLow = b - s / 2;
        m_detentHigh = b + s / 2;
    }
}

void PASlider2::beginDrag()
{
    m_pressPhase = PhaseDragging;
    setHandled(true);
    emit pressed(*this);
}

void PASlider2::dragTo(const QPoint& point)
{
    const double along = m_orientation == kVertical ? m_pressPoint.y() - point.y() : point.x() - m_pressPoint.x();
    // One pixel is one step on a scale refined by the factor. With travel 200 and factor 5 there
    // are 1001 steps, start 60 becomes 300 and 10 pixels lead to 310, about the same as 62 at
    // factor 1. A step scale of 2 works the other way and doubles the effect of a pixel.
    double e = m_startIndex * m_fineFactor / m_stepScale + along;
    if (m_detentSide != DetentNone && e >= m_detentLow && e <= m_detentHigh) {
        if (m_localValue.resetToNominal(valueData(), valueExpression()) == kResultOk) {
            emit positionChanged();
            update();
        }
        return;
    }
    const double s = kDetentLength * m_stepScale;
    // Past the zone its length is taken out again, so the value goes on from the nominal without a
    // jump: with a zone of 100 to 120, e = 121 becomes 101. In the centred case only half is
    // removed, since the pointer crossed only half the zone.
    switch (m_detentSide) {
    case DetentCentred:
        e += e < m_detentLow ? s / 2 : -s / 2;
        break;
    case DetentAbove:
        if (e > m_detentHigh)
            e -= s;
        break;
    case DetentBelow:
        if (e < m_detentLow)
            e += s;
        break;
    default:
        break;
    }
    const auto steps = static_cast<int>((m_travelLength * m_fineFactor + 1) / m_stepScale);
    int index = std::max(0, static_cast<int>(e));
    if (m_barMode == 4)
        index = std::max(0, steps - index);
    if (m_localValue.setValueFromIndex(
            valueData(), valueExpression(), static_cast<uint32_t>(index), static_cast<uint32_t>(steps))
        != kResultOk)
        return;
    emit positionChanged();
    update();
}

void PASlider2::mousePressEvent(QMouseEvent* event)
{
    if (event == nullptr || event->button() != Qt::LeftButton)
        return;
    if ((event->modifiers() & Qt::ControlModifier) != 0) {
        resetToDefault();
        update();
        return;
    }
    killHoldTimer();
    if (m_knobOnly && !knobHitRect().contains(event->pos())) {
        // With a hold time, a press beside the knob is ignored so that the parent can take it, for
        // example a PAScrollArea to start its drag. Without one the press stays accepted and goes
        // no further.
        if (m_holdTime != 0) {
            m_pressPhase = PhaseIgnored;
            event->ignore();
        }
        return;
    }
    m_fineFactor = 1.0F;
    anchor(event->pos(), position());
    if (m_holdTime == 0) {
        if (m_dragEnabled)
            beginDrag();
        else
            m_pressPhase = PhaseIgnored;
        update();
        return;
    }
    m_holdTimer = startTimer(m_holdTime, Qt::CoarseTimer);
    if (m_holdTimer != 0)
        m_pressPhase = PhaseHoldPending;
    else
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "<< PASlider2::mousePressEvent - couldn't start timer");
    // The press is also left to the parent while it is undecided; the hold timer, the first move
    // or the release settles whose gesture it is.
    event->ignore();
    update();
}

void PASlider2::timerEvent(QTimerEvent* event)
{
    if (event == nullptr || m_holdTimer == 0 || event->timerId() != m_holdTimer)
        return;
    // Qt timers repeat, so the first tick ends this one. The press has lasted the hold time and
    // can become a drag without a move.
    killHoldTimer();
    if (m_dragEnabled)
        beginDrag();
    else
        m_pressPhase = PhaseHeld;
    setFocus(Qt::OtherFocusReason);
    update();
}

void PASlider2::mouseMoveEvent(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    const QPoint offset = event->pos() - m_pressPoint;
    switch (m_pressPhase) {
    case PhaseHoldPending: {
        killHoldTimer();
        // The first move decides: along the axis it starts the drag before the hold time is over,
        // otherwise the parent keeps the gesture. An equal move, such as 3 by 3 pixels, counts as
        // along for a vertical slider and as across for a horizontal one.
        const bool alongAxis = m_orientation == kVertical ? std::abs(offset.y()) >= std::abs(offset.x())
                                                          : std::abs(offset.x()) > std::abs(offset.y());
        if (!alongAxis || !m_dragEnabled) {
            m_pressPhase = PhaseIgnored;
            event->ignore();
            return;
        }
        beginDrag();
        setFocus(Qt::OtherFocusReason);
        break;
    }
    case PhaseDragging:
        break;
    case PhaseIgnored:
        event->ignore();
        return;
    // A held slider leaves the move accepted, so the parent does not see it.
    default:
        return;
    }
    if (m_fineControl) {
        const int across = m_orientation == kVertical ? std::abs(offset.x()) : std::abs(offset.y());
        // Integer division makes the stages: 0 to 44 pixels off the axis give factor 1, 45 to 89
        // give 5, 90 to 134 give 10, and 135 or more give 15.
        const int factor = std::min(kFinestFactor, std::max(1, kFineStage * (across / kFineDistance)));
        if (static_cast<float>(factor) != m_fineFactor) {
            const int current = position();
            m_fineFactor = static_cast<float>(factor);
            // Moves the anchor to the pointer along the axis, so dragTo goes on from the current
            // position with no jump. The coordinate across the axis keeps its press value, because
            // the factor is measured from there.
            QPoint reanchored = m_pressPoint;
            if (m_orientation == kVertical)
                reanchored.setY(event->pos().y());
            else
                reanchored.setX(event->pos().x());
            anchor(reanchored, current);
        }
    }
    dragTo(event->pos());
}

void PASlider2::mouseReleaseEvent(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    switch (m_pressPhase) {
    // A short tap changes no value and only takes the focus.
    case PhaseHoldPending:
        killHoldTimer();
        setFocus(Qt::OtherFocusReason);
        event->ignore();
        break;
    case PhaseDragging:
        event->ignore();
        setHandled(false);
        emit released(*this);
        update();
        break;
    case PhaseIgnored:
    case PhaseHeld:
        event->ignore();
        break;
    default:
        break;
    }
    m_pressPhase = PhaseIdle;
}

void PASlider2::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt sends the second press of a double click here instead of to mousePressEvent, so it starts
    // no drag or hold.
    if (m_resetOnDoubleClick)
        resetToDefault();
}

bool PASlider2::panelEncoderEvent(HUIEncoderEvent* event)
{
    if (event == nullptr)
        return false;
    // Both reversals can apply: an inverted encoder in bar mode 4 gets its delta back with the
    // sign it came with.
    int32_t delta = m_invertEncoder ? -event->delta() : event->delta();
    if (m_barMode == 4)
        delta = -delta;
    const auto acceleration = static_cast<uint32_t>(event->acceleration() == 0 ? 1 : event->acceleration());
    // A refused step is reported by the local value; listeners re-read the position.
    (void)m_localValue.stepValue(valueData(), valueExpression(), delta, acceleration, event->stepMode(), 0);
    emit positionChanged();
    return true;
}

} // namespace UIWidgets
