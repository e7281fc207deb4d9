/*
 * Shows one line of text, either cut to the label's width or moving through it. measureText
 * derives the cut text and the scroll span from the text, font and width, so it runs after a
 * change of any of them. An endless time line supplies the position within one pass, and its ticks
 * only request repaints; paintEvent turns the position into pixels.
 */
#include "ZephraGUI/Common/widget_Label.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr int kScrollGap = 50;
    // 20 pixels per second.
    constexpr int kMillisecondsPerPixel = 50;
    // At 50 ms per pixel, each frame moves the text by 2 pixels.
    constexpr int kFrameInterval = 100;
    constexpr int kInitialDuration = 1000;

    bool isImagePath(const QString& text)
    {
        return text.startsWith(QLatin1String(":/"));
    }
} // namespace

Widget_Label::Widget_Label(QWidget* parent)
    : PALabel(parent)
    , m_timeLine(kInitialDuration, this)
{
    m_timeLine.setEasingCurve(QEasingCurve::Linear);
    m_timeLine.setUpdateInterval(kFrameInterval);
    // For QTimeLine, 0 means loop without end.
    m_timeLine.setLoopCount(0);
    connect(&m_timeLine, &QTimeLine::valueChanged, this, [this](qreal) { update(); });
}

int32_t Widget_Label::setText(const QString& text)
{
    PALabel::setText(text);
    measureText();
    return UIWidgets::kResultOk;
}

int32_t Widget_Label::setFontKey(int32_t fontKey)
{
    PALabel::setFontKey(fontKey);
    measureText();
    return UIWidgets::kResultOk;
}

void Widget_Label::resizeEvent(QResizeEvent* event)
{
    // The label's width decides the cut; the factory sizes it after the text is set.
    measureText();
    PALabel::resizeEvent(event);
}

void Widget_Label::measureText()
{
    const QString current = PALabel::text();
    const uint32_t key = static_cast<uint32_t>(fontKey());
    const int textWidth = QFontMetrics(UIWidgets::ResourceCache::instance().font(key)).horizontalAdvance(current);
    // A label 100 wide with a text of 180 gets a span of 230 and a pass of 11500 ms. A text
    // exactly as wide as the label counts as fitting.
    if (width() < textWidth) {
        m_elidedText = UIWidgets::elideText(current, key, width(), QStringLiteral(".."));
        m_scrollSpan = textWidth + kScrollGap;
        m_timeLine.setDuration(std::max(1, m_scrollSpan * kMillisecondsPerPixel));
    } else {
        m_elidedText.clear();
        // Without the gap the span cannot exceed the width, which is how startScroll knows that
        // there is nothing to scroll.
        m_scrollSpan = textWidth;
    }
}

int32_t Widget_Label::startScroll(bool on)
{
    if (isScrolling())
        return UIWidgets::kResultFailed;
    if (width() < m_scrollSpan) {
        m_scrolling = on;
        if (on)
            m_timeLine.start();
    }
    return UIWidgets::kResultOk;
}

int32_t Widget_Label::stopScroll()
{
    if (!isScrolling())
        return UIWidgets::kResultFailed;
    m_timeLine.stop();
    update();
    return UIWidgets::kResultOk;
}

int32_t Widget_Label::resetScroll()
{
    m_timeLine.setCurrentTime(0);
    return UIWidgets::kResultOk;
}

double Widget_Label::scrollPosition() const
{
    return m_timeLine.currentValue();
}

int32_t Widget_Label::setScrollPosition(double fraction)
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    const bool running = isScrolling();
    if (running)
        m_timeLine.stop();
    // The end of the pass is its last moment: an endless line at its full duration is already
    // at the start of the next pass.
    const int duration = m_timeLine.duration();
    m_timeLine.setCurrentTime(std::min(static_cast<int>(duration * fraction), std::max(0, duration - 1)));
    // resume goes on from the time just set, whereas start would begin the pass again at 0.
    if (running)
        m_timeLine.resume();
    return UIWidgets::kResultOk;
}

void Widget_Label::paintEvent(QPaintEvent* event)
{
    const QString current = PALabel::text();
    if (showsParameterValue() || isImagePath(current)) {
        PALabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(UIWidgets::kDisabledOpacity);
    background().paint(painter, rect());
    const uint32_t key = static_cast<uint32_t>(fontKey());
    if (!(m_scrolling && isScrolling())) {
        const QString& shown = m_elidedText.isEmpty() ? current : m_elidedText;
        UIWidgets::paintText(painter, rect(), shown, key, textColor(), alignment(), -1, nullptr, strikeOut());
        return;
    }
    const int offset = static_cast<int>(m_timeLine.currentValue() * m_scrollSpan);
    // While moving, each copy must begin at its own x, so the horizontal alignment gives way to
    // left and only the vertical part is kept.
    const int flags = (alignment() & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    // Copies follow until the label is covered: width 100, span 230 and offset 200 draw at -200
    // and 30. The minimum step of 1 keeps a zero span from looping forever.
    for (int x = -offset; x <= width(); x += std::max(1, m_scrollSpan)) {
        UIWidgets::paintText(
            painter, QRect(x, 0, m_scrollSpan, height()), current, key, textColor(), flags, -1, nullptr, strikeOut());
    }
}

} // namespace ZEPHRA
