/*
 * Paints a slider in the dress chosen by m_kind and turns panel encoder events into steps. Outside
 * kind 0, which leaves the knob to the base class, the knob's place is worked out from the value
 * at each paint. Focus-in starts m_timeLine and focus-out stops it; while the slider has focus,
 * pulseFactor turns the line's current value into the opacity of the highlight. The pan kinds 3
 * and 4 show that highlight on the groove, kinds 1, 2, 5 and 7 at the knob.
 */
#include "ZephraGUI/Common/widget_Slider.h"

#include "ZephraGUI/Common/widget_FocusPulse.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_TextPainting.h"

#include "ModelFramework/IModelData.h"
#include "klib/KVariant.h"

#include <QFocusEvent>
#include <QPainter>

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr int kStripColumnX = 10;
    constexpr uint32_t kPanTextFont = 1;
    constexpr int kPanTextAlignment = 0x24;
    // Fills in where the pan focus picture fails to load, and pulses over knobs that are a flat
    // colour.
    const char* const kMissingFocusColour = "#FF00FF";

    const char* focusGrooveImage(int32_t kind)
    {
        return kind == 3 ? ":/Common/Pan/pan_focus" : ":/Common/ChNamePlate/cnp_withpan_pan_focus";
    }

    const char* balanceGrooveImage(int32_t kind)
    {
        return kind == 3 ? ":/Common/Pan/pan_bg_bal" : ":/Common/ChNamePlate/cnp_withpan_pan_bg_bal";
    }
} // namespace

Widget_Slider::Widget_Slider(QWidget* parent, int32_t pressDelay, int32_t kind)
    : PASlider2(parent, pressDelay)
    , m_kind(kind)
    , m_timeLine(kFocusPulseDurationMs, this)
{
    setUpFocusPulse(m_timeLine, this);
}

double Widget_Slider::pulseFactor() const
{
    // The time line runs from 0 to 1, so the factor stays between 0.3 and 1.0 and the highlight
    // never fades out fully; halfway, 0.5 gives 0.65.
    return m_timeLine.currentValue() * 0.7 + 0.3;
}

int Widget_Slider::knobOffset(uint32_t count) const
{
    // Callers pass the travel plus one, because offsets from 0 up to and including the travel are
    // travel + 1 positions.
    return static_cast<int>(localValue().valueIndex(valueData(), valueExpression(), count));
}

void Widget_Slider::paintGroove(QPainter& painter, const QRect& rect)
{
    if (m_kind == 3 || m_kind == 4) {
        // Stereo balance swaps in its own groove picture instead of the base class's groove.
        if (balanceDisplay != 0)
            paintLayer(painter,
                UIWidgets::FaceStyle {
                    0, QColor(), nullptr, nullptr, UIWidgets::BackgroundImage, balanceGrooveImage(m_kind), nullptr });
        else
            PASlider2::paintGroove(painter, rect);
        if (hasFocus()) {
            const double before = painter.opacity();
            // Multiplied into the painter's opacity, not set outright, so an already dimmed
            // painter stays dimmed. There is no save() here, so the old value is put back by hand
            // below.
            painter.setOpacity(before * pulseFactor());
            const QPixmap image
                = UIWidgets::ResourceCache::instance().pixmap(QString::fromUtf8(focusGrooveImage(m_kind)));
            if (image.isNull())
                painter.fillRect(this->rect(), QColor(kMissingFocusColour));
            else
                painter.drawPixmap(0, 0, image);
            painter.setOpacity(before);
        }
        // Pan kinds leave here and so never get a nominal mark, even with m_nominalMark set.
        return;
    }
    PASlider2::paintGroove(painter, rect);
    if (m_kind != 7 && m_nominalMark && hasNominal(modelData(0)))
        paintNominalMark(painter);
}

