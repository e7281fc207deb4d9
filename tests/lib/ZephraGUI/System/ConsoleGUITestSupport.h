#pragma once

#include "TMS/AbstractThread.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewCourse.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/ZephraFxChannelQuery.h"
#include "ZephraGUI/ZephraView.h"
#include "klib/ConsoleCapture.h"
#include "wmsg/IWarningMessageCallback.h"

#include <gtest/gtest.h>

#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The console GUI tests run with the thread layer, the product settings (mixer type "TZ8"), the
// model broker with all 18 shipped fields, and the offscreen application, brought up once.
namespace MMS {
class IField;
}

namespace ConsoleGUITest {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

// A console view that records its notifications and open properties.
class RecordingView : public ZEPHRA::ZephraView {
    Q_OBJECT
public:
    RecordingView(UIWidgets::ViewInfo* info, QWidget* parent);
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventNotify(const QVariantMap& properties) override;
    bool isClosable() const override { return closable; }
    bool panelButtonPressEvent(UIWidgets::HUIButtonEvent* event) override;

    std::vector<QVariantMap> notifications;
    std::vector<int32_t> pressedKeys;
    QVariantMap openProperties;
    int openings = 0;
    bool closable = true;
};

// The FX service view: tells which FX bus it edits.
class RecordingFxView : public RecordingView, public ZEPHRA::ZephraFxChannelQuery {
    Q_OBJECT
public:
    using RecordingView::RecordingView;
    ZEPHRA::ZephraChInfo editedChannel() const override;
    int32_t editedBus = 0;
};

// Makes RecordingViews, or plain views when `plain`.
class RecordingHolder : public UIWidgets::ViewHolder {
public:
    RecordingHolder(const char* layerName, const char* viewName, bool plain);
    bool canClose() override { return allowClose; }
    UIWidgets::View* createView(QWidget* parent) override;
    RecordingView* view() const;

    bool allowClose = true;

private:
    bool m_plain;
};

// The editor's part: two courses with the console's layers and recording holders.
class TestConsoleGUI : public ZEPHRA::ZephraGUISystem {
    Q_OBJECT
public:
    TestConsoleGUI();
    ~TestConsoleGUI() override;

    int32_t setGUIMode(int32_t mode) override;
    FaderBank::IChStripCollection* createChStripCollection() override;
    void releaseChStripCollection() override;
    int32_t onFacadeDataChanged() override;
    int32_t onProjectChanged() override;
    void onReceiveMessage(TMS::AbstractMessage message) override;

    RecordingHolder& holderOf(const char* viewName);
    QString shown(const char* layerName) const;
    int32_t open(const char* viewName, const QVariantMap& properties = QVariantMap());
    // Lets the posted requests and the event tick run for `ms`.
    static void spin(int ms);
    // Spins until the condition holds or the time is up; timers may run late on a loaded machine.
    static bool spinUntil(const std::function<bool()>& condition, int maxMs = 30000);

    std::vector<int32_t> guiModes;
    // The strip collections made and still alive, and the model the last one was given.
    int stripCollectionsMade = 0;
    int stripCollectionsAlive = 0;
    ModelFramework::IModelDataCollection* stripCollectionModel = nullptr;
    std::vector<std::string> tickLog;
    std::vector<TMS::AbstractMessage> messages;

private:
    QWidget m_editorWindow;
    QWidget m_mainWindow;
    UIWidgets::ViewCourse m_editorCourse;
    UIWidgets::ViewCourse m_mainCourse;
    std::vector<std::unique_ptr<UIWidgets::ViewLayer>> m_layers;
    std::map<std::string, std::unique_ptr<RecordingHolder>> m_holders;
    // After the counters it reports into: it goes before them.
    std::unique_ptr<FaderBank::IChStripCollection> m_stripCollection;
};

// Records the keys of the warnings shown while it is registered.
class WarningKeys : public WMSG::IWarningMessageCallback {
public:
    void onWarningShown(const char* key, int32_t code, uint32_t displayTimeMs, const char* text) override;
    std::vector<std::string> keys() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_keys;
};

// The product settings the program runs with: loaded now, and again whenever a SettingsScope
// ends, so that no case leaves its own settings to the next. Until a program sets its own, they
// are an empty "[Setting]" group and mixer type "TZ8".
void setProgramSettings(const std::string& lines, int32_t mixerType);

// The product settings read from the given lines for the scope's life; on leaving, the program's
// settings again. The file is written in a working directory of the scope's own: test cases of
// one folder run in parallel and read the folder's "SystemSetting.ini" when they start.
class SettingsScope {
public:
    explicit SettingsScope(const std::string& lines);
    ~SettingsScope();
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

private:
    QTemporaryDir m_folder;
    QString m_previousFolder;
};

// The running shipped field of the field-table index (the broker's, not the GUI's facade).
MMS::IField* shippedField(int32_t fieldIndex);
// Writes back into every shipped field the values it had when it was built, so that a case
// starts on the model a fresh program has, whatever the cases before it wrote.
void restoreShippedFields();

class ConsoleGUIFixture : public testing::Test {
public:
    // Once per program; tests without the fixture call it themselves.
    static void SetUpTestSuite();

protected:
    void SetUp() override { ASSERT_TRUE(m_console.isActive()); }

    DBGC::ConsoleCapture m_console;
};

} // namespace ConsoleGUITest

namespace ConsoleGUITest {

// A thread that records the user messages it receives ("id Name=value ...", names in order).
class RecordingThread : public TMS::AbstractThread {
public:
    RecordingThread();
    ~RecordingThread() override;
    // Initialised and started; false when that failed.
    bool run(const char* name);
    std::vector<std::string> received() const;

protected:
    int32_t onReceiveMessage(const TMS::AbstractMessage& message) override;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_received;
};

} // namespace ConsoleGUITest
