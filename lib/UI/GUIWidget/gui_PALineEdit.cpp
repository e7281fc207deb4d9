/*
 * Wraps a QLineEdit in a widget that turns its raw events into press, hold, drag and release
 * signals. The wrapper is the inner edit's event filter, so mouse, key, focus and encoder events
 * reach eventFilter before the edit handles them. The mouse handlers share the pressed, moved and
 * hold flags and one timer. When bound, setText and Return write to slot 0, and a model change is
 * shown only while the edit lacks the focus. editStart holds a widget that gets the focus back on
 * Return; losing the focus drops it.
 */
#include "UI/GUIWidget/gui_PALineEdit.h"

#include "UI/GUISystem/gui_DesktopWindow.h"
#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_Result.h"

#include "klib/KVariant.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QTimerEvent>

namespace UIWidgets {

namespace {
    // Without a drag, a press released after 700 ms ends as holdReleased and one released after
    // 200 ms as released.
    constexpr int kHoldTimeMs = 500;
    // Answer of modelValueChanged when the edit is unbound or the slot is not 0.
    constexpr int32_t kNotShown = static_cast<int32_t>(0x80000004);
    // The text flags of the value shown after Return.
    constexpr uint32_t kReturnTextFlags = 1;
} // namespace

PALineEdit::PALineEdit(QWidget* parent)
    : PAWidget(parent)
    , m_edit(this)
{
    m_edit.setGeometry(rect());
    m_edit.installEventFilter(this);
    m_edit.setFrame(false);
    m_edit.setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit.setAttribute(Qt::WA_AcceptTouchEvents);
    // No window shows the edit yet, so only the attribute is set here; that answer is expected.
    (void)setInputMethodEnabled(false);
    QPalette palette = m_edit.palette();
    // Base is the fill behind the text; setting it in all three groups keeps the field transparent
    // when the window is inactive or the edit disabled.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::Base, Qt::transparent);
    m_edit.setPalette(palette);
    // QLineEdit::textChanged also fires for changes made from code, so listeners hear model
    // updates and commits as well as typing.
    connect(&m_edit, &QLineEdit::textChanged, this, &PALineEdit::textChangedEvent);
    connect(&m_edit, &QLineEdit::selectionChanged, this, &PALineEdit::selectionChangedEvent);
    m_edit.show();
}

QString PALineEdit::text() const
{
    return m_edit.text();
}

int PALineEdit::alignment() const
{
    return static_cast<int>(m_edit.alignment());
}

void PALineEdit::setAlignment(int alignment)
{
    m_edit.setAlignment(static_cast<Qt::Alignment>(alignment));
}

void PALineEdit::setEchoMode(QLineEdit::EchoMode mode)
{
    m_edit.setEchoMode(mode);
}

void PALineEdit::setMaxLength(int length)
{
    m_edit.setMaxLength(length);
}

void PALineEdit::setValidator(const QRegularExpression& pattern)
{
    // QLineEdit does not take ownership of a validator, so the edit is made its parent and deletes
    // it.
    m_edit.setValidator(new QRegularExpressionValidator(pattern, &m_edit));
}

int32_t PALineEdit::setSelection(int start, int length)
{
    m_edit.setSelection(start, length);
    return kResultOk;
}

void PALineEdit::selectAll()
{
    m_edit.selectAll();
}

int32_t PALineEdit::setEditFocus()
{
    m_edit.setFocus(Qt::OtherFocusReason);
    return kResultOk;
}

int32_t PALineEdit::setInputMethodEnabled(bool enabled)
{
    m_edit.setAttribute(Qt::WA_InputMethodEnabled, enabled);
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    if (inputMethod != nullptr) {
        // Drops half-composed text before the input method is shown or hidden.
        inputMethod->reset();
        if (enabled)
            inputMethod->show();
        else
            inputMethod->hide();
    }
    // The input method serves the desktop window the edit shows in; an edit shown through a
    // graphics view (the editor's console screen) has no native window of its own.
    const QWidget* window = desktopWindowOf(&m_edit);
    // A failure reports only the missing native window; the attribute and the input method were
    // already changed above.
    return window != nullptr && window->windowHandle() != nullptr ? kResultOk : kResultFailed;
}

void PALineEdit::setText(QString text)
{
    // Runs first, so textChanged listeners are called before slot 0 is written.
    m_edit.setText(text);
    if (!m_bindText)
        return;
    ModelFramework::IModelData* data = modelData(0);
    // A text the expression cannot read writes nothing; the edit keeps it until Return.
    if (data != nullptr)
        (void)m_localValue.setValueFromText(data, expression(0), text);
}

void PALineEdit::editStart(PAWidget& widget)
{
    // While a return widget is held, a second call changes nothing, not even the selection. The
    // QPointer turns null if that widget is destroyed, which lets a new edit start.
    if (!m_returnWidget.isNull())
        return;
    m_edit.setFocus(Qt::OtherFocusReason);
    m_edit.selectAll();
    m_returnWidget = &widget;
}

void PALineEdit::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent == nullptr || m_holdTimer == 0 || pEvent->timerId() != m_holdTimer)
        return;
    // startTimer repeats, so the first tick stops it. Only a flag is set here; the signal waits
    // for the release.
    killHoldTimer();
    m_holdFired = true;
}

void PALineEdit::textChangedEvent(QString text)
{
    emit textChanged(text);
}