void Widget_Slider::paintNominalMark(QPainter& painter)
{
    const QSize knob = knobSize();
    const bool vertical = orientation() == kVertical;
    // The room the knob can move in. A bar shorter than its knob makes the count 0, not a huge
    // unsigned number.
    const int along = vertical ? height() - knob.height() : width() - knob.width();
    const auto count = static_cast<uint32_t>(std::max(0, along + 1));
    int p = static_cast<int>(localValue().nominalIndex(valueData(), valueExpression(), count));
    // Bar mode 4 counts the index back from the far end, held at 0 or above.
    if (barMode() == 4)
        p = std::max(0, static_cast<int>(count) - p);
    // Half the knob is added because the mark must line up with the knob's centre. On a vertical
    // bar of 300 with a knob of 60, index 120 gives y = 300 - (30 + 120) = 150.
    const int x = vertical ? 0 : knob.width() / 2 + p;
    const int y = vertical ? height() - (knob.height() / 2 + p) : 0;
    // The strip's picture is placed by its top left corner in the strip column; the other marks
    // are centred on the computed point along the bar.
    if (m_kind == 6) {
        UIWidgets::paintImage(
            painter, QPoint(x + kStripColumnX, y), QStringLiteral(":/Editor/ChStrip/Slider/chstrip_slider_nominal"));
        return;
    }
    if (vertical) {
        const QString path = QStringLiteral(":/Common/Slider/sld_nominal_v_bg");
        UIWidgets::paintImage(painter, QPoint(x, y - UIWidgets::imageSize(path).height() / 2), path);
    } else {
        const QString path = QStringLiteral(":/Common/Slider/sld_nominal_h_bg");
        UIWidgets::paintImage(painter, QPoint(x - UIWidgets::imageSize(path).width() / 2, y), path);
    }
}

void Widget_Slider::paintStripKnob(QPainter& painter, int offset)
{
    const QSize knob = knobSize();
    // The offset counts up from the bottom, so offset 0 rests the knob on the lower edge.
    const QRect area(kStripColumnX, height() - knob.height() - offset, knob.width(), knob.height());
    UIWidgets::paintFace(painter, area, knobTextAlignment(), knobText(), knobFace(), isHandled(), false, -1);
}

int Widget_Slider::stripKnobOffset() const
{
    return knobOffset(static_cast<uint32_t>(travelLength() + 1));
}

void Widget_Slider::paintKnob(QPainter& painter, const QRect& rect)
{
    if (m_kind == 0) {
        PASlider2::paintKnob(painter, rect);
        return;
    }
    const QSize knob = knobSize();
    // Handled before the isKnobInside test, so the strip's knob is painted whatever that flag
    // says.
    if (m_kind == 6) {
        paintStripKnob(painter, stripKnobOffset());
        return;
    }
    if (!isKnobInside())
        return;
    const int offset = knobOffset(static_cast<uint32_t>(travelLength() + 1));
    const QRect area = orientation() == kVertical
        ? QRect((width() - knob.width()) / 2, height() - knob.height() - offset, knob.width(), knob.height())
        : QRect(offset, (height() - knob.height()) / 2, knob.width(), knob.height());
    // Covers the branches below, one of which ends with the opacity still reduced.
    painter.save();
    const bool focused = hasFocus();
    const double opacity = painter.opacity();
    // No focus glow is needed at the knob: paintGroove has already drawn it for both pan kinds.
    if (m_kind == 3 || m_kind == 4) {
        paintPanKnob(painter, area, m_kind == 4);
    } else if (focused && (m_kind == 1 || m_kind == 5)) {
        // A flat colour would cover a glow laid beneath it, so here the face goes first and the
        // pulse on top. With a picture the glow lies underneath and the face is painted over it at
        // full opacity.
        if (knobFace().backgroundType == UIWidgets::BackgroundColour) {
            UIWidgets::paintFace(painter, area, knobTextAlignment(), knobText(), knobFace(), isHandled(), false, -1);
            painter.setOpacity(opacity * pulseFactor());
            painter.fillRect(area, QColor(kMissingFocusColour));
        } else {
            painter.setOpacity(opacity * pulseFactor());
            UIWidgets::paintImage(painter, area.topLeft(), QStringLiteral(":/Common/Slider/sld_knob_focus"));
            painter.setOpacity(opacity);
            UIWidgets::paintFace(painter, area, knobTextAlignment(), knobText(), knobFace(), isHandled(), false, -1);
        }
    } else if (focused && m_kind == 7) {
        painter.setOpacity(opacity * pulseFactor());
        UIWidgets::paintImage(painter, area.topLeft(), QStringLiteral(":/Common/Slider/fader_knob_focus"));
        painter.setOpacity(opacity);
        UIWidgets::paintFace(painter, area, knobTextAlignment(), knobText(), knobFace(), isHandled(), false, -1);
    } else if (focused && m_kind == 2) {
        painter.setOpacity(opacity * pulseFactor());
        // Receivers draw the glow with this very painter, so they must be connected directly: a
        // queued call would run after the painter is gone. The opacity is reset afterwards.
        emit paintSliderFocusKnob(*this, painter, area);
        painter.setOpacity(opacity);
        UIWidgets::paintFace(painter, area, knobTextAlignment(), knobText(), knobFace(), isHandled(), false, -1);
    } else {
        UIWidgets::paintFace(painter, area, knobTextAlignment(), knobText(), knobFace(), isHandled(), false, -1);
    }
    painter.restore();
}

