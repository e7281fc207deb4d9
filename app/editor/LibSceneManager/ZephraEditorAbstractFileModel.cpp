/*
 * Holds the entries of one folder as table rows, watches that folder and carries out renames and
 * drops in it. A change on disk only emits tableDataChanged; the rows stay as they are until
 * refresh calls the virtual loadEntries, which does nothing here and which a subclass can
 * implement with rebuildRows. Renames, drops and writeUnwatched stop the watcher before they write
 * and start it afterwards, so that they raise no change notice of their own. An empty current
 * folder stands for the drive list, where nothing is watched and drops are refused.
 */
#include "editor/LibSceneManager/ZephraEditorAbstractFileModel.h"

#include "MMSFunc/mmsf_ItemFileName.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "editor/LibSceneManager/ManagerConsoleSource.h"
#include "editor/LibSceneManager/ManagerFileHelpers.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerMimeData.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemWatcher>
#include <QPixmap>
#include <QStandardPaths>

#include <new>

namespace ZEPHRA {

namespace {

    const QString kLockPicture = QStringLiteral(":/Service/Scene/scn_title_lock");

    // Canonical when the path exists, else cleaned and absolute.
    QString resolvedPath(const QString& path)
    {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        // canonicalFilePath() is empty for a missing path; the fallback still gives a text that
        // isSameOrBelow can compare.
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    }

    bool isSameOrBelow(const QString& path, const QString& root)
    {
        if (path.compare(root, Qt::CaseInsensitive) == 0)
            return true;
        // The closing slash makes whole components match: "/data/user2" is not below "/data/user".
        // A root such as "C:/" already ends with one.
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        return path.startsWith(prefix, Qt::CaseInsensitive);
    }

    // exists() follows links and is false for a link whose target is gone, yet that link still
    // occupies its name.
    bool entryExists(const QFileInfo& info) { return info.exists() || info.isSymLink(); }

    // isDir() is also true for a link to a folder; such links must not be handled as folder trees.
    bool isRealFolder(const QFileInfo& info) { return info.isDir() && !info.isSymLink(); }

    QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

} // namespace

// Starts in the documents folder without a watcher; watching begins with setFolder, a successful
// move in cdUp or a direct startWatching call.
ZephraEditorAbstractFileModel::ZephraEditorAbstractFileModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_currentFolder(documentsFolder())
    , m_iconProvider(new QFileIconProvider)
{
}

ZephraEditorAbstractFileModel::~ZephraEditorAbstractFileModel()
{
    // The icon provider is no QObject child and has to be deleted here, while a remaining watcher
    // goes with its parent, this model.
    delete m_iconProvider;
}

int32_t ZephraEditorAbstractFileModel::toggleLock(const QModelIndex&)
{
    return 0;
}

bool ZephraEditorAbstractFileModel::refresh()
{
    return loadEntries(m_currentFolder.isEmpty());
}

bool ZephraEditorAbstractFileModel::loadEntries(bool)
{
    return true;
}

bool ZephraEditorAbstractFileModel::isLocked(const QModelIndex&) const
{
    return false;
}

bool ZephraEditorAbstractFileModel::setFolder(const QString& path)
{
    if (!m_currentFolder.isEmpty() && !QFileInfo(path).isDir())
        return false;
    if (isInsideUserData(path))
        return false;
    m_currentFolder = path;
    // The folder is set before the notice goes out, so a receiver that calls refresh loads the new
    // one.
    startWatching(true);
    return true;
}

bool ZephraEditorAbstractFileModel::resolveExistingFolder(QString& path)
{
    if (path.isEmpty())
        return false;
    // Drops trailing parts until a folder can be shown. If only "C:\Shows" exists of
    // "C:\Shows\Old\May", two parts are removed, path becomes "C:\Shows" and the result is true.
    // When the full path fits, the result is false, though path then has native separators.
    QStringList parts = QDir::toNativeSeparators(path).split(QDir::separator());
    const int fullCount = parts.size();
    while (!parts.isEmpty()) {
        QString candidate = parts.join(QDir::separator());
        // The last remaining part needs its separator: "C:" alone means the drive's current
        // folder, and the empty first part of a Unix path becomes "/".
        if (parts.size() == 1)
            candidate += QDir::separator();
        if (QFileInfo(candidate).isDir() && !isInsideUserData(candidate)) {
            path = candidate;
            return parts.size() != fullCount;
        }
        parts.removeLast();
    }
    path = documentsFolder();
    return true;
}

bool ZephraEditorAbstractFileModel::cdUp()
{
    if (m_currentFolder.isEmpty())
        return false;
    QDir folder(m_currentFolder);
    // A root has no parent, so the call only reloads the rows.
    if (folder.isRoot())
        return refresh();
    // The pane stays where it is when the parent is missing or belongs to the user data. The
    // result is true here as well, so it does not tell whether the folder changed.
    if (!folder.cdUp() || isInsideUserData(folder.absolutePath()))
        return true;
    m_currentFolder = folder.absolutePath();
    startWatching(true);
    return true;
}

bool ZephraEditorAbstractFileModel::startWatching(bool notify)
{
    // Removing the old watcher first keeps at most one alive and ends notices for the previous
    // folder.
    stopWatching();
    if (!m_currentFolder.isEmpty()) {
        m_watcher = new (std::nothrow) QFileSystemWatcher(this);
        if (m_watcher == nullptr)
            return false;
        m_watcher->addPath(m_currentFolder);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ZephraEditorAbstractFileModel::onDirectoryUpdated);
    }
    // The notice is sent at the top level too, where no watcher is made. After a failed allocation
    // above it is not sent.
    if (notify)
        emit tableDataChanged();
    return true;
}

