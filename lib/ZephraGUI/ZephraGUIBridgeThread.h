#pragma once

#include "TMS/AbstractMessage.h"
#include "TMS/AbstractThread.h"

#include <QMetaType>
#include <QObject>

#include <deque>
#include <mutex>

Q_DECLARE_METATYPE(TMS::AbstractMessage)

namespace ZEPHRA {

// "GUIBridge": carries what the other threads tell the console GUI into the GUI thread.
// Messages wait in a queue of the bridge's own, system-information changes leave as queued
// signals, user events become event flags of the GUI system, and diagnosis commands are answered
// here. Never touches a widget.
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
    // One per message queued; the GUI thread hands the message to the GUI system.
    void messageQueued();
    // Named apart from the thread base's notifySystemInfoChanged, which it would hide.
    void systemInfoChanged();

protected:
    int32_t onChangeSystemInfo() override;
    int32_t onUserEvent(uint32_t bit) override;
    int32_t onReceiveMessage(const TMS::AbstractMessage& message) override;

private slots:
    void deliverQueuedMessage();

private:
    int32_t handleDiagCommand(const TMS::AbstractMessage& message);
    static bool isGUIReadyReport(const TMS::AbstractMessage& message);
    int32_t markGUIReady();

    QObject* m_guiSystem = nullptr;
    // Not carried in the queued signal: Qt's event queue locks where the thread checker cannot
    // see, so a message copied on this task would look unordered against its reading there.
    std::mutex m_messagesMutex;
    std::deque<TMS::AbstractMessage> m_messages;
};

} // namespace ZEPHRA
