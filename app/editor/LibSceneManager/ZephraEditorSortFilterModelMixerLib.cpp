/*
 * Shows the presets of one of two console banks and brings preset files into the bank shown. A
 * paste copies file by file inside one bank change and rescans at its end, while a drop is checked
 * by canDropMimeData() and then handed to the model's dropFiles(). Both go to the model that is
 * the source at that moment, so selectBank() decides where the files land. Removing and locking
 * take proxy indexes and map them before the model is asked.
 */
#include "editor/LibSceneManager/ZephraEditorSortFilterModelMixerLib.h"

#include "MMSFunc/mmsf_ItemFileName.h"
#include "ZephraCoreServices/ZephraBankChange.h"
#include "editor/LibSceneManager/ManagerConsoleSource.h"
#include "editor/LibSceneManager/ManagerFileHelpers.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerMimeData.h"
#include "editor/LibSceneManager/ZephraEditorMixerModelLibrary.h"

#include <QDir>
#include <QFileInfo>

namespace ZEPHRA {

namespace {
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    // The suffix test ignores case, so "Wash.TZ8P" passes. A folder with that suffix or a missing
    // file fails, as isFile() is false for both.
    bool isPresetFile(const QString& path)
    {
        const QFileInfo info(path);
        return info.isFile() && info.suffix().toLower() == QLatin1String("tz8p");
    }

