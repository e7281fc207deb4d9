#pragma once

#include "core/ZephraEventFilter.h"

#include <QApplication>
#include <QString>

#include <memory>

namespace ZEPHRA {

class ProjectHandOverServer;
class SingleInstanceLock;

// The editor's application object. It makes the program's folder the working directory
// (settings and data files are addressed relative to it); it lets one editor run per user and
// hands a project file named to a second start over to the running one.
class ZephraApplication : public QApplication {
    Q_OBJECT

public:
    // How long a second start waits for the running editor to take its project file.
    static constexpr int kHandOverTimeoutMs = 2000;

    // The first argument, if any, is the project file; a relative path is taken against the
    // working directory the process was started in, before that directory changes.
    ZephraApplication(int& argc, char** argv);
    ~ZephraApplication() override;

    // False when this process must end at once: the project file is not acceptable
    // ("Unsupported File!" is shown), or another editor runs (it is raised and given the file).
    bool checkStartup();

    const QString& projectFilePath() const { return m_ProjectFilePath; }

signals:
    // Connected by the editor's controller to its project loading.
    void fileOpen(QString projectFilePath);
    // A second start handed this project file over; the main window has been raised. The shell
    // asks whether to save first, then loads it.
    void projectFileHandedOver(QString projectFilePath);

private:
    bool isFirstInstance();
    void raiseMainWindow();

    ZephraEventFilter m_EventFilter;
    std::unique_ptr<SingleInstanceLock> m_InstanceLock;
    ProjectHandOverServer* m_HandOverServer = nullptr;
    QString m_ProjectFilePath;
    bool m_HasProjectArgument = false;
};

} // namespace ZEPHRA
