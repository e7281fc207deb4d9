/*
 * Draws a line edit with a magnifier at one end and a clear button at the other, and keeps the
 * typed text clear of both. Each end has a side widget with its own layout; when that layout
 * changes, the widget emits sizeHintChanged, which leads to updateTextMargins and from there to
 * positionSideWidgets. A resize takes the same path after the magnifier has been fitted to the new
 * height. Clearing the text is announced as a press of Return, so listeners need only one signal
 * for both.
 */
#include "editor/LibSceneManager/ZephraEditorSearchLineEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr int kSpacing = 3;

    QPen outlinePen(const QColor& colour)
    {
        return QPen(QBrush(colour, Qt::SolidPattern), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    }
} // namespace

// A layout posts LayoutRequest to its widget when its contents change, which makes this the moment
// to recompute the margins.
bool ZephraEditorSideWidget::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        emit sizeHintChanged();
    return QWidget::event(event);
}

ZephraEditorSearchImage::ZephraEditorSearchImage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SearchButton"));
}

void ZephraEditorSearchImage::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainterPath path;
    // Integer division sets the sizes: for a height of 20 the circle starts at (5, 5) and is 8
    // wide and high.
    const QRectF circle(h / 3 - 1, h / 4, 2 * (h / 5), 2 * (h / 5));
    path.addEllipse(circle);
    // Qt counts angles anticlockwise from three o'clock, so 300 degrees is the lower right of the
    // circle, where the handle begins.
    path.arcMoveTo(circle, 300);
    const QPointF handle = path.currentPosition();
    // The handle runs h / 7 right and down, 2 pixels for a height of 20; the minimum keeps its end
    // 2 pixels inside the right edge.
    path.lineTo(std::min(w - 2, static_cast<int>(handle.x()) + h / 7), handle.y() + h / 7);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(outlinePen(Qt::darkGray));
    painter.drawPath(path);
}

void ZephraEditorClearButton::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    // The inset comes from the width and serves both axes. A button of 22 by 22 gets 44 / 5 = 8,
    // so the cross spans 8 to 14 each way.
    const int m = 2 * w / 5;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(outlinePen(Qt::gray));
    painter.drawLine(m, m, w - m, h - m);
    painter.drawLine(m, h - m, w - m, m);
}

ZephraEditorSearchLineEdit::ZephraEditorSearchLineEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_leftWidget(new ZephraEditorSideWidget(this))
    , m_rightWidget(new ZephraEditorSideWidget(this))
    , m_leftLayout(new QHBoxLayout(m_leftWidget))
    , m_rightLayout(new QHBoxLayout(m_rightWidget))
    , m_searchImage(nullptr)
{
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    m_leftWidget->resize(0, 0);
    m_leftLayout->setContentsMargins(0, 0, 0, 0);
    m_leftLayout->setDirection(rightToLeft ? QBoxLayout::RightToLeft : QBoxLayout::LeftToRight);
    // The left widget always takes the size its contents ask for, while the right one gets its
    // geometry from positionSideWidgets.
    m_leftLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_rightWidget->resize(0, 0);
    m_rightLayout->setDirection(rightToLeft ? QBoxLayout::RightToLeft : QBoxLayout::LeftToRight);
    m_rightLayout->setContentsMargins(0, 0, 0, 0);
    // The spacer at index 0 takes up the spare width and pushes the widget later inserted at index
    // 1 to the far right.
    m_rightLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_leftLayout->setSpacing(kSpacing);
    m_rightLayout->setSpacing(kSpacing);
    updateTextMargins();
    connect(m_leftWidget, &ZephraEditorSideWidget::sizeHintChanged, this, &ZephraEditorSearchLineEdit::updateTextMargins);
    connect(m_rightWidget, &ZephraEditorSideWidget::sizeHintChanged, this, &ZephraEditorSearchLineEdit::updateTextMargins);

    setUpdatesEnabled(false);
    // sizeSearchImage uses this pointer without a test, so the image must exist before the first
    // call.
    m_searchImage = new ZephraEditorSearchImage(this);
    m_searchImage->setCursor(Qt::ArrowCursor);
    m_searchImage->setFocusPolicy(Qt::NoFocus);
    sizeSearchImage();
    updateTextMargins();
    m_searchImage->show();
    if (rightToLeft)
        m_rightLayout->insertWidget(1, m_searchImage);
    else
        m_leftLayout->addWidget(m_searchImage);
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());

    auto* clearButton = new ZephraEditorClearButton(this);
    clearButton->setCursor(Qt::ArrowCursor);
    // Without focus of its own, the button leaves the keyboard focus in the text when it is
    // clicked.
    clearButton->setFocusPolicy(Qt::NoFocus);
    clearButton->setMinimumSize(22, 22);
    connect(clearButton, &QAbstractButton::clicked, this, &ZephraEditorSearchLineEdit::clearText);
    sizeSearchImage();
    updateTextMargins();
    clearButton->show();
    if (rightToLeft)
        m_leftLayout->addWidget(clearButton);
    else
        m_rightLayout->insertWidget(1, clearButton);
    updateTextMargins();
    setUpdatesEnabled(true);
}

