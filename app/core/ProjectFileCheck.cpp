/*
 * Tests the suffix before touching the disk: "Show.TZ8F" can pass, while "show.tz8f.bak" fails
 * because just the last suffix counts.
 */
#include "core/ProjectFileCheck.h"

#include <QFileInfo>
#include <QString>

namespace ZEPHRA {

bool isAcceptableProjectFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    return file.suffix().toLower() == QLatin1String("tz8f") && file.exists() && file.isFile();
}

} // namespace ZEPHRA
