/*
 * Bridges the extraction's std::string interface to the manager's file helpers. Folders and the
 * returned name use the file system's encoding, whereas title and suffix are read as UTF-8.
 */
#include "editor/LibSceneManager/ManagerExtractionHelpers.h"

#include "editor/LibSceneManager/ManagerFileHelpers.h"

#include <QFile>

namespace ZEPHRA {

std::string ManagerExtractionHelpers::uniqueTitleFileName(
    const std::string& folder, const std::string& title, const std::string& suffix) const
{
    QString name = titleFileName(QString::fromStdString(title), QString::fromStdString(suffix));
    // An empty string tells the caller that no free name was found.
    if (!makeUniqueFileName(QFile::decodeName(folder.c_str()), name))
        return std::string();
    return QFile::encodeName(name).toStdString();
}

bool ManagerExtractionHelpers::copyContents(const std::string& sourceFolder, const std::string& destinationFolder) const
{
    return copyRecursively(QFile::decodeName(sourceFolder.c_str()), QFile::decodeName(destinationFolder.c_str()));
}

} // namespace ZEPHRA