void ZephraEditorSearchLineEdit::clearText()
{
    // The text is emptied before the signal, so a slot that reads it finds the empty text.
    clear();
    emit returnPressed();
}

// An empty side takes no margin. Otherwise the spacing is added twice, once towards the frame and
// once towards the text: a hint of 22 with spacing 3 gives 28.
int ZephraEditorSearchLineEdit::marginFor(const QWidget* side, int spacing)
{
    const int width = side->sizeHint().width();
    return width == 0 ? 0 : width + 2 * spacing;
}

void ZephraEditorSearchLineEdit::updateTextMargins()
{
    const int spacing = m_rightLayout->spacing();
    setTextMargins(marginFor(m_leftWidget, spacing), 0, marginFor(m_rightWidget, spacing), 0);
    positionSideWidgets();
}

void ZephraEditorSearchLineEdit::positionSideWidgets()
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int spacing = m_rightLayout->spacing();
    const QRect contents
        = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).adjusted(spacing, 0, -spacing, 0);
    const int left = marginFor(m_leftWidget, spacing);
    const int centre = contents.center().y();
    if (m_leftLayout->count() > 0) {
        // Before the first layout pass the widget still has width 0, so its hint stands in for the
        // height.
        const int height = m_leftWidget->width() != 0 ? m_leftWidget->height() : m_leftWidget->sizeHint().height();
        m_leftWidget->move(contents.x(), centre - height / 2);
    }
    const int rightHeight = m_rightWidget->sizeHint().height();
    // The right widget covers everything from the left margin to the contents' edge.
    // QRect::right() is the last pixel inside, hence the + 1: from 28 to 194 makes 167 pixels.
    m_rightWidget->setGeometry(left, centre - rightHeight / 2, contents.right() - left + 1, rightHeight);
}

void ZephraEditorSearchLineEdit::sizeSearchImage()
{
    const int h = height();
    // The division comes first and drops the remainder, so a height of 24 gives a width of 16, not
    // 19.
    const QSize size(h / 5 * 4, h);
    // The image has no size hint of its own, so the layout goes by this minimum; resize alone
    // would not affect the text margin.
    m_searchImage->setMinimumSize(size);
    m_searchImage->resize(size);
}

bool ZephraEditorSearchLineEdit::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange) {
        const QBoxLayout::Direction direction
            = layoutDirection() == Qt::RightToLeft ? QBoxLayout::RightToLeft : QBoxLayout::LeftToRight;
        // Only the layouts' direction follows the change; the image and the button stay in the
        // side widgets chosen in the constructor.
        m_leftLayout->setDirection(direction);
        m_rightLayout->setDirection(direction);
    }
    return QLineEdit::event(event);
}

void ZephraEditorSearchLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Sent before QLineEdit handles the key, so it precedes returnPressed and does not depend on
    // the input being acceptable.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit editingFinished();
    QLineEdit::keyPressEvent(event);
}

void ZephraEditorSearchLineEdit::resizeEvent(QResizeEvent* event)
{
    // The image goes first because the margins are computed from the width it asks for.
    sizeSearchImage();
    updateTextMargins();
    QLineEdit::resizeEvent(event);
}

} // namespace ZEPHRA
