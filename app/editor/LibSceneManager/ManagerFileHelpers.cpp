/*
 * Works directly on the file system: finds free names, builds valid file names, copies entries and
 * removes them. A copy enters through copyRecursively, which refuses a missing source or a folder
 * going into its own tree; copyEntry then picks the routine for a link, folder or file, and
 * copyFolder calls back into copyEntry for its children. Files and links are made under a hidden
 * temporary name beside the destination and renamed into place last. copyToFreeName joins the name
 * search, the copy and the cleanup.
 */
#include "editor/LibSceneManager/ManagerFileHelpers.h"

#include "MMSFunc/mmsf_ItemFileName.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <limits>
#include <unistd.h>

namespace ZEPHRA {

namespace {

    constexpr qint64 kCopyChunkBytes = 64 * 1024;
    // A file system's longest name, in bytes.
    constexpr int kMaxFileNameBytes = 255;

    // A dangling link is an entry too: its name is taken.
    bool entryExists(const QFileInfo& info) { return info.exists() || info.isSymLink(); }

    // isDir() follows links, so a link to a folder would pass it alone. Here such a link counts as
    // a plain entry, which a file or link may replace but a folder is never merged into.
    bool isRealFolder(const QFileInfo& info) { return info.isDir() && !info.isSymLink(); }

    // A hidden sibling of the destination that is renamed over it once complete.
    QString siblingTemplate(const QFileInfo& destination)
    {
        // The sibling lies in the destination's own folder because rename() cannot cross file
        // systems; QTemporaryFile fills in the XXXXXX.
        return QDir(destination.absolutePath()).filePath(QLatin1Char('.') + destination.fileName() + QStringLiteral(".XXXXXX"));
    }

    bool renameOver(const QString& from, const QString& to)
    {
        // QFile::rename() would refuse an existing target, whereas the POSIX call replaces it in
        // one step.
        return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    }

    bool copyFileContents(QFile& in, QFile& out)
    {
        QByteArray chunk;
        while (!in.atEnd()) {
            chunk = in.read(kCopyChunkBytes);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                return false;
            // No data and no error although atEnd() was false, for instance on a file that shrank
            // meanwhile: without the break the loop would spin.
            if (chunk.isEmpty())
                break;
            if (out.write(chunk) != chunk.size())
                return false;
        }
        // flush() brings out write errors still waiting in the buffer, such as a full disk, before
        // the caller renames the copy over the old file.
        return in.error() == QFileDevice::NoError && out.flush();
    }

    bool copyFileOver(const QFileInfo& source, const QString& destinationPath)
    {
        const QFileInfo destination(destinationPath);
        // A folder is never replaced by a file: its contents would be lost.
        if (isRealFolder(destination) || !source.isFile())
            return false;
        QFile in(source.absoluteFilePath());
        if (!in.open(QIODevice::ReadOnly))
            return false;
        QTemporaryFile out(siblingTemplate(destination));
        // QTemporaryFile creates its file for the owner alone, so the source's permissions are set
        // before the copy takes the final name.
        if (!out.open() || !copyFileContents(in, out) || !out.setPermissions(in.permissions()))
            return false;
        out.close();
        if (!renameOver(out.fileName(), destination.absoluteFilePath()))
            return false;
        // Up to here an early return lets the destructor delete the temporary file; after the
        // rename the old name is no longer its own.
        out.setAutoRemove(false);
        return true;
    }

    bool copyLinkOver(const QFileInfo& source, const QString& destinationPath)
    {
        const QFileInfo destination(destinationPath);
        if (isRealFolder(destination))
            return false;
        QByteArray target(4096, '\0');
        const ssize_t length = ::readlink(QFile::encodeName(source.absoluteFilePath()).constData(), target.data(), target.size());
        // readlink() cuts silently and writes no terminator. A result that fills all 4096 bytes
        // may be a cut target and is refused, so 4095 bytes is the longest accepted.
        if (length <= 0 || length >= target.size())
            return false;
        target.truncate(static_cast<int>(length));
        // A free hidden name for the new link: reserved by a temporary file, then taken over.
        QTemporaryFile reserved(siblingTemplate(destination));
        if (!reserved.open())
            return false;
        const QByteArray linkPath = QFile::encodeName(reserved.fileName());
        reserved.close();
        // symlink() fails on an existing name, so the placeholder file has to go before the link
        // can take its name.
        if (::unlink(linkPath.constData()) != 0 || ::symlink(target.constData(), linkPath.constData()) != 0)
            return false;
        // The name now belongs to the link, so a failed rename unlinks it explicitly below instead
        // of leaving that to the destructor.
        reserved.setAutoRemove(false);
        if (renameOver(reserved.fileName(), destination.absoluteFilePath()))
            return true;
        ::unlink(linkPath.constData());
        return false;
    }

    bool copyEntry(const QFileInfo& source, const QString& destinationPath);

    bool copyFolder(const QFileInfo& source, const QString& destinationPath)
    {
        const QFileInfo destination(destinationPath);
        if (!isRealFolder(destination)) {
            // Anything but a real folder in the way fails the copy. mkdir() makes a single level,
            // so the parent must already exist.
            if (entryExists(destination) || !QDir(destination.absolutePath()).mkdir(destination.fileName()))
                return false;
        }
        // System makes the list include dangling links, which would otherwise be left out of the
        // copy without an error.
        const QFileInfoList children = QDir(source.absoluteFilePath())
                                           .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& child : children) {
            if (!copyEntry(child, QDir(destinationPath).filePath(child.fileName())))
                return false;
        }
        return true;
    }

