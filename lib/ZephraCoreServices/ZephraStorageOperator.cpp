/*
 * Runs one external script at a time through a single QProcess and turns its end into an
 * onFinished signal. A request goes through runScript, which remembers the script name; the
 * process signals lead to complete, which chooses the handling by that name. Values taken from the
 * output are stored before the signal is emitted, so a receiver can read them in its slot. The
 * directory listing opened for the disk information stays open until that script completes, is
 * refused, or the object is destroyed.
 */
#include "ZephraCoreServices/ZephraStorageOperator.h"

#include "fsw/fsw_api.h"
#include "klib/Report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int kLabelLimit = 11;
    const char* const kDiskInfoScript = "diskinfo.bat";
    const char* const kFormatScript = "format.bat";
    const char* const kLabelScript = "getLabel.bat";
    const char* const kEjectScript = "eject.bat";
    const char* const kRestartScript = "restart-recplay.bat";

    QString programFolder()
    {
        if (QCoreApplication::instance() != nullptr)
            return QCoreApplication::applicationDirPath();
        // Without an application object Qt cannot name the folder, so the link to the running
        // executable is resolved and its last part cut off: "/opt/app/bin/editor" gives
        // "/opt/app/bin".
        return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    }

    bool isSafeLabel(const QString& label)
    {
        if (label.size() > kLabelLimit)
            return false;
        // Only plain ASCII passes, so accented letters, quotes and path signs are refused; an
        // empty label passes.
        for (const QChar c : label) {
            const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_');
            if (!plain)
                return false;
        }
        return true;
    }

    // A script's positive failure code is reported negative, as the views expect.
    int negatedFailure(int exitCode, QProcess::ExitStatus exitStatus)
    {
        // Exit code 3 becomes -3; zero, codes already negative such as kCannotRun, and crashes
        // stay as they are.
        return exitStatus == QProcess::NormalExit && exitCode > 0 ? -exitCode : exitCode;
    }

} // namespace

ZephraStorageOperator::ZephraStorageOperator(QObject* parent)
    : QObject(parent)
    , m_Process(new QProcess(this))
    , m_ScriptFolder(programFolder())
{
    connect(m_Process, &QProcess::errorOccurred, this, &ZephraStorageOperator::errorOccurred);
    connect(m_Process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
        &ZephraStorageOperator::finished);
}

ZephraStorageOperator::~ZephraStorageOperator()
{
    // A script still running is not waited for: its completion has no one to go to.
    m_Process->disconnect(this);
    if (m_Process->state() != QProcess::NotRunning) {
        m_Process->kill();
        // The wait is limited to one second so that a process slow to die cannot block destruction
        // for good.
        m_Process->waitForFinished(1000);
    }
    closeListing();
}

void ZephraStorageOperator::setScriptFolder(const QString& folder)
{
    m_ScriptFolder = folder;
}

int32_t ZephraStorageOperator::getMountPoints(std::vector<ZephraStorageMountChecker::MountPoint>& points) const
{
    return ZephraStorageMountChecker::getInstance().getMountPoints(points);
}

int32_t ZephraStorageOperator::readDiskInfo(const ZephraStorageMountChecker::MountPoint& point)
{
    // A listing already held belongs to an earlier request. If that script still runs, runScript
    // refuses this one, and the earlier listing must then stay open.
    const bool opened = m_Listing == nullptr;
    if (opened && fsw_openDir(&m_Listing, point.folder.c_str()) < 0) {
        m_Listing = nullptr;
        return kFailed;
    }
    const int32_t result = runScript(kDiskInfoScript, { QString::fromStdString(point.folder) });
    // A listing opened for a script that never started would stay open until the next one.
    if (result < 0 && opened)
        closeListing();
    return result;
}

int32_t ZephraStorageOperator::formatStorage(const ZephraStorageMountChecker::MountPoint& point, const QString& label)
{
    std::vector<ZephraStorageMountChecker::MountPoint> points;
    ZephraStorageMountChecker::getInstance().getMountPoints(points);
    bool listed = false;
    // The point must equal a listed one in every field, so the format argument taken from it below
    // is one the checker supplied.
    for (const auto& known : points)
        listed = listed || known == point;
    if (!listed || !isSafeLabel(label))
        return kFailed;
    return runScript(kFormatScript, { QString::fromStdString(point.fourth), label });
}

int32_t ZephraStorageOperator::readLabel(const ZephraStorageMountChecker::MountPoint& point)
{
    return runScript(kLabelScript, { QString::fromStdString(point.folder) });
}

bool ZephraStorageOperator::isRunnable(const QString& name) const
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1String("..")))
        return false;
    const QFileInfo script(QDir(m_ScriptFolder).filePath(name));
    // exists() follows links, so a dangling link needs the second test: it goes on to the checks
    // below and is refused there, while a plainly missing file is let through.
    if (!script.exists() && !script.isSymLink())
        return true; // a missing script completes as one that cannot run
    // Both sides are compared with links resolved. The script folder may itself be a link, but a
    // link inside it that leads to another folder is refused.
    const QString folder = QDir(m_ScriptFolder).canonicalPath();
    return script.isFile() && script.isExecutable() && !folder.isEmpty()
        && QFileInfo(script.canonicalFilePath()).absolutePath() == folder;
}