// The result tells whether a watcher was running; dropMimeData uses it to restore the state it
// found.
bool ZephraEditorAbstractFileModel::stopWatching()
{
    if (m_watcher == nullptr)
        return false;
    m_watcher->disconnect(this);
    delete m_watcher;
    m_watcher = nullptr;
    return true;
}

void ZephraEditorAbstractFileModel::onDirectoryUpdated(const QString&)
{
    emit tableDataChanged();
}

bool ZephraEditorAbstractFileModel::renameEntry(int row, const QString& newName, const QStringList& allowedSuffixes)
{
    FileEntry* entry = entryAt(row);
    if (entry == nullptr || !MMSFUNC::isPlainFileName(newName.toUtf8().constData()))
        return false;
    // The folder is taken from the entry itself, so the renamed entry stays beside its old place.
    QDir folder = entry->info.absoluteDir();
    const QFileInfo renamed(folder.filePath(newName));
    stopWatching();
    // A rename never replaces another entry.
    if (entryExists(renamed) || !folder.rename(entry->info.fileName(), newName)) {
        startWatching(false);
        return false;
    }
    // The row takes the new path at once, because the unwatched rename triggers no reload.
    entry->info = QFileInfo(renamed.absoluteFilePath());
    // A file whose new suffix is not allowed no longer belongs in the list, so the change is
    // announced for a reload: with only "tz8s" allowed, renaming "a.tz8s" to "a.txt" does this.
    // Folders never leave this way. The allowed suffixes must be in lower case, since the file's
    // suffix is lowered before the comparison.
    const bool leavesPane = entry->info.isFile() && !allowedSuffixes.contains(entry->info.suffix().toLower());
    startWatching(leavesPane);
    return true;
}

bool ZephraEditorAbstractFileModel::isInsideUserData(const QString& path)
{
    const QString userData = QString::fromStdString(ZephraProductInfo::getInstance().getDataFolder(0, 0));
    // Without a known data folder nothing is held back.
    if (userData.isEmpty())
        return false;
    return isSameOrBelow(resolvedPath(path), resolvedPath(userData));
}

bool ZephraEditorAbstractFileModel::removePath(const QString& path)
{
    return removeManagerPath(path);
}

int ZephraEditorAbstractFileModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(m_entries.size());
}

