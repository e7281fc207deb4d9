/*
 * Captures the state of a project file and carries it through a text form and back. A stamp from
 * disk and one read from text compare field by field, so a round trip must keep all three values.
 * A size of -1 marks the invalid stamp, which both directions treat as the empty text.
 */
#include "editor/ProjectFileStamp.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDFTopBlock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace ZEPHRA {

namespace {

    // The id of the archive's top block; empty for a file that is no archive.
    QByteArray fileIdOf(const QString& path)
    {
        FILECACHE::FileAccessor file;
        FILECACHE::MBDFTopBlock top;
        if (file.open(QFile::encodeName(path).constData(), FILECACHE::FileAccessor::kReadOnly) < 0
            || top.read(file, true) < 0 || top.fileId() == nullptr)
            return QByteArray();
        // Copies the bytes, since the id belongs to a block that ends with this function.
        return QByteArray(reinterpret_cast<const char*>(top.fileId()), FILECACHE::MBDFTopBlock::kFileIdSize);
    }

} // namespace

ProjectFileStamp ProjectFileStamp::of(const QString& path)
{
    ProjectFileStamp stamp;
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return stamp;
    stamp.size = file.size();
    stamp.modifiedMs = file.lastModified().toMSecsSinceEpoch();
    // A file that is no archive still gets a valid stamp, with an empty id.
    stamp.fileId = fileIdOf(path);
    return stamp;
}

QString ProjectFileStamp::toText() const
{
    if (!isValid())
        return QString();
    return QStringLiteral("%1;%2;%3").arg(size).arg(modifiedMs).arg(QString::fromLatin1(fileId.toHex()));
}

ProjectFileStamp ProjectFileStamp::fromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    ProjectFileStamp stamp;
    bool sized = false;
    bool timed = false;
    // The empty text splits into one part and ends here; "2048;1000;" has three parts and gives a
    // valid stamp with an empty id.
    if (parts.size() != 3)
        return stamp;
    const qint64 size = parts[0].toLongLong(&sized);
    const qint64 modified = parts[1].toLongLong(&timed);
    if (!sized || !timed || size < 0)
        return stamp;
    stamp.size = size;
    stamp.modifiedMs = modified;
    stamp.fileId = QByteArray::fromHex(parts[2].toLatin1());
    return stamp;
}

} // namespace ZEPHRA
