#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QKeyEvent;

namespace ZEPHRA {

class View_AbstractIncoming;
class Widget_LineEdit;
class Widget_SoftKeyboard;

// The standard wiring of a keyboard page to its on-screen keyboards and text boxes: the
// keyboard's Enter and Return or Enter in a text box run the page's OK, and the Shift latch
// reaches every text box of the page. One Enter press runs OK once: an Enter that a keyboard
// whose enter() runs OK delivers to a text box is not taken again there. GUI thread only.
class KeyboardPageWiring : public QObject {
    Q_OBJECT
public:
    explicit KeyboardPageWiring(View_AbstractIncoming& page);

    // Connects the keyboard's Shift latch, and its enter() when it runs OK.
    void attachKeyboard(Widget_SoftKeyboard& keyboard, bool enterRunsOk);
    // Return or Enter in the box runs OK.
    void attachLineEdit(Widget_LineEdit& lineEdit);

public slots:
    void softKeyEnter();
    void keyPressLineEdit(Widget_LineEdit* pLineEdit, QKeyEvent* pKeyEvent);
    // Arrow keys made from encoder turns extend the selection while Shift is latched.
    void shiftStateChanged(bool shift);

private:
    bool isDeliveredEnter(const QKeyEvent& event) const;

    View_AbstractIncoming& m_page;
    std::vector<QPointer<Widget_SoftKeyboard>> m_enterKeyboards;
};

} // namespace ZEPHRA