int32_t ZephraStorageOperator::runScript(const QString& name, const QStringList& arguments)
{
    // The running test comes before m_ScriptName is overwritten, because complete still needs the
    // name of the running script.
    if (m_Process->state() != QProcess::NotRunning || !QDir::isAbsolutePath(m_ScriptFolder) || !isRunnable(name))
        return kFailed;
    m_ScriptName = name;
    m_Process->setWorkingDirectory(QDir::currentPath());
    // The 0 returned below only says the request was accepted; a failed start is reported through
    // errorOccurred.
    m_Process->start(QDir(m_ScriptFolder).filePath(name), arguments, QIODevice::ReadWrite);
    return 0;
}

void ZephraStorageOperator::errorOccurred(QProcess::ProcessError error)
{
    // A crash is completed here and its finished signal is skipped; read and write errors leave
    // the script running, so its finished signal completes it once.
    if (error == QProcess::FailedToStart)
        complete(kCannotRun, QProcess::NormalExit);
    else if (error == QProcess::Crashed)
        complete(-1, QProcess::CrashExit);
}

void ZephraStorageOperator::finished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (exitStatus == QProcess::NormalExit)
        complete(exitCode, exitStatus);
}

void ZephraStorageOperator::readDiskValues(const QByteArray& output, int exitCode, QProcess::ExitStatus exitStatus)
{
    // Cleared first, so a failed run leaves no values of an earlier one. The output "1200, 800"
    // gives 1200 and 800; fewer than two parts leave the values invalid, and further parts are
    // ignored.
    m_DiskInfoValid = 0;
    m_FirstDiskValue = 0;
    m_SecondDiskValue = 0;
    if (exitStatus != QProcess::NormalExit || exitCode != 0)
        return;
    const QList<QByteArray> parts = output.split(',');
    if (parts.size() < 2)
        return;
    m_FirstDiskValue = parts[0].trimmed().toUInt();
    m_SecondDiskValue = parts[1].trimmed().toUInt();
    m_DiskInfoValid = 1;
}

void ZephraStorageOperator::complete(int exitCode, QProcess::ExitStatus exitStatus)
{
    const QByteArray output = m_Process->readAllStandardOutput();
    // Copied because the eject branch starts another script, which overwrites m_ScriptName before
    // the report at the end.
    const QByteArray script = m_ScriptName.toUtf8();
    if (m_ScriptName == QLatin1String(kDiskInfoScript)) {
        readDiskValues(output, exitCode, exitStatus);
        // Closed before the signal, so that a receiver asking for the next disk information does
        // not find the old listing.
        closeListing();
        emit onFinished(kDiskInfo, exitCode, exitStatus);
    } else if (m_ScriptName == QLatin1String(kFormatScript)) {
        exitCode = negatedFailure(exitCode, exitStatus);
        emit onFinished(kFormat, exitCode, exitStatus);
    } else if (m_ScriptName == QLatin1String(kLabelScript)) {
        m_Label.clear();
        // Only a normal exit with code 0 yields a label; otherwise the cleared text stays.
        m_LabelValid = exitStatus == QProcess::NormalExit && exitCode == 0;
        if (m_LabelValid)
            m_Label = QString::fromUtf8(output);
        emit onFinished(kLabel, exitCode, exitStatus);
    } else if (m_ScriptName == QLatin1String(kEjectScript)) {
        emit onFinished(kEject, exitCode, exitStatus);
        // The restart script is asked for without testing the eject result, and its own completion
        // is reported separately.
        runScript(kRestartScript, {});
    } else if (m_ScriptName == QLatin1String(kRestartScript)) {
        exitCode = negatedFailure(exitCode, exitStatus);
        emit onFinished(kRestartRecPlay, exitCode, exitStatus);
    } else {
        K_DBGBRK();
    }
    // The order matters: a crash carries code -1 and a failed start kCannotRun, and both would
    // otherwise fall into the general error text.
    if (exitStatus == QProcess::CrashExit)
        reportErrorAt(__FILE__, __LINE__, "[E] StorageInfo::runScript - [%s] crashed!\n", script.constData());
    else if (exitCode == kCannotRun)
        reportErrorAt(__FILE__, __LINE__, "[E] StorageInfo::runScript - cannot run [%s]!\n", script.constData());
    else if (exitCode != 0)
        reportErrorAt(__FILE__, __LINE__, "[E] StorageInfo::runScript - [%s] error occurred [code=%d]!\n",
            script.constData(), exitCode);
}

void ZephraStorageOperator::closeListing()
{
    if (m_Listing != nullptr) {
        fsw_closeDir(m_Listing);
        // Reset to null so that a second call, as from the destructor, closes nothing twice.
        m_Listing = nullptr;
    }
}

} // namespace ZEPHRA
