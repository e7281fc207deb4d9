/*
 * Moves a warning strip in and out of its layer and paints the warning manager's current low
 * message on it. The two console signals carry no text; they just set the direction of a slide and
 * a fade that run with equal duration. Each paint fetches the text afresh and keeps the old one
 * when the fetch fails, which is why the strip still has something to show on its way out. A mouse
 * press picks the control underneath, the following moves and the release go to that same control,
 * and the release then closes the current warning.
 */
#include "ZephraGUI/Common/view_SystemMessage.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "wmsg/WarningManager.h"

#include <QColor>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>

#include <cstring>

namespace ZEPHRA {

namespace {
    // Serves as the duration of both animations and as the forward end time in slideToward, so the
    // three uses must stay equal.
    constexpr int kSlideMs = 200;
    // Longest warning key the manager is asked for.
    constexpr uint32_t kNameSize = 40;
    // Read in full before the copy is cut at a character boundary.
    constexpr uint32_t kReadSize = 1024;
    constexpr uint32_t kTextFont = 12;
    constexpr int kTextAlignment = 0x81;

    const char* iconOfLevel(int32_t level)
    {
        switch (level) {
        case 0:
            return ":/Common/Warning/wrg_icon_info";
        case 1:
            return ":/Common/Warning/wrg_icon_warn";
        default:
            return ":/Common/Warning/wrg_icon_error";
        }
    }

