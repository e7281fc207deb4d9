#include "ZephraCoreServices/ZephraBankChange.h"

#include "FileCache/fcache_DurablePoint.h"
#include "FileCache/fcache_FileAccessor.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#define BANKCHANGE_REPORT(...) reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, __VA_ARGS__)

namespace ZEPHRA {

namespace {

    namespace fs = std::filesystem;
    using FILECACHE::FileAccessor;
    using MMSFUNC::LoadJournal;

    struct State {
        std::recursive_mutex lock;
        int depth = 0;
        bool installed = false;
        ZephraBankChange::Setup setup;
        std::unique_ptr<LoadJournal> journal; // while the outermost change runs
        // The thread holding turns, and how many.
        std::thread::id turnOwner;
        int turns = 0;
        std::condition_variable_any turnEnded;
    };

    State& state()
    {
        static State shared;
        return shared;
    }

    std::vector<fs::path> regularFilesOf(const std::string& folder)
    {
        std::vector<fs::path> files;
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            std::error_code kind;
            if (fs::is_regular_file(fs::symlink_status(entry->path(), kind)))
                files.push_back(entry->path());
        }
        return files;
    }

    // What an ended or undone change left; the folder stays, empty.
    int32_t emptyHeldFolder(const std::string& heldFolder)
    {
        for (const fs::path& file : regularFilesOf(heldFolder))
            FileAccessor::remove(file.string().c_str(), false);
        return FileAccessor::makeDirectory(heldFolder.c_str()) < 0 ? MMSFUNC::kResultNoAccess : 0;
    }

    // Each file of the banks, kept under its held name: a hard link costs no copy, and the
    // change replaces files (new names, temporary siblings) rather than writing into them.
    int32_t holdBankFiles(const ZephraBankChange::Setup& setup, const LoadJournal& journal)
    {
        for (const LoadJournal::Bank& bank : setup.banks) {
            for (const fs::path& file : regularFilesOf(bank.folder)) {
                const std::string held = journal.heldPathOf(bank.prefix, file.filename().string());
                std::error_code error;
                fs::create_hard_link(file, held, error);
                if (error && FileAccessor::copyFile(file.string().c_str(), held.c_str()) < 0) {
                    BANKCHANGE_REPORT("[E] ZephraBankChange - cannot hold [%s]!\n", file.string().c_str());
                    return MMSFUNC::kResultNoAccess;
                }
            }
        }
        return 0;
    }

    bool takenByAnother(const State& shared)
    {
        return shared.turns > 0 && shared.turnOwner != std::this_thread::get_id();
    }

    // A change whose undo failed left its journal: it goes back now, before anything else
    // touches the banks (every writer of them takes turns with the changes), or, when it still
    // cannot, it is kept aside, so that it is never run over later work.
    int32_t settleLeftChange(const State& shared)
    {
        if (!shared.installed || !LoadJournal::isOpen(shared.setup.heldFolder))
            return 0;
        const int32_t recovered = ZephraBankChange::recover(shared.setup.heldFolder);
        if (recovered >= 0)
            return recovered;
        BANKCHANGE_REPORT("[E] ZephraBankChange - an earlier change could not be undone, its files are kept aside.\n");
        return LoadJournal::keepAside(shared.setup.heldFolder) < 0 ? MMSFUNC::kResultNoAccess
                                                                   : emptyHeldFolder(shared.setup.heldFolder);
    }

    // 0, or why the change cannot be made.
    int32_t begin(State& shared)
    {
        if (!shared.installed)
            return 0;
        const ZephraBankChange::Setup& setup = shared.setup;
        auto journal = std::make_unique<LoadJournal>(setup.heldFolder);
        if (settleLeftChange(shared) < 0)
            return MMSFUNC::kResultFailed;
        // The held files are on the disk with the journal: it syncs the folder it writes into.
        const int32_t held = holdBankFiles(setup, *journal);
        const int32_t opened = held < 0 ? held : journal->open(setup.banks, setup.images);
        if (opened < 0) {
            // Only what this change held: a journal there is not its own.
            if (!LoadJournal::isOpen(setup.heldFolder))
                emptyHeldFolder(setup.heldFolder);
            return MMSFUNC::failureKeepingDiskFull(opened);
        }
        shared.journal = std::move(journal);
        return 0;
    }

    void removeLeftovers(const ZephraBankChange::Setup& setup)
    {
        for (const std::string& leftover : setup.leftovers)
            if (FileAccessor::exists(leftover.c_str()))
                FileAccessor::remove(leftover.c_str(), false);
    }

    // An operation that failed on its way may have left a scene only in a copy set aside (a
    // store whose move to the undo copy broke off): that change is never made durable.
    bool failedWithACopySetAside(const ZephraBankChange::Setup& setup, int32_t result)
    {
        if (result >= 0)
            return false;
        for (const std::string& leftover : setup.leftovers)
            if (FileAccessor::exists(leftover.c_str()))
                return true;
        return false;
    }