void PALineEdit::selectionChangedEvent()
{
    // The filter sets m_moved before the edit handles the same move, so a drag that shrinks its
    // selection back to nothing clears the flag again and ends as a tap or hold.
    if (!m_edit.hasSelectedText())
        m_moved = false;
}

void PALineEdit::onFocusInSelect()
{
    m_edit.selectAll();
}

void PALineEdit::resizeEvent(QResizeEvent* event)
{
    // No layout manages the edit, so it follows the wrapper's size here.
    m_edit.resize(event->size());
    PAWidget::resizeEvent(event);
}

int32_t PALineEdit::modelValueChanged(uint32_t slot, ModelFramework::IModelData*)
{
    if (!m_bindText || slot != 0)
        return kNotShown;
    // Never overwrite what is being typed.
    if (m_edit.hasFocus())
        return kResultOk;
    // The raw string, not the expression's text: empty for a value that is not a string.
    const KVariant current = parameterValue(0);
    bool isString = false;
    const char* raw = current.getString(&isString);
    // Goes to the inner edit directly; this class's own setText would write the value back to slot
    // 0.
    m_edit.setText(isString && raw != nullptr ? QString::fromUtf8(raw) : QString());
    update();
    return kResultOk;
}

bool PALineEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_edit || event == nullptr)
        return PAWidget::eventFilter(watched, event);
    // The encoder event type is looked up at run time, so it cannot be a case label below.
    if (event->type() == GUIEventTypes::instance().encoder) {
        if (auto* encoder = dynamic_cast<HUIEncoderEvent*>(event))
            stepCursor(*encoder);
        return false;
    }
    switch (event->type()) {
    case QEvent::FocusOut:
        // Cleared before the signal, so a focusOut listener can already call editStart with a new
        // widget.
        m_returnWidget.clear();
        emit focusOut(this);
        break;
    case QEvent::FocusIn:
        emit focusIn(this);
        m_moved = false;
        break;
    case QEvent::MouseButtonPress:
        onMousePress();
        break;
    case QEvent::MouseMove:
        return onMouseMove(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        onMouseRelease(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Emitted before the edit handles the key, so text() still lacks the new character. Keys
        // made by stepCursor arrive here too.
        emit keyPress(this, key);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            commit();
            // Consumes the key: the edit never sees Return or Enter and does not emit
            // returnPressed.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void PALineEdit::onMousePress()
{
    emit pressed(this);
    m_pressed = true;
    m_holdFired = false;
    m_edit.deselect();
    // Stops a timer left from an earlier press before its id is overwritten.
    killHoldTimer();
    m_holdTimer = startTimer(kHoldTimeMs, Qt::CoarseTimer);
}

bool PALineEdit::onMouseMove(QMouseEvent* event)
{
    if (!m_pressed)
        return false;
    if (m_edit.isReadOnly()) {
        // Returning true keeps the move from a read-only edit, so dragging selects nothing, while
        // ignore() lets Qt offer the move to the parent widgets.
        event->ignore();
        return true;
    }
    m_moved = true;
    return false;
}

void PALineEdit::onMouseRelease(QMouseEvent* event)
{
    if (m_pressed) {
        // The event position is relative to the inner edit; adding the edit's position makes it
        // relative to this widget.
        const QPoint point = event->pos() + m_edit.pos();
        // A drag outranks a hold: a press held for 700 ms and then moved ends as dragReleased.
        if (m_moved)
            emit dragReleased(this, point);
        else if (m_holdFired)
            emit holdReleased(this, point);
        else
            emit released(this);
    }
    m_holdFired = false;
    m_pressed = false;
    killHoldTimer();
}

void PALineEdit::stepCursor(const HUIEncoderEvent& event)
{
    // Only the sign of the delta counts: -1 and -3 both move one step left.
    const int key = event.delta() < 0 ? Qt::Key_Left : Qt::Key_Right;
    const Qt::KeyboardModifiers modifiers = m_encoderSelects ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), false, 1);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), false, 1);
    // sendEvent returns after delivery, so events on the stack are enough. Both pass through
    // eventFilter again, as key events, so they cannot re-enter this method.
    QCoreApplication::sendEvent(&m_edit, &press);
    QCoreApplication::sendEvent(&m_edit, &release);
}

void PALineEdit::commit()
{
    ModelFramework::IModelData* data = m_bindText ? modelData(0) : nullptr;
    if (data != nullptr) {
        const Expression::IExpression* valueExpression = expression(0);
        // A text the expression rejects writes nothing; the current value's text is shown again.
        (void)m_localValue.setValueFromText(data, valueExpression, m_edit.text());
        QString shown;
        // Read back after an accepted write too, so the edit shows the value as valueText renders
        // it, not as typed.
        m_localValue.valueText(shown, data, valueExpression, kReturnTextFlags);
        m_edit.setText(shown);
    }
    // The target is taken out first because setFocus makes the edit lose the focus, and that
    // clears m_returnWidget. Without a held widget the focus stays here.
    if (auto* target = qobject_cast<QWidget*>(m_returnWidget.data()))
        target->setFocus(Qt::OtherFocusReason);
}

void PALineEdit::killHoldTimer()
{
    if (m_holdTimer != 0)
        killTimer(m_holdTimer);
    m_holdTimer = 0;
}

} // namespace UIWidgets
