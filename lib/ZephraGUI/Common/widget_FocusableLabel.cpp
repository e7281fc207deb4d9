/*
 * Makes a label that can be focused by touch, pulses a frame while focused and lets an encoder
 * step the parameter in slot 0. A first press takes the focus, which starts the time line; its
 * steps request repaints, and paintEvent turns the current value into the frame's opacity. A press
 * and release on the already focused label emits releasedOnFocus instead. The state index selects
 * the images and layout, and the setters keep it in range.
 */
#include "ZephraGUI/Common/widget_FocusableLabel.h"

#include "ZephraGUI/Common/widget_FocusPulse.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"

#include <QMouseEvent>
#include <QPainter>

namespace ZEPHRA {

namespace {
    constexpr int kTextInset = 20;
    constexpr int kFrameMargin = 20;
    const char* const kMissingFocusColour = "#FF00FF";
} // namespace

Widget_FocusableLabel::Widget_FocusableLabel(QWidget* parent)
    : PALabel(parent)
    , m_timeLine(kFocusPulseDurationMs, this)
{
    // The time line is a child of this label, so the pulse also pauses while the label is hidden.
    setUpFocusPulse(m_timeLine, this);
    // Only state 0 is given images here; setStateStyle supplies those of the others.
    m_styles[0] = FocusableLabelStateStyle { QStringLiteral(":/Common/TextBox/textbox_bg"), QString(),
        UIWidgets::BackgroundNinePatch, QStringLiteral(":/Common/TextBox/textbox_frame_focus"), QString(),
        UIWidgets::BackgroundNinePatch };
    setClickable(true);
    // Qt itself then gives no focus by Tab or click. mousePressEvent takes it explicitly, which
    // lets it tell a first press from a later one.
    setFocusPolicy(Qt::NoFocus);
    setShowParameterValue(true);
    // With a parent, the label fills the parent's area as it is now and, if the parent is a
    // PAWidget, uses its parameter list.
    if (parent != nullptr) {
        setGeometry(0, 0, parent->width(), parent->height());
        if (auto* owner = qobject_cast<UIWidgets::PAWidget*>(parent))
            setParameterList(owner->parameterList());
        setOpaquePaintEvent(false);
    }
}

int32_t Widget_FocusableLabel::setStateStyle(int32_t state, const QString& background,
    const QString& backgroundWhenHandled, int32_t backgroundType, const QString& frame, const QString& frameWhenHandled,
    int32_t frameType)
{
    if (state < 0 || state >= kStateCount)
        return UIWidgets::kResultFailed;
    m_styles[static_cast<size_t>(state)] = FocusableLabelStateStyle { background, backgroundWhenHandled, backgroundType,
        frame, frameWhenHandled, frameType };
    update();
    return UIWidgets::kResultOk;
}

const FocusableLabelStateStyle& Widget_FocusableLabel::stateStyle(int32_t state) const
{
    // An index out of range falls back to state 0, as a reference must be returned; the setters
    // reject it instead.
    return m_styles[static_cast<size_t>(state >= 0 && state < kStateCount ? state : 0)];
}

int32_t Widget_FocusableLabel::setStateIndex(int32_t state)
{
    // Keeps m_state valid, because paintEvent uses it as an index without a check.
    if (state < 0 || state >= kStateCount)
        return UIWidgets::kResultFailed;
    m_state = state;
    update();
    return UIWidgets::kResultOk;
}

QString Widget_FocusableLabel::text() const
{
    if (!showsParameterValue())
        return PALabel::text();
    QString valueText;
    // Unbound: empty (asking for the expression of an unbound slot would report).
    if (ModelFramework::IModelData* data = modelData(0))
        m_localValue.valueText(valueText, data, expression(0), valueTextFlags());
    return valueText;
}

bool Widget_FocusableLabel::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    if (event == nullptr)
        return false;
    ModelFramework::IModelData* data = modelData(0);
    // An acceleration of 0 counts as 1.
    const auto acceleration = static_cast<uint32_t>(event->acceleration() == 0 ? 1 : event->acceleration());
    // A refused step is reported by the local value; the label repaints from the model.
    (void)m_localValue.stepValue(
        data, data != nullptr ? expression(0) : nullptr, event->delta(), acceleration, event->stepMode(), 0);
    update();
    // Reports the event as handled even if the step was refused or no parameter is bound.
    return true;
}

void Widget_FocusableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event == nullptr || !isClickable())
        return;
    // Must be checked before setFocus, or a first press would already count as a press on the
    // focused label.
    if (hasFocus()) {
        m_pressedWhileFocused = true;
    } else {
        m_pressedWhileFocused = false;
        setFocus(Qt::MouseFocusReason);
    }
}

void Widget_FocusableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event == nullptr || !m_pressedWhileFocused)
        return;
    // Cleared before the signal, so a release that arrives while a receiver is still running does
    // not emit again.
    m_pressedWhileFocused = false;
    emit releasedOnFocus(this);
}

void Widget_FocusableLabel::focusInEvent(QFocusEvent* event)
{
    // A window that comes back to the front sends its focused widget a second focus-in.
    if (m_timeLine.state() != QTimeLine::Running)
        m_timeLine.start();
    PALabel::focusInEvent(event);
    emit focusChanged(true);
}

void Widget_FocusableLabel::focusOutEvent(QFocusEvent* event)
{
    // A stopped time line requests no more repaints, so the update below is what removes the
    // frame.
    m_timeLine.stop();
    update();
    PALabel::focusOutEvent(event);
    emit focusChanged(false);
}

void Widget_FocusableLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const FocusableLabelStateStyle& style = m_styles[static_cast<size_t>(m_state)];
    // State 2 draws no background, even if its style names one.
    if (m_state != 2) {
        const QString& image
            = isHandled() && !style.backgroundWhenHandled.isEmpty() ? style.backgroundWhenHandled : style.background;
        if (!image.isEmpty())
            UIWidgets::paintBackground(painter, rect(), style.backgroundType, image);
    }
    // State 0 uses the full width for its text. The others lose 20 pixels on each side, so a label
    // 200 wide leaves 160.
    const QRect textArea = m_state == 0 ? rect() : rect().adjusted(kTextInset, 0, -kTextInset, 0);
    UIWidgets::paintText(painter, textArea, text(), static_cast<uint32_t>(fontKey()), textColor(), alignment(), -1,
        nullptr, strikeOut());
    // Drawn last, so the frame lies over background and text.
    if (m_state == 0 && hasFocus())
        paintFrame(painter, style);
}

void Widget_FocusableLabel::paintFrame(QPainter& painter, const FocusableLabelStateStyle& style)
{
    const double before = painter.opacity();
    // Swings between full and 30 percent opacity: value 0 gives 1.0, 0.5 gives 0.65 and 1 gives
    // 0.3. Each cycle thus starts with the frame fully visible.
    painter.setOpacity(before * ((1.0 - m_timeLine.currentValue()) * 0.7 + 0.3));
    // Without an image for the handled look, the normal frame is used.
    const QString& path = isHandled() && !style.frameWhenHandled.isEmpty() ? style.frameWhenHandled : style.frame;
    const QPixmap image = UIWidgets::ResourceCache::instance().pixmap(path);
    // A missing image shows as a filled rectangle over the whole label, pulsing like the frame
    // would.
    if (image.isNull())
        painter.fillRect(rect(), QColor(kMissingFocusColour));
    else
        UIWidgets::paintHorizontalThreePatch(painter, rect(), image, kFrameMargin, kFrameMargin);
    painter.setOpacity(before);
}

} // namespace ZEPHRA
