/*
 * Decides at startup whether this process goes on as the editor or ends. The constructor records
 * the project argument, then checkStartup() refuses a bad file, tries the instance lock and either
 * becomes the running editor or passes its path to the one that is. The lock holder also owns the
 * hand-over server, whose signals raise the main window and forward project files.
 */
#include "core/ZephraApplication.h"

#include "core/InstanceLocation.h"
#include "core/ProjectFileCheck.h"
#include "core/ProjectHandOverClient.h"
#include "core/ProjectHandOverServer.h"
#include "core/SingleInstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QWidget>

namespace ZEPHRA {

namespace {

    // The visible main window, else any visible top-level window.
    QWidget* findMainWindow()
    {
        QWidget* fallback = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            // A QMainWindow wins at once, even when another visible window came earlier in the
            // list.
            if (qobject_cast<QMainWindow*>(widget))
                return widget;
            if (!fallback)
                fallback = widget;
        }
        return fallback;
    }

} // namespace

ZephraApplication::ZephraApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    installNativeEventFilter(&m_EventFilter);
    // QApplication has already taken its own options out of argc and argv, so argv[1] is the first
    // argument left over.
    if (argc > 1) {
        m_HasProjectArgument = true;
        const QString argument = QString::fromLocal8Bit(argv[1]);
        // An empty argument leaves the path empty but still counts as given, so checkStartup()
        // refuses it.
        if (!argument.isEmpty())
            m_ProjectFilePath = QFileInfo(argument).absoluteFilePath();
    }
    // Whoever starts the editor, from wherever: its data files lie beside the program.
    if (!QDir::setCurrent(QCoreApplication::applicationDirPath()))
        qWarning("ZephraApplication: cannot make the program's folder the working directory");
}

ZephraApplication::~ZephraApplication()
{
    // The server must go before the lock. Were the lock released first, a new editor could already
    // listen at the same path, and closing the old server would then remove the new editor's
    // socket file.
    delete m_HandOverServer;
    m_InstanceLock.reset();
    removeNativeEventFilter(&m_EventFilter);
}

bool ZephraApplication::checkStartup()
{
    // Checked before the instance lock, so a bad file is reported by the process that was given it
    // and never sent to the running editor.
    if (m_HasProjectArgument && !isAcceptableProjectFile(m_ProjectFilePath)) {
        QMessageBox::critical(nullptr, applicationName(), tr("Unsupported File!"), QMessageBox::Ok);
        return false;
    }
    if (isFirstInstance())
        return true;
    // Whether or not the running editor answers, this process ends.
    handProjectOver(
        InstanceLocation::handOverSocketPath(InstanceLocation::runtimeFolder()), m_ProjectFilePath, kHandOverTimeoutMs);
    return false;
}

bool ZephraApplication::isFirstInstance()
{
    const QString folder = InstanceLocation::runtimeFolder();
    if (folder.isEmpty()) {
        // Without a folder there is neither lock nor socket; the editor starts anyway, alone or
        // not.
        qWarning("ZephraApplication: no runtime folder; another editor cannot be detected");
        return true;
    }
    // Kept in the member because the lock lasts as long as this object does.
    if (!m_InstanceLock)
        m_InstanceLock = std::make_unique<SingleInstanceLock>(InstanceLocation::lockFilePath(folder));
    switch (m_InstanceLock->tryAcquire()) {
    case SingleInstanceLock::kHeldElsewhere:
        return false;
    case SingleInstanceLock::kUnavailable:
        qWarning("ZephraApplication: cannot create the instance lock; another editor cannot be detected");
        return true;
    case SingleInstanceLock::kAcquired:
        break;
    }
    // Reached only with the lock held. This matters because listen() removes whatever socket lies
    // at the path, which would cut off a running editor.
    if (!m_HandOverServer) {
        m_HandOverServer = new ProjectHandOverServer(this);
        connect(
            m_HandOverServer, &ProjectHandOverServer::activationRequested, this, &ZephraApplication::raiseMainWindow);
        connect(m_HandOverServer, &ProjectHandOverServer::projectFileReceived, this,
            &ZephraApplication::projectFileHandedOver);
        // A failure here costs the hand-over but not the start: the lock still keeps a second
        // editor out.
        if (!m_HandOverServer->listen(InstanceLocation::handOverSocketPath(folder)))
            qWarning("ZephraApplication: cannot listen for project files of a second start");
    }
    return true;
}

void ZephraApplication::raiseMainWindow()
{
    QWidget* window = findMainWindow();
    if (!window)
        return;
    // raise() alone does not bring a minimized window back.
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace ZEPHRA
