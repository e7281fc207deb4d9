/*
 * Answers a view's questions from the cached scenes of one bank and passes edits, locking, removal
 * and file storing on to that bank. Protection has one source, the display value of the lock cell:
 * stateAt reads it through data(), and isLocked, flags and toggleLock build on stateAt. setData
 * sends text and lock changes to the bank first and announces the cell only when they were
 * accepted, while check marks are set on the cached row alone. After removeItem, storeFileAt or
 * rescan the cached rows are out of date until reload runs.
 */
#include "editor/LibSceneManager/ZephraEditorMixerModelScene.h"

#include "MMSFunc/mmsf_ISceneList.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "editor/LibSceneManager/ManagerBankFiles.h"
#include "editor/LibSceneManager/ManagerFontMetrics.h"
#include "editor/LibSceneManager/ManagerTimeStamp.h"

#include <QColor>
#include <QFile>
#include <QFontMetrics>
#include <QRegularExpression>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

} // namespace

ZephraEditorMixerModelScene::ZephraEditorMixerModelScene(int32_t bank, QObject* parent)
    : ZephraEditorAbstractMixerModel(bank, parent)
{
    // One header per Column value in enum order; the mark and lock columns have no text.
    m_headers = QStringList { QString(), QStringLiteral("No."), QStringLiteral("Title"), QString(),
        QStringLiteral("Comment"), QStringLiteral("Date") };
    m_lockColumn = kLock;
    m_titleColumn = kTitle;
    reload();
}

// The pointer leads into m_cache, which reload refills, so it must not be kept across a reload.
const SceneItemCache* ZephraEditorMixerModelScene::itemAt(int row) const
{
    return row >= 0 && row < m_cache.rowCount() ? &m_cache.row(row) : nullptr;
}

// A row outside the cache makes data() return an invalid variant, which toUInt turns into 0 rather
// than failing.
uint ZephraEditorMixerModelScene::stateAt(int row) const
{
    return data(index(row, kLock), Qt::DisplayRole).toUInt();
}

// Any state besides the two named here counts as locked, whereas the grey background in data() is
// given for kProtected alone.
bool ZephraEditorMixerModelScene::isLocked(const QModelIndex& index) const
{
    const uint state = stateAt(index.row());
    return state != SceneItemCache::kNotStored && state != SceneItemCache::kUnprotected;
}

int32_t ZephraEditorMixerModelScene::removeItem(int row)
{
    const SceneItemCache* item = itemAt(row);
    MMSFUNC::ISceneList* list = managerSceneList(m_bank);
    // Tested before the empty number, so a missing list is a failure even for a number that holds
    // no scene.
    if (item == nullptr || list == nullptr)
        return kFailed;
    if (item->protectState == SceneItemCache::kNotStored)
        return 0;
    return list->removeItem(item->handle) == 0 ? 0 : kFailed;
}

QString ZephraEditorMixerModelScene::folderPath() const
{
    return bankFolder(managerSceneList(m_bank));
}

int ZephraEditorMixerModelScene::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : kRowCount;
}

