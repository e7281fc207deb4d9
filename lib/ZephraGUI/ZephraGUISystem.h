#pragma once

#include "ModelFramework/IModelDataObserver.h"
#include "TMS/AbstractMessage.h"
#include "UI/GUISystem/gui_GUISystem.h"
#include "ZephraCoreServices/ZephraFacadeCollection.h"
#include "wmsg/IWarningMessageCallback.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QPixmap;
class QWheelEvent;
class QWidget;

namespace UIWidgets {
class HUIButtonEvent;
class HUIEncoderEvent;
class HUIEvent;
}

namespace Expression {
class ExpressionCollection;
}
namespace ModelFramework {
class IModelData;
class ModelCore;
class ModelCoreCollection;
}
namespace MMSFUNC {
struct LoadPreCheckResult;
}

namespace FaderBank {
class IChStripCollection;
}

namespace TMS {
class AbstractThread;
class ThreadLogger;
}
namespace WMSG {
class WarningMessageTableStatic;
}
namespace UI {
class MMSExplorer;
class TestRecPlay;
}

namespace ZEPHRA {

class ZephraChStripCollection;
class ZephraDebugConsoleWindow;
class IZephraUserDefinedKeys;
class ZephraStorageOperator;
class ZephraView;

// The console's GUI system: the GUI thread's model (one core per field under "/" + field name),
// the shared system states forwarded by "GUIBridge", the 30 ms event tick that runs what other
// threads flagged, notifications to open views, warnings, and the top view with its focus.
// GUI thread only, except setEventFlag and the two notify* calls, which other threads use.
class ZephraGUISystem : public UIWidgets::GUISystem,
                        public ModelFramework::IModelDataObserver,
                        public WMSG::IWarningMessageCallback {
    Q_OBJECT
public:
    static constexpr int32_t kModelCoreCount = ZephraFacadeCollection::kFacadeCount;
    static constexpr int32_t kChannelKindCount = 16;
    static constexpr int32_t kNoModule = 0x7FFFFFFF;
    static constexpr uint32_t kGuiSubscriber = 0x80000000u;
    // The screens' subscriptions ignore no kind of change: bulk writes (loads, recalls, pastes)
    // carry the last-write flag, and the widgets must follow them as they follow single values.
    static constexpr uint32_t kScreenIgnoreMask = 0;
    static constexpr int kEventTickMs = 30;
    static constexpr int kLampTimerMs = 500;
    static constexpr int kDcaListTimerMs = 200;
    static constexpr int kWarningTimerMs = 100;

    ZephraGUISystem();
    ~ZephraGUISystem() override;

    // 0x80000000 when a thread is attached already.
    virtual int32_t attachSystemThread(TMS::AbstractThread* systemThread, TMS::ThreadLogger* logSink);
    virtual ZephraView* currentView() const;
    virtual QWidget* focusWidget() const;
    // The editor's hooks: a library file dragged out of a view, the log file (the path chosen
    // for a proposed file name; empty when none) and its folder.
    virtual int32_t requestLibraryDrag(const QString& filePath, const QString& title);
    virtual QString getLogFilePath(const QString& proposedName) const;
    virtual int32_t setLogFolder(const QString& folder);
    virtual int32_t notifySaveLoadProgress(uint32_t type, uint32_t current, uint32_t maximum, const QString& fileName,
        const QString& message, uint32_t stopped, uint32_t result);
    // A project load refused by its estimate: posted to the save/load confirmation. Safe from any
    // thread; the system installs itself as the loader's notifier while it lives.
    virtual int32_t notifyLoadPreCheck(const MMSFUNC::LoadPreCheckResult& estimate);
    // The show in memory changed since it was last loaded or saved, or is the show of that file
    // again. Called on the task of "DeviceControl"; the system listens while it lives.
    virtual int32_t notifyShowEdited();
    virtual int32_t notifyShowSettled(const QString& filePath);
    virtual int32_t onMenuConditionChanged();
    virtual int32_t onChangeMMSState(int32_t state);
    virtual int32_t onFacadeDataChanged();
    virtual int32_t onSceneRecalled();
    virtual int32_t onSceneListChanged();
    virtual int32_t onLibraryListChanged();
    virtual int32_t refreshDantePatchLibraryView();
    virtual int32_t refreshSaveLoadView();
    virtual int32_t onProjectChanged();
    virtual int32_t onEvent6();
    virtual int32_t refreshNetworkView();
    // The editor builds its courses, layers and holders here.
    virtual int32_t initialise();
    virtual int32_t setGUIMode(int32_t mode);
    virtual int32_t buildModelCores();
    virtual int32_t releaseModelCores();
    virtual int32_t forwardFxEdit(int32_t fxIndex, bool edited);
    virtual int32_t setLibraryLED(bool on);
    virtual int32_t setContextMenuAvailable(bool available);
    // The strips of the surface the views show; none on the console screen itself. Made when the
    // model starts running and released when it stops. The maker keeps and destroys what it made
    // (it may use the maker's own parts), at the latest with itself.
    virtual FaderBank::IChStripCollection* createChStripCollection();
    virtual void releaseChStripCollection();
    // The collection made when the model started running, when it is the console's kind; null
    // before.
    ZephraChStripCollection* chStripCollection() const;
    // The user-defined keys the panel's keys reach, made when the model starts running (after the
    // strips) and released when it stops; none by default. As with the strips, the maker keeps
    // and destroys what it made, at the latest with itself.
    virtual IZephraUserDefinedKeys* createUserDefinedKeys();
    virtual void releaseUserDefinedKeys();
    virtual bool filterApplicationEvent(QEvent* event);
    // The editor handles its own shortcuts first and calls this.
    virtual bool onKeyPress(QKeyEvent* event);
    virtual bool filterMouseButtonEvent(QMouseEvent* event);
    virtual bool onWheelEvent(QWheelEvent* event);

    // The storage operator views run their storage scripts through; lives with the system.
    ZephraStorageOperator* storageOperator() const { return m_storageOperator.get(); }

    // Other threads: flags GUI-system event `id` for the next tick; 0x80000000 for an id
    // without event (8, above 9).
    int32_t setEventFlag(int32_t id);
    int32_t refreshViews();
    int32_t sendPageChanged(const QString& openClose, const QString& layerName, const QString& viewName);
    int32_t updateWarnings();
    // A warning of codes 10 and above was shown and the warning box has not taken it up yet: the
    // box is on its way (only while the warnings are polled). GUI thread.
    bool isWarningBoxAsked() const { return m_warningTimer != 0 && m_boxWarningsAsked.load() != m_boxWarningsAnswered; }

    // Top views (layers searched in a fixed order, see the .cpp).
    bool topViewInLayers(const QStringList& layers, QString& viewName) const;
    bool currentViewName(QString& viewName) const;
    bool currentViewNameWithMenu(QString& viewName) const;
    bool currentViewNameForLibrary(QString& viewName) const;
    int32_t fxEditState() const;
    int32_t closeViewIfAllowed(const QString& viewName);
    int32_t closeTopView();
    int32_t storeBookmark(QString& bookmark, const QString& viewName, const QVariantMap& properties);
    int32_t updateFocus();
    int32_t updateMainViewVisibility();
    int32_t updateNavigationVisibility();
    int32_t hidePopupMenus(const QString& layerName);
    int32_t updateKeyLamps();

    // Panel keys and the keyboard.
    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;
    bool panelButtonPressEvent(UIWidgets::HUIButtonEvent* event) override;
    bool panelButtonEventA(UIWidgets::HUIButtonEvent* event) override;
    bool panelButtonEventB(UIWidgets::HUIButtonEvent* event) override;
    bool panelButtonReleaseEvent(UIWidgets::HUIButtonEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    int32_t stepSelectedChannel(bool next);
    // One encoder step to the focus widget; 0x80000000 (nothing sent) while the user cannot see
    // that widget holds the focus.
    int32_t sendEncoderStep(int32_t delta, int32_t acceleration, bool stepMode);
    int32_t sendMenuCommand(const QString& command);
    bool canOfferContextMenu() const;
    bool prepareLibrary(QVariantMap& properties) const;
    int32_t fillFxLibraryProperties(QVariantMap& properties) const;
    int32_t captureScreen();
    // A kind above 15: 0x80000000; a module above 21 (but none) is ignored.
    int32_t setChannelKindLimit(int32_t kind, int32_t module);
    const QString& bookmark() const { return m_bookmark; }

    int32_t onViewOpened(const QString& layerName, const QString& viewName) override;
    int32_t onViewClosed(const QString& layerName, const QString& viewName) override;

    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;
    void onWarningShown(const char* key, int32_t code, uint32_t displayTimeMs, const char* text) override;

    int32_t moduleOfKind(int32_t kind) const;
    const QString& mainViewName() const { return m_mainViewName; }
    const QString& homeViewName() const { return m_homeViewName; }
    bool captureEnabled() const { return m_captureEnabled; }
    ZephraDebugConsoleWindow* debugConsoleWindow() const { return m_debugConsoleWindow; }
    // The model explorer, made at attach when the product setting "UseMMSExplorer" is on.
    UI::MMSExplorer* mmsExplorer() const { return m_mmsExplorer.get(); }
    // The event recorder, made at attach when the product setting "UseTestRecPlay" is on.
    UI::TestRecPlay* testRecPlay() const { return m_testRecPlay.get(); }
    ModelFramework::ModelCore* modelCore(int32_t field) const;
    ModelFramework::ModelCoreCollection& modelCoreCollection() { return *m_modelCollection; }
    // The property key under which a view's info remembers its focus widget.
    static const char* rememberedFocusKey();

signals:
    void notifyWarningMessage();
    void emptiedWarningMessage();

public slots:
    virtual void onReceiveMessage(TMS::AbstractMessage message);
    virtual void onChangeSystemInfo();
    virtual int32_t onCloseLastWindow();
    void onTestRecPlayRecall();

protected:
    // The base keeps pointers to the two collections, so they are made before it.
    ZephraGUISystem(std::unique_ptr<ModelFramework::ModelCoreCollection> modelCollection,
        std::unique_ptr<Expression::ExpressionCollection> expressions);

    void timerEvent(QTimerEvent* event) override;
    // Notifies every open view, posted.
    int32_t notifyAllViews(const QVariantMap& properties);
    // Opens the warning box with the current warning of codes 10 and above, unless it shows it.
    void showCurrentWarning();
    // The warnings for the box counted up to `asked` are taken up: shown or found not to be shown.
    void answerBoxWarnings(uint32_t asked) { m_boxWarningsAnswered = asked; }
    int32_t runEvent(int32_t id);
    void startTimer(int& timerId, int intervalMs);
    void stopTimer(int& timerId);
    // Builds what state 1 adds beside the cores; undone by releaseModelRunning.
    void startModelRunning();
    void releaseModelRunning();
    ModelFramework::IModelData* observe(const char* path);
    void unobserve(ModelFramework::IModelData*& modelData);
    // The console view a layer shows, null when none or another kind of view.
    ZephraView* consoleViewIn(const QString& layerName) const;
    // The shown console view of the top layer that shows one (a box, a page, a screen), null
    // when none is shown.
    ZephraView* frontView() const;
    bool isThisConsole() const;
    bool onPanelButtonEvent(UIWidgets::HUIButtonEvent* event);
    bool routeByRunMode(UIWidgets::HUIEvent* event, bool encoder);
    bool sendToMaintenanceView(UIWidgets::HUIEvent* event);
    bool sendToDiagnosisView(UIWidgets::HUIEvent* event);
    bool onFxKey(UIWidgets::HUIButtonEvent* event);
    bool onHomeKey(UIWidgets::HUIButtonEvent* event);
    bool onLibraryKey(UIWidgets::HUIButtonEvent* event);
    bool onMenuKey(UIWidgets::HUIButtonEvent* event);
    bool onUserDefinedKey(UIWidgets::HUIButtonEvent* event);
    bool onKnobEvent(UIWidgets::HUIEvent* event);
    bool isPress(const UIWidgets::HUIEvent* event) const;
    // The HOME key's target for the main view, whether something was closed and the mode.
    QString homeTarget(const QString& mainView, bool closedSomething, uint32_t mode) const;
    int32_t overviewMode() const;
    bool sendPanelKey(int32_t panelId, bool press);
    // The view in front answers the key first: a box takes every key (Escape and Return answer
    // it), a page with Cancel takes Escape; false when the key keeps its console meaning.
    bool keyAnsweredByBox(const QKeyEvent& event) const;
    int32_t grabCourses(QPixmap& picture) const;

    int32_t m_productState = 0;
    int32_t m_runMode = 0;
    int32_t m_mmsState = 0;
    std::array<int32_t, kChannelKindCount> m_moduleOfKind {};
    QString m_mainViewName;
    TMS::AbstractThread* m_systemThread = nullptr;
    // Set by the bridge thread, exchanged to 0 by the tick; the nodes never change.
    std::map<int32_t, std::atomic<uint8_t>> m_events;
    int m_eventTimer = 0;
    ZephraFacadeCollection m_facades;
    std::unique_ptr<ModelFramework::ModelCoreCollection> m_modelCollection;
    std::unique_ptr<Expression::ExpressionCollection> m_expressions;
    std::array<std::unique_ptr<ModelFramework::ModelCore>, kModelCoreCount> m_cores;
    ModelFramework::IModelData* m_selectedChannel = nullptr;
    ModelFramework::IModelData* m_frameRate = nullptr;
    ModelFramework::IModelData* m_wordClockSource = nullptr;
    IZephraUserDefinedKeys* m_keyManager = nullptr; // its maker's
    FaderBank::IChStripCollection* m_chStripCollection = nullptr; // its maker's
    int m_lampTimer = 0;
    int m_dcaListTimer = 0;
    std::unique_ptr<WMSG::WarningMessageTableStatic> m_warningTable;
    int m_warningTimer = 0;
    // The name and text of the warning the box was last opened with.
    QString m_warningInBox;
    // Warnings of codes 10 and above shown (any thread) and taken up by the box (GUI thread).
    std::atomic<uint32_t> m_boxWarningsAsked { 0 };
    uint32_t m_boxWarningsAnswered = 0;
    ZephraView* m_currentView = nullptr;
    QString m_bookmark;
    ZephraDebugConsoleWindow* m_debugConsoleWindow = nullptr;
    std::unique_ptr<UI::MMSExplorer> m_mmsExplorer;
    std::unique_ptr<ZephraStorageOperator> m_storageOperator;
    std::unique_ptr<UI::TestRecPlay> m_testRecPlay;
    bool m_captureEnabled = false;
    QString m_homeViewName;
    // The page last opened on the main, channel or service layer: its menu results go with it.
    QString m_pageViewName;
    bool m_modelRunning = false;
};

} // namespace ZEPHRA
