#pragma once

#include "UI/GUISystem/gui_PAWidget.h"

#include <QMainWindow>

#include <memory>

class QCloseEvent;

namespace UIWidgets {

class IGUISystem;

// A top-level window of the console screen: its central widget of fixed size carries the GUI
// system's collections down to every view and widget inside; views find the GUI system
// through it. Closing it quits the application, after asking.
class Window : public QMainWindow {
    Q_OBJECT
public:
    // The GUI system is not owned.
    Window(int width, int height, IGUISystem* guiSystem);
    ~Window() override;

    IGUISystem* guiSystem() const { return m_guiSystem; }
    PAWidget& centralPAWidget() { return m_central; }
    // Where the closed views of this window and those hidden under upper layers wait: the central
    // widget of a hidden window of the same GUI system. A render of a window walks every widget
    // below it, hidden ones included, so these views are kept out of the window's tree. Made when
    // first asked for, never shown; it and what it holds go with this window.
    PAWidget& parking();

protected:
    // Asks "Quit this program?" (OK / Cancel).
    void closeEvent(QCloseEvent* event) override;

private:
    IGUISystem* m_guiSystem;
    PAWidget m_central;
    std::unique_ptr<Window> m_parking;
};

} // namespace UIWidgets
