/*
 * Puts the lock file and the hand-over socket side by side under one base name: folder "/tmp/x"
 * gives "/tmp/x/TROVEditorMutexName.lock" and the same name ending in ".socket", and callers rule
 * out an empty folder first.
 */
#include "core/InstanceLocation.h"

#include <QStandardPaths>

namespace ZEPHRA {

namespace {
    const char* const kInstanceName = "TROVEditorMutexName";
} // namespace

QString InstanceLocation::runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString InstanceLocation::lockFilePath(const QString& folder)
{
    return folder + QLatin1Char('/') + QLatin1String(kInstanceName) + QLatin1String(".lock");
}

QString InstanceLocation::handOverSocketPath(const QString& folder)
{
    return folder + QLatin1Char('/') + QLatin1String(kInstanceName) + QLatin1String(".socket");
}

} // namespace ZEPHRA
