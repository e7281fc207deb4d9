/*
 * Offers a dragged file as the URL of a private copy. The name is checked, a temporary folder made
 * and the file copied into it before the members and the URL are set, so a failure at any step
 * leaves the object as it was.
 */
#include "editor/ZephraEditorMimeData.h"

#include "editor/LibraryFileCopy.h"

#include <QDir>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>

#include <new>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    bool isPlainComponent(const QString& name)
    {
        return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
            && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
    }

} // namespace

ZephraEditorMimeData::ZephraEditorMimeData() = default;

// The folder's removal takes the copy with it when the drop target left it in place.
ZephraEditorMimeData::~ZephraEditorMimeData() = default;

int32_t ZephraEditorMimeData::setTemporaryCopy(const QString& filePath, const QString& fileName)
{
    if (!isPlainComponent(fileName))
        return kFailed;
    // An early return from here on removes the new folder again, along with a partly written copy.
    std::unique_ptr<QTemporaryDir> folder(
        new (std::nothrow) QTemporaryDir(QDir::tempPath() + QStringLiteral("/tz8-drag-XXXXXX")));
    if (!folder || !folder->isValid())
        return kFailed;
    const QString path = folder->filePath(fileName);
    if (LibraryFileCopy::copy(filePath, path) != 0)
        return kFailed;
    // Taking over the new folder deletes the one of an earlier call, with its copy.
    m_folder = std::move(folder);
    m_temporaryPath = path;
    setUrls(QList<QUrl>() << QUrl::fromLocalFile(path));
    return 0;
}

} // namespace ZEPHRA
