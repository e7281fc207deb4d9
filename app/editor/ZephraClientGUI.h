#pragma once

#include "UI/GUISystem/gui_ViewCourse.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCoreServices/ZephraFacadeCollection.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "editor/IEditorConnectionHost.h"
#include "ossupport/NetworkInterfaces.h"

#include <QSize>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace UIWidgets {
class View;
}

namespace ZEPHRA {

class EditorBannerLift;
class ZephraClientWindow;
class ZephraUDKeyManager;

// The editor's GUI controller: the console GUI system with the editor's main window, the view
// course "EditorCourse" (course 0) over the 1280 x 782 editor area and "MainCourse" (course 1)
// over the 800 x 480 console screen, their layers and one view holder per view name. It follows
// the program's states (GUI modes, model state, console link, the network interface of the
// link), keeps the console's input filter quiet while an editor dialog is up and serves the
// editor panels. Built once after the model choice; on return the main window shows the opening
// splash. GUI thread.
class ZephraClientGUI : public ZephraGUISystem, public IEditorConnectionHost {
    Q_OBJECT
public:
    static constexpr int32_t kLayerCount = 11;
    static constexpr uint32_t kEditorSubscriber = 0x80000001u;
    static constexpr int kInterfacePollMs = 1000;
    // The completion result of a load or save the user aborted: it ended short of its total.
    static constexpr uint32_t kSaveLoadAborted = 0x80000100u;

    ZephraClientGUI();
    ~ZephraClientGUI() override;

    // The console GUI system's attach, then the controller's own facades named "GUIEDITOR".
    // 0x80000000 when a thread is attached already.
    int32_t attachSystemThread(TMS::AbstractThread* systemThread, TMS::ThreadLogger* logSink) override;
    // Main window, courses, layers and view holders; 0x80000000 when the window cannot be made.
    int32_t initialise() override;
    // 0 opening splash, 1 console screen with tool bar, home view and editor panels, 2 and 3 the
    // maintenance and diagnosis views the editor does not have; other values do nothing.
    int32_t setGUIMode(int32_t mode) override;
    int32_t onChangeMMSState(int32_t state) override;
    int32_t onFacadeDataChanged() override;

    // Menus of the main window follow enabled || force; the console's input filter pauses
    // while enabled is false.
    int32_t setMenuEnabled(bool enabled, bool force);
    bool menusEnabled() const { return m_menusEnabled; }
    // While the console's warning box ("View_ConfirmWarning") is shown, menus, shortcuts and the
    // console's own input stay off, as under a modal dialog.
    bool isWarningBoxShown() const { return m_warningBoxShown; }
    // A project load or save starts: load and save failures of earlier attempts that were
    // posted but not shown yet go, so that none is taken for this attempt's. The number dropped.
    int32_t dropUnshownFileFailures();

    // The connection views' host.
    int32_t setMenuEnabled(bool enabled) override { return setMenuEnabled(enabled, false); }
    // The unscaled size of the main window's editor area.
    int32_t getMainWindowSize(QSize& size) const override;
    QString getNetworkInterfaceName(const QString& systemName) const override;
    QString networkInterfaceName() const override { return m_networkInterfaceName; }
    void setNetworkInterfaceName(const QString& systemName) { m_networkInterfaceName = systemName; }
    QString connectedDeviceName() const override { return m_connectedDeviceName; }
    void setConnectedDeviceName(const QString& name) override { m_connectedDeviceName = name; }
    uint32_t beginConnectAttempt() override
    {
        m_connectAttemptPending = true;
        m_stateCatchingUp = false;
        return ++m_connectAttempt;
    }

    // "Disconnect", then "SetInterface" to "Sync" when the interface is there; the bitwise or
    // of the send results. The poll stops at its next signalled change.
    int32_t setNetworkInterface(const QByteArray& systemName);
    bool isInterfacePollRunning() const { return m_interfacePollTimer != 0; }

    // Input.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool onKeyPress(QKeyEvent* event) override;
    bool onWheelEvent(QWheelEvent* event) override;
    // 0x80000000 before the model has made the strip collection.
    int32_t selectFaderBank(int32_t bank);

