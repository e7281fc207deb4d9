#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// The question and warning boxes of the "Manage Library/Scene" window and its dialogs, all titled
// with the application name, through one replaceable function so that tests answer them and
// record their texts. GUI thread only.
namespace ZEPHRA {

struct ManagerMessage {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
    // NoButton: the box picks none of its own.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the button that closed the box; NoButton when it was rejected (Escape, the editor's end).
using ManagerMessageFunction = std::function<QMessageBox::StandardButton(const ManagerMessage& message)>;

// Answers the function it replaces; an empty function restores the standard message box.
ManagerMessageFunction setManagerMessageFunction(ManagerMessageFunction function);

QMessageBox::StandardButton showManagerMessage(const ManagerMessage& message);

// A question with the buttons Yes and No; true only for Yes.
bool askManagerQuestion(
    QWidget* parent, const QString& text, QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// A warning with one button.
void showManagerWarning(QWidget* parent, const QString& text, QMessageBox::StandardButton button);

} // namespace ZEPHRA
