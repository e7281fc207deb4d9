/*
 * Opens a project, checks its product and copies one text value out of its record; the first step
 * that fails ends the chain with an empty name.
 */
#include "editor/ProjectFileModel.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ProjectFile.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "klib/KVariant.h"

#include <QFile>
#include <QFileInfo>

namespace ZEPHRA {

QString projectModelName(const QString& projectPath)
{
    const QFileInfo file(projectPath);
    MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::ProjectFile project;
    KVariant value;
    // The folder and the bare file name go in separately: "/shows/a" gives "/shows" and "a".
    if (project.initialize(&fields, QFile::encodeName(file.absolutePath()).constData()) < 0
        || project.open(QFile::encodeName(file.fileName()).constData()) < 0
        || !project.archive().isProduct(ZephraProductInfo::getProductName())
        || project.getValue("Info/ProductSubName", nullptr, 0, value, 0) < 0 || value.getString() == nullptr)
        return QString();
    return QString::fromUtf8(value.getString());
}

} // namespace ZEPHRA
