/*
 * Paints the group in three steps from values the setters store: background first, then title,
 * then outline. The title step also measures, leaving its rectangle in m_titleRect, and the
 * outline step reads that rectangle to place its top line and gap. The title must therefore be
 * painted before the frame, and a changed title reaches titleRect only with the next paint.
 */
#include "UI/GUIWidget/gui_PAContainer.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace UIWidgets {

namespace {
    constexpr int kCentred = 0x84;
    // Gap between the title and the frame's top line on each side.
    constexpr int kTitleGap = 15;

    // How far the frame lines sit inside the edges for a pen of `width`.
    int frameInset(int width)
    {
        if (width <= 0)
            return 0;
        // The width is rounded up to even before halving: 3 becomes 4 and gives 1, and 5 becomes 6
        // and gives 2. A 3 pixel line centred on row 1 then covers rows 0 to 2 and stays inside
        // the widget.
        const int even = (width + 1) & ~1;
        return even / 2 - 1;
    }
} // namespace

PAContainer::PAContainer(QWidget* parent)
    : PAWidget(parent)
{
}

void PAContainer::setBackgroundPixmap(const QPixmap& pixmap)
{
    m_background = pixmap;
    // This overwrites a size set earlier, so a caller who wants the pixmap scaled sets the size
    // after the pixmap.
    m_backgroundSize = pixmap.size();
    update();
}

void PAContainer::setBackgroundType(int type)
{
    m_backgroundType = type;
    update();
}

void PAContainer::setTitle(const QStringList& title)
{
    m_title = title;
    update();
}

void PAContainer::setOutline(bool outline)
{
    m_outline = outline;
    update();
}

void PAContainer::setLineWidth(int width)
{
    // A negative width becomes 0, which Qt draws as a one-pixel line, so a zero width does not
    // hide the frame; m_outline does.
    m_lineWidth = std::clamp(width, 0, QWIDGETSIZE_MAX);
    update();
}

bool PAContainer::isView() const
{
    return true;
}

void PAContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackgroundPixmap(painter);
    paintTitle(painter);
    if (m_outline)
        paintFrame(painter);
}

void PAContainer::paintBackgroundPixmap(QPainter& painter) const
{
    if (m_background.isNull())
        return;
    switch (m_backgroundType) {
    case BackgroundCentred:
        // The pixmap is scaled to m_backgroundSize. In a widget 200 wide, a size of 100 starts at
        // x 50; a size wider than the widget starts at a negative x and is cropped on both sides.
        painter.drawPixmap(
            QRect(QPoint((width() - m_backgroundSize.width()) / 2, (height() - m_backgroundSize.height()) / 2),
                m_backgroundSize),
            m_background);
        break;
    case BackgroundStretched:
        painter.drawPixmap(rect(), m_background);
        break;
    case BackgroundTiled:
        painter.drawTiledPixmap(rect(), m_background, QPoint(0, 0));
        break;
    default:
        break;
    }
}

void PAContainer::paintTitle(QPainter& painter)
{
    if (m_title.isEmpty()) {
        // Without this reset the frame would keep a gap for a title that is gone.
        m_titleRect = QRect();
        return;
    }
    // The line with the most characters sets the width of the whole block; on a tie the first one
    // is kept.
    const QString* longest = &m_title.front();
    for (const QString& line : m_title) {
        if (line.size() > longest->size())
            longest = &line;
    }
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.horizontalAdvance(*longest);
    const int textHeight = metrics.height() * m_title.size();
    m_titleRect = QRect(width() / 2 - textWidth / 2, 0, textWidth, textHeight);
    painter.setPen(m_titleColour);
    painter.drawText(m_titleRect, kCentred, m_title.join(QLatin1Char('\n')));
}

void PAContainer::paintFrame(QPainter& painter) const
{
    painter.setPen(QPen(m_titleColour, m_lineWidth));
    const int inset = frameInset(m_lineWidth);
    const int w = width();
    const int h = height();
    painter.drawLine(0, h - inset - 1, w, h - inset - 1);
    // A title made only of empty lines has width 0 and also lands here. The top line is then
    // closed, its two halves meeting at w / 2.
    if (m_titleRect.isEmpty()) {
        painter.drawLine(inset, 0, inset, h);
        painter.drawLine(w - inset - 1, 0, w - inset - 1, h);
        painter.drawLine(0, inset, w / 2, inset);
        painter.drawLine(w, inset, w / 2, inset);
        return;
    }
    // The top line runs at half the title's height. In a widget 200 wide with a title 60 wide and
    // 20 high, the title starts at x 70, top is 10, and the line runs from 0 to 55 and from 200
    // back to 145.
    const int top = m_titleRect.height() / 2;
    painter.drawLine(inset, top, inset, h);
    painter.drawLine(w - inset - 1, top, w - inset - 1, h);
    painter.drawLine(0, top, m_titleRect.left() - kTitleGap, top);
    painter.drawLine(w, top, m_titleRect.x() + m_titleRect.width() + kTitleGap, top);
}

} // namespace UIWidgets
