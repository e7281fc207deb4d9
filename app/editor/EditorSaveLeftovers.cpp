/*
 * Clears away what an interrupted save left beside a project file, by handing its folder and file
 * name separately to MMSFUNC::ProjectFile.
 */
#include "editor/EditorSaveLeftovers.h"

#include "MMSFunc/mmsf_ProjectFile.h"
#include "editor/ZephraRunLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ZEPHRA {

int32_t removeLeftoversOfSave(const QString& projectFilePath)
{
    if (projectFilePath.isEmpty())
        return 0;
    const QFileInfo file(projectFilePath);
    if (!file.dir().exists())
        return 0;
    const int32_t removed = MMSFUNC::ProjectFile::removeSaveTemporaries(
        QFile::encodeName(file.absolutePath()).toStdString(), QFile::encodeName(file.fileName()).toStdString());
    // Nothing removed means no log line; a negative result is logged as a code, a positive one as
    // a count.
    if (removed != 0)
        writeRunLog(QStringLiteral("leftovers of an unfinished save of %1: %2")
                        .arg(file.absoluteFilePath(), removed < 0 ? resultCodeText(removed) : QString::number(removed)));
    return removed;
}

} // namespace ZEPHRA
