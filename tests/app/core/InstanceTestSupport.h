#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the stand-in editor and reads its "key=value" lines.
class ProbeProcess {
public:
    ProbeProcess(const QString& runtimeFolder, bool stay);
    ~ProbeProcess();

    void start(const QStringList& arguments, const QString& workingDirectory = QString());
    // The value of the first line with that key, waiting for it; a null string when the process
    // ends or the time runs out first.
    QString waitFor(const QString& key, int timeoutMs = 10000);
    // The exit code, or -1 when the process does not end in time.
    int finish(int timeoutMs = 10000);
    // Ends the process at once, as a crash would.
    void kill();
    QString output() const { return m_Output; }

private:
    QString find(const QString& key) const;

    QProcess m_Process;
    QString m_Output;
};

QString probeProgram();
