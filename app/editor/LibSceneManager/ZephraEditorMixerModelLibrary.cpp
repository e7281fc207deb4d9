/*
 * Presents the library presets of one console bank as a flat table and writes edits back to that
 * bank. Rows are read from m_cache, while edits, removals and file operations go to the bank's
 * list or through the cache's setters. setData drops unchanged values, sends the rest to the
 * matching writer, and reads the row again after a cell write. The list and the cache are
 * refreshed separately: rescan() makes the list read its bank again, and reload() then brings the
 * result into the rows.
 */
#include "editor/LibSceneManager/ZephraEditorMixerModelLibrary.h"

#include "MMSFunc/mmsf_ILibraryList.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "editor/LibSceneManager/ManagerBankFiles.h"
#include "editor/LibSceneManager/ManagerFontMetrics.h"
#include "editor/LibSceneManager/ManagerTimeStamp.h"
#include "editor/LibraryDragHelper.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>

namespace ZEPHRA {

namespace {

    // The lowest int32_t value, -2147483648. Results in this code are compared with 0 for success,
    // so any other value counts as failure.
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    // Columns that get an in-place editor through flags(). Mark, lock and rating are missing here
    // although setData accepts them too.
    bool isEditableColumn(int column)
    {
        using Model = ZephraEditorMixerModelLibrary;
        return column == Model::kTitle || column == Model::kCategory || column == Model::kIcon
            || column == Model::kColor || column == Model::kComment;
    }

    // Icon and colour are written alone; the item is opened around the write and always closed.
    int32_t writeInfoText(int32_t bank, const MMSFUNC::ListItemHandle& handle, const char* path, const QString& value)
    {
        MMSFUNC::ILibraryList* list = managerLibraryList(bank);
        if (list == nullptr || !handle.isValid() || list->openItem(handle) != 0)
            return kFailed;
        // The temporary UTF-8 array lives until the end of this statement, so its pointer must not
        // be kept for later use.
        const int32_t written = list->setInfoText(handle, path, nullptr, 0, value.toUtf8().constData(), 0);
        const int32_t closed = list->closeItem(handle);
        // A failed close counts as a failed write, even if setting the text succeeded.
        return written == 0 && closed == 0 ? 0 : kFailed;
    }

} // namespace

ZephraEditorMixerModelLibrary::ZephraEditorMixerModelLibrary(int32_t bank, QObject* parent)
    : ZephraEditorAbstractMixerModel(bank, parent)
{
    // One caption for each column, in the order of the column constants; a new column needs its
    // entry here and in the samples of libraryColumnWidth.
    m_headers = QStringList { QString(), QStringLiteral("Title"), QString(), QStringLiteral("Category"),
        QStringLiteral("Icon"), QStringLiteral("Color"), QStringLiteral("Rate"), QStringLiteral("Comment"),
        QStringLiteral("Date") };
    m_lockColumn = kLock;
    m_titleColumn = kTitle;
    m_cache.setBank(m_bank);
    m_cache.refresh(m_bank);
}

// Returns null for a row outside the cache. The pointer leads into m_cache, so it should not be
// held across a reload.
const LibraryItemCache* ZephraEditorMixerModelLibrary::itemAt(int row) const
{
    return row >= 0 && row < m_cache.rowCount() ? &m_cache.row(row) : nullptr;
}

bool ZephraEditorMixerModelLibrary::isLocked(const QModelIndex& index) const
{
    // Accepts an index of any column and looks up the lock cell of the same row. A row outside the
    // cache yields an empty QVariant, which converts to 0 and so reads as unlocked.
    return data(this->index(index.row(), kLock), Qt::DisplayRole).toUInt() != 0;
}

int32_t ZephraEditorMixerModelLibrary::removeItem(int row)
{
    const LibraryItemCache* item = itemAt(row);
    MMSFUNC::ILibraryList* list = managerLibraryList(m_bank);
    if (item == nullptr || !item->handle.isValid() || list == nullptr)
        return kFailed;
    // Removes the preset from the bank's list only; the cached row stays until reload().
    return list->removeItem(item->handle);
}

QString ZephraEditorMixerModelLibrary::folderPath() const
{
    return bankFolder(managerLibraryList(m_bank));
}

int ZephraEditorMixerModelLibrary::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent must report 0, as Qt's models require.
    return parent.isValid() ? 0 : m_cache.rowCount();
}

