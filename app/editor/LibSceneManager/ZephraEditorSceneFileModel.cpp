/*
 * Lists scene files, project files and folders, and lets titles, comments and locks be changed
 * directly in the files. The base class's commonData, setCommonData and commonFlags cover what
 * file panes share, and the code here adds the lock, title, comment and date columns. The lock
 * number is kept in each row, supplied by loadEntries and renewed by setData, while the other
 * three are read from the file on each request. All file access for these columns runs through
 * readInfo and writeInfo.
 */
#include "editor/LibSceneManager/ZephraEditorSceneFileModel.h"

#include "editor/LibSceneManager/ManagerFontMetrics.h"
#include "editor/LibSceneManager/ManagerItemFile.h"
#include "editor/LibSceneManager/ManagerTimeStamp.h"
#include "klib/KVariant.h"

#include <QColor>
#include <QDateTime>
#include <QFontMetrics>

namespace ZEPHRA {

namespace {

    using ManagerItemFile::Kind;

    // The numbers serve as columns and as keys of readInfo and writeInfo, so they must stay in
    // step with m_columnTitles and the width samples.
    enum Column : int { kMark = 0, kFileName = 1, kTitle = 2, kLock = 3, kComment = 4, kDate = 5 };
    const QStringList kAllowedSuffixes = { QStringLiteral("tz8s"), QStringLiteral("tz8f") };

    // A null result also marks a column setData may not write through writeInfo, as with the date,
    // which readInfo gets by another route.
    const char* infoPath(int key)
    {
        switch (key) {
        case kTitle: return "Info/Title";
        case kLock: return "Info/Protect";
        case kComment: return "Info/Comment";
        default: return nullptr;
        }
    }

