#pragma once

#include "ModelFramework/IModelDataObserver.h"
#include "editor/EditorDialogs.h"
#include "editor/ProjectFileStamp.h"
#include "klib/KVariant.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <vector>

class QAction;
class QActionGroup;
class QCloseEvent;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDropEvent;
class QKeySequence;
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
namespace ModelFramework {
class IModelData;
class IModelDataCollection;
}

namespace ZEPHRA {

class ZephraClientGUI;
class ZephraEditorLibrarySceneManagerWnd;
class ZephraEditorSetting;
class ZephraEditorWindow;
class ZephraGraphicsView;

// The editor's main window: a graphics view showing the editor window, zoomed to 100, 150 or
// 200 % by the view's transformation alone. Its size limits follow the zoom and the available
// area of its screen; it refuses to maximize where the zoomed editor does not fit. Its menus
// reach the project commands, nine console preferences, the network interface of the console
// link, the zoom and the Help dialogs. A project file handed over by a second start arrives as
// eventData.
class ZephraClientWindow : public QMainWindow, public ModelFramework::IModelDataObserver {
    Q_OBJECT
public:
    static constexpr int32_t kZoomCount = 3;
    static constexpr int32_t kPreferenceCount = 9;
    // The preference items, in their binding order.
    enum Preference : int32_t {
        kConsoleToEditor = 0,
        kEditorToConsole,
        kConfirmStore,
        kConfirmRecall,
        kConfirmPatch,
        kEthernetAdapter,
        kDelayScale,
        kFrameRate,
        kHomeKeyMode
    };
    // What runs after a successful save that a save-first prompt asked for.
    enum PendingAction : int32_t {
        kNoAction = 0,
        kExitAction,
        kLoadDialogAction,
        kLoadHandedOverAction,
        kInitializeAllAction,
        kInitializeCurrentAction
    };
    static const QUrl& helpUrl();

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

    // "<file or Untitled> - <model> - <application>"; the file's name marked "*" while the show
    // changed since that file was loaded or saved.
    int32_t updateWindowTitle();
    const QFileInfo& currentFile() const { return m_currentFile; }
    // At start, when the show comes back from the memory images: the file it was last loaded
    // from or saved to names the window again while that file is as it was then; else
    // "Untitled". Updates the title.
    void restoreCurrentFile();
    // The memory no longer holds the current file's show (it was initialised): the window is
    // "Untitled" again and the next Save asks for a name instead of replacing that file.
    void forgetCurrentFile();
    // The busy screen of a memory initialisation this window asked for, until it has ended.
    void showInitializing();
    void endInitializing();
    // An initialisation, however it was asked for, did not finish: one box says so.
    void tellInitializationFailed();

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
    // Whether the screen's available area holds the whole window, frame included, at zoom
    // `index`; 100 % always counts as fitting, there being nothing smaller.
    bool zoomFits(int32_t index) const;
    // The largest zoom up to `index` that fits the screen.
    int32_t fittingZoom(int32_t index) const;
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

    // Menus: File, Setup and Help with every entry directly in them; Window stays usable.
    void setMenuEnabled(bool enabled);
    // Current Memory, All Memory and Manage Library/Scene are locked while synchronised.
    void setConsoleSynchronized(bool synchronized);
    bool isConsoleSynchronized() const { return m_synchronized; }
    QMenu* networkInterfaceMenu() const { return m_networkMenu; }
    // Null until File > Manage Library/Scene first opened it.
    ZephraEditorLibrarySceneManagerWnd* libSceneManager() const { return m_libSceneManager; }
    // Binds the nine preference items of the GUI system's model; 0x80000000 without model.
    int32_t bindPreferenceItems();
    // 0x80000000 for an index without item.
    int32_t setPreferenceValue(int32_t index, const KVariant& value);
    KVariant preferenceValue(int32_t index) const;
    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;

