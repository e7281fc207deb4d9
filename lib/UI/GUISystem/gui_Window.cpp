/*
 * Builds a top-level window around a central widget of fixed size and asks before it closes. The
 * central widget is a member that the main window would otherwise delete, so the destructor has to
 * detach it first.
 */
#include "UI/GUISystem/gui_Window.h"

#include "UI/GUISystem/gui_IGUISystem.h"

#include <QCloseEvent>
#include <QMessageBox>

namespace UIWidgets {

Window::Window(int width, int height, IGUISystem* guiSystem)
    : QMainWindow(nullptr)
    , m_guiSystem(guiSystem)
{
    setAttribute(Qt::WA_QuitOnClose);
    m_central.setFixedSize(width, height);
    setCentralWidget(&m_central);
    if (guiSystem != nullptr)
        m_central.setModelCollection(guiSystem->modelCollection(), guiSystem->expressionCollection());
}

Window::~Window()
{
    // The central widget is a member: take it back so that the window does not delete it.
    takeCentralWidget();
}

PAWidget& Window::parking()
{
    // The second window is built with this one's size and GUI system, so its central widget gets
    // the same collections for the views moved there.
    if (m_parking == nullptr)
        m_parking = std::make_unique<Window>(m_central.width(), m_central.height(), m_guiSystem);
    return m_parking->centralPAWidget();
}

void Window::closeEvent(QCloseEvent* event)
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("GUISystem"), tr("Quit this program?"), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton);
    if (answer == QMessageBox::Ok)
        event->accept();
    else if (answer == QMessageBox::Cancel)
        event->ignore();
}

} // namespace UIWidgets
