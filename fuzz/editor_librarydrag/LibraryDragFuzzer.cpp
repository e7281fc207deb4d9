// Untrusted bytes as what a library drag reads: the first line as a library item's title (titles
// come from preset files), the rest as the URL list of a drop. Any title must give one plain file
// name inside the drag's own folder, and a drop may only yield absolute ".tz8p" paths.
#include "editor/LibraryDragHelper.h"
#include "editor/ZephraEditorMimeData.h"
#include "support/ScratchFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A small preset to copy; the copies go below the scratch folder.
const QString& presetPath()
{
    static const QString path = [] {
        const QString folder = QString::fromStdString(FuzzSupport::scratchFolder("editor-librarydrag"));
        qputenv("TMPDIR", QFile::encodeName(folder));
        const QString preset = folder + QStringLiteral("/source.tz8p");
        QFile file(preset);
        check(file.open(QIODevice::WriteOnly));
        check(file.write("preset") == 6);
        return preset;
    }();
    return path;
}

void checkTitle(const QByteArray& titleBytes)
{
    const QString title = QString::fromUtf8(titleBytes.constData(), titleBytes.size());
    const QString name = ZEPHRA::LibraryDragHelper::dragFileName(title);
    check(!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."));
    check(!name.contains(QLatin1Char('/')) && !name.contains(QChar(0)));
    check(name.endsWith(QLatin1String(".tz8p")) && name.size() > 5);
    check(name.toUtf8().size() <= 255);

    QString folder;
    {
        ZEPHRA::ZephraEditorMimeData data;
        check(data.setTemporaryCopy(presetPath(), name) == 0);
        const QFileInfo copy(data.temporaryPath());
        check(copy.fileName() == name && copy.isFile());
        folder = copy.absolutePath();
        check(QFileInfo(folder).absolutePath() == QFileInfo(QDir::tempPath()).absoluteFilePath());
        check(data.urls().size() == 1 && data.urls().first().toLocalFile() == data.temporaryPath());
    }
    check(!QFileInfo::exists(folder));
}

void checkDrop(const QByteArray& uriList)
{
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList);
    for (const QString& file : ZEPHRA::LibraryDragHelper::libraryFilesOf(&data)) {
        const QFileInfo info(file);
        check(info.isAbsolute());
        check(info.suffix().toLower() == QLatin1String("tz8p"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int lineEnd = input.indexOf('\n');
    checkTitle(lineEnd < 0 ? input : input.left(lineEnd));
    checkDrop(lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1));
    return 0;
}
