#pragma once

#include "ZephraCoreServices/ZephraStorageMountChecker.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct FswDirListing;

namespace ZEPHRA {

// Runs the storage scripts ("diskinfo.bat", "format.bat", "getLabel.bat", "eject.bat",
// "restart-recplay.bat") one at a time and reports each completion with onFinished (ids 1 to 5).
// Scripts are started by absolute path from the script folder with an argument vector, never
// through a shell. Lives on the GUI thread; completions arrive through its event loop.
class ZephraStorageOperator : public QObject {
    Q_OBJECT

public:
    enum CompletionId : int { kDiskInfo = 1, kFormat = 2, kLabel = 3, kEject = 4, kRestartRecPlay = 5 };
    // Exit code of a script that could not be started.
    static constexpr int kCannotRun = -100;

    explicit ZephraStorageOperator(QObject* parent = nullptr);
    ~ZephraStorageOperator() override;

    // The absolute folder of the scripts; the program's folder unless set.
    void setScriptFolder(const QString& folder);
    QString scriptFolder() const { return m_ScriptFolder; }

    int32_t getMountPoints(std::vector<ZephraStorageMountChecker::MountPoint>& points) const;
    // Keeps the folder listed while the script runs; 0x80000000 when it cannot be listed.
    int32_t readDiskInfo(const ZephraStorageMountChecker::MountPoint& point);
    // Only a mount point the checker lists, and a label of at most 11 letters, digits, blanks,
    // "-" or "_"; anything else is refused before a script starts.
    virtual int32_t formatStorage(const ZephraStorageMountChecker::MountPoint& point, const QString& label);
    int32_t readLabel(const ZephraStorageMountChecker::MountPoint& point);
    // 0x80000000 for an empty name, one with "/" or "..", a file that is not a regular executable
    // inside the script folder, or while a script runs. A missing script completes with kCannotRun.
    int32_t runScript(const QString& name, const QStringList& arguments);

    bool isLabelValid() const { return m_LabelValid; }
    const QString& label() const { return m_Label; }
    int32_t isDiskInfoValid() const { return m_DiskInfoValid; }
    uint32_t firstDiskValue() const { return m_FirstDiskValue; }
    uint32_t secondDiskValue() const { return m_SecondDiskValue; }

signals:
    void onFinished(int id, int exitCode, QProcess::ExitStatus exitStatus);

private slots:
    void errorOccurred(QProcess::ProcessError error);
    void finished(int exitCode, QProcess::ExitStatus exitStatus);

private:
    bool isRunnable(const QString& name) const;
    void closeListing();
    void complete(int exitCode, QProcess::ExitStatus exitStatus);
    void readDiskValues(const QByteArray& output, int exitCode, QProcess::ExitStatus exitStatus);

    QProcess* m_Process;
    QString m_ScriptFolder;
    QString m_ScriptName;
    bool m_LabelValid = false;
    QString m_Label;
    int32_t m_DiskInfoValid = 0;
    uint32_t m_FirstDiskValue = 0;
    uint32_t m_SecondDiskValue = 0;
    FswDirListing* m_Listing = nullptr;
};

} // namespace ZEPHRA
