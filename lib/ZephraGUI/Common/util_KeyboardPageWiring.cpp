/*
 * Routes the signals of on-screen keyboards and text boxes to one page's executeOk() and to the
 * encoder mode of its boxes. An on-screen Enter can arrive twice, as the keyboard's enter() and as
 * a key event in a box. The key path therefore asks the remembered keyboards whether one of them
 * is delivering that event, and if so leaves it alone.
 */
#include "ZephraGUI/Common/util_KeyboardPageWiring.h"

#include "ZephraGUI/Common/view_AbstractIncoming.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"

#include <QKeyEvent>

namespace ZEPHRA {

// The page becomes the QObject parent and deletes this object with itself, which keeps m_page
// valid.
KeyboardPageWiring::KeyboardPageWiring(View_AbstractIncoming& page)
    : QObject(&page)
    , m_page(page)
{
}

void KeyboardPageWiring::attachKeyboard(Widget_SoftKeyboard& keyboard, bool enterRunsOk)
{
    connect(&keyboard, qOverload<bool>(&Widget_SoftKeyboard::shiftStateChanged), this,
        &KeyboardPageWiring::shiftStateChanged);
    if (!enterRunsOk)
        return;
    connect(&keyboard, &Widget_SoftKeyboard::enter, this, &KeyboardPageWiring::softKeyEnter);
    // Keyboards whose enter() does not run OK are not remembered, so their Enter still runs OK
    // through the text box.
    m_enterKeyboards.emplace_back(&keyboard);
}

void KeyboardPageWiring::attachLineEdit(Widget_LineEdit& lineEdit)
{
    connect(&lineEdit, &Widget_LineEdit::keyPress, this, &KeyboardPageWiring::keyPressLineEdit);
}

void KeyboardPageWiring::softKeyEnter()
{
    m_page.executeOk();
}

bool KeyboardPageWiring::isDeliveredEnter(const QKeyEvent& event) const
{
    for (const QPointer<Widget_SoftKeyboard>& keyboard : m_enterKeyboards) {
        // A QPointer turns null when its keyboard is destroyed, so a keyboard may go before the
        // page does.
        if (!keyboard.isNull() && keyboard->isDelivering(&event))
            return true;
    }
    return false;
}

void KeyboardPageWiring::keyPressLineEdit(Widget_LineEdit* pLineEdit, QKeyEvent* pKeyEvent)
{
    if (pLineEdit == nullptr || pKeyEvent == nullptr)
        return;
    if (pKeyEvent->key() != Qt::Key_Return && pKeyEvent->key() != Qt::Key_Enter)
        return;
    // The keyboard's enter() ran OK for this press already.
    if (isDeliveredEnter(*pKeyEvent))
        return;
    m_page.executeOk();
}

void KeyboardPageWiring::shiftStateChanged(bool shift)
{
    // The search is repeated at each change and covers the whole widget tree, so boxes never
    // passed to attachLineEdit() are reached too.
    for (auto* box : m_page.findChildren<Widget_LineEdit*>()) {
        if (box->lineEdit() != nullptr)
            box->lineEdit()->setEncoderSelects(shift);
    }
}

} // namespace ZEPHRA
