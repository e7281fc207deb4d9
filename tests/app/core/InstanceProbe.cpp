// A stand-in editor for the single-instance tests: runs the application object's start-up and
// reports on stdout what happened. With PROBE_STAY set, a first instance shows a main window
// behind another window and waits until a second start raises it.
#include "KeepPlatformScreens.h"
#include "core/ZephraApplication.h"

#include <QDir>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

void report(const char* key, const QString& value)
{
    std::printf("%s=%s\n", key, value.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    ZEPHRA::ZephraApplication app(argc, argv);
    keepPlatformScreensReachable();
    QCoreApplication::setApplicationName("TZ8 Editor");
    report("cwd", QDir::currentPath());
    report("path", app.projectFilePath());

    // Answers the message box of a refused start, as a user would.
    QTimer boxCloser;
    QObject::connect(&boxCloser, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            report("message", box->text());
            report("title", box->windowTitle());
            box->done(QMessageBox::Ok);
        }
    });
    boxCloser.start(20);

    const bool mayRun = app.checkStartup();
    report("startup", mayRun ? "1" : "0");
    if (!mayRun)
        return 3;
    if (!std::getenv("PROBE_STAY"))
        return 0;

    QMainWindow mainWindow;
    mainWindow.setWindowTitle("Untitled - TZ8 - TZ8 Editor");
    mainWindow.show();
    QWidget other;
    other.show();
    other.activateWindow();
    QObject::connect(&app, &ZEPHRA::ZephraApplication::projectFileHandedOver,
        [](const QString& path) { report("handed-over", path); });

    bool ready = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!ready && QApplication::activeWindow() == &other) {
            ready = true;
            report("ready", "1");
        } else if (ready && QApplication::activeWindow() == &mainWindow) {
            report("raised", "1");
            QCoreApplication::quit();
        }
    });
    poll.start(20);
    QTimer::singleShot(20000, [] { QCoreApplication::exit(4); });
    return app.exec();
}