    bool liesIn(const QString& path, const QString& folder)
    {
        // Canonical paths make links and ".." compare equal to the real folder. They are empty for
        // a path that does not exist, so without the isEmpty() test two missing folders would
        // count as the same. Only the direct parent is compared: a file in a subfolder does not
        // lie in the folder.
        const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
        return !canonicalFolder.isEmpty()
            && QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() == canonicalFolder;
    }
} // namespace

ZephraEditorSortFilterModelMixerLib::ZephraEditorSortFilterModelMixerLib(QObject* page)
    : ZephraEditorSortFilterModelMixer(page, new ZephraEditorMixerModelLibrary(0, page), new ZephraEditorMixerModelLibrary(1, page))
{
    setFilterColumns({ ZephraEditorMixerModelLibrary::kTitle, ZephraEditorMixerModelLibrary::kComment,
        ZephraEditorMixerModelLibrary::kCategory });
}

ZephraEditorMixerModelLibrary* ZephraEditorSortFilterModelMixerLib::bankModel(int bank) const
{
    // The cast holds because the constructor gives the base nothing but models of this class; a
    // null for another bank passes through.
    return static_cast<ZephraEditorMixerModelLibrary*>(mixerModel(bank));
}

int32_t ZephraEditorSortFilterModelMixerLib::selectBank(int bank)
{
    ZephraEditorMixerModelLibrary* model = bankModel(bank);
    if (model == nullptr)
        return kFailed;
    // The bank's list has to be renewed before the model builds its rows from it.
    model->rescan();
    model->reload();
    // Set last: the proxy then maps the rows the model holds now.
    setSourceModel(model);
    return 0;
}

int32_t ZephraEditorSortFilterModelMixerLib::reload()
{
    ZephraEditorMixerModelLibrary* model = shownModel();
    if (model == nullptr)
        return kFailed;
    // Taken before the reload, to be compared with the new count. Unlike selectBank(), this does
    // not call rescan().
    const int count = model->rowCount();
    model->reload();
    invalidateIfRowCountChanged(count);
    return 0;
}

bool ZephraEditorSortFilterModelMixerLib::canAccept(int count) const
{
    const ZephraEditorMixerModelLibrary* model = shownModel();
    return model != nullptr && model->canAccept(count);
}

int32_t ZephraEditorSortFilterModelMixerLib::pasteFiles(
    const FileManagerClipboard::Entries& entries, bool cut, QStringList& pastedPaths, QList<int>& doneEntries)
{
    ZephraEditorMixerModelLibrary* model = shownModel();
    if (model == nullptr)
        return kFailed;
    const QString folder = model->folderPath();
    if (folder.isEmpty())
        return kFailed;
    // The presets land together: after a crash all of them, or none.
    return ZephraBankChange::run(ZephraBankChange::Banks::kLibraries, [&] {
        // Remembers a failure while the loop goes on: a failed copy skips its own entry, and only
        // an entry that is no preset ends the paste. With a.tz8p, b.txt and c.tz8p, the first is
        // pasted, doneEntries holds 0, the third is never tried and the result is kFailed.
        bool failed = false;
        for (int i = 0; i < entries.size(); ++i) {
            const QString& source = entries.at(i).first;
            if (!isPresetFile(source)) {
                failed = true;
                break;
            }
            if (cut && liesIn(source, folder)) {
                // Counts as done but adds no path, so pastedPaths can be shorter than doneEntries
                // and the two must not be matched by position.
                doneEntries.append(i);
                continue;
            }
            // The name is generated and not taken from the source, so files of the same name from
            // different folders do not collide.
            QString name = QString::fromStdString(MMSFUNC::makeNewItemFileName("tz8p"));
            if (name.isEmpty() || !makeUniqueFileName(folder, name)) {
                failed = true;
                continue;
            }
            const QString target = QDir(folder).filePath(name);
            if (model->copyFile(source, target) != 0) {
                failed = true;
                continue;
            }
            pastedPaths.append(target);
            doneEntries.append(i);
            // Reached only after a successful copy, so a cut preset whose copy failed keeps its
            // source.
            if (cut)
                removeCutSource(source);
        }
        // What was copied before a failure stays, so the list learns of it in every case.
        if (model->rescan() != 0)
            failed = true;
        // kFailed can come with filled lists, so a caller has to look at both whatever the result.
        return failed ? kFailed : 0;
    });
}

void ZephraEditorSortFilterModelMixerLib::removeCutSource(const QString& path)
{
    // A protected console preset is copied but stays where it is.
    if (isConsoleBankFile(ZephraEditorFileManagerMimeData::kLibraryItems, path))
        removeConsoleSource(ZephraEditorFileManagerMimeData::kLibraryItems, path);
    else
        removeManagerPath(path);
}

int32_t ZephraEditorSortFilterModelMixerLib::removeItem(const QModelIndex& index)
{
    ZephraEditorMixerModelLibrary* model = shownModel();
    if (model == nullptr)
        return kFailed;
    // Once the pane is sorted or filtered, the row on screen is not the row in the bank. An
    // invalid index maps to an invalid one, and the model then gets row -1.
    model->removeItem(mapToSource(index).row());
    return 0;
}

int32_t ZephraEditorSortFilterModelMixerLib::pressItem(const QModelIndex& index)
{
    ZephraEditorMixerModelLibrary* model = shownModel();
    if (model == nullptr)
        return kFailed;
    model->toggleLock(mapToSource(index));
    return 0;
}

bool ZephraEditorSortFilterModelMixerLib::canDropMimeData(
    const QMimeData* data, Qt::DropAction action, int, int, const QModelIndex&) const
{
    // Only a drag made by this manager passes the cast; data from elsewhere gives null and is
    // refused. The target row is not looked at, since presets are added to the bank and not put at
    // a place.
    const auto* drag = qobject_cast<const ZephraEditorFileManagerMimeData*>(data);
    if (drag == nullptr || drag->entries().isEmpty())
        return false;
    // The views pass the link action when no key chose one: that is a copy.
    const Qt::DropAction mode = action == Qt::LinkAction ? Qt::CopyAction : action;
    // Files from the PC may be copied or moved in, library items only copied.
    if (drag->kind() == ZephraEditorFileManagerMimeData::kPCFiles) {
        if (mode != Qt::CopyAction && mode != Qt::MoveAction)
            return false;
    } else if (drag->kind() != ZephraEditorFileManagerMimeData::kLibraryItems || mode != Qt::CopyAction) {
        return false;
    }
    // One unfit entry refuses the whole drag. A locked entry blocks a move but not a copy, which
    // leaves the source in place.
    for (const ZephraEditorFileManagerMimeData::Entry& entry : drag->entries()) {
        if (!isPresetFile(entry.sourcePath) || (mode == Qt::MoveAction && entry.locked))
            return false;
    }
    return canAccept(drag->entries().size());
}

bool ZephraEditorSortFilterModelMixerLib::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    ZephraEditorMixerModelLibrary* model = shownModel();
    const auto* drag = qobject_cast<const ZephraEditorFileManagerMimeData*>(data);
    // The check again: a move out of a console bank would leave its list naming a lost file.
    if (model == nullptr || drag == nullptr || !canDropMimeData(data, action, row, column, parent))
        return false;
    QStringList stored;
    // Only Qt::MoveAction sets the cut flag, so a link action that passed the check is a copy here
    // too.
    const int32_t result = model->dropFiles(drag->entries(), action == Qt::MoveAction, stored);
    // Empty strings are taken out so that the page gets real paths only. The signal goes out after
    // a failure as well, with what was stored until then.
    stored.removeAll(QString());
    emit droppedFile(stored);
    return result == 0;
}

ZephraEditorMixerModelLibrary* ZephraEditorSortFilterModelMixerLib::shownModel() const
{
    return qobject_cast<ZephraEditorMixerModelLibrary*>(sourceModel());
}

} // namespace ZEPHRA
