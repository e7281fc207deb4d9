#pragma once

#include "UI/GUISystem/gui_Window.h"

class QResizeEvent;

namespace UIWidgets {
class IGUISystem;
class PABase;
}

namespace ZEPHRA {

// The widget the main window shows through its scene: the editor area (1280 x 782 at least) for
// the editor panels and, inside it, the 800 x 480 console-screen area for the console's own
// screen. As a GUI window it lets every view inside find the GUI system. It grows with the main
// window up to the desktop's width and a height of 850, the console screen staying centred over
// the 1280-wide layout.
class ZephraEditorWindow : public UIWidgets::Window {
    Q_OBJECT
public:
    static constexpr int kEditorWidth = 1280;
    static constexpr int kEditorHeight = 782;
    static constexpr int kMaximumHeight = 850;
    static constexpr int kConsoleX = 122;
    static constexpr int kConsoleWidth = 800;
    static constexpr int kConsoleHeight = 480;

    ZephraEditorWindow(int width, int height, UIWidgets::IGUISystem* guiSystem);
    ~ZephraEditorWindow() override;

    // Null when it could not be made.
    UIWidgets::PABase* editorArea() const { return m_editorArea; }
    UIWidgets::PABase* consoleScreenArea() const { return m_consoleScreenArea; }
    // The console-screen area's x for an editor width: centred over the 1280-wide layout.
    static int consoleScreenX(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    UIWidgets::PABase* makeArea(QWidget* parent, const QRect& geometry);

    UIWidgets::PABase* m_consoleScreenArea = nullptr;
    UIWidgets::PABase* m_editorArea = nullptr;
};

} // namespace ZEPHRA
