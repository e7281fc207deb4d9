/*
 * Runs the probe program as a child process and collects its standard output in m_Output. waitFor
 * and finish append what has arrived, and find searches the whole text again, so lines can be
 * asked for in any order, even after the process has ended. Between those calls nothing is read,
 * so output() is as recent as the last of them.
 */
#include "InstanceTestSupport.h"

#include <QDeadlineTimer>
#include <QFileInfo>

ProbeProcess::ProbeProcess(const QString& runtimeFolder, bool stay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // Removed explicitly, since the variable could be inherited from the environment of the test
    // run.
    if (stay)
        environment.insert("PROBE_STAY", "1");
    else
        environment.remove("PROBE_STAY");
    m_Process.setProcessEnvironment(environment);
    m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

ProbeProcess::~ProbeProcess()
{
    if (m_Process.state() != QProcess::NotRunning)
        kill();
}

void ProbeProcess::start(const QStringList& arguments, const QString& workingDirectory)
{
    if (!workingDirectory.isEmpty())
        m_Process.setWorkingDirectory(workingDirectory);
    m_Process.start(probeProgram(), arguments);
    m_Process.waitForStarted(10000);
}

QString ProbeProcess::find(const QString& key) const
{
    const QString prefix = key + "=";
    for (const QString& line : m_Output.split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return QString();
}

QString ProbeProcess::waitFor(const QString& key, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Reading comes before the deadline check, so even an expired deadline gets one look at
        // the output.
        m_Output += QString::fromUtf8(m_Process.readAllStandardOutput());
        const QString value = find(key);
        if (!value.isNull() || deadline.hasExpired())
            return value;
        if (m_Process.state() == QProcess::NotRunning) {
            // The process may have printed between the read above and its end, so the rest is
            // fetched before giving up.
            m_Output += QString::fromUtf8(m_Process.readAllStandardOutput());
            return find(key);
        }
        // Short waits let the loop notice the deadline or the end of the process.
        m_Process.waitForReadyRead(50);
    }
}

int ProbeProcess::finish(int timeoutMs)
{
    if (!m_Process.waitForFinished(timeoutMs))
        return -1;
    m_Output += QString::fromUtf8(m_Process.readAllStandardOutput());
    // The exit code means nothing after a crash or kill, so that gives -1 as a timeout does.
    return m_Process.exitStatus() == QProcess::NormalExit ? m_Process.exitCode() : -1;
}

void ProbeProcess::kill()
{
    m_Process.kill();
    m_Process.waitForFinished(10000);
}

QString probeProgram()
{
    return QString::fromUtf8(CORE_PROBE_PROGRAM);
}
