/*
 * Sends the manager's questions and warnings through one replaceable function. askManagerQuestion
 * and showManagerWarning fill a ManagerMessage, showManagerMessage passes it to the current
 * function, and by default standardMessage shows a modal box and returns its button.
 */
#include "editor/LibSceneManager/ManagerMessages.h"

#include "editor/EditorIdentity.h"

#include <utility>

namespace ZEPHRA {

namespace {

    QMessageBox::StandardButton standardMessage(const ManagerMessage& message)
    {
        QMessageBox box(message.icon, QString(), message.text, message.buttons, desktopWindowOf(message.parent));
        giveEditorIdentity(box);
        if (message.defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(message.defaultButton);
        // A box rejected without a click (the editor's orderly end) answers NoButton.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    ManagerMessageFunction& currentFunction()
    {
        // Initialized at the first call, so the standard box is in place whichever function is
        // used first.
        static ManagerMessageFunction function = standardMessage;
        return function;
    }

} // namespace

ManagerMessageFunction setManagerMessageFunction(ManagerMessageFunction function)
{
    ManagerMessageFunction previous = std::move(currentFunction());
    // The move above leaves the stored function unspecified, so it must be assigned again in
    // either case.
    currentFunction() = function ? std::move(function) : ManagerMessageFunction(standardMessage);
    return previous;
}

QMessageBox::StandardButton showManagerMessage(const ManagerMessage& message)
{
    return currentFunction()(message);
}

bool askManagerQuestion(QWidget* parent, const QString& text, QMessageBox::StandardButton defaultButton)
{
    ManagerMessage message;
    message.icon = QMessageBox::Question;
    message.parent = parent;
    message.text = text;
    message.buttons = QMessageBox::Yes | QMessageBox::No;
    message.defaultButton = defaultButton;
    // Comparing with Yes makes a box closed without a click, which answers NoButton, count as No.
    return showManagerMessage(message) == QMessageBox::Yes;
}

void showManagerWarning(QWidget* parent, const QString& text, QMessageBox::StandardButton button)
{
    ManagerMessage message;
    message.icon = QMessageBox::Warning;
    message.parent = parent;
    message.text = text;
    message.buttons = button;
    message.defaultButton = button;
    showManagerMessage(message);
}

} // namespace ZEPHRA
