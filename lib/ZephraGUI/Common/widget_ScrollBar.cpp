/*
 * Links a slider and a scroll area in both directions. The buddy's offset and content signals move
 * and resize the knob, while the bar's own positionChanged is turned back into a buddy offset. A
 * vertical position counts up from the bottom, so offset 0 is the full travel; a horizontal one
 * starts at 0 on the left. The slots return early while the buddy or its content is missing.
 */
#include "ZephraGUI/Common/widget_ScrollBar.h"

#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include "klib/KVariant.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ZEPHRA {

namespace {
    // Given as the size of both end patches of the knob picture. Two ends of 10 take 20 pixels, so
    // the least knob of 30 leaves 10 for the middle.
    constexpr int kKnobEnds = 10;
    // The position is kept in the slider's own record; this range keeps every index exact.
    constexpr int32_t kPositionRange = 0x7FFF;
} // namespace

Widget_ScrollBar::Widget_ScrollBar(QWidget* parent, int32_t pressDelay, const QRect& rect, int32_t orientation,
    int32_t knobThickness, UIWidgets::PAScrollArea* buddy)
    : PASlider2(parent, pressDelay)
    , m_buddy(buddy)
{
    setUseModel(false);
    localValue().setRange(KVariant(static_cast<int32_t>(0)), KVariant(kPositionRange));
    setGeometry(rect);
    connectBuddy();
    connect(this, &PASlider2::positionChanged, this, &Widget_ScrollBar::offsetChangedOwn);
    setKnobSize(std::max(knobThickness, kLeastKnob), knobSize().height());
    setOrientation(orientation);
    // Offset 0 shows the start of the list, which is the top of a vertical bar and so its highest
    // position.
    setPosition(isVertical() ? travelLength() : 0);
    updateKnob();
}

void Widget_ScrollBar::connectBuddy()
{
    if (m_buddy == nullptr)
        return;
    connect(m_buddy, &UIWidgets::PAScrollArea::offsetChanged, this, &Widget_ScrollBar::offsetChangedFromBuddy);
    connect(m_buddy, &UIWidgets::PAScrollArea::contentResized, this, &Widget_ScrollBar::contentResizedBuddy);
}

int32_t Widget_ScrollBar::setBuddy(UIWidgets::PAScrollArea* buddy)
{
    // Only this bar's own connections go: other listeners of the old buddy keep theirs.
    if (m_buddy != nullptr)
        disconnect(m_buddy, nullptr, this, nullptr);
    // Replaced only after the disconnect, which still needs the old pointer.
    m_buddy = buddy;
    connectBuddy();
    updateKnob();
    return UIWidgets::kResultOk;
}

int Widget_ScrollBar::contentLength() const
{
    // The QPointer reads null once the scroll area is destroyed, so a buddy that dies first needs
    // no call to setBuddy.
    const UIWidgets::PAWidget* content = m_buddy != nullptr ? m_buddy->content() : nullptr;
    if (content == nullptr)
        return 0;
    return isVertical() ? content->height() : content->width();
}

int Widget_ScrollBar::buddyLength() const
{
    // Uses m_buddy without a test: callers must have checked it first, as updateKnob and both
    // offset slots do.
    return isVertical() ? m_buddy->height() : m_buddy->width();
}

void Widget_ScrollBar::updateKnob()
{
    if (m_buddy == nullptr || m_buddy->content() == nullptr)
        return;
    const int content = contentLength();
    const int visible = buddyLength();
    const QSize knob = knobSize();
    // With everything visible the knob gets length 0 along the bar and keeps its thickness; the
    // cleared inside flag makes paintKnob return at once.
    if (visible >= content) {
        setKnobInside(false);
        setKnobSize(isVertical() ? knob.width() : 0, isVertical() ? 0 : knob.height());
        return;
    }
    setKnobInside(true);
    const int barLength = isVertical() ? height() : width();
    // The knob takes the visible share of the bar: 300 pixels with 200 of 800 visible give 75,
    // while 200 of 4000 would give 15 and is raised to 30. The 64-bit product keeps long lists
    // from overflowing.
    const int length
        = std::max(kLeastKnob, content > 0 ? static_cast<int>(int64_t(barLength) * visible / content) : barLength);
    setKnobSize(isVertical() ? knob.width() : length, isVertical() ? length : knob.height());
}

