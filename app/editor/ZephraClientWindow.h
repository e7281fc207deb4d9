#pragma once

#include <QFileInfo>
#include <QMainWindow>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

class QCloseEvent;
class QEvent;
class QGraphicsScene;
class QMenu;
class QMoveEvent;
class QPaintEvent;
class QResizeEvent;
class QScreen;

namespace UIWidgets {
class IGUISystem;
class PABase;
}

namespace ZEPHRA {

class ZephraEditorSetting;
class ZephraEditorWindow;
class ZephraGraphicsView;

// The editor's main window: a graphics view showing the editor window, zoomed to 100, 150 or
// 200 % by the view's transformation alone. Its size limits follow the zoom and the available
// area of its screen; it refuses to maximize where the zoomed editor does not fit. A project
// file handed over by a second start arrives as eventData.
class ZephraClientWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int32_t kZoomCount = 3;

    explicit ZephraClientWindow(UIWidgets::IGUISystem* guiSystem);
    ~ZephraClientWindow() override;

    // The two areas of the editor window; null without one.
    UIWidgets::PABase* getEditorArea() const;
    UIWidgets::PABase* getConsoleScreenArea() const;
    ZephraEditorWindow* editorWindow() const { return m_editorWindow; }
    ZephraGraphicsView* graphicsView() const { return m_view; }
    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* setupMenu() const { return m_setupMenu; }
    QMenu* windowMenu() const { return m_windowMenu; }
    QMenu* helpMenu() const { return m_helpMenu; }

    // "<file or Untitled> - <model> - <application>".
    int32_t updateWindowTitle();
    const QFileInfo& currentFile() const { return m_currentFile; }

    // Index 0, 1, 2: 100, 150, 200 %. 0x80000000 for another index, without view or for the zoom
    // in force.
    int32_t setZoom(int32_t index);
    float scale() const { return m_scale; }
    // Size limits from the zoom and the screen; a delayed resize follows. 0x80000000 without
    // editor window.
    int32_t updateWindowLimits(bool updateMaximizeButton);
    void setMaximizeButtonShown(bool shown);
    // Whether the screen's available area holds the window's minimum size.
    bool fitsScreen() const;
    // The available area of the window's screen (desktop minus task bars).
    QRect availableScreenArea() const;
    // Tests stand in a screen area; an invalid rectangle returns to the real screen's.
    void injectScreenArea(const QRect& area);

    // Size and position into the settings' "MainWindow" fields.
    void storeWindowGeometry(ZephraEditorSetting& settings);
    // The stored size and zoom; the window keeps its position.
    void restoreWindowGeometry();
    // Closes without asking to save first: used when the program is told to end.
    bool closeWithoutPrompt();
    bool isExitConfirmed() const { return m_exitConfirmed; }

    void emitLibraryListChanged();
    void emitSceneListChanged();

signals:
    void resized(QSize oldSize, QSize newSize);
    void eventData(QString filename);
    void libraryListChanged();
    void sceneListChanged();

public slots:
    void onMenuWindowSizeMax(bool isChecked);
    void onScreenChanged(int screen);
    void resizeWindowDelay();
    void showWindowMaximizedDelay();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void onProjectFileHandedOver(QString projectFilePath);
    void onWindowScreenChanged(QScreen* screen);
    void onScreenListChanged();

private:
    int32_t buildScene();
    void buildMenus();
    void watchScreens();
    // The screen the window is on, else the primary one; null without screens.
    QScreen* currentScreen() const;
    int screenNumber() const;
    int menuBarHeight() const;
    bool hasController() const;
    void sendDisconnect();

    UIWidgets::IGUISystem* m_guiSystem;
    ZephraEditorWindow* m_editorWindow = nullptr;
    ZephraGraphicsView* m_view = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_setupMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    float m_scale = 1.0f;
    float m_previousScale = 1.0f;
    QFileInfo m_currentFile;
    bool m_exitConfirmed = false;
    QSize m_savedEditorSize;
    QRect m_savedNormalGeometry;
    QRect m_screenArea;
    int m_screenNumber = -1;
    QRect m_injectedScreenArea;
};

} // namespace ZEPHRA
