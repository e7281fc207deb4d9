// The "DeviceControl" thread's project commands: a load or save of a project file, its progress
// and the one end it tells, whatever step failed.
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_PathText.h"
#include "MMSFunc/mmsf_ExclusiveFileList.h"
#include "MMSFunc/mmsf_FileList.h"
#include "MMSFunc/mmsf_ListItemHandle.h"
#include "MMSFunc/mmsf_LoadItemSelector.h"
#include "TMS/AbstractMessage.h"
#include "ZephraCoreServices/ZephraBankChange.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraCoreServices/ZephraSaveLoadProgress.h"
#include "ZephraCoreServices/ZephraShowEdits.h"
#include "ZephraDeviceControl/ZephraDeviceControlMessages.h"
#include "ZephraDeviceControl/ZephraDeviceControlThread.h"
#include "ZephraDeviceControl/ZephraFileFailureWarnings.h"
#include "ZephraDeviceControl/ZephraLoadOutcome.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <string>

namespace ZEPHRA {

namespace {

    constexpr int32_t kOk = 0;
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kLoading = 0;
    constexpr int32_t kSaving = 1;

    using DeviceControlMessages::command;
    using DeviceControlMessages::optionalTextOf;
    using DeviceControlMessages::sendIfRunning;
    using DeviceControlMessages::textOf;

} // namespace

int32_t ZephraDeviceControlThread::onLoadProject(const TMS::AbstractMessage& message)
{
    const ZephraBankChange::Turn turn;
    sendIfRunning(command("Disconnect"), "Sync");
    m_Addresses[kOscillatorOn].setValue(KVariant(0), 0);
    if ((m_Backups[kCurrent].backupMMS() | m_Backups[kCurrentList].backupMMS()) < 0)
        log("[W] ZephraDeviceControlThread::onLoadProject - the memory images before the load were not written\n");
    prepareLists(0);
    MMSFUNC::LoadItemSelector selection(message);
    // Without the project-file list the load itself is skipped; everything around it still runs.
    const ZephraFileListFacade files;
    const std::string fileName = textOf(message, "FileName");
    const char* folder = optionalTextOf(message, "Path");
    m_ItemsNotLoaded = 0;
    const bool editedBefore = m_ShowEdited;
    ZephraLoadOutcome::begin();
    m_LoadEnd.begin();
    int32_t loaded = kFailed;
    // Told by the whole path, also for a project of the list's own folder.
    std::string path = folder ? std::string(folder) + "/" + fileName : fileName;
    m_LoadingProject = true;
    if (MMSFUNC::ExclusiveFileList* list = files.getFileList()) {
        MMSFUNC::LoadItemSelector* selector = selection.hasSelectors() ? &selection : nullptr;
        if (folder) {
            loaded = list->loadFrom(folder, fileName.c_str(), files.getAbortFlag(), selector, this, 0);
        } else {
            path = FILECACHE::joinPath(list->getFolder(), fileName);
            loaded = list->load(list->findHandle(fileName.c_str()), files.getAbortFlag(), selector, this, 0);
        }
    }
    m_LoadingProject = false;
    refreshSceneLists();
    refreshLibraryLists();
    int32_t restored = kOk;
    if (!selection.hasSelectors() || loaded < 0) {
        // A whole project replaced the memories that the images hold; a failed load put its
        // files back, and the images written before it hold the memories of before.
        restored |= m_Backups[kCurrent].restoreMMS();
        restored |= m_Backups[kCurrentList].restoreMMS();
    }
    sendNumberedEvent(kRecalled);
    sendNumberedEvent(kProjectChanged);
    onUserAccessChanged();
    raiseOnNamedThreads(kUserAccessChanged);
    prepareLists(1);
    announceListChanges();
    // Told once the memories followed the files: only then is the show on screen the file's.
    const bool whole = endLoad(path, loaded, restored);
    sendRecallEndNotice();
    // A loaded show is the file's; a failed load put back the show of before, as it was, unless
    // the memories could not follow.
    takeChangesAsOwn(!whole && (editedBefore || restored < 0));
    if (whole)
        notifyShowSettled(path.c_str());
    sendIfRunning(command("Connect"), "Sync");
    return whole ? kOk : kFailed;
}

bool ZephraDeviceControlThread::endLoad(const std::string& path, int32_t loaded, int32_t restored)
{
    const ZephraLoadEnd::Verdict end = m_LoadEnd.end(loaded, restored);
    switch (end.kind) {
    case ZephraLoadEnd::Kind::Loaded:
        notifySaveLoadProgress(kLoading, end.position, end.total, path.c_str(), nullptr, 1, 0);
        // The editor tells a load that left items out in a message of its own.
        if (m_ItemsNotLoaded == 0 || !isEditor())
            showWarning("WMID_FILE_LOAD_FINISH");
        return true;
    case ZephraLoadEnd::Kind::Aborted:
        log("[E] ZephraDeviceControlThread - load of [%s] aborted!\n", path.c_str());
        notifySaveLoadProgress(kLoading, end.position, end.total, path.c_str(), nullptr, 1, 0);
        showWarning("WMID_FILE_LOAD_ABORT");
        return false;
    case ZephraLoadEnd::Kind::Failed:
        break;
    }
    // An earlier load's files that could not be put back were told with their folder; the editor
    // tells that in a message of its own.
    const bool kept = !ZephraLoadOutcome::last().keptFolder.empty();
    if (!kept)
        logSaveLoadFailure(kLoading, path.c_str(), end.code);
    notifySaveLoadProgress(kLoading, 0, 0, path.c_str(), nullptr, 1, static_cast<uint32_t>(end.code));
    if (kept && isEditor())
        return false;
    // A file gone since it was chosen never reached the file layer.
    const bool gone = end.unreported && !FILECACHE::FileAccessor::exists(path.c_str());
    showWarning(gone ? "WMID_FILE_ACCESS_ERROR" : fileFailureWarning(kLoading, end.code));
    return false;
}

int32_t ZephraDeviceControlThread::onSaveProject(const TMS::AbstractMessage& message)
{
    const ZephraFileListFacade files;
    MMSFUNC::ExclusiveFileList* list = files.getFileList();
    const std::string name = textOf(message, "FileNameWithoutExtension");
    const char* folder = optionalTextOf(message, "Path");
    const std::string path
        = (folder ? std::string(folder) + "/" : std::string()) + name + "." + MMSFUNC::FileList::kExtension;
    m_SaveLoadCompleted = false;
    if (!list) {
        completeSaveLoad(kSaving, path, kFailed);
        return kOk;
    }
    // The file holds the banks and images of one moment.
    const ZephraBankChange::Turn turn;
    int32_t result = m_Backups[kCurrent].backupMMS() | m_Backups[kCurrentList].backupMMS();
    const std::string comment = textOf(message, "Comment");
    int32_t saved = kFailed;
    if (folder) {
        saved = list->saveAs(folder, name.c_str(), comment.c_str(), "", files.getAbortFlag(), this, 0, 0);
    } else {
        const char* oldFileName = optionalTextOf(message, "OldFileName");
        const MMSFUNC::ListItemHandle replaced
            = oldFileName ? list->findHandle(oldFileName) : MMSFUNC::ListItemHandle();
        MMSFUNC::ListItemHandle item;
        saved = list->save(&item, &replaced, name.c_str(), comment.c_str(), "", files.getAbortFlag(), this, 0, 0);
    }
    result |= saved;
    completeSaveLoad(kSaving, path, saved);
    // The file holds the show as it is now; a change the watch has yet to see counts after it.
    if (saved >= 0) {
        m_ShowEdited = false;
        notifyShowSettled(path.c_str());
    }
    // Failures reach the user through the progress warnings.
    return result;
}

void ZephraDeviceControlThread::completeSaveLoad(int32_t direction, const std::string& path, int32_t result)
{
    if (m_SaveLoadCompleted)
        return;
    m_SaveLoadCompleted = true;
    // The file list did not report this failure.
    if (result < 0)
        logSaveLoadFailure(direction, path.c_str(), result);
    notifySaveLoadProgress(static_cast<uint32_t>(direction), 0, 0, path.c_str(), nullptr, 1,
        static_cast<uint32_t>(result < 0 ? result : 0));
}

// ---- Project load and save progress --------------------------------------------------------

void ZephraDeviceControlThread::onMBDFProgressChanged(
    int32_t direction, uint32_t position, uint32_t total, const char* path, const char* text, bool finished)
{
    if (finished && direction == kLoading && m_LoadingProject) {
        m_LoadEnd.finished(position, total);
        return;
    }
    notifySaveLoadProgress(static_cast<uint32_t>(direction), position, total, path, text, finished ? 1 : 0, 0);
    if (!finished)
        return;
    m_SaveLoadCompleted = true;
    const bool saving = direction == 1;
    if (position == total) {
        // The editor tells a load that left items out in a message of its own.
        if (saving || m_ItemsNotLoaded == 0 || !isEditor())
            showWarning(saving ? "WMID_FILE_SAVE_FINISH" : "WMID_FILE_LOAD_FINISH");
        return;
    }
    log(saving ? "[E] ZephraDeviceControlThread::onMBDFProgressChanged - save project file failed!\n"
               : "[E] ZephraDeviceControlThread::onMBDFProgressChanged - load project file failed!\n");
    showWarning(saving ? "WMID_FILE_SAVE_ABORT" : "WMID_FILE_LOAD_ABORT");
}

void ZephraDeviceControlThread::logSaveLoadFailure(int32_t direction, const char* path, int32_t code)
{
    log("[E] ZephraDeviceControlThread - %s [%s] failed (0x%08X)!\n", direction == 1 ? "save of" : "load of",
        path ? path : "", static_cast<unsigned>(code));
}

void ZephraDeviceControlThread::onMBDFFailed(int32_t direction, const char* path, int32_t code)
{
    if (code >= 0)
        return;
    if (direction == kLoading && m_LoadingProject) {
        m_LoadEnd.failed(code);
        return;
    }
    m_SaveLoadCompleted = true;
    logSaveLoadFailure(direction, path, code);
    notifySaveLoadProgress(static_cast<uint32_t>(direction), 0, 0, path, nullptr, 1, static_cast<uint32_t>(code));
    // The editor's main window tells a failed save, why and that the file is unchanged, in one
    // message of its own.
    if (direction != 1 || !isEditor())
        showWarning(fileFailureWarning(direction, code));
}

void ZephraDeviceControlThread::onItemNotLoaded(const MMSFUNC::UnloadedItem& item)
{
    log("[E] ZephraDeviceControlThread::onItemNotLoaded - kind %d, bank %u, number %d [%s] not loaded!\n",
        static_cast<int>(item.kind), static_cast<unsigned>(item.bank), static_cast<int>(item.number),
        item.name.c_str());
    ++m_ItemsNotLoaded;
    ZephraLoadOutcome::addItem(item);
    if (!isEditor())
        showWarning("WMID_FILE_ACCESS_ERROR");
}

void ZephraDeviceControlThread::onInterruptedLoadKept(const std::string& folder)
{
    log("[E] ZephraDeviceControlThread::onInterruptedLoadKept - an earlier load's files stay in [%s]!\n",
        folder.c_str());
    ZephraLoadOutcome::setKeptFolder(folder);
    if (!isEditor())
        showWarning("WMID_FILE_ACCESS_ERROR");
}

} // namespace ZEPHRA
