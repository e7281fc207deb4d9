/*
 * Sits between a pane's view and its model, sorting by the model's sort values and hiding rows
 * that lack the find text. With dynamic sorting off, a reload lets the source change first and
 * then invalidates the proxy if the row count moved. The PC proxy forwards folder, watch and lock
 * requests to whichever file model is the source at that moment. The mixer proxy holds two bank
 * models, listens to both from the start and shows the one set as source. Indexes from the view
 * are proxy indexes and must be mapped before a source model gets them.
 */
#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"

#include "editor/LibSceneManager/ZephraEditorAbstractFileModel.h"
#include "editor/LibSceneManager/ZephraEditorAbstractMixerModel.h"

#include <QFileInfo>

namespace ZEPHRA {

namespace {
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int kMarkColumn = 0;

    // Asks the file system anew at each call, from the path the row carries. A path that no longer
    // exists counts as no folder.
    bool isFolderRow(const QModelIndex& index)
    {
        return QFileInfo(index.data(ZephraEditorAbstractFileModel::EntryPathRole).toString()).isDir();
    }
} // namespace

ZephraEditorSortFilterModel::ZephraEditorSortFilterModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(false);
    // Matters only for sort values that are strings; numbers and dates compare by value.
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortRole(ZephraEditorAbstractFileModel::SortRole);
}

// Only stores the list: rows already filtered stay as they are until the filter runs again. With
// an empty list any find text hides all rows, because no column is left to match.
void ZephraEditorSortFilterModel::setFilterColumns(const QList<int>& columns)
{
    m_filterColumns = columns;
}

void ZephraEditorSortFilterModel::sort(int column, Qt::SortOrder order)
{
    // Returning here keeps the previous sort column and order in force. Column -1 does pass and,
    // as in any QSortFilterProxyModel, brings back the source order.
    if (column == kMarkColumn)
        return;
    QSortFilterProxyModel::sort(column, order);
}

// The base re-reads nothing and answers 0 with or without a source; the proxies with a model do
// the work in their overrides.
int32_t ZephraEditorSortFilterModel::reload()
{
    return 0;
}

QString ZephraEditorSortFilterModel::currentFolder() const
{
    const ZephraEditorAbstractFileModel* model = fileModel();
    return model != nullptr ? model->currentFolder() : QString();
}

bool ZephraEditorSortFilterModel::setFolder(const QString& path, bool resolve)
{
    ZephraEditorAbstractFileModel* model = fileModel();
    if (model == nullptr)
        return false;
    // The shortening changes its argument, so it works on a copy and the caller's path stays as
    // asked for.
    QString folder = path;
    if (resolve)
        ZephraEditorAbstractFileModel::resolveExistingFolder(folder);
    return model->setFolder(folder);
}

void ZephraEditorSortFilterModel::onTableDataChanged()
{
    emit tableDataChanged();
}

void ZephraEditorSortFilterModel::onChangeMarking(const QModelIndex& index)
{
    // Passed on as received, without mapFromSource().
    emit changeMarking(index);
}

