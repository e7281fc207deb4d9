/*
 * Presents library preset files as table rows and writes edits back into the files. Most cells are
 * not cached here: data asks readInfo, which fetches the value from the file by its column number,
 * while the lock comes from the row's entry. Edits go through setData to writeInfo, and a
 * successful one is announced with dataChanged. A lock turns the row grey and takes the edit flag
 * from its cells.
 */
#include "editor/LibSceneManager/ZephraEditorLibraryFileModel.h"

#include "ZephraGUI/Service/LibraryItemCacheList.h"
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

    // The numbers serve both as columns and as keys for readInfo and writeInfo. The header titles
    // and the width samples are listed in this same order, so a new column has to be added to all
    // of them.
    enum Column : int { kMark = 0, kFileName = 1, kTitle = 2, kLock = 3, kCategory = 4, kIcon = 5, kColor = 6,
        kComment = 7, kDate = 8 };
    // Lies just past the last column, so it is a key for readInfo but never a cell.
    constexpr int kChTypeKey = 9;
    const QStringList kAllowedSuffixes = { QStringLiteral("tz8p"), QStringLiteral("tz8f") };

    // The parameter path of a stored text or integer key, null for the others.
    const char* infoPath(int key)
    {
        switch (key) {
        case kTitle: return "Info/Title";
        case kLock: return "Info/Protect";
        case kCategory: return "Info/Category";
        case kIcon: return "Info/Icon";
        case kColor: return "Info/Color";
        case kComment: return "Info/Comment";
        case kChTypeKey: return "Info/ChType";
        default: return nullptr;
        }
    }

    bool isTextRole(int role)
    {
        return role == Qt::DisplayRole || role == Qt::EditRole || role == ZephraEditorAbstractFileModel::SortRole;
    }

    // A value without a string gives an empty QString, so callers need no null test.
    QString text(const KVariant& value)
    {
        const char* string = value.getString();
        return string != nullptr ? QString::fromUtf8(string) : QString();
    }

} // namespace

ZephraEditorLibraryFileModel::ZephraEditorLibraryFileModel(QObject* parent)
    : ZephraEditorAbstractFileModel(parent)
{
    m_nameFilters = QStringList { QStringLiteral("*.tz8p"), QStringLiteral("*.tz8f") };
    m_columnTitles = QStringList { QString(), QStringLiteral("FileName"), QStringLiteral("Title"), QString(),
        QStringLiteral("Category"), QStringLiteral("Icon"), QStringLiteral("Color"), QStringLiteral("Comment"),
        QStringLiteral("Date") };
    m_dragColumn = kTitle;
    m_lockColumn = kLock;
}

// The date comes from the file's time stamp and not from a parameter. The channel type is stored
// as text and returned as its integer code; the other keys return the value as stored. An invalid
// KVariant means that nothing was found.
KVariant ZephraEditorLibraryFileModel::readInfo(const QFileInfo& file, int key)
{
    if (key == kDate) {
        const QString stamp = ManagerItemFile::readTimeStamp(file, Kind::LibraryPreset);
        return stamp.isEmpty() ? KVariant() : ManagerItemFile::textValue(stamp);
    }
    const char* path = infoPath(key);
    if (path == nullptr)
        return KVariant();
    const KVariant value = ManagerItemFile::readValue(file, Kind::LibraryPreset, path);
    if (key != kChTypeKey || !value.isValid())
        return value;
    return KVariant(getLibraryChTypeCode(text(value).toUtf8().constData()));
}

bool ZephraEditorLibraryFileModel::writeInfo(const QFileInfo& file, const QVariant& value, int key)
{
    // The lock is stored as an integer 1 or 0, the other writable keys as text. The date and the
    // channel type are refused further down.
    if (key == kLock)
        return ManagerItemFile::writeValue(file, Kind::LibraryPreset, infoPath(key), KVariant(int32_t(value.toBool() ? 1 : 0)));
    if (key != kTitle && key != kCategory && key != kIcon && key != kColor && key != kComment)
        return false;
    return ManagerItemFile::writeValue(file, Kind::LibraryPreset, infoPath(key), ManagerItemFile::textValue(value.toString()));
}

int32_t ZephraEditorLibraryFileModel::toggleLock(const QModelIndex& index)
{
    // setData ignores the role and takes the column from the index, so the caller must pass an
    // index of the lock column.
    setData(index, QVariant(isLocked(index) ? 0u : 1u), Qt::EditRole);
    return 0;
}

bool ZephraEditorLibraryFileModel::loadEntries(bool topLevel)
{
    // Gives rebuildRows the way to find a file's lock value; a file without one counts as 0,
    // unlocked.
    rebuildRows(topLevel, [](const QFileInfo& info) {
        const KVariant lock = readInfo(info, kLock);
        return lock.isValid() ? lock.getInteger() : 0;
    });
    return true;
}