    // Window and panels.
    UIWidgets::View* currentViewOfLayer(const QString& layerName) const;
    QWidget* focusWidget() const override;
    QString getLogFilePath(const QString& proposedName) const override;
    int32_t setLogFolder(const QString& folder) override;
    int32_t setLibraryLED(bool on) override;
    int32_t onMenuConditionChanged() override;
    int32_t onViewOpened(const QString& layerName, const QString& viewName) override;
    int32_t onViewClosed(const QString& layerName, const QString& viewName) override;
    int32_t updateEditorMenuCurrentView();
    int32_t forwardFxEdit(int32_t fxIndex, bool edited) override;
    int32_t openChNamesWindow();
    // Called on the task of "DeviceControl": the completion reaches the main window queued, an
    // aborted one with kSaveLoadAborted.
    int32_t notifySaveLoadProgress(uint32_t type, uint32_t current, uint32_t maximum, const QString& fileName,
        const QString& message, uint32_t stopped, uint32_t result) override;
    // Called on the task of "DeviceControl" too, after that task's completions: they reach the
    // main window queued, in that order.
    int32_t notifyShowEdited() override;
    int32_t notifyShowSettled(const QString& filePath) override;
    int32_t onSceneRecalled() override;
    int32_t onSceneListChanged() override;
    int32_t onLibraryListChanged() override;
    int32_t onProjectChanged() override;
    int32_t requestLibraryDrag(const QString& filePath, const QString& title) override;
    FaderBank::IChStripCollection* createChStripCollection() override;
    void releaseChStripCollection() override;
    IZephraUserDefinedKeys* createUserDefinedKeys() override;
    void releaseUserDefinedKeys() override;

    ZephraClientWindow* mainWindow() const { return m_mainWindow; }
    ZephraFacadeCollection& editorFacades() { return m_editorFacades; }
    int32_t editorState() const { return m_editorState; }

signals:
    void changedNetworkInterfaces();
    void notifySaveLoadFinished(uint32_t type, QString filePath, uint32_t result);
    void showEdited();
    void showSettled(QString filePath);
    void sceneRecalled();
    void projectChanged();
    void startLibraryDrag(QString filePath, QString title);

public slots:
    // A change of "EditorState" reaches the main window and the connection views.
    void onChangeSystemInfo() override;
    // "Disconnected" with a "Reason" is told to the connection views as {"_DisconnectedReason": reason};
    // "Re:Initialize" of all or the current memories makes the main window "Untitled".
    void onReceiveMessage(TMS::AbstractMessage message) override;
    // Stores the window geometry and writes the settings file, stops the poll and the facades,
    // then the console GUI system's handling, which releases "System".
    int32_t onCloseLastWindow() override;
    void onChangedNetworkInterfaces();
    void onFileOpen(QString projectFilePath);
    void resizedEditorWindow(QSize oldSize, QSize newSize);
    void onLibraryDrag(QString filePath, QString title);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void notifyConnectionViews(const QVariantMap& properties);
    void takeEditorState(int32_t state);
    // "Sync" gave up the attempt of that number: the views hear of state 0 once.
    void endConnectAttempt(const KVariant& attempt);
    // The system-message banner above an open editor popup.
    void liftBanner();
    void onMemoryInitialized(const KVariant& target, const KVariant& result);
    void setWarningBoxShown(bool shown);
    // Whether a box holds the editor window's input: a box of the console screen shown and not
    // closed (then `box`, the rest of the window held) or a box or popup asked for and not there
    // yet (`box` null, the whole window held).
    bool boxHoldsInput(QWidget*& box) const;
    void buildConsoleCourse();
    void buildEditorCourse();
    int32_t openLogged(const QString& viewName);
    void logProductReady();
    int32_t openNormalScreen();
    int32_t closeSplashAndOpen(const QString& viewName);
    void startModelServices();
    void stopModelServices();
    void markVirtualPortsDisconnected();
    void pollInterfaces();
    void stopInterfacePoll();
    // "Disconnect", then "SetInterface" when the name is still listed. The chosen interface is
    // set when that was sent; found tells whether it was.
    int32_t switchInterface(const std::string& systemName, bool& found);

    ZephraClientWindow* m_mainWindow = nullptr;
    UIWidgets::ViewCourse m_consoleCourse;
    std::array<UIWidgets::ViewLayer, kLayerCount> m_consoleLayers;
    UIWidgets::ViewCourse m_editorCourse;
    std::array<UIWidgets::ViewLayer, kLayerCount> m_editorLayers;
    ZephraFacadeCollection m_editorFacades;
    QString m_networkInterfaceName;
    QString m_connectedDeviceName;
    std::unique_ptr<EditorBannerLift> m_bannerLift;
    int32_t m_editorState = 0;
    // From the connect popup's "Connect" until the views were told of its end.
    bool m_connectAttemptPending = false;
    uint32_t m_connectAttempt = 0;
    // "ConnectFailed" told the views of state 0 before the bridge's copy of "EditorState" read
    // it: the states read until it does are older than that end, and no news.
    bool m_stateCatchingUp = false;
    int32_t m_modelState = 0;
    bool m_menusEnabled = true;
    bool m_warningBoxShown = false;
    bool m_productReadyLogged = false;
    int m_interfacePollTimer = 0;
    std::vector<OSSUPPORT::InterfaceName> m_polledInterfaces;
    // Last: its fader banks go before the editor's parts they read.
    std::unique_ptr<FaderBank::IChStripCollection> m_chStrips;
    // Made here while the model runs and destroyed here, before the strips; the GUI system only
    // uses it.
    std::unique_ptr<ZephraUDKeyManager> m_userDefinedKeys;
};

} // namespace ZEPHRA