void Widget_ScrollBar::offsetChangedFromBuddy()
{
    if (m_buddy == nullptr || m_buddy->content() == nullptr)
        return;
    const int travel = travelLength();
    const int range = contentLength() - buddyLength();
    // Stays at the start of the list, top or left, when there is nothing to scroll.
    int position = isVertical() ? travel : 0;
    if (range > 0) {
        // With content 1000, visible 400 and travel 200, an offset of 150 moves 150 * 200 / 600 =
        // 50, giving position 150 on a vertical bar and 50 on a horizontal one.
        const auto moved = static_cast<int>(int64_t(m_buddy->offsetValue()) * travel / range);
        position = isVertical() ? travel - moved : moved;
    }
    setPosition(position);
}

void Widget_ScrollBar::contentResizedBuddy()
{
    if (m_buddy == nullptr || m_buddy->content() == nullptr)
        return;
    // A new content length changes both the knob's size and the ratio of offset to travel, so both
    // are worked out again, the knob first.
    updateKnob();
    offsetChangedFromBuddy();
}

void Widget_ScrollBar::offsetChangedOwn()
{
    if (m_buddy == nullptr || m_buddy->content() == nullptr)
        return;
    const double travel = travelLength();
    const double range = contentLength() - buddyLength();
    const double position = this->position();
    // The inverse of offsetChangedFromBuddy: vertical position 150 of travel 200 with range 600
    // gives (1 - 0.75) * 600 = 150. It works in doubles and rounds to the nearest pixel at the
    // end.
    const double offset = isVertical() ? (1.0 - position / travel) * range : position * range / travel;
    m_buddy->setOffsetValue(static_cast<int32_t>(std::lround(offset)));
}

void Widget_ScrollBar::paintKnob(QPainter& painter, const QRect&)
{
    if (!isKnobInside())
        return;
    const QSize knob = knobSize();
    const int v = position();
    // The knob face its owner gives (a colour, or a picture stretched along the bar) is painted; without one,
    // the bar's own picture.
    const UIWidgets::FaceStyle& face = knobFace();
    const char* background
        = isHandled() && face.backgroundWhenHandled != nullptr ? face.backgroundWhenHandled : face.background;
    // An empty name or another background type falls back to the built-in pictures.
    const bool ownFace = background != nullptr && *background != '\0'
        && (face.backgroundType == UIWidgets::BackgroundColour || face.backgroundType == UIWidgets::BackgroundImage
            || face.backgroundType == UIWidgets::BackgroundNinePatch);
    if (ownFace && face.backgroundType == UIWidgets::BackgroundColour) {
        // Painter coordinates run downwards, so a vertical position is taken from the bottom:
        // height 300, knob 75 and v 225 put the knob at y 0.
        painter.fillRect(isVertical() ? QRect(0, height() - knob.height() - v, width(), knob.height())
                                      : QRect(v, 0, knob.width(), height()),
            QColor(QString::fromLatin1(background)));
        return;
    }
    if (isVertical()) {
        const QString path
            = ownFace ? QString::fromLatin1(background) : QStringLiteral(":/Common/Slider/sld_knob_scrollbar_v");
        // The picture keeps its own thickness, cut to the bar if wider, and is centred across it.
        const int thickness = std::min(width(), UIWidgets::imageSize(path).width());
        const QRect area((width() - thickness) / 2, height() - knob.height() - v, thickness, knob.height());
        UIWidgets::paintVerticalThreePatchImage(painter, area, path, kKnobEnds, kKnobEnds);
    } else {
        const QString path
            = ownFace ? QString::fromLatin1(background) : QStringLiteral(":/Common/Slider/sld_knob_scrollbar_h");
        const int thickness = std::min(height(), UIWidgets::imageSize(path).height());
        const QRect area(v, (height() - thickness) / 2, knob.width(), thickness);
        UIWidgets::paintHorizontalThreePatchImage(painter, area, path, kKnobEnds, kKnobEnds);
    }
}

} // namespace ZEPHRA