    // Projects: 0 or a failure code. A show of the other console model loads only when the
    // user agrees (0x80000000 when not).
    int32_t loadProject(const QString& path);
    int32_t saveProject(const QString& path, const QString& oldFileName);
    // Once the model is up: what the start put back of a load or initialisation a crash cut
    // short is told first, in a box nothing displaces, then the project named on the command
    // line (when there is one) loads.
    void startWith(const QString& projectPath);
    bool showLoadDialog();
    bool showSaveAsDialog();
    int32_t pendingAction() const { return m_pendingAction; }
    const QFileInfo& requestedFile() const { return m_requestedFile; }

signals:
    void resized(QSize oldSize, QSize newSize);
    void eventData(QString filename);
    void libraryListChanged();
    void sceneListChanged();

public slots:
    void onMenuFileLoad();
    void onMenuFileSave();
    void onMenuFileSaveAs();
    void onMenuSceneLibManager();
    void onMenuChNames();
    void onMenuInitCurrentMemory();
    void onMenuInitAllMemory();
    void onMenuExit();
    void onMenuChSelLink(bool checked);
    void onMenuNetworkIFShow();
    void onMenuNetworkIF(QAction* action);
    void onMenuConfirmStore(bool checked);
    void onMenuConfirmRecall(bool checked);
    void onMenuConfirmInSelOutPatch(bool checked);
    void onMenuDelayScale(QAction* action);
    void onMenuFrameRate(QAction* action);
    void onMenuHomeKeyMode(QAction* action);
    void onMenuWindowSize(QAction* action);
    void onMenuHelp();
    void onMenuAbout();
    void onMenuLegal();
    void onFileOpenEvent(QString path);
    void onSaveLoadFinished(uint32_t type, QString filename, uint32_t result);
    // The show in memory changed since its file was loaded or saved: the title marks it, and the
    // next start names no file until a save.
    void onShowEdited();
    // The show is that file's again (its load or save ended): unmarked when it is the window's.
    // An empty path: the show the window names is back as it was (a put-back), unmarked.
    void onShowSettled(QString filePath);
    void onMenuWindowSizeMax(bool isChecked);
    void onScreenChanged(int screen);
    void resizeWindowDelay();
    void showWindowMaximizedDelay();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Library files from elsewhere go to the library drag service; the window's own outgoing
    // drag is ignored.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void onProjectFileHandedOver(QString projectFilePath);
    void onWindowScreenChanged(QScreen* screen);
    void onScreenListChanged();

private slots:
    void onMenuFileShow();
    void onLibSceneManagerClosed();
    void onMenuSetupShow();
    void onMenuShowConfirmation();
    void onMenuShowDalayScale();
    void onMenuShowFrameRate();
    void onMenuShowHomeKeyMode();
    void onMenuWindowShow();

private:
    int32_t buildScene();
    void buildMenus();
    void buildFileMenu();
    void buildSetupMenu();
    void buildWindowMenu();
    void buildHelpMenu();
    QAction* addEntry(QMenu* menu, const QString& text, const QKeySequence& shortcut, void (ZephraClientWindow::*slot)());
    QActionGroup* addValueList(QMenu* menu, const char* const* texts, const uint32_t* values, int count);
    void writeCheck(int32_t index, bool checked);
    void showValueList(QActionGroup* group, int32_t index);
    ZephraClientGUI* controller() const;
    // The save-first prompt for an occasion: "Save" saves as File > Save does, and the command
    // becomes the pending action when a save was asked for. Cancel without the controller.
    EditorDialogs::SaveFirstAnswer askSaveFirst(const QString& occasion, PendingAction action);
    // As above; "Don't Save" runs the command at once.
    void askSaveFirstThenRun(const QString& occasion, PendingAction action);
    void runCommand(PendingAction action);
    void runPendingAction();
    void showSaveFailure(const QString& filePath, int32_t code);
    // The line that says why a save failed, for a user to act on; empty when unknown.
    static QString saveFailureCause(const QFileInfo& file, int32_t code);
    // The progress view of a load or save.
    void openProgressView(const QString& message);
    void closeProgressView();
    void onLoadFinished(const QString& filename, uint32_t result);
    // What File > Save does: true when a save was asked of the console.
    bool saveShow();
    // The Save As dialog and the save of the chosen file: saveProject's result, or 1 when no file
    // was chosen.
    int32_t saveAsChosenFile();
    // The console model of a project of the other model than the editor's; empty for the
    // editor's own, another family's and a file that cannot be read.
    static QString otherModelOf(const QFileInfo& file);
    // True when the file is of this console model, or of the other one and the user agrees.
    bool confirmModelOf(const QFileInfo& file);
    // True unless the file holds a show of the other model and the user declines to save over it.
    bool confirmSaveOver(const QFileInfo& file);
    // Either question about a file of the other model, logged with the answer's word.
    using OtherModelQuestion = bool (*)(QWidget*, const QString&, const QString&, const QString&, const QString&);
    bool askAboutOtherModel(const QFileInfo& file, const QString& fileModel, OtherModelQuestion ask,
        const QString& yes, const QString& no);
    // The window's file and the stamp it had when loaded or saved, also on disk for the next start.
    void setCurrentFile(const QFileInfo& file, const ProjectFileStamp& stamp);
    void recordCurrentFile();
    void deleteToolWindows();
    void watchScreens();
    // The screen the window is on, else the primary one; null without screens.
    QScreen* currentScreen() const;
    int screenNumber() const;
    int menuBarHeight() const;
    // Sizes the scene and the editor window for a window of `windowSize` in the state in force;
    // `oldSize` is told with `resized`.
    void layOutEditor(const QSize& oldSize, const QSize& windowSize);
    // Enables the zoom entries that fit the screen and checks the one in force.
    void updateZoomChoices();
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
    QMenu* m_networkMenu = nullptr;
    QActionGroup* m_networkGroup = nullptr;
    QAction* m_manageAction = nullptr;
    QAction* m_initCurrentAction = nullptr;
    QAction* m_initAllAction = nullptr;
    QAction* m_chSelLinkAction = nullptr;
    QAction* m_confirmActions[3] = {};
    QActionGroup* m_delayScaleGroup = nullptr;
    QActionGroup* m_frameRateGroup = nullptr;
    QActionGroup* m_homeKeyGroup = nullptr;
    QMenu* m_zoomMenu = nullptr;
    QAction* m_maximizeAction = nullptr;
    bool m_synchronized = false;
    ModelFramework::IModelDataCollection* m_modelCollection = nullptr;
    std::vector<ModelFramework::IModelData*> m_preferenceItems;
    QFileInfo m_requestedFile;
    ProjectFileStamp m_requestedStamp;
    bool m_requestedFileExisted = false;
    int32_t m_pendingAction = kNoAction;
    QString m_fileToLoadAfterSave;
    ZephraEditorLibrarySceneManagerWnd* m_libSceneManager = nullptr;
    QWidget* m_chNamesWindow = nullptr;
    float m_scale = 1.0f;
    float m_previousScale = 1.0f;
    QFileInfo m_currentFile;
    ProjectFileStamp m_currentStamp;
    bool m_showEdited = false;
    bool m_exitConfirmed = false;
    bool m_initializing = false;
    QSize m_savedEditorSize;
    QRect m_savedNormalGeometry;
    QRect m_screenArea;
    int m_screenNumber = -1;
    QRect m_injectedScreenArea;
};

} // namespace ZEPHRA
