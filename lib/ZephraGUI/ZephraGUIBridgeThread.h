#pragma once

#include "TMS/AbstractMessage.h"
#include "TMS/AbstractThread.h"

#include <QMetaType>
#include <QObject>

Q_DECLARE_METATYPE(TMS::AbstractMessage)

namespace ZEPHRA {

// "GUIBridge": carries what the other threads tell the console GUI into the GUI thread.
// Messages and system-information changes leave as queued signals, user events become event
// flags of the GUI system, and diagnosis commands are answered here. Never touches a widget.
class ZephraGUIBridgeThread : public QObject, public TMS::AbstractThread {
    Q_OBJECT
public:
    static constexpr const char* kName = "GUIBridge";
    static constexpr uint32_t kRingLength = 1;
    static constexpr uint8_t kStartStage = 3;
    static constexpr uint32_t kStackSize = 20000;
    static constexpr uint32_t kHeapSize = 20000;
    static constexpr uint32_t kLogLines = 100;
    static constexpr uint32_t kTickMs = 100;

    // Build on the GUI thread after the GUI system exists: it is looked up and connected here.
    ZephraGUIBridgeThread();
    ~ZephraGUIBridgeThread() override;

    int32_t onTimer(int32_t timerId, uint32_t count) override;
    // Initialises the thread with the sizes above.
    int32_t initializeBridge(const TMS::ParameterMap& parameters);

signals:
    void notifyMessageReceived(TMS::AbstractMessage message);
    // Named apart from the thread base's notifySystemInfoChanged, which it would hide.
    void systemInfoChanged();

protected:
    int32_t onChangeSystemInfo() override;
    int32_t onUserEvent(uint32_t bit) override;
    int32_t onReceiveMessage(const TMS::AbstractMessage& message) override;

private:
    int32_t handleDiagCommand(const TMS::AbstractMessage& message);
    static bool isGUIReadyReport(const TMS::AbstractMessage& message);
    int32_t markGUIReady();

    QObject* m_guiSystem = nullptr;
};

} // namespace ZEPHRA
