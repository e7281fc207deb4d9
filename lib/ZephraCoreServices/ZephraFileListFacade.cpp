/*
 * Holds one file list for the whole process and sends project commands as messages to
 * "DeviceControl". The list calls work on a single static state under its lock; getFileList yields
 * null until initializeFileList has succeeded. The command calls do not touch the list: they chain
 * parameters onto a temporary ProjectCommand and end with send. The abort flag links the two
 * sides, as requestAbort sets it and a load or save clears it before sending.
 */
#include "ZephraCoreServices/ZephraFileListFacade.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ExclusiveFileList.h"
#include "MMSFunc/mmsf_LoadItemSelector.h"
#include "MMSFunc/mmsf_RecursiveMutex.h"
#include "TMS/AbstractMessage.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"

#include <memory>
#include <mutex>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr const char* kListName = "FileList";

    // The guard covers the initialized flag and the three pointers. The abort flag is atomic
    // because it is used without the guard.
    struct FileListState {
        std::mutex guard;
        bool initialized = false;
        std::unique_ptr<MMSFUNC::FieldCollectionForPZ> fields;
        std::unique_ptr<MMSFUNC::RecursiveMutex> mutex;
        std::unique_ptr<MMSFUNC::ExclusiveFileList> list;
        // Written by the requesting thread, polled by "DeviceControl".
        std::atomic<uint8_t> abort { 0 };

        // The list first, then the mutex it borrows, then the collection.
        void clear()
        {
            // The caller must already hold the guard; taking it here again would deadlock, since
            // std::mutex is not recursive.
            initialized = false;
            list.reset();
            mutex.reset();
            fields.reset();
        }
    };

    FileListState& state()
    {
        // Built on first use, and the language makes that first use safe between threads.
        static FileListState instance;
        return instance;
    }

    // A command to "DeviceControl"; text parameters are added while nothing failed.
    class ProjectCommand {
    public:
        explicit ProjectCommand(const char* command)
        {
            // If this fails, the command name below is not set either and send returns the error.
            m_result = m_message.prepare(TMS::AbstractMessage::KIND_USER, 0);
            text("CommandName", command);
        }
        ProjectCommand& text(const char* name, const char* value)
        {
            // The first failure sticks: later parameters are skipped and its code reaches the
            // caller through send.
            if (m_result >= 0)
                m_result = m_message.setStringParameter(name, value);
            return *this;
        }
        ProjectCommand& optional(const char* name, const char* value)
        {
            // Only null leaves the parameter out; an empty text is still put into the message.
            return value != nullptr ? text(name, value) : *this;
        }
        ProjectCommand& selector(const MMSFUNC::LoadItemSelector* selector)
        {
            if (m_result >= 0 && selector != nullptr)
                m_result = selector->writeToMessage(m_message);
            return *this;
        }
        int32_t send() const { return m_result < 0 ? m_result : m_message.sendWithWaitingTo("DeviceControl"); }

    private:
        TMS::AbstractMessage m_message;
        int32_t m_result = 0;
    };

} // namespace

int32_t ZephraFileListFacade::initializeFileList(const char* root, MMSFUNC::ILibraryListObserver* observer)
{
    FileListState& shared = state();
    std::lock_guard<std::mutex> guard(shared.guard);
    // A second initialisation is refused rather than replacing the list, so pointers already
    // handed out by getFileList stay valid.
    if (shared.initialized)
        return kFailed;
    shared.fields = std::make_unique<MMSFUNC::FieldCollectionForPZ>();
    shared.mutex = std::make_unique<MMSFUNC::RecursiveMutex>(kListName);
    shared.list = std::make_unique<MMSFUNC::ExclusiveFileList>();
    // The list is given plain pointers to the mutex and the collection, so both must exist, and
    // the mutex must be valid, before it is initialised.
    if (!shared.mutex->isValid()
        || shared.list->initialize(kListName, shared.mutex.get(), shared.fields.get(), root != nullptr ? root : ".",
               kFileLimit, false, observer)
            < 0) {
        shared.clear();
        return kFailed;
    }
    shared.initialized = true;
    return 0;
}

int32_t ZephraFileListFacade::finalizeFileList()
{
    FileListState& shared = state();
    std::lock_guard<std::mutex> guard(shared.guard);
    // Needs no check: before initialisation, or a second time, there is nothing to free. Pointers
    // obtained from getFileList must not be used after this.
    shared.clear();
    return 0;
}

MMSFUNC::ExclusiveFileList* ZephraFileListFacade::getFileList() const
{
    FileListState& shared = state();
    std::lock_guard<std::mutex> guard(shared.guard);
    // The guard protects fetching the pointer, not its later use, so the list must not be
    // finalised while a caller still works with it.
    return shared.initialized ? shared.list.get() : nullptr;
}

int32_t ZephraFileListFacade::refresh() const
{
    // The guard is free again when this returns, so a long reload does not block other callers.
    MMSFUNC::ExclusiveFileList* list = getFileList();
    if (list == nullptr)
        return kFailed;
    list->reload();
    return 0;
}

int32_t ZephraFileListFacade::requestAbort() const
{
    state().abort.store(1);
    return 0;
}

const std::atomic<uint8_t>* ZephraFileListFacade::getAbortFlag() const
{
    // The flag is part of the static state and clear leaves it alone, so this pointer outlasts
    // finalizeFileList.
    return &state().abort;
}

int32_t ZephraFileListFacade::changeDirectory(const char* folder) const
{
    // Unlike load and save, this leaves the abort flag as it is.
    return ProjectCommand("ChangeDir").text("Path", folder).send();
}

int32_t ZephraFileListFacade::loadProject(
    const char* folder, const char* fileName, const MMSFUNC::LoadItemSelector* selector) const
{
    const ZephraUserLevelFacade rights;
    // Checked before the flag is cleared, so a refused load cannot cancel an abort meant for a
    // command still running.
    if (!rights.isPermitted(ZephraUserLevelFacade::kRightFileLoad, 0)) {
        rights.notifyPermissionDenied();
        return kFailed;
    }
    // Cleared before sending; done afterwards, it could wipe out an abort requested for this very
    // load.
    state().abort.store(0);
    return ProjectCommand("LoadProject").text("FileName", fileName).optional("Path", folder).selector(selector).send();
}

int32_t ZephraFileListFacade::saveProject(
    const char* folder, const char* nameWithoutExtension, const char* comment, const char* oldFileName) const
{
    state().abort.store(0);
    return ProjectCommand("SaveProject")
        .text("FileNameWithoutExtension", nameWithoutExtension)
        .text("Comment", comment)
        .optional("Path", folder)
        .optional("OldFileName", oldFileName)
        .send();
}

} // namespace ZEPHRA