void Widget_Slider::paintPanKnob(QPainter& painter, const QRect& knob, bool onNamePlate)
{
    // Only an exact 0 in slot 0 counts as centred and picks the centre picture.
    const bool centred = parameterInt(0) == 0;
    const int centreX = knob.x() + knob.width() / 2;
    if (onNamePlate) {
        UIWidgets::paintImage(painter, QPoint(centreX - 2, knob.top() - 7),
            centred ? QStringLiteral(":/Common/ChNamePlate/cnp_withpan_pan_green")
                    : QStringLiteral(":/Common/ChNamePlate/cnp_withpan_pan_orange"));
    } else {
        UIWidgets::paintImage(painter, QPoint(centreX - 1, knob.top()),
            centred ? QStringLiteral(":/Common/Pan/pan_knob_center") : QStringLiteral(":/Common/Pan/pan_knob_value"));
    }
    // A balance display shows the knob mark without the value text.
    if (balanceDisplay != 0)
        return;
    // Stays empty when no model data is bound. The text is laid out in the whole widget, not in
    // the knob, so it does not move with the value.
    QString text;
    if (ModelFramework::IModelData* data = valueData())
        localValue().valueText(text, data, expression(0), 1);
    UIWidgets::paintText(painter, rect(), text, kPanTextFont, onNamePlate ? QColor(Qt::black) : QColor(Qt::white),
        kPanTextAlignment, -1, nullptr, false);
}

void Widget_Slider::focusInEvent(QFocusEvent* event)
{
    if (m_kind == 0) {
        // Kind 0 takes no part in focus: the event is passed on, and neither the pulse nor the
        // signal starts.
        if (event != nullptr)
            event->ignore();
        return;
    }
    // A window that comes back to the front sends its focused widget a second focus-in.
    if (m_timeLine.state() != QTimeLine::Running)
        m_timeLine.start();
    // Sent for a repeated focus-in too, so receivers must accept true twice in a row.
    emit focuced(*this, true);
    PASlider2::focusInEvent(event);
}

void Widget_Slider::focusOutEvent(QFocusEvent* event)
{
    if (m_kind == 0) {
        if (event != nullptr)
            event->ignore();
        return;
    }
    m_timeLine.stop();
    emit focuced(*this, false);
    // With the time line stopped, this asks for the repaint that takes the last highlight off the
    // screen.
    update();
    PASlider2::focusOutEvent(event);
}

bool Widget_Slider::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    if (event == nullptr)
        return false;
    // Inversion flips only the direction: a delta of 2 becomes -2 with the same acceleration.
    const int32_t delta = isEncoderInverted() ? -event->delta() : event->delta();
    const auto acceleration = static_cast<uint32_t>(event->acceleration() == 0 ? 1 : event->acceleration());
    // stepPosition negates again in bar mode 4; a refused step still tells positionChanged.
    (void)stepPosition(delta, acceleration, event->stepMode(), true, kEncoderOrigin);
    // The event counts as handled even when the step was refused, for example at the end of the
    // range.
    return true;
}

} // namespace ZEPHRA
