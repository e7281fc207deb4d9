#pragma once

#include "lib/ZephraGUI/System/ConsoleGUITestSupport.h"

#include "TMS/ThreadLogSink.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "ZephraUDKey/ZephraUDKey.h"
#include "ZephraUDKey/ZephraUDKeyManager.h"
#include "klib/KVariant.h"
#include "wmsg/IWarningMessageCallback.h"

#include <QString>
#include <QVariantMap>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The key classes over the console GUI system with its model running (all shipped fields), the
// classes installed. The GUI records every view it is asked to open, notify or close, also for
// views it has no holder for.
namespace KeyClassesTest {

using ConsoleGUITest::kFailed;

struct ViewRequest {
    std::string what; // "open", "notify" or "close"
    QString layer;
    QString view;
    QVariantMap properties;
};

class RecordingConsoleGUI : public ConsoleGUITest::TestConsoleGUI {
    Q_OBJECT
public:
    // Adds the EQ page, a Dante page, a page with a name too long for a bookmark, the fade-time
    // screen and the scene title page.
    RecordingConsoleGUI();
    ~RecordingConsoleGUI() override;
    ZEPHRA::ZephraUDKeyManager* keyManager() const { return m_userDefinedKeys.get(); }
    ConsoleGUITest::RecordingHolder& extraHolder(const char* viewName);

    int32_t openView(const QString& viewName, const QVariantMap& properties, bool post) override;
    int32_t notifyView(
        const QVariantMap& properties, const QString& layerName, const QString& viewName, bool post) override;
    int32_t closeView(const QString& layerName, const QString& viewName, bool post) override;
    // The console's own strip collection, so that keys can select fader banks.
    FaderBank::IChStripCollection* createChStripCollection() override;
    void releaseChStripCollection() override;
    // The key manager, as the editor makes it.
    ZEPHRA::IZephraUserDefinedKeys* createUserDefinedKeys() override;
    void releaseUserDefinedKeys() override;

    std::vector<ViewRequest> requests;
    // Views whose opening the GUI refuses.
    std::vector<QString> refused;

private:
    std::map<std::string, std::unique_ptr<ConsoleGUITest::RecordingHolder>> m_extraHolders;
    std::unique_ptr<FaderBank::IChStripCollection> m_consoleStrips;
    // Made and destroyed here while the model runs; the GUI system only uses it.
    std::unique_ptr<ZEPHRA::ZephraUDKeyManager> m_userDefinedKeys;
};

// A page whose name (and so its bookmark) is longer than a key's Option holds.
extern const char* const kLongViewName;

// Every warning shown since the program started: "KEY" or "KEY text" when it has a text.
class WarningLog : public WMSG::IWarningMessageCallback {
public:
    void onWarningShown(const char* key, int32_t code, uint32_t displayTimeMs, const char* text) override;
    std::vector<std::string> since(size_t first) const;
    size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_shown;
};

class KeyClassesFixture : public ConsoleGUITest::ConsoleGUIFixture {
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // Through the GUI's collection; fails the test when the write fails.
    void write(const std::string& path, const KVariant& value);
    void writeText(const std::string& path, const char* text);
    KVariant value(const std::string& path) const;
    int32_t integer(const std::string& path) const { return value(path).getInteger(); }
    std::string text(const std::string& path) const;
    // The LED value of key n ("UserDefinedKeyA" + n).
    int32_t led(int32_t key) const;
    // Lets the GUI tell its observers of the changes so far.
    void drain();

    // Panel events of user key n through the GUI system (and so its key manager).
    void pressPanel(int32_t key);
    void releasePanel(int32_t key);
    void holdPanel(int32_t key);
    void repeatPanel(int32_t key);
    void clickPanel(int32_t key);
    // Assigns key n through the model; the manager rebuilds the key.
    void assign(int32_t key, const char* function, const char* parameter1, const char* parameter2 = "");

    // The key of an assignment for key n (Parameter2 written first); null when none is built.
    std::unique_ptr<ZEPHRA::ZephraUDKey> makeKey(
        const char* function, const char* parameter1, const char* parameter2 = "", int32_t key = 0);
    // The bound path of a key; empty when it is unbound.
    static std::string boundPath(ZEPHRA::ZephraUDKey& key);
    static UIWidgets::PanelId panel(int32_t key);
    static std::string keyPath(int32_t key, const char* leaf);

    // The warning keys shown since the case began.
    std::vector<std::string> warnings() const;
    // The same with their texts.
    std::vector<std::string> warningTexts() const;
    std::vector<ViewRequest> requests(const char* what) const;

    ConsoleGUITest::RecordingThread m_system;
    TMS::ThreadLogger m_logger;
    RecordingConsoleGUI m_gui;
    ZEPHRA::ZephraGUIBridgeThread m_bridge;

private:
    size_t m_firstWarning = 0;
    std::vector<std::string> m_written;
};

} // namespace KeyClassesTest