bool ZephraEditorLibraryFileModel::isLocked(const QModelIndex& index) const
{
    // Goes through data with DisplayRole. data calls back here only for BackgroundRole, so the two
    // do not loop.
    return data(this->index(index.row(), kLock), Qt::DisplayRole).toUInt() != 0;
}

QVariant ZephraEditorLibraryFileModel::data(const QModelIndex& index, int role) const
{
    const FileEntry* entry = index.isValid() ? entryAt(index.row()) : nullptr;
    if (entry == nullptr)
        return QVariant();
    if (role == ChTypeRole) {
        const KVariant chType = readInfo(entry->info, kChTypeKey);
        return chType.isValid() ? QVariant(static_cast<uint>(chType.getInteger())) : QVariant();
    }
    // Tested before the common data, so the grey of a locked row wins over what commonData might
    // answer.
    if (role == Qt::BackgroundRole && isLocked(index))
        return QColor(QStringLiteral("#CCCCCC"));
    QVariant value;
    if (commonData(*entry, index.column(), role, value))
        return value;
    switch (index.column()) {
    case kLock:
        return role == Qt::DisplayRole || role == SortRole ? QVariant(static_cast<uint>(entry->lockValue)) : QVariant();
    case kCategory: {
        if (!isTextRole(role))
            return QVariant();
        // The file holds a category key whose code depends on the channel type, so both are
        // needed: key and type give the code, and the code gives the name shown.
        const KVariant chType = readInfo(entry->info, kChTypeKey);
        const KVariant category = readInfo(entry->info, kCategory);
        if (!chType.isValid() || !category.isValid())
            return QVariant();
        return QString::fromUtf8(
            getLibraryCategoryName(getLibraryCategoryCode(text(category).toUtf8().constData(), chType.getInteger())));
    }
    case kDate: {
        const QString stamp = text(readInfo(entry->info, kDate));
        // Sorts by the parsed date and time, because the stamp's text need not sort in order of
        // time.
        if (role == SortRole)
            return managerSortDateTime(stamp);
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(stamp) : QVariant();
    }
    case kTitle:
    case kIcon:
    case kColor:
    case kComment: {
        if (!isTextRole(role))
            return QVariant();
        const KVariant stored = readInfo(entry->info, index.column());
        return stored.isValid() ? QVariant(text(stored)) : QVariant();
    }
    default:
        return QVariant();
    }
}

bool ZephraEditorLibraryFileModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    FileEntry* entry = index.isValid() ? entryAt(index.row()) : nullptr;
    if (entry == nullptr)
        return false;
    bool handled = false;
    bool done = setCommonData(index, value, kAllowedSuffixes, handled);
    const int column = index.column();
    if (column == kCategory) {
        // The category combo commits a numeric code, while the file stores the key text, so it is
        // converted before writing.
        const QString key = QString::fromUtf8(getLibraryCategoryKey(static_cast<int32_t>(value.toUInt())));
        done = writeUnwatched([&] { return writeInfo(entry->info, key, kCategory); });
    } else if (!handled && infoPath(column) != nullptr && column != kChTypeKey) {
        done = writeUnwatched([&] {
            const bool written = writeInfo(entry->info, value, column);
            // The lock column always shows what the file holds.
            if (column == kLock) {
                // Reads the lock back even after a failed write, so the entry that isLocked relies
                // on follows the file and not the wish.
                const KVariant lock = readInfo(entry->info, kLock);
                entry->lockValue = lock.isValid() ? lock.getInteger() : 0;
            }
            return written;
        });
    }
    // The empty role list tells views that all roles of the cell may have changed.
    if (done)
        emit dataChanged(index, index, {});
    return done;
}

Qt::ItemFlags ZephraEditorLibraryFileModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = commonFlags(index);
    // Only these five columns gain the edit flag here; the mark, file name, lock and date columns
    // keep what commonFlags gives.
    const int column = index.column();
    if (column != kTitle && column != kCategory && column != kIcon && column != kColor && column != kComment)
        return flags;
    const QFileInfo info(data(index, EntryPathRole).toString());
    // All three conditions must hold: a writable file, a real library preset and no lock.
    const bool editable = info.isWritable() && ManagerItemFile::isItemFile(info, Kind::LibraryPreset) && !isLocked(index);
    return editable ? flags | Qt::ItemIsEditable : flags;
}

int libraryFileColumnWidth(int column)
{
    static const char* const kSamples[] = { nullptr, "WWFILENAMEWW", "WWTITLEWW", nullptr, "WWCATEGORYWW", "WWICONWW",
        "WWCOLORWW", "WWCOMMENTWW", "WWWW/WW/WWWW" };
    // The two fixed widths are returned first because their samples are null, and the range test
    // then keeps the array index valid. A column outside the table gets 0.
    if (column == kMark)
        return 45;
    if (column == kLock)
        return 60;
    if (column < 0 || column > kDate)
        return 0;
    return managerFontMetrics().horizontalAdvance(QLatin1String(kSamples[column]));
}

} // namespace ZEPHRA