    // A value without a string becomes an empty text, since the pointer may be null.
    QString text(const KVariant& value)
    {
        const char* string = value.getString();
        return string != nullptr ? QString::fromUtf8(string) : QString();
    }

} // namespace

ZephraEditorSceneFileModel::ZephraEditorSceneFileModel(QObject* parent)
    : ZephraEditorAbstractFileModel(parent)
{
    m_nameFilters = QStringList { QStringLiteral("*.tz8s"), QStringLiteral("*.tz8f") };
    m_columnTitles = QStringList { QString(), QStringLiteral("FileName"), QStringLiteral("Title"), QString(),
        QStringLiteral("Comment"), QStringLiteral("Date") };
    m_dragColumn = kTitle;
    m_lockColumn = kLock;
}

KVariant ZephraEditorSceneFileModel::readInfo(const QFileInfo& file, int key)
{
    switch (key) {
    case kTitle:
    case kComment:
        return ManagerItemFile::readValue(file, Kind::Scene, infoPath(key));
    case kLock:
        return ManagerItemFile::readSceneProtect(file);
    case kDate: {
        const QString stamp = ManagerItemFile::readTimeStamp(file, Kind::Scene);
        // A file without a time stamp gives a default KVariant instead of a value holding an empty
        // text.
        return stamp.isEmpty() ? KVariant() : ManagerItemFile::textValue(stamp);
    }
    default:
        return KVariant();
    }
}

bool ZephraEditorSceneFileModel::writeInfo(const QFileInfo& file, const QVariant& value, int key)
{
    // The lock is stored as an integer, with anything toBool accepts reduced to 1 or 0; title and
    // comment are stored as text.
    if (key == kLock)
        return ManagerItemFile::writeValue(file, Kind::Scene, infoPath(key), KVariant(int32_t(value.toBool() ? 1 : 0)));
    if (key != kTitle && key != kComment)
        return false;
    return ManagerItemFile::writeValue(file, Kind::Scene, infoPath(key), ManagerItemFile::textValue(value.toString()));
}

// The result is 0 even when the write fails. The index must be in the lock column, because setData
// picks the value to write by column.
int32_t ZephraEditorSceneFileModel::toggleLock(const QModelIndex& index)
{
    setData(index, QVariant(isLocked(index) ? 0u : 1u), Qt::EditRole);
    return 0;
}

bool ZephraEditorSceneFileModel::loadEntries(bool topLevel)
{
    // The lambda works out the lock number of one file for rebuildRows; a file without a valid one
    // gets 0, which isLocked treats as unlocked.
    rebuildRows(topLevel, [](const QFileInfo& info) {
        const KVariant lock = readInfo(info, kLock);
        return lock.isValid() ? lock.getInteger() : 0;
    });
    return true;
}

bool ZephraEditorSceneFileModel::isLocked(const QModelIndex& index) const
{
    // The parameter hides the index() method, hence this->. Asking for DisplayRole also ends the
    // recursion, because data() calls isLocked only for BackgroundRole.
    const uint lock = data(this->index(index.row(), kLock), Qt::DisplayRole).toUInt();
    // 0 and 1 both mean unlocked and any other number, such as 2, means locked. This is the number
    // readSceneProtect gives, not the 1 or 0 that writeInfo stores.
    return lock != 0 && lock != 1;
}

QVariant ZephraEditorSceneFileModel::data(const QModelIndex& index, int role) const
{
    const FileEntry* entry = index.isValid() ? entryAt(index.row()) : nullptr;
    if (entry == nullptr)
        return QVariant();
    // Placed ahead of commonData so that a locked row is grey in every column, including those the
    // base class answers.
    if (role == Qt::BackgroundRole && isLocked(index))
        return QColor(QStringLiteral("#CCCCCC"));
    QVariant value;
    if (commonData(*entry, index.column(), role, value))
        return value;
    const bool textRole = role == Qt::DisplayRole || role == Qt::EditRole || role == SortRole;
    switch (index.column()) {
    case kLock:
        // Taken from the row and not from the file, so a lock changed on disk shows only after the
        // rows are rebuilt or the cell is written.
        return role == Qt::DisplayRole || role == SortRole ? QVariant(static_cast<uint>(entry->lockValue)) : QVariant();
    case kDate: {
        const QString stamp = text(readInfo(entry->info, kDate));
        if (role == SortRole)
            return managerSortDateTime(stamp);
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(stamp) : QVariant();
    }
    case kTitle:
    case kComment:
        // A file without the value shows an empty text (sorted before every stored one).
        return textRole ? QVariant(text(readInfo(entry->info, index.column()))) : QVariant();
    default:
        return QVariant();
    }
}

bool ZephraEditorSceneFileModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    FileEntry* entry = index.isValid() ? entryAt(index.row()) : nullptr;
    if (entry == nullptr)
        return false;
    bool handled = false;
    bool done = setCommonData(index, value, kAllowedSuffixes, handled);
    const int column = index.column();
    // A column that was not handled and has no info path keeps the result setCommonData gave.
    if (!handled && infoPath(column) != nullptr) {
        done = writeUnwatched([&] {
            const bool written = writeInfo(entry->info, value, column);
            // The lock column always shows what the file holds.
            if (column == kLock) {
                // This also runs after a failed write, so the row never keeps a lock the file did
                // not take. An invalid value falls back to 0 as in loadEntries.
                const KVariant lock = readInfo(entry->info, kLock);
                entry->lockValue = lock.isValid() ? lock.getInteger() : 0;
            }
            return written;
        });
    }
    // The empty role list tells views that any role may have changed, for example the background
    // along with the lock number.
    if (done)
        emit dataChanged(index, index, {});
    return done;
}

Qt::ItemFlags ZephraEditorSceneFileModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = commonFlags(index);
    if (index.column() != kTitle && index.column() != kComment)
        return flags;
    // Write permission is not asked: a write to a read-only scene fails and changes nothing.
    const QFileInfo info(data(index, EntryPathRole).toString());
    // Entries that isItemFile does not accept as scenes keep the common flags, and so do locked
    // scenes.
    return ManagerItemFile::isItemFile(info, Kind::Scene) && !isLocked(index) ? flags | Qt::ItemIsEditable : flags;
}

int sceneFileColumnWidth(int column)
{
    static const char* const kSamples[] = { nullptr, "WWFILENAMEWW", "WWTITLEWW", nullptr, "WWCOMMENTWW", "WWWW/WW/WWWW" };
    if (column == kMark)
        return 45;
    if (column == kLock)
        return 60;
    // Column has no count entry, so kDate is the upper bound and must be replaced here when a
    // column is added after it.
    if (column < 0 || column > kDate)
        return 0;
    return managerFontMetrics().horizontalAdvance(QLatin1String(kSamples[column]));
}

} // namespace ZEPHRA