QVariant ZephraEditorMixerModelLibrary::data(const QModelIndex& index, int role) const
{
    const LibraryItemCache* item = index.isValid() ? itemAt(index.row()) : nullptr;
    if (item == nullptr)
        return QVariant();
    // These roles describe the whole preset and are answered before the column is looked at, so
    // each cell of a row gives the same answer.
    switch (role) {
    case FilePathRole:
        return bankFilePath(managerLibraryList(m_bank), item->handle);
    case ChTypeRole:
        return static_cast<uint>(item->channelType);
    case Qt::BackgroundRole:
        return item->protect != 0 ? QVariant(QColor(QStringLiteral("#CCCCCC"))) : QVariant();
    default:
        break;
    }
    switch (index.column()) {
    case kMark:
        return item->isSelected();
    case kTitle:
        return isTextRole(role) ? QVariant(textOf(item->title)) : QVariant();
    case kLock:
        return isTextRole(role) ? QVariant(static_cast<uint>(item->protect)) : QVariant();
    case kCategory:
        return isTextRole(role) ? QVariant(QString::fromUtf8(getLibraryCategoryName(item->category))) : QVariant();
    case kIcon:
        return isTextRole(role) ? QVariant(textOf(item->icon)) : QVariant();
    case kColor:
        return isTextRole(role) ? QVariant(textOf(item->colour)) : QVariant();
    case kRate:
        // The rating delegate edits nothing of a protected preset.
        if (role == Qt::EditRole)
            return static_cast<uint>(item->protect);
        return role == Qt::DisplayRole || role == SortRole ? QVariant(static_cast<uint>(item->rating)) : QVariant();
    case kComment:
        return isTextRole(role) ? QVariant(textOf(item->comment)) : QVariant();
    case kDate:
        // Sorting uses a converted date value, while display keeps the stored text.
        if (role == SortRole)
            return managerSortDateTime(textOf(item->timeStampText));
        return role == Qt::DisplayRole ? QVariant(textOf(item->timeStampText)) : QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags ZephraEditorMixerModelLibrary::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = rowFlags(index);
    if (index.column() == kMark)
        flags |= Qt::ItemIsUserCheckable;
    else if (isEditableColumn(index.column()) && !isLocked(index))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Tells setData whether the new value is already in place, so that an editor closed without a
// change causes no write to the bank. The row must be valid; setData checks that first.
bool ZephraEditorMixerModelLibrary::isShown(const QModelIndex& index, const QVariant& value) const
{
    const LibraryItemCache& item = m_cache.row(index.row());
    switch (index.column()) {
    case kMark:
        return value.toBool() == item.isSelected();
    case kLock:
        return value.toBool() == isLocked(index);
    case kCategory:
        // The editor supplies the category number while data() returns its name, so the number is
        // compared with the cached one. The default branch would compare a number with a name and
        // never find them equal.
        return static_cast<int32_t>(value.toUInt()) == item.category;
    case kRate:
        return value.toUInt() == data(index, Qt::DisplayRole).toUInt();
    default:
        return value.toString() == data(index, Qt::DisplayRole).toString();
    }
}

int32_t ZephraEditorMixerModelLibrary::writeCell(int row, int column, const QVariant& value)
{
    const LibraryItemCache& item = m_cache.row(row);
    // Title, comment and category are stored by one call, so the two that are not edited are
    // passed along from the cache. Editing the comment, for example, sends the cached title and
    // category key with it; leaving them out would overwrite them. The byte arrays are locals so
    // that their pointers stay valid during the call.
    const QByteArray title = column == kTitle ? value.toString().toUtf8() : textOf(item.title).toUtf8();
    const QByteArray comment = column == kComment ? value.toString().toUtf8() : textOf(item.comment).toUtf8();
    switch (column) {
    case kTitle:
    case kComment:
        return setLibraryItemInfo(
            m_bank, item.handle, title.constData(), comment.constData(), getLibraryCategoryKey(item.category));
    case kCategory:
        return setLibraryItemInfo(m_bank, item.handle, title.constData(), comment.constData(),
            getLibraryCategoryKey(static_cast<int32_t>(value.toUInt())));
    case kIcon:
        return writeInfoText(m_bank, item.handle, "Info/Icon", value.toString());
    case kColor:
        return writeInfoText(m_bank, item.handle, "Info/Color", value.toString());
    case kRate:
        return m_cache.setRating(row, static_cast<int32_t>(value.toUInt()));
    default:
        return kFailed;
    }
}

bool ZephraEditorMixerModelLibrary::setData(const QModelIndex& index, const QVariant& value, int)
{
    // Returns false for an unchanged value as well as for a bad index or the date column, so false
    // does not by itself mean that a write failed.
    if (!index.isValid() || itemAt(index.row()) == nullptr || index.column() == kDate || isShown(index, value))
        return false;
    const int row = index.row();
    int32_t result = 0;
    if (index.column() == kMark) {
        m_cache.row(row).setSelected(value.toBool());
        emit changeMarking(index);
    } else if (index.column() == kLock) {
        result = m_cache.setProtect(row, value.toBool() ? 1 : 0);
    } else {
        result = writeCell(row, index.column(), value);
        // The row shows what the bank stored, whether the write went through or not.
        MMSFUNC::ILibraryList* list = managerLibraryList(m_bank);
        if (list != nullptr)
            LibraryItemCacheListForManager::readItemInfo(*list, m_cache.row(row));
    }
    // Sent after a failed write too, so that the view redraws the cell from the model instead of
    // keeping the rejected text.
    emit dataChanged(index, index);
    return result == 0;
}

QMimeData* ZephraEditorMixerModelLibrary::mimeData(const QModelIndexList& indexes) const
{
    return dragData(indexes, ZephraEditorFileManagerMimeData::kLibraryItems, QStringLiteral("tz8p"), false);
}

// Touches the bank's list but not m_cache; the rows follow with reload(). A missing list and a
// failed read give the same error.
int32_t ZephraEditorMixerModelLibrary::rescan()
{
    MMSFUNC::ILibraryList* list = managerLibraryList(m_bank);
    return list != nullptr && list->reload() == 0 ? 0 : kFailed;
}

int32_t ZephraEditorMixerModelLibrary::reload()
{
    // The bank is handed over again so that the cache follows m_bank if it has changed since
    // construction.
    m_cache.setBank(m_bank);
    return m_cache.refresh(m_bank);
}

bool ZephraEditorMixerModelLibrary::canAccept(int count) const
{
    MMSFUNC::ILibraryList* list = managerLibraryList(m_bank);
    // Counts what the list holds, not the cached rows. The negative test comes before the cast,
    // which would turn -1 into a huge number, and the 64-bit sum cannot wrap. Reaching kMaxItems
    // exactly is still accepted.
    return list != nullptr && count >= 0
        && static_cast<uint64_t>(list->getItemCount()) + static_cast<uint64_t>(count) <= LibraryDragHelper::kMaxItems;
}

int32_t ZephraEditorMixerModelLibrary::copyFile(const QString& sourcePath, const QString& destinationPath)
{
    // QFile::copy does not overwrite, so an existing destination file makes this fail.
    return QFile::copy(sourcePath, destinationPath) ? 0 : kFailed;
}

// Stores dropped files one by one and keeps going after a failure. storedPaths gets one entry for
// each tz8p file, empty if storing failed, and none for other suffixes, so its positions may
// differ from those of entries. Dropping a.tz8p, b.txt and c.tz8p, with the last failing, appends
// the path of a and an empty string, and returns kFailed.
int32_t ZephraEditorMixerModelLibrary::dropFiles(
    const QList<ZephraEditorFileManagerMimeData::Entry>& entries, bool move, QStringList& storedPaths)
{
    bool failed = false;
    for (const ZephraEditorFileManagerMimeData::Entry& entry : entries) {
        const QFileInfo source(entry.sourcePath);
        if (source.suffix().toLower() != QLatin1String("tz8p"))
            continue;
        QString stored;
        const int32_t mode = move ? LibraryDragHelper::kMove : LibraryDragHelper::kCopy;
        if (LibraryDragHelper::storeLibraryFile(m_bank, source.absoluteFilePath(), mode, stored) != 0) {
            failed = true;
            stored.clear();
        }
        storedPaths.append(stored);
    }
    // Runs even after a failure, because other files of the same drop may have reached the bank.
    const bool rescanned = rescan() == 0;
    return failed || !rescanned ? kFailed : 0;
}

int32_t ZephraEditorMixerModelLibrary::toggleLock(const QModelIndex& index)
{
    const LibraryItemCache* item = itemAt(index.row());
    if (item == nullptr)
        return kFailed;
    m_cache.setProtect(index.row(), item->protect != 0 ? 0 : 1);
    // The given index may be of any column, so the lock cell's own index is built for the signal.
    // The parameter hides the index() method, hence this->.
    const QModelIndex lock = this->index(index.row(), kLock);
    emit dataChanged(lock, lock);
    return 0;
}

int libraryColumnWidth(int column)
{
    // The widest expected text of each column, measured in the manager's font. The null entries
    // belong to the mark and lock columns, which return fixed widths before the table is read.
    static const char* const kSamples[] = { nullptr, "WWTITLEWW", nullptr, "WWCATEGORYWW", "WWICONWW", "WWCOLORWW",
        "WWRATINGWW", "WWCOMMENT", "WWWW/WW/WW" };
    if (column == ZephraEditorMixerModelLibrary::kMark)
        return 45;
    if (column == ZephraEditorMixerModelLibrary::kLock)
        return 60;
    // Must stay ahead of the lookup: it keeps an unknown column from reading outside the array and
    // gives it width 0.
    if (column < 0 || column >= ZephraEditorMixerModelLibrary::kColumnCount)
        return 0;
    return managerFontMetrics().horizontalAdvance(QLatin1String(kSamples[column]));
}

} // namespace ZEPHRA
