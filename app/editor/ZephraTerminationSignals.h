#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace ZEPHRA {

// SIGTERM, SIGINT and SIGHUP (the session ends) reach the GUI thread as a Qt signal, so that the
// editor can end in order from wherever it is. The handler only writes the signal's number to a
// pipe, which the GUI thread watches. One watcher at a time; it puts the handlers that were
// there before back when it goes.
class ZephraTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit ZephraTerminationSignals(QObject* parent = nullptr);
    ~ZephraTerminationSignals() override;

    // False when the pipe or a handler could not be set up (a second watcher, for one): the
    // signals then end the process as they would without the editor's handling.
    bool isWatching() const { return m_Notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    static void onSignal(int signalNumber);
    void readPipe();
    void restoreHandlers();
    void closePipe();

    static constexpr int kSignalCount = 3;

    QSocketNotifier* m_Notifier = nullptr;
    struct sigaction m_Previous[kSignalCount] = {};
    int m_Installed = 0;
};

} // namespace ZEPHRA
