// The parameter-bound widget base: its delegate signals and the delivery of every event, the
// thinning of mouse moves and touch updates included.
#include "UI/GUISystem/gui_PAWidget.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"

#include "os/os.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QTouchEvent>

#include <array>

namespace UIWidgets {

namespace {

    // Ties a signal's meta method, the form isSignalConnected() takes, to the bit that stands for
    // it in the delegate mask.
    struct DelegateSignal {
        QMetaMethod method;
        uint32_t bit;
    };

    // The ten delegate signals, looked up once per process.
    const std::array<DelegateSignal, 10>& delegateSignals()
    {
        // Built on first use and shared by all widgets. A delegate signal needs a row here as well
        // as its DelegateBit: without the row its bit is never set, and the handlers below, which
        // test the bit before they emit, would pass its receivers by.
        static const std::array<DelegateSignal, 10> table = {
            DelegateSignal { QMetaMethod::fromSignal(&PAWidget::delegatePaintEvent), PAWidget::DelegatePaint },
            DelegateSignal { QMetaMethod::fromSignal(&PAWidget::delegateMouseEvent), PAWidget::DelegateMouse },
            DelegateSignal { QMetaMethod::fromSignal(&PAWidget::delegateTouchEvent), PAWidget::DelegateTouch },
            DelegateSignal { QMetaMethod::fromSignal(&PAWidget::delegateKeyEvent), PAWidget::DelegateKey },
            DelegateSignal { QMetaMethod::fromSignal(&PAWidget::delegateFocusEvent), PAWidget::DelegateFocus },
            DelegateSignal {
                QMetaMethod::fromSignal(&PAWidget::delegatePanelEncoderEvent), PAWidget::DelegatePanelEncoder },
            DelegateSignal { QMetaMethod::fromSignal(&PAWidget::delegatePanelPotentiometerEvent),
                PAWidget::DelegatePanelPotentiometer },
            DelegateSignal {
                QMetaMethod::fromSignal(&PAWidget::delegatePanelTouchSenseEvent), PAWidget::DelegatePanelTouchSense },
            DelegateSignal {
                QMetaMethod::fromSignal(&PAWidget::delegatePanelButtonEvent), PAWidget::DelegatePanelButton },
            DelegateSignal {
                QMetaMethod::fromSignal(&PAWidget::delegateModelValueChanged), PAWidget::DelegateModelValueChanged },
        };
        return table;
    }

} // namespace

// ---- Delegates and events -----------------------------------------------------------------

uint32_t PAWidget::delegateMask()
{
    if (m_delegateMaskDirty)
        recomputeDelegateMask();
    return m_delegateMask;
}

// Asks Qt about each signal in the table and builds the mask from nothing, so bits of signals that
// lost their last receiver disappear too.
void PAWidget::recomputeDelegateMask()
{
    m_delegateMaskDirty = false;
    m_delegateMask = 0;
    for (const DelegateSignal& each : delegateSignals()) {
        if (isSignalConnected(each.method))
            m_delegateMask |= each.bit;
    }
}

// Only marks the mask as stale. The ten lookups wait until the next delegateMask() call, so
// connecting several signals in a row costs one recomputation.
void PAWidget::connectNotify(const QMetaMethod&)
{
    m_delegateMaskDirty = true;
}

void PAWidget::disconnectNotify(const QMetaMethod&)
{
    // The argument is of no use for clearing a single bit: Qt passes an invalid method when all
    // signals are disconnected at once.
    m_delegateMaskDirty = true;
}

bool PAWidget::event(QEvent* event)
{
    if (event == nullptr)
        return false;
    // Called for its side effect: the handlers below read m_delegateMask directly and rely on it
    // being brought up to date here.
    delegateMask();
    // The panel types are members of a run-time object, not constants, so they cannot be case
    // labels and are sorted out before the switch.
    if (GUIEventTypes::instance().isRoutedPanel(event->type()))
        return panelEvent(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return mouseEvent(static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return keyEvent(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        return focusEvent(static_cast<QFocusEvent*>(event));
    case QEvent::Paint:
        return paintDelegated(static_cast<QPaintEvent*>(event));
    case QEvent::DynamicPropertyChange:
        // Qt sends this when a property not declared with Q_PROPERTY is set by name. The widget's
        // look may depend on it, hence the repaint.
        update();
        return true;
    case QEvent::Show: {
        // Changes that came while hidden were only noted; the widget's own show handling runs
        // first, then each slot that missed one is told, so cached pictures are redrawn.
        const bool handled = QWidget::event(event);
        tellMissedChanges();
        return handled;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return touchEvent(static_cast<QTouchEvent*>(event));
    default:
        return QWidget::event(event);
    }
}

bool PAWidget::panelEvent(QEvent* event)
{
    const GUIEventTypes& types = GUIEventTypes::instance();
    const QEvent::Type type = event->type();
    // The type number alone does not prove the class of the event, so each cast is checked and a
    // mismatch is declined with false.
    auto* panel = dynamic_cast<HUIEvent*>(event);
    if (panel == nullptr)
        return false;
    bool consumed = true;
    if (type == types.encoder) {
        auto* encoder = dynamic_cast<HUIEncoderEvent*>(panel);
        // A hidden widget declines the encoder before its delegate hears of it. The other panel
        // events are not tested for visibility here.
        if (encoder == nullptr || !isVisible())
            return false;
        if ((m_delegateMask & DelegatePanelEncoder) != 0) {
            emit delegatePanelEncoderEvent(*this, *encoder, consumed);
            if (consumed)
                return true;
        }
        return panelEncoderEvent(encoder);
    }
    if (type == types.potentiometer) {
        if ((m_delegateMask & DelegatePanelPotentiometer) != 0) {
            emit delegatePanelPotentiometerEvent(*this, *panel, consumed);
            if (consumed)
                return true;
        }
        return panelPotentiometerEvent(panel);
    }
    if (type == types.touchSensePress || type == types.touchSenseRelease) {
        if ((m_delegateMask & DelegatePanelTouchSense) != 0) {
            emit delegatePanelTouchSenseEvent(*this, *panel, consumed);
            if (consumed)
                return true;
        }
        return type == types.touchSensePress ? panelTouchSensePressEvent(panel) : panelTouchSenseReleaseEvent(panel);
    }
    // Whatever type is left at this point is treated as a button event, and the last return takes
    // all but press, A and B as a release.
    auto* button = dynamic_cast<HUIButtonEvent*>(panel);
    if (button == nullptr)
        return false;
    if ((m_delegateMask & DelegatePanelButton) != 0) {
        emit delegatePanelButtonEvent(*this, *button, consumed);
        if (consumed)
            return true;
    }
    if (type == types.buttonPress)
        return panelButtonPressEvent(button);
    if (type == types.buttonA)
        return panelButtonEventA(button);
    if (type == types.buttonB)
        return panelButtonEventB(button);
    return panelButtonReleaseEvent(button);
}

bool PAWidget::pressBecameDoubleClick(QMouseEvent* event)
{
    const uint32_t now = osGetMilliseconds();
    // The unsigned difference stays right when the millisecond counter wraps: a press at
    // 0xFFFFFF00 and one at 0x00000064 are 356 ms apart. With an interval of 400 ms they make a
    // double click.
    const uint32_t interval = static_cast<uint32_t>(QApplication::doubleClickInterval());
    // A last press time of 0 means no press to pair with.
    if (m_lastPressTime != 0 && now - m_lastPressTime < interval) {
        // Reset before sending, so a third quick press starts a new pair instead of making a
        // second double click out of the same one.
        m_lastPressTime = 0;
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, event->localPos(), event->windowPos(), event->screenPos(),
            event->button(), event->buttons(), event->modifiers());
        // Comes back through event() as a double click, which mouseEvent() passes straight on to
        // deliverMouse(). The press itself is not delivered.
        QCoreApplication::sendEvent(this, &doubleClick);
        return true;
    }
    m_lastPressTime = now;
    return false;
}

bool PAWidget::mouseEvent(QMouseEvent* event)
{
    if (!m_clickable) {
        // True with the accepted flag cleared makes Qt offer the event to the parent widget, so a
        // widget that is not clickable lets the mouse through.
        event->setAccepted(false);
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A move held from before the press must not arrive after it, where it would look like
        // part of the new drag. A timer still running then finds nothing to deliver.
        m_heldMove.held = false;
        if (m_doubleClickSynthesis && pressBecameDoubleClick(event))
            return true;
        break;
    case QEvent::MouseMove:
        if (m_movesThinned && !m_moveThrottle.admit(osGetMilliseconds())) {
            holdMove(*event);
            return true;
        }
        // This move is newer than the one held back; delivering the old one later would make the
        // pointer jump back.
        m_heldMove.held = false;
        break;
    case QEvent::MouseButtonRelease:
        // The held move has to go out before the release. If a move at 0 ms was delivered and
        // those at 12 and 20 ms were held, a release at 25 ms first delivers the position of 20
        // ms, then itself.
        deliverHeldMove();
        break;
    default:
        break;
    }
    return deliverMouse(event);
}

void PAWidget::holdMove(const QMouseEvent& event)
{
    // Saved because the assignment below overwrites the flag. It tells whether a timer is already
    // running.
    const bool due = m_heldMove.due;
    m_heldMove = { true, true, event.localPos(), event.windowPos(), event.screenPos(), event.buttons(),
        event.modifiers() };
    // A later move replaces the held position but does not restart the timer, so steady movement
    // cannot put the delivery off. The widget is the timer's context, so the call is dropped if
    // the widget is destroyed first.
    if (!due)
        QTimer::singleShot(static_cast<int>(InputThrottle::kIntervalMs), this, [this] {
            // Cleared before delivering, so that a move held back from then on starts a timer of
            // its own.
            m_heldMove.due = false;
            deliverHeldMove();
        });
}

void PAWidget::deliverHeldMove()
{
    if (!m_heldMove.held)
        return;
    // Cleared first, so that a handler which brings in further events cannot have the same move
    // delivered twice.
    m_heldMove.held = false;
    // This move did not go through admit(), so the throttle is told of it separately.
    m_moveThrottle.delivered(osGetMilliseconds());
    QMouseEvent move(QEvent::MouseMove, m_heldMove.local, m_heldMove.window, m_heldMove.screen, Qt::NoButton,
        m_heldMove.buttons, m_heldMove.modifiers);
    deliverMouse(&move);
    // A move this widget leaves goes on to its parent, as the toolkit passes an ignored move on
    // (a handle lets its graph do the dragging).
    QWidget* parent = parentWidget();
    // deliverMouse() was called directly, so Qt does not do the passing on. A window is where it
    // ends, as it does in Qt.
    if (!move.isAccepted() && parent != nullptr && !isWindow()) {
        // Only the local position changes between the two widgets: for a child at (100, 20), a
        // move at (5, 7) becomes (105, 27) in the parent.
        QMouseEvent onParent(QEvent::MouseMove, m_heldMove.local + QPointF(pos()), m_heldMove.window,
            m_heldMove.screen, Qt::NoButton, m_heldMove.buttons, m_heldMove.modifiers);
        QCoreApplication::sendEvent(parent, &onParent);
    }
}

// Shared by events that come straight from Qt and by held moves, so the delegate and the widget's
// own mouse handlers get both the same way.
bool PAWidget::deliverMouse(QMouseEvent* event)
{
    if ((m_delegateMask & DelegateMouse) != 0) {
        bool consumed = true;
        emit delegateMouseEvent(*this, *event, consumed);
        if (consumed)
            return true;
    }
    return QWidget::event(event);
}

bool PAWidget::keyEvent(QKeyEvent* event)
{
    if (!m_typeable) {
        event->setAccepted(false);
        return true;
    }
    if ((m_delegateMask & DelegateKey) != 0) {
        bool consumed = true;
        emit delegateKeyEvent(*this, *event, consumed);
        if (consumed)
            return true;
    }
    // Tab handling is part of QWidget::event, so a delegate that consumes a key press also stops
    // Tab from moving the focus.
    return QWidget::event(event);
}

// The focus has already moved when this arrives. Consuming the event skips the widget's own focus
// handler but does not undo the change.
bool PAWidget::focusEvent(QFocusEvent* event)
{
    if ((m_delegateMask & DelegateFocus) != 0) {
        bool consumed = true;
        emit delegateFocusEvent(*this, *event, consumed);
        if (consumed)
            return true;
    }
    return QWidget::event(event);
}

bool PAWidget::paintDelegated(QPaintEvent* event)
{
    if ((m_delegateMask & DelegatePaint) != 0) {
        bool consumed = true;
        emit delegatePaintEvent(*this, *event, consumed);
        if (consumed)
            return true;
    }
    // The virtual call reaches a subclass's drawing.
    paintEvent(event);
    return true;
}

bool PAWidget::touchEvent(QTouchEvent* event)
{
    // Only updates are thinned; begin and end always pass, so a touch sequence stays complete. A
    // refused update is dropped, not held for later as a mouse move is.
    if (event->type() == QEvent::TouchUpdate && !m_touchUpdateThrottle.admit(osGetMilliseconds()))
        return true;
    if ((m_delegateMask & DelegateTouch) != 0) {
        bool consumed = true;
        emit delegateTouchEvent(*this, *event, consumed);
        if (consumed)
            return true;
    }
    if (event->type() == QEvent::TouchBegin)
        touchBeginEvent(event);
    else if (event->type() == QEvent::TouchUpdate)
        touchUpdateEvent(event);
    else
        touchEndEvent(event);
    // The touch hooks return no answer, so the event goes on to QWidget after whichever of them
    // ran.
    return QWidget::event(event);
}

void PAWidget::paintEvent(QPaintEvent*)
{
    if (!m_debuggable)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    // One pixel less each way keeps the right and bottom lines of the outline inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::yellow);
    painter.drawText(rect(), Qt::AlignCenter, objectName());
}

} // namespace UIWidgets
