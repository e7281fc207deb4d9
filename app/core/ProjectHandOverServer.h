#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace ZEPHRA {

// The running editor's end of the hand-over: a local socket that only this user can reach.
// A second start connects, sends a project path (UTF-8, possibly empty) and closes. Each
// hand-over from this user asks for the main window; a path is passed on only when it is
// absolute and names an acceptable project file. Runs on the GUI thread.
class ProjectHandOverServer : public QObject {
    Q_OBJECT

public:
    // Longest path taken; a longer message is dropped.
    static constexpr int kMaxMessageBytes = 4096;
    // A connection that has not closed by then is dropped.
    static constexpr int kConnectionTimeoutMs = 2000;

    explicit ProjectHandOverServer(QObject* parent = nullptr);
    ~ProjectHandOverServer() override;

    // Listens at the path with user-only rights; a socket left behind there is removed first
    // (the caller holds the instance lock, so no other editor listens there).
    bool listen(const QString& socketPath);

signals:
    void activationRequested();
    void projectFileReceived(const QString& projectFilePath);

private:
    void acceptConnections();
    void receive(QLocalSocket* socket);

    QLocalServer* m_Server;
};

} // namespace ZEPHRA