int ZephraEditorAbstractFileModel::columnCount(const QModelIndex&) const
{
    return m_columnTitles.size();
}

QVariant ZephraEditorAbstractFileModel::data(const QModelIndex&, int) const
{
    return QVariant();
}

QVariant ZephraEditorAbstractFileModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columnTitles.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_columnTitles.at(section);
    // An unset lock column is -1 and matches no section, since negative sections were turned away
    // above.
    if (role == Qt::BackgroundRole && section == m_lockColumn)
        return QPixmap(kLockPicture);
    return QVariant();
}

Qt::ItemFlags ZephraEditorAbstractFileModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index);
}

Qt::DropActions ZephraEditorAbstractFileModel::supportedDropActions() const
{
    // Link is offered although no link is ever made: planDrop turns it into a copy or a move, or
    // refuses it.
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

QMimeData* ZephraEditorAbstractFileModel::mimeData(const QModelIndexList& indexes) const
{
    QList<ZephraEditorFileManagerMimeData::Entry> entries;
    for (const QModelIndex& index : indexes) {
        // A selected row brings one index per column; taking the drag column alone gives one entry
        // per row. While that column is unset (-1), nothing can be dragged.
        if (!index.isValid() || index.column() != m_dragColumn)
            continue;
        // The path comes from the virtual data(), so a subclass has to answer EntryPathRole, for
        // instance through commonData.
        const QString path = data(index, EntryPathRole).toString();
        entries.append({ path, QFileInfo(path).fileName(), false });
    }
    // Qt's views start no drag when the mime data is null.
    if (entries.isEmpty())
        return nullptr;
    auto* mimeData = new (std::nothrow) ZephraEditorFileManagerMimeData;
    if (mimeData != nullptr)
        mimeData->setItems(ZephraEditorFileManagerMimeData::kPCFiles, entries);
    return mimeData;
}

ZephraEditorAbstractFileModel::DropPlan ZephraEditorAbstractFileModel::planDrop(
    const ZephraEditorFileManagerMimeData& data, Qt::DropAction action, int row, const QModelIndex& parent) const
{
    // A new plan is Refused, so each early return below refuses the drop.
    DropPlan plan;
    if (m_currentFolder.isEmpty())
        return plan;
    plan.targetFolder = QFileInfo(m_currentFolder).absoluteFilePath();
    // Qt reports a drop onto a row as its parent index; the manager's proxy passes it as the row.
    const FileEntry* target = entryAt(row >= 0 ? row : (parent.isValid() ? parent.row() : -1));
    // A drop onto a file or outside the rows goes into the current folder; only a folder row
    // redirects it.
    const bool ontoFolder = target != nullptr && target->info.isDir();
    if (ontoFolder)
        plan.targetFolder = target->info.absoluteFilePath();
    const int kind = data.kind();
    if (kind < ZephraEditorFileManagerMimeData::kPCFiles || kind > ZephraEditorFileManagerMimeData::kSceneItems)
        return plan;
    const bool pcEntries = kind == ZephraEditorFileManagerMimeData::kPCFiles;
    // PC entries move only onto a folder row, by Move or Link alike, and are refused elsewhere in
    // the pane; Copy works in both places. Console items follow Copy and Move as given, and a Link
    // of them becomes a copy. Any other action leaves the plan refused.
    switch (action) {
    case Qt::CopyAction:
        plan.mode = DropMode::Copy;
        break;
    case Qt::MoveAction:
        plan.mode = pcEntries && !ontoFolder ? DropMode::Refused : DropMode::Move;
        break;
    case Qt::LinkAction:
        plan.mode = !pcEntries ? DropMode::Copy : (ontoFolder ? DropMode::Move : DropMode::Refused);
        break;
    default:
        break;
    }
    return plan;
}

bool ZephraEditorAbstractFileModel::canDropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent) const
{
    const auto* dragData = qobject_cast<const ZephraEditorFileManagerMimeData*>(data);
    if (dragData == nullptr)
        return false;
    const DropPlan plan = planDrop(*dragData, action, row, parent);
    if (plan.mode == DropMode::Refused)
        return false;
    bool possible = false;
    for (const ZephraEditorFileManagerMimeData::Entry& entry : dragData->entries()) {
        // One locked entry refuses the whole move, while a copy leaves the source alone and may
        // include it.
        if (plan.mode == DropMode::Move && entry.locked)
            return false;
        // An entry without a path stands for an empty row; it is skipped, and at least one source
        // must exist for the drop to be possible.
        if (entry.sourcePath.isEmpty())
            continue;
        const QFileInfo source(entry.sourcePath);
        if (!entryExists(source))
            continue;
        possible = true;
        // A folder onto itself or into its own tree.
        if (isRealFolder(source) && isSameOrBelow(resolvedPath(plan.targetFolder), resolvedPath(source.absoluteFilePath())))
            return false;
    }
    return possible;
}

