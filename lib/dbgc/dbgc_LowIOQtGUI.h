#pragma once

#include "dbgc/dbgc_LowIO.h"

#include <QByteArray>
#include <QObject>

#include <mutex>

Q_DECLARE_INTERFACE(DBGC::IDebugConsoleLowIO, "IDebugConsoleLowIO")

namespace DBGC {

// The window console's channel: typed bytes arrive through onKeyInput on the GUI thread and are
// drained by the console on its own thread; output leaves as sendString, which Qt queues to the
// window when it is emitted on another thread.
class LowIOQtGUI : public QObject, public IDebugConsoleLowIO {
    Q_OBJECT
    Q_INTERFACES(DBGC::IDebugConsoleLowIO)
public:
    explicit LowIOQtGUI(QObject* parent = nullptr);
    ~LowIOQtGUI() override;

    // Closes, remembers the user and tells it onConnect at once; 0.
    int32_t open(IDebugConsoleLowIOCallback* user) override;
    // Forgets the user and the pending input; 0.
    int32_t close() override;
    // 0x80000000 without a user, a buffer or a length; else takes up to length pending bytes.
    int32_t read(char* buffer, uint32_t length, uint32_t* count) override;
    // 0x80000000 without a user; else emits the bytes.
    int32_t write(const char* data, uint32_t length, uint32_t* count) override;
    int32_t lastError() override { return 0; }
    // Tells the user onReceive; 0.
    int32_t process() override;

signals:
    void sendString(QByteArray data);

public slots:
    // With a user attached the bytes wait for the console, which is asked for service; without
    // one they are dropped.
    void onKeyInput(QByteArray data);

private:
    IDebugConsoleLowIOCallback* user() const;

    mutable std::mutex m_mutex;  // the user and the pending input: GUI thread and console thread
    IDebugConsoleLowIOCallback* m_user = nullptr;
    QByteArray m_pending;
};

} // namespace DBGC