    int32_t finish(State& shared, int32_t result)
    {
        if (!shared.journal)
            return result;
        const ZephraBankChange::Setup& setup = shared.setup;
        const std::unique_ptr<LoadJournal> journal = std::move(shared.journal);
        int32_t written = 0;
        int32_t synced = 0;
        const bool brokeOff = failedWithACopySetAside(setup, result);
        if (brokeOff) {
            BANKCHANGE_REPORT("[E] ZephraBankChange - the change broke off with a copy set aside, it is undone.\n");
        } else {
            removeLeftovers(setup);
            written = setup.writeImages ? setup.writeImages() : 0;
            FILECACHE::DurablePoint durable;
            for (const LoadJournal::Bank& bank : setup.banks)
                durable.add(bank.folder);
            for (const std::string& image : setup.images)
                durable.add(fs::path(image).parent_path().string());
            synced = written < 0 ? written : durable.commit();
            if (synced >= 0 && journal->commit() >= 0) {
                emptyHeldFolder(setup.heldFolder);
                return result;
            }
            BANKCHANGE_REPORT("[E] ZephraBankChange - the change could not be made durable, it is undone.\n");
        }
        // What could not go back stays held, with the copies set aside: the next turn or change
        // tries once more first.
        if (journal->rollBack() >= 0) {
            removeLeftovers(setup);
            emptyHeldFolder(setup.heldFolder);
        }
        if (setup.rereadImages)
            setup.rereadImages();
        // A full disk is told whichever step met it: the user can make room.
        if (result == MMSFUNC::kResultDiskFull || synced == MMSFUNC::kResultDiskFull)
            return MMSFUNC::kResultDiskFull;
        if (brokeOff)
            return result;
        return written < 0 ? written : MMSFUNC::kResultNoAccess;
    }

} // namespace

void ZephraBankChange::install(Setup setup)
{
    State& shared = state();
    const std::lock_guard<std::recursive_mutex> held(shared.lock);
    shared.setup = std::move(setup);
    shared.installed = true;
}

void ZephraBankChange::uninstall()
{
    State& shared = state();
    const std::lock_guard<std::recursive_mutex> held(shared.lock);
    shared.setup = Setup();
    shared.installed = false;
}

ZephraBankChange::Turn::Turn()
{
    State& shared = state();
    std::unique_lock<std::recursive_mutex> held(shared.lock);
    // One thread's turns at a time; never taken inside a change, whose lock the wait cannot free.
    shared.turnEnded.wait(held, [&shared] { return !takenByAnother(shared); });
    if (shared.turns++ == 0)
        shared.turnOwner = std::this_thread::get_id();
    settleLeftChange(shared);
}

ZephraBankChange::Turn::~Turn()
{
    State& shared = state();
    const std::lock_guard<std::recursive_mutex> held(shared.lock);
    if (--shared.turns == 0) {
        shared.turnOwner = std::thread::id();
        shared.turnEnded.notify_all();
    }
}

int32_t ZephraBankChange::recover(const std::string& heldFolder)
{
    const int32_t recovered = LoadJournal::recover(heldFolder);
    if (recovered < 0)
        return recovered;
    const int32_t emptied = emptyHeldFolder(heldFolder);
    return emptied < 0 ? emptied : recovered;
}

std::unique_lock<std::recursive_mutex> ZephraBankChange::excludeChanges()
{
    return std::unique_lock<std::recursive_mutex>(state().lock);
}

int32_t ZephraBankChange::run(Banks banks, const std::function<int32_t()>& operation)
{
    ZephraBankChange change(banks);
    return change.isReady() ? change.end(operation()) : change.m_refusal;
}

int32_t ZephraBankChange::runForLink(const std::function<int32_t()>& operation)
{
    const std::unique_lock<std::recursive_mutex> held(state().lock);
    if (takenByAnother(state()))
        return operation();
    int32_t done = 0;
    const int32_t result = run(Banks::kScenes, [&] { return done = operation(); });
    if (result >= 0 || result == done)
        return result;
    // Read as the operation's own answer, a change's failure would look like a locked file the
    // link waits out and tries again as a whole change every tick.
    return result == MMSFUNC::kResultDiskFull ? result : MMSFUNC::kResultFailed;
}

ZephraBankChange::ZephraBankChange(Banks banks)
    : m_lock(state().lock)
{
    State& shared = state();
    // A turn held on another thread owns the banks: nothing is held or written.
    if (takenByAnother(shared)) {
        m_lock.unlock();
        m_refusal = MMSFUNC::kResultBadArgument;
        m_ended = true;
        showWarning(banks == Banks::kScenes ? "WMID_SCENEOPE_REFUSED" : "WMID_LIBRARYOPE_REFUSED");
        return;
    }
    m_joined = true;
    m_outermost = ++shared.depth == 1;
    if (m_outermost)
        m_refusal = begin(shared);
}

ZephraBankChange::~ZephraBankChange()
{
    if (!m_joined)
        return;
    if (!m_ended)
        end(0);
    --state().depth;
}

int32_t ZephraBankChange::end(int32_t result)
{
    if (m_ended)
        return result;
    m_ended = true;
    return m_outermost && isReady() ? finish(state(), result) : result;
}

} // namespace ZEPHRA