bool ZephraEditorAbstractFileModel::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent)
{
    const auto* dragData = qobject_cast<const ZephraEditorFileManagerMimeData*>(data);
    if (dragData == nullptr)
        return false;
    const DropPlan plan = planDrop(*dragData, action, row, parent);
    if (plan.mode == DropMode::Refused)
        return false;
    QStringList dropped;
    bool allDone = true;
    // The copies would otherwise raise change notices in the middle of the drop; droppedFile
    // reports the result once at the end.
    const bool watching = stopWatching();
    for (const ZephraEditorFileManagerMimeData::Entry& entry : dragData->entries()) {
        if (entry.sourcePath.isEmpty())
            continue;
        const QFileInfo source(entry.sourcePath);
        // A folder moved onto its own place: nothing to do, and the drop stops.
        if (plan.mode == DropMode::Move && isRealFolder(source)
            && source.absoluteFilePath() == QDir(plan.targetFolder).filePath(entry.fileName)) {
            // Example: "Shows" from "D:/A/Shows" moved into "D:/A". Entries handled before it keep
            // their result, and later ones are not tried.
            allDone = false;
            break;
        }
        // dropEntry stands on the left of && so that it still runs for the remaining entries after
        // one has failed.
        allDone = dropEntry(dragData->kind(), entry.sourcePath, entry.fileName, plan, dropped) && allDone;
    }
    if (watching)
        startWatching(false);
    // Sent after a partial or failed drop as well; the list holds just the copies that were made.
    emit droppedFile(dropped);
    return allDone;
}

bool ZephraEditorAbstractFileModel::dropEntry(
    int kind, const QString& sourcePath, const QString& fileName, const DropPlan& plan, QStringList& dropped)
{
    const QFileInfo source(sourcePath);
    const bool pcEntry = kind == ZephraEditorFileManagerMimeData::kPCFiles;
    QString name;
    ManagerEntryKind nameKind = ManagerEntryKind::File;
    if (isRealFolder(source) && pcEntry) {
        // Copying a folder into its own tree would make the copy part of what is being copied.
        if (isSameOrBelow(resolvedPath(plan.targetFolder), resolvedPath(source.absoluteFilePath())))
            return false;
        name = source.fileName();
        nameKind = ManagerEntryKind::Folder;
    } else if (source.isFile() || (pcEntry && source.isSymLink())) {
        // Console items come with a title-based name: it must stay one plain part of the folder.
        name = pcEntry ? source.fileName() : fileName;
    }
    // The returned path, not the requested name, is what counts from here on, since the name may
    // have been changed to a free one; an empty path means failure.
    const QString destination = copyToFreeName(source.absoluteFilePath(), plan.targetFolder, name, nameKind);
    if (destination.isEmpty())
        return false;
    // The copy is listed before the source is removed. If the removal fails, the copy remains and
    // is reported, and the result is false.
    dropped.append(destination);
    if (plan.mode != DropMode::Move)
        return true;
    return pcEntry ? removeManagerPath(source.absoluteFilePath()) : removeConsoleSource(kind, source.absoluteFilePath()) == 0;
}