    bool copyEntry(const QFileInfo& source, const QString& destinationPath)
    {
        // Links are tested first because isDir() and isFile() answer for the link's target.
        if (source.isSymLink())
            return copyLinkOver(source, destinationPath);
        if (source.isDir())
            return copyFolder(source, destinationPath);
        return copyFileOver(source, destinationPath);
    }

    bool isForbiddenInFileName(QChar character)
    {
        static const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
        return character.category() == QChar::Other_Control || kForbidden.contains(character);
    }

    // Drops whole characters from the end until the name with its suffix fits.
    void cutToFileNameLength(QString& stem, int suffixBytes)
    {
        // Every UTF-16 unit takes a byte at least: what lies beyond cannot fit anyway.
        if (stem.size() > kMaxFileNameBytes) {
            // This coarse cut keeps the loop below short, as that encodes the whole stem again for
            // each character it drops.
            stem.truncate(kMaxFileNameBytes);
            if (stem.at(stem.size() - 1).isHighSurrogate())
                stem.chop(1);
        }
        // With ".tz8p" (5 bytes) 250 bytes remain for the stem: 130 times "é" takes 260, so five
        // characters go and 125 stay. A surrogate pair goes as two units, never halved.
        while (!stem.isEmpty() && stem.toUtf8().size() + suffixBytes > kMaxFileNameBytes)
            stem.chop(stem.size() >= 2 && stem.at(stem.size() - 1).isLowSurrogate() ? 2 : 1);
    }

} // namespace

int32_t makeUniqueFolderName(const QString& folder, QString& name)
{
    const QDir dir(folder);
    QString candidate = name;
    // Each candidate starts from the given name, so counters do not pile up: with "Set" and "Set
    // (2)" taken, the result is "Set (3)".
    for (uint32_t n = 2; entryExists(QFileInfo(dir.filePath(candidate))) && n != 0; ++n)
        candidate = name + QStringLiteral(" (%1)").arg(n);
    name = candidate;
    return 0;
}

bool makeUniqueFileName(const QString& folder, QString& name, ManagerEntryKind kind)
{
    const QDir dir(folder);
    if (!entryExists(QFileInfo(dir.filePath(name))))
        return true;
    QString base = name;
    QString tail;
    const int firstDot = name.indexOf(QLatin1Char('.'));
    // A folder or a file without a dot keeps its whole name as the base: the folder "Set 1.5"
    // becomes "Set 1.5 (2)", the file "Set 1.5" becomes "Set 1 (2).5".
    if (kind == ManagerEntryKind::File && firstDot >= 0) {
        base = name.left(firstDot);
        tail = name.mid(name.lastIndexOf(QLatin1Char('.')));
    }
    // n wraps to 0 after 4294967295, which ends the search.
    for (uint32_t n = 2; n != 0; ++n) {
        const QString candidate = base + QStringLiteral(" (%1)").arg(n) + tail;
        if (!entryExists(QFileInfo(dir.filePath(candidate)))) {
            name = candidate;
            return true;
        }
    }
    return false;
}

bool copyRecursively(const QString& sourcePath, const QString& destinationPath)
{
    const QFileInfo source(sourcePath);
    if (!entryExists(source))
        return false;
    // The destination's parent is tested because the destination itself may not exist yet and
    // would then have no canonical path. Inside its own tree, a folder copy could meet its own
    // output while listing.
    if (isRealFolder(source) && liesInFolderTree(QFileInfo(destinationPath).absolutePath(), source.absoluteFilePath()))
        return false;
    return copyEntry(source, destinationPath);
}

QString copyToFreeName(const QString& sourcePath, const QString& folder, const QString& name, ManagerEntryKind kind)
{
    QString freeName = name;
    // The plain-name check comes first, since makeUniqueFileName already joins the name to the
    // folder's path.
    if (!MMSFUNC::isPlainFileName(freeName.toUtf8().constData()) || !makeUniqueFileName(folder, freeName, kind))
        return QString();
    const QString destination = QDir(folder).filePath(freeName);
    if (copyRecursively(sourcePath, destination))
        return destination;
    // The name was free: what a failed folder copy left there is its own.
    if (kind == ManagerEntryKind::Folder)
        removeManagerPath(destination);
    return QString();
}

bool liesInFolderTree(const QString& path, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (root.isEmpty() || resolved.isEmpty())
        return false;
    // The added slash keeps siblings apart: "/a/Lib2" starts with "/a/Lib" but not with "/a/Lib/".
    // The root "/" already ends with one.
    return resolved == root || resolved.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

bool removeManagerPath(const QString& path)
{
    const QFileInfo info(path);
    if (!entryExists(info))
        return false;
    // A link goes as a link: following it would empty or change its target.
    if (info.isSymLink())
        return ::unlink(QFile::encodeName(info.absoluteFilePath()).constData()) == 0;
    if (info.isDir())
        return QDir(info.absoluteFilePath()).removeRecursively();
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    QFile::setPermissions(path, permissions | QFileDevice::WriteOwner);
    if (QFile::remove(path))
        return true;
    QFile::setPermissions(path, permissions);
    return false;
}

QString titleFileName(const QString& title, const QString& suffix)
{
    // Through UTF-8: a lone surrogate, which no file name can hold, becomes "?" and so "_".
    const QByteArray utf8 = title.toUtf8();
    QString stem = QString::fromUtf8(utf8.constData(), utf8.size());
    for (QChar& character : stem) {
        if (isForbiddenInFileName(character))
            character = QLatin1Char('_');
    }
    const QString dottedSuffix = QLatin1Char('.') + suffix;
    cutToFileNameLength(stem, dottedSuffix.toUtf8().size());
    if (stem.isEmpty() || stem == QLatin1String(".") || stem == QLatin1String(".."))
        stem = QStringLiteral("_");
    return stem + dottedSuffix;
}

} // namespace ZEPHRA
