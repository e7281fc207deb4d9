#include "editor/ZephraOrderlyEnd.h"

#include "editor/ZephraClientWindow.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace ZEPHRA {

ZephraOrderlyEnd::ZephraOrderlyEnd(QObject* parent)
    : QObject(parent)
{
    connect(&m_Signals, &ZephraTerminationSignals::terminationRequested, this, &ZephraOrderlyEnd::endNow);
}

void ZephraOrderlyEnd::endNow()
{
    rejectModalWidgets();
    closeMainWindows();
}

void ZephraOrderlyEnd::rejectModalWidgets()
{
    // Innermost first; each one's own event loop returns once control comes back to it.
    QWidget* modal = QApplication::activeModalWidget();
    while (modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QWidget* next = QApplication::activeModalWidget();
        if (next == modal)
            break; // it refused to go; the main window still closes
        modal = next;
    }
}

void ZephraOrderlyEnd::closeMainWindows()
{
    // Closing the last window deletes other top-level windows (the debug console's): the main
    // windows are picked out before any of them closes.
    QList<QPointer<ZephraClientWindow>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<ZephraClientWindow*>(widget))
            windows.append(window);
    }
    for (const QPointer<ZephraClientWindow>& window : windows) {
        if (window)
            window->closeWithoutPrompt();
    }
}

} // namespace ZEPHRA
