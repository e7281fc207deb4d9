#include "MMSFunc/mmsf_PrivateWorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace MMSFUNC {

namespace {

    // The folder's descriptor with its lock taken, or -1.
    int lockFolder(const QString& path, bool wait)
    {
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return -1;
        if (::flock(descriptor, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
            ::close(descriptor);
            return -1;
        }
        return descriptor;
    }

} // namespace

PrivateWorkFolder::PrivateWorkFolder(const char* prefix)
    : m_folder(QDir(QDir::tempPath()).filePath(QString::fromLatin1(prefix) + QStringLiteral("XXXXXX")))
{
    if (m_folder.isValid())
        m_locked = lockFolder(m_folder.path(), true);
}

PrivateWorkFolder::~PrivateWorkFolder()
{
    // Removed while still locked: a start in between never sees it unlocked and full.
    m_folder.remove();
    if (m_locked >= 0)
        ::close(m_locked);
}

std::string PrivateWorkFolder::path() const
{
    return QFile::encodeName(m_folder.path()).toStdString();
}

int PrivateWorkFolder::removeLeftovers()
{
    int removed = 0;
    const QFileInfoList entries = QDir(QDir::tempPath())
                                      .entryInfoList({ QString::fromLatin1(kExtraction) + QStringLiteral("*"),
                                                         QString::fromLatin1(kScenePaste) + QStringLiteral("*") },
                                          QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        // Another user's folder is theirs; one locked belongs to a run of a running editor.
        if (entry.ownerId() != ::getuid())
            continue;
        const int locked = lockFolder(entry.absoluteFilePath(), false);
        if (locked < 0)
            continue;
        if (QDir(entry.absoluteFilePath()).removeRecursively())
            ++removed;
        ::close(locked);
    }
    return removed;
}

} // namespace MMSFUNC