    // The widget a click at `point` (in root's coordinates) reaches when `banner` is not there:
    // the top visible child there, the deepest one; the banner's own holders do not count.
    QWidget* widgetBelow(QWidget& root, const QPoint& point, const QWidget& banner)
    {
        // Qt keeps siblings in stacking order with the topmost last, so walking backwards meets
        // the visible top first.
        const QObjectList& children = root.children();
        for (auto each = children.crbegin(); each != children.crend(); ++each) {
            auto* child = qobject_cast<QWidget*>(*each);
            if (child == nullptr || child == &banner || child->isWindow() || !child->isVisible()
                || child->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            // A widget with a mask counts as hit just inside its shape; elsewhere the search goes
            // on to the siblings underneath.
            const QPoint inChild = child->mapFromParent(point);
            if (!child->rect().contains(inChild) || (!child->mask().isEmpty() && !child->mask().contains(inChild)))
                continue;
            if (QWidget* deeper = widgetBelow(*child, inChild, banner))
                return deeper;
            // A holder of the banner is searched for its other children but is not returned
            // itself; the loop then tries the siblings below it.
            if (!child->isAncestorOf(&banner))
                return child;
        }
        return nullptr;
    }

    bool isContinuationByte(char byte)
    {
        // UTF-8 continuation bytes have the top bits 10. In "é" (C3 A9), A9 masked gives 80 and
        // matches, while C3 gives C0 and does not.
        return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
    }
} // namespace

View_SystemMessage::View_SystemMessage(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SystemMessage"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFixedSize(kWidth, kHeight);
    const QRect layer = viewInfo != nullptr ? guiSystem().layer(viewInfo->layerName()).rect() : QRect();
    const int x = (layer.width() - kWidth) / 2;
    // The last row inside the layer: a layer at y 500 with height 53 gives 552. The banner rests
    // there with opacity 0.
    m_layerBottom = layer.y() + layer.height() - 1;
    m_slide.setTargetObject(this);
    m_slide.setPropertyName("pos");
    m_slide.setDuration(kSlideMs);
    m_slide.setEasingCurve(QEasingCurve::InOutQuad);
    m_slide.setStartValue(QPoint(x, m_layerBottom));
    m_slide.setEndValue(QPoint(x, layer.y()));
    m_fade.setTargetObject(this);
    // Animated by property name, so each step goes through setOpacity, which asks for the repaint.
    m_fade.setPropertyName("opacity");
    m_fade.setDuration(kSlideMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    // Under another GUI system the cast gives null and the banner stays unconnected, so it moves
    // only when its slots are called directly.
    if (auto* console = dynamic_cast<ZephraGUISystem*>(findGUISystem())) {
        connect(console, &ZephraGUISystem::notifyWarningMessage, this, &View_SystemMessage::notifiedMessage);
        connect(console, &ZephraGUISystem::emptiedWarningMessage, this, &View_SystemMessage::closeMessage);
    }
    m_message.fill('\0');
}

int32_t View_SystemMessage::eventOpen(const QRect&, const QVariantMap&)
{
    move(x(), m_layerBottom);
    return UIWidgets::kResultOk;
}

void View_SystemMessage::setOpacity(double value)
{
    if (value == m_opacity)
        return;
    m_opacity = value;
    update();
    emit opacityChanged();
}

void View_SystemMessage::startBoth()
{
    m_slide.start();
    m_fade.start();
}

void View_SystemMessage::slideToward(QAbstractAnimation::Direction direction)
{
    // The time the slide has at its far end in this direction.
    const int farEnd = direction == QAbstractAnimation::Forward ? kSlideMs : 0;
    if (m_slide.direction() != direction) {
        m_slide.setDirection(direction);
        m_fade.setDirection(direction);
        // A finished slide starts again from the end where it rests: started backward, it runs
        // from 200 ms down to 0.
        if (m_slide.state() == QAbstractAnimation::Stopped) {
            startBoth();
        } else if (m_slide.state() == QAbstractAnimation::Paused) {
            m_slide.resume();
        } else {
            // Reverses where it stands.
            m_slide.pause();
            // The current time is kept, so a close arriving 80 ms into the slide in needs 80 ms to
            // go back. The fade turned round with setDirection above.
            m_slide.resume();
        }
    } else if (m_slide.currentTime() != farEnd) {
        // Same direction as before: the first forward call starts here from 0 ms, and a slide
        // already running is left alone.
        if (m_slide.state() == QAbstractAnimation::Stopped)
            startBoth();
        else if (m_slide.state() == QAbstractAnimation::Paused)
            m_slide.resume();
    }
    // Needed even when nothing moves: a notification for a banner already shown may bring a new
    // warning, and the text is read during painting.
    update();
}

void View_SystemMessage::notifiedMessage()
{
    slideToward(QAbstractAnimation::Forward);
}

void View_SystemMessage::closeMessage()
{
    slideToward(QAbstractAnimation::Backward);
}

QWidget* View_SystemMessage::controlBelow(const QPoint& point) const
{
    QWidget* hit = widgetBelow(*window(), mapTo(window(), point), *this);
    // A hit on a view itself means no control lies there, so the click goes no further than the
    // banner.
    return qobject_cast<UIWidgets::View*>(hit) != nullptr ? nullptr : hit;
}

void View_SystemMessage::passOn(QMouseEvent& event)
{
    // The QPointer turns null if the control is deleted between press and release; the remaining
    // events are then dropped.
    QWidget* target = m_pressedBelow;
    if (target == nullptr)
        return;
    // The target need not be related to the banner, so the position goes through the window, which
    // is an ancestor of both.
    const QPoint at = target->mapFrom(window(), mapTo(window(), event.pos()));
    QMouseEvent passed(event.type(), QPointF(at), event.windowPos(), event.screenPos(), event.button(),
        event.buttons(), event.modifiers(), event.source());
    QCoreApplication::sendEvent(target, &passed);
}

void View_SystemMessage::mousePressEvent(QMouseEvent* event)
{
    m_pressedBelow = controlBelow(event->pos());
    passOn(*event);
    // Held here, so that the release comes back to be handed on too.
    event->accept();
}

void View_SystemMessage::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click as this event instead of a press. The release
    // before it cleared the target, so the control is looked up again; it receives the
    // double-click type unchanged.
    mousePressEvent(event);
}

void View_SystemMessage::mouseMoveEvent(QMouseEvent* event)
{
    passOn(*event);
}

void View_SystemMessage::mouseReleaseEvent(QMouseEvent* event)
{
    passOn(*event);
    m_pressedBelow = nullptr;
    // The banner moves with the next notification of the GUI system, not here.
    WMSG::WarningManager::getInstance()->closeCurrentLow();
}

size_t View_SystemMessage::characterBoundary(const char* text, size_t limit)
{
    const size_t length = std::strlen(text);
    if (length <= limit)
        return length;
    // Looks at the first byte left out. With limit 127 and a two-byte character at 126 and 127,
    // byte 127 is a continuation, so the result is 126.
    size_t end = limit;
    // Back to the first byte of the character that would be cut.
    while (end > 0 && isContinuationByte(text[end]))
        --end;
    return end;
}

void View_SystemMessage::readCurrentMessage()
{
    WMSG::WarningManager* manager = WMSG::WarningManager::getInstance();
    char name[kNameSize] = {};
    // The key of the current warning comes first, then its text by that key. Failure of either
    // call leaves both text and code untouched, so the icon keeps matching the text.
    if (manager->getCurrentLowText(name, sizeof name) != 0)
        return;
    int32_t code = 0;
    char text[kReadSize] = {};
    if (manager->getActiveText(&code, nullptr, text, sizeof text, name) != 0)
        return;
    // One byte is held back for the closing zero.
    const size_t length = characterBoundary(text, kMessageSize - 1);
    std::memcpy(m_message.data(), text, length);
    m_message[length] = '\0';
    m_code = static_cast<uint32_t>(code);
}

void View_SystemMessage::paintEvent(QPaintEvent*)
{
    readCurrentMessage();
    QPainter painter(this);
    // Set before any drawing, so background, icon and text fade together.
    painter.setOpacity(m_opacity);
    UIWidgets::paintImage(painter, QPoint(0, 0), QStringLiteral(":/Common/Warning/wrg_bg"));

    const QString icon = QString::fromLatin1(iconOfLevel(WMSG::WarningManager::levelOfCode(static_cast<int32_t>(m_code))));
    QRect area(7, 6, 750, 40);
    area.setLeft(area.left() + 10);
    // Centres the icon in the 40-pixel strip: one 24 pixels high lands at y 8 + 6 - 1 = 13.
    UIWidgets::paintImage(painter, QPoint(area.left(), (40 - UIWidgets::imageSize(icon).height()) / 2 + 6 - 1), icon);

    // setLeft and setRight move one edge and keep the other, so the text area ends up spanning x
    // 57 to 741.
    area.setLeft(area.left() + 40);
    area.setRight(area.right() - 15);
    area.translate(0, 1);
    UIWidgets::paintText(painter, area, QString::fromUtf8(m_message.data()), kTextFont, QColor(QStringLiteral("#dddddd")),
        kTextAlignment, -1, nullptr, false);
}

} // namespace ZEPHRA