void ZephraEditorAbstractFileModel::rebuildRows(
    bool topLevel, const std::function<int32_t(const QFileInfo&)>& lockValueOf)
{
    // AllDirs lists sub-folders whatever the name filters say, so the filters narrow the files
    // only. Links are left out and the rows come unsorted.
    const QFileInfoList listed = topLevel ? QDir::drives()
                                          : QDir(m_currentFolder)
                                                .entryInfoList(m_nameFilters,
                                                    QDir::Files | QDir::AllDirs | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                                    QDir::NoSort);
    // All marks are lost, and pointers from entryAt become invalid. No model reset is signalled
    // here, so the caller has to announce the change to the views.
    m_entries.clear();
    m_entries.reserve(static_cast<size_t>(listed.size()));
    for (const QFileInfo& info : listed)
        m_entries.push_back({ false, info, lockValueOf(info) });
}

bool ZephraEditorAbstractFileModel::commonData(const FileEntry& entry, int column, int role, QVariant& value) const
{
    // The path is answered for every column, because commonFlags asks for it with whatever cell it
    // is given.
    if (role == EntryPathRole) {
        value = entry.info.absoluteFilePath();
        return true;
    }
    if (column == 0) {
        value = role == Qt::CheckStateRole ? QVariant(entry.marked) : QVariant();
        return true;
    }
    // A drive such as "C:/" has an empty fileName(), so its absolute path is shown and sorted by
    // instead.
    if (column == 1) {
        if (role == Qt::DecorationRole)
            value = m_iconProvider->icon(entry.info);
        else if (role == Qt::DisplayRole || role == Qt::EditRole || role == SortRole)
            value = entry.info.fileName().isEmpty() ? entry.info.absoluteFilePath() : entry.info.fileName();
        else
            value = QVariant();
        return true;
    }
    return false;
}

bool ZephraEditorAbstractFileModel::setCommonData(
    const QModelIndex& index, const QVariant& value, const QStringList& allowedSuffixes, bool& handled)
{
    // Set before the row is checked: a bad row in column 0 or 1 returns false but still counts as
    // handled, so the subclass need not try it.
    handled = index.column() == 0 || index.column() == 1;
    FileEntry* entry = entryAt(index.row());
    if (!handled || entry == nullptr)
        return false;
    if (index.column() == 1)
        return renameEntry(index.row(), value.toString(), allowedSuffixes);
    // Setting the mark it already has changes nothing and emits nothing, so changeMarking stands
    // for a real change.
    if (entry->marked == value.toBool())
        return false;
    entry->marked = value.toBool();
    emit changeMarking(index);
    return true;
}

Qt::ItemFlags ZephraEditorAbstractFileModel::commonFlags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
        | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
    if (index.column() == 0)
        return flags | Qt::ItemIsUserCheckable;
    const QFileInfo info(data(index, EntryPathRole).toString());
    // A drive root cannot be renamed, and a read-only entry is not offered for editing.
    if (index.column() == 1 && info.isWritable() && !info.isRoot())
        return flags | Qt::ItemIsEditable;
    return flags;
}

bool ZephraEditorAbstractFileModel::writeUnwatched(const std::function<bool()>& write)
{
    stopWatching();
    const bool written = write();
    // Watching starts again whatever write returned, and even if no watcher ran before, unlike in
    // dropMimeData.
    startWatching(false);
    return written;
}

const ZephraEditorAbstractFileModel::FileEntry* ZephraEditorAbstractFileModel::entryAt(int row) const
{
    // Row -1, which planDrop passes for a drop outside the rows, gives null like any other row out
    // of range.
    if (row < 0 || static_cast<size_t>(row) >= m_entries.size())
        return nullptr;
    return &m_entries[static_cast<size_t>(row)];
}

ZephraEditorAbstractFileModel::FileEntry* ZephraEditorAbstractFileModel::entryAt(int row)
{
    // Casting const away is allowed because this overload runs only on a non-const model.
    return const_cast<FileEntry*>(static_cast<const ZephraEditorAbstractFileModel*>(this)->entryAt(row));
}

} // namespace ZEPHRA