QVariant ZephraEditorMixerModelScene::data(const QModelIndex& index, int role) const
{
    const SceneItemCache* item = index.isValid() ? itemAt(index.row()) : nullptr;
    if (item == nullptr)
        return QVariant();
    const bool stored = item->protectState != SceneItemCache::kNotStored;
    // An empty number has no file: no path, rather than the bank folder's.
    if (role == FilePathRole)
        return bankFilePath(managerSceneList(m_bank), item->handle);
    if (role == Qt::BackgroundRole)
        return item->protectState == SceneItemCache::kProtected ? QVariant(QColor(QStringLiteral("#CCCCCC")))
                                                                : QVariant();
    switch (index.column()) {
    case kMark:
        return role == Qt::CheckStateRole || role == Qt::EditRole ? QVariant(item->isSelected()) : QVariant();
    case kNumber:
        if (role == Qt::TextAlignmentRole)
            return static_cast<int>(Qt::AlignCenter);
        return isTextRole(role) ? QVariant(textOf(item->sceneKey)) : QVariant();
    case kTitle:
        return isTextRole(role) ? QVariant(textOf(item->title)) : QVariant();
    case kLock:
        return role == Qt::DisplayRole || role == SortRole ? QVariant(static_cast<uint>(item->protectState))
                                                           : QVariant();
    case kComment:
        return isTextRole(role) ? QVariant(textOf(item->comment)) : QVariant();
    case kDate: {
        // Sorting needs a date value, not its text. An empty number answers with an invalid
        // QDateTime here, but with an empty variant for the text roles.
        if (role == SortRole)
            return stored ? managerSortDateTime(managerTimeStampText(item->timeStamp())) : QDateTime();
        if (!stored || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return managerTimeStampText(item->timeStamp());
    }
    default:
        return QVariant();
    }
}

Qt::ItemFlags ZephraEditorMixerModelScene::flags(const QModelIndex& index) const
{
    // Title and comment need exactly the unprotected state, so protected scenes and empty numbers
    // both refuse typing.
    Qt::ItemFlags flags = rowFlags(index);
    if (index.column() == kMark)
        flags |= Qt::ItemIsUserCheckable;
    else if ((index.column() == kTitle || index.column() == kComment)
        && stateAt(index.row()) == SceneItemCache::kUnprotected)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// The role is ignored and the column alone picks the edit, which is why toggleLock can pass
// DisplayRole.
bool ZephraEditorMixerModelScene::setData(const QModelIndex& index, const QVariant& value, int)
{
    const int row = index.row();
    if (!index.isValid() || itemAt(row) == nullptr)
        return false;
    SceneItemCache& item = m_cache.row(row);
    switch (index.column()) {
    case kMark:
        if (value.toBool() == item.isSelected())
            return false;
        item.setSelected(value.toBool());
        emit changeMarking(index);
        break;
    case kTitle:
    case kComment: {
        const QString newText = value.toString();
        if (newText == data(index, Qt::DisplayRole).toString())
            return false;
        const bool title = index.column() == kTitle;
        // The bank takes title and comment in one call, so the text that is not being edited comes
        // from the cache. Changing title "A" to "B" beside comment "x" sends "B" and "x"; sending
        // only the edited one would lose the other.
        const QByteArray newTitle = (title ? newText : textOf(item.title)).toUtf8();
        const QByteArray newComment = (title ? textOf(item.comment) : newText).toUtf8();
        // Leaving before the cache is touched keeps the old text on show when the bank refuses the
        // write.
        if (setSceneItemText(m_bank, item.handle, newTitle.constData(), newComment.constData()) != 0)
            return false;
        (title ? item.title : item.comment) = textVariant(newText.toUtf8().constData());
        break;
    }
    case kLock:
        // The comparison comes first, so setProtect runs only for a real change. An empty number
        // is not locked, so a request to release it ends here without a write.
        if (value.toBool() == isLocked(index) || m_cache.setProtect(row, value.toBool() ? 1 : 0) != 0)
            return false;
        break;
    default:
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QMimeData* ZephraEditorMixerModelScene::mimeData(const QModelIndexList& indexes) const
{
    return dragData(indexes, ZephraEditorFileManagerMimeData::kSceneItems, QStringLiteral("tz8s"), true);
}

int32_t ZephraEditorMixerModelScene::storeFileAt(int row, const QString& sourcePath)
{
    // "B07" matches and its second capture "07" becomes number 7. The letter has to be present but
    // is not used further; "B7" and "b07" fail.
    static const QRegularExpression kNumberText(QStringLiteral("\\A([A-Z])(\\d{2})\\z"));
    const QRegularExpressionMatch match = kNumberText.match(data(index(row, kNumber), Qt::DisplayRole).toString());
    if (!match.hasMatch())
        return kFailed;
    return m_cache.storeFile(match.captured(2).toInt(), sourcePath);
}

int32_t ZephraEditorMixerModelScene::rescan()
{
    MMSFUNC::ISceneList* list = managerSceneList(m_bank);
    // Without a list there is nothing to rebuild, and the result is still 0.
    if (list != nullptr)
        list->reload();
    return 0;
}

int32_t ZephraEditorMixerModelScene::reload()
{
    // The bank has to be set before refresh, so that the rows are those of this model's bank.
    m_cache.setBank(m_bank);
    MMSFUNC::ListItemHandle newItem;
    return m_cache.refresh(newItem, nullptr);
}

int32_t ZephraEditorMixerModelScene::toggleLock(const QModelIndex& index)
{
    if (itemAt(index.row()) == nullptr)
        return kFailed;
    // Only an unprotected scene asks for true. A protected one asks for false, which differs from
    // isLocked and releases it; an empty number also asks for false, which equals isLocked and
    // changes nothing. The index must lie in the lock column, because setData would otherwise edit
    // whichever column it names.
    setData(index, QVariant(stateAt(index.row()) == SceneItemCache::kUnprotected), Qt::DisplayRole);
    return 0;
}

int sceneColumnWidth(int column)
{
    // The null samples belong to the mark and lock columns, which return fixed widths before the
    // array is read.
    static const char* const kSamples[] = { nullptr, "WWNUMBERWW", "WWTITLEWW", nullptr, "WWCOMMENTWW", "WWWW/WW/WW" };
    if (column == ZephraEditorMixerModelScene::kMark)
        return 45;
    if (column == ZephraEditorMixerModelScene::kLock)
        return 60;
    if (column < 0 || column >= ZephraEditorMixerModelScene::kColumnCount)
        return 0;
    return managerFontMetrics().horizontalAdvance(QLatin1String(kSamples[column]));
}

} // namespace ZEPHRA