bool ZephraEditorSortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // The page sets the find text as a fixed string; only its text counts here.
    const QString pattern = filterRegExp().pattern();
    if (pattern.isEmpty())
        return true;
    const QAbstractItemModel* model = sourceModel();
    if (model == nullptr)
        return false;
    // One matching column is enough: the find text "wash" keeps a row titled "Main Wash". The
    // pattern is compared as plain text, so a dot in it matches only a dot.
    for (int column : m_filterColumns) {
        const QString text = model->index(sourceRow, column, sourceParent).data(Qt::DisplayRole).toString();
        if (text.contains(pattern, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

ZephraEditorAbstractFileModel* ZephraEditorSortFilterModel::fileModel() const
{
    // Cast at each call, so the result follows setSourceModel(); it is null without a source or
    // with one of another type, which is why callers test it.
    return qobject_cast<ZephraEditorAbstractFileModel*>(sourceModel());
}

void ZephraEditorSortFilterModel::invalidateIfRowCountChanged(int count)
{
    // With 12 rows before and 11 now the mapping is rebuilt; with 12 and 12 it stays, and so does
    // the order on screen.
    if (sourceModel() != nullptr && sourceModel()->rowCount() != count)
        invalidate();
}

ZephraEditorSortFilterModelPCFile::ZephraEditorSortFilterModelPCFile(int nameColumn, QObject* page)
    : ZephraEditorSortFilterModel(page)
    , m_nameColumn(nameColumn)
{
}

int32_t ZephraEditorSortFilterModelPCFile::reload()
{
    ZephraEditorAbstractFileModel* model = fileModel();
    if (model == nullptr)
        return kFailed;
    // Must be read before refresh(); afterwards only the new count can be had.
    const int count = model->rowCount();
    model->refresh();
    invalidateIfRowCountChanged(count);
    return 0;
}

bool ZephraEditorSortFilterModelPCFile::cdUp()
{
    ZephraEditorAbstractFileModel* model = fileModel();
    return model != nullptr && model->cdUp();
}

bool ZephraEditorSortFilterModelPCFile::startWatching(bool notify)
{
    ZephraEditorAbstractFileModel* model = fileModel();
    return model != nullptr && model->startWatching(notify);
}

bool ZephraEditorSortFilterModelPCFile::stopWatching()
{
    ZephraEditorAbstractFileModel* model = fileModel();
    return model != nullptr && model->stopWatching();
}

int32_t ZephraEditorSortFilterModelPCFile::toggleLock(const QModelIndex& index)
{
    ZephraEditorAbstractFileModel* model = fileModel();
    if (model == nullptr)
        return kFailed;
    model->toggleLock(mapToSource(index));
    // Says only that there was a model to ask, not how the change went.
    return 0;
}

bool ZephraEditorSortFilterModelPCFile::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    if (fileModel() == nullptr)
        return false;
    // From here on each path has to reach startWatching(); a return added in between would leave
    // the folder unwatched.
    stopWatching();
    // The row, column and parent are mapped to the source as a proxy does; a proxy index must
    // never reach the source model.
    const bool dropped = QSortFilterProxyModel::dropMimeData(data, action, row, column, parent);
    startWatching(false);
    return dropped;
}

bool ZephraEditorSortFilterModelPCFile::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The proxy hands over source indexes, so m_nameColumn has to be a column number of the
    // source.
    if (left.column() == m_nameColumn) {
        const bool leftIsFolder = isFolderRow(left);
        if (leftIsFolder != isFolderRow(right)) {
            // The proxy inverts the answer for a descending sort, so this keeps folders first.
            return sortOrder() == Qt::AscendingOrder ? leftIsFolder : !leftIsFolder;
        }
    }
    // Reached by two folders, two files or another column: these compare by the sort role.
    return QSortFilterProxyModel::lessThan(left, right);
}

ZephraEditorSortFilterModelMixer::ZephraEditorSortFilterModelMixer(
    QObject* page, ZephraEditorAbstractMixerModel* bankA, ZephraEditorAbstractMixerModel* bankB)
    : ZephraEditorSortFilterModel(page)
    , m_bankModels { bankA, bankB }
{
    // Both banks are connected once, so a later change of source needs no new connections; signals
    // of the hidden bank reach the page too.
    for (ZephraEditorAbstractMixerModel* model : m_bankModels) {
        connect(model, &ZephraEditorAbstractMixerModel::changeMarking, this, &ZephraEditorSortFilterModel::onChangeMarking);
        connect(model, &ZephraEditorAbstractMixerModel::tableDataChanged, this,
            &ZephraEditorSortFilterModel::onTableDataChanged);
    }
    setSourceModel(bankA);
}

ZephraEditorAbstractMixerModel* ZephraEditorSortFilterModelMixer::mixerModel(int bank) const
{
    // Tested before the cast, since -1 would turn into a huge array index.
    return bank == 0 || bank == 1 ? m_bankModels[static_cast<size_t>(bank)] : nullptr;
}

QString ZephraEditorSortFilterModelMixer::currentFolder() const
{
    const ZephraEditorAbstractMixerModel* model = shownMixerModel();
    return model != nullptr ? model->folderPath() : QString();
}

ZephraEditorAbstractMixerModel* ZephraEditorSortFilterModelMixer::shownMixerModel() const
{
    return qobject_cast<ZephraEditorAbstractMixerModel*>(sourceModel());
}

} // namespace ZEPHRA
