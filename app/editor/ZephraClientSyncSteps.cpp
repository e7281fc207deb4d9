// The "Sync" thread's watch over a synchronisation under way: one that stops moving ends, the
// device control's answer to the preparation, the console's show arriving whole or failing to,
// and the scene files the garbage clearing removes reaching the console.
#include "editor/ZephraClientSyncThread.h"

#include "TMS/AbstractMessage.h"
#include "ZephraDeviceControl/ZephraDeviceControlMessages.h"
#include "comctrl/Core/comctrl_DirectorySynchronizer.h"
#include "comctrl/Core/comctrl_ServerUnit.h"
#include "editor/LinkFailureText.h"
#include "os/os.h"
#include "wmsg/ShowWarning.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace ZEPHRA {

namespace {

    // Returns bare names, without the folder, of the regular files directly inside it. A folder
    // that cannot be opened gives an empty list, the same answer as an empty folder.
    std::vector<std::string> filesIn(const std::string& folder)
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.is_regular_file(error))
                names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Looks at the entry itself and follows no link, so a symbolic link whose target is gone still
    // counts as present.
    bool isPresent(const std::string& path)
    {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::symlink_status(path, error));
    }

    // beginArrival() copies both times into the arrival it starts, so a change made during an
    // arrival counts from the next one on.
    std::atomic<uint32_t> g_ArrivalSettleMs { ConsoleShowArrival::kSettleMs };
    std::atomic<uint32_t> g_ArrivalStallMs { ConsoleShowArrival::kStallMs };

} // namespace

// Zero puts back the default of that one time: (0, 500) gives the default settle time and a stall
// time of 500 ms.
void ZephraClientSyncThread::setArrivalTimesForTests(uint32_t settleMs, uint32_t stallMs)
{
    g_ArrivalSettleMs = settleMs == 0 ? ConsoleShowArrival::kSettleMs : settleMs;
    g_ArrivalStallMs = stallMs == 0 ? ConsoleShowArrival::kStallMs : stallMs;
}

// Relies on the numeric order of the editor states: from kSynchronizingTemporarily up to, but not
// including, kSynchronized. A state added to the enum must be placed with this range in mind.
bool ZephraClientSyncThread::hasStalled(uint32_t now) const
{
    return m_EditorState >= kSynchronizingTemporarily && m_EditorState < kSynchronized
        && elapsedTime(now, m_LastStepMs) >= kStepTimeoutMs;
}

// Only a synchronisation from the console replaces the editor's show, so only then is it marked as
// kept. A negative result ends the link before the state moves on to kPreparingMemories.
void ZephraClientSyncThread::onPreparedToSync(const TMS::AbstractMessage& reply)
{
    if (reply.getParameter("Result").getInteger() >= 0) {
        m_EditorShowKept = m_Direction == kServerToClient;
        setEditorState(kPreparingMemories);
        return;
    }
    log("[E] ZephraClientSyncThread::onPreparedToSync - the editor's show cannot be kept, link dropped\n");
    disconnectConsole();
}

// Gives one look at the banks, the array index being the bank number. beginArrival() takes the
// starting look and watchArrival() the later ones through this same method, so the two can be
// compared.
void ZephraClientSyncThread::lookAtBanks(ConsoleShowArrival::Bank (&banks)[ConsoleShowArrival::kBanks]) const
{
    static_assert(static_cast<int32_t>(kBankCount) == ConsoleShowArrival::kBanks, "one look per bank");
    for (uint32_t bank = 0; bank < kBankCount; ++bank) {
        // A sink has no pass of its own: it runs with its initial pass finished.
        int32_t state = 0;
        ComControl::FileTransferProgress transfer;
        ComControl::DirectorySyncReceptions receptions;
        const bool read = m_Unit->getDirectorySyncProgress(&transfer, bank) == 0
            && m_Unit->getDirectorySyncReceptions(&receptions, bank) == 0;
        banks[bank].running = m_Unit->getDirectorySyncState(&state, bank) == 0 && state == 2;
        // A bank whose progress cannot be read counts as still receiving; otherwise a failed query
        // would pass for a bank at rest.
        banks[bank].receiving = !read || !transfer.fileName.empty() || receptions.asking > 0;
        banks[bank].bytesDone = transfer.bytesDone;
        banks[bank].arrived = receptions.arrived;
        banks[bank].failed = receptions.failed;
        banks[bank].failedFile = receptions.lastFailedFile;
        banks[bank].failure = receptions.lastFailure;
    }
}

// Compares the scene names in the model with the files on disk. The names can arrive before their
// files, and the first one without a file settles the answer.
bool ZephraClientSyncThread::areNamedScenesIn() const
{
    MMSFUNC::MMSAddress name(&m_Fields, MMSFUNC::FieldCollectionForPZ::kSceneListRow, nullptr, "Bank/Info/FileName");
    // Without the field there are no names to check, so this test does not hold the arrival back.
    if (name.field() == nullptr)
        return true;
    for (uint32_t bank = 0; bank < kSceneBankCount; ++bank) {
        const std::string folder = bankFolder(bank);
        // Both ends of the slot range are included, unlike the bank range above.
        for (int32_t slot = name.getMinIndex(1); slot <= name.getMaxIndex(1); ++slot) {
            name.setIndices(static_cast<int32_t>(bank), slot, 0, 0, 0);
            bool isText = false;
            const KVariant value = name.value();
            const char* file = value.getString(&isText);
            if (isText && file != nullptr && file[0] != '\0' && !isPresent(folder + "/" + file))
                return false;
        }
    }
    return true;
}

// The look comes first because the arrival is judged against it. From here onModelChanged() holds
// edits and selections back until the flag is cleared.
void ZephraClientSyncThread::beginArrival()
{
    ConsoleShowArrival::Bank banks[ConsoleShowArrival::kBanks];
    lookAtBanks(banks);
    ConsoleShowArrival::Times times;
    times.settleMs = g_ArrivalSettleMs;
    times.stallMs = g_ArrivalStallMs;
    m_Arrival.begin(osGetMilliseconds(), times, banks);
    m_HoldingEdits = true;
}

void ZephraClientSyncThread::watchArrival()
{
    if (!m_Arrival.isWatching() || m_EditorState != kSynchronized || !m_Unit)
        return;
    ConsoleShowArrival::Bank banks[ConsoleShowArrival::kBanks];
    lookAtBanks(banks);
    // What the console reported with "NotifySyncStatus", for this editor's session.
    DirSyncCounters fromConsole;
    // Unreadable counters give no verdict: the arrival stays under watch and the next call looks
    // again.
    if (fromConsole.readFromModel(m_Fields, 0, DirSyncCounters::kFromConsole) != 0)
        return;
    switch (m_Arrival.check(banks, fromConsole, areNamedScenesIn(), osGetMilliseconds())) {
    case ConsoleShowArrival::Verdict::kArrived:
        log("[i] The console's show has arrived whole\n");
        sendSynchronized();
        // The edits held while it arrived go now, onto the show they were made on.
        m_HoldingEdits = false;
        // onModelChanged() skipped this call during the hold. The held selection follows as a
        // single event, however often it changed, since only a flag was kept.
        m_Unit->sendModelChanges();
        if (m_SelectionHeld)
            sendSelectedChannel();
        m_SelectionHeld = false;
        break;
    case ConsoleShowArrival::Verdict::kFailed: {
        // The link's end brings the editor's show back and tells the user once, with the cause.
        const std::string cause = LinkFailureText::causeOf(m_Arrival.failure());
        log("[W] ZephraClientSyncThread::watchArrival - the console's show cannot arrive whole (%s), link dropped\n",
            cause.c_str());
        dropLink(cause);
        break;
    }
    case ConsoleShowArrival::Verdict::kWaiting:
        break;
    }
}

// Serves both the "Disconnect" command and a failed arrival. An empty cause leaves the place open:
// "" followed by "X" ends as "X", while "X" followed by "Y" stays "X".
void ZephraClientSyncThread::dropLink(const std::string& cause)
{
    if (m_EditorState == kNotConnected)
        return;
    // The first cause stands: a Disconnect while the link closes for another does not replace it.
    if (m_DropCause.empty())
        m_DropCause = cause;
    disconnectConsole();
}

// Reports a bank when its failure count differs from the one last seen. With 2 seen and 5 read, it
// stores 5 and tells only the last file; with several banks, the highest one's text remains, so
// one call shows at most one warning.
void ZephraClientSyncThread::tellLostFiles()
{
    if (m_EditorState != kSynchronized || !m_Unit)
        return;
    std::string lost;
    for (uint32_t bank = 0; bank < kBankCount; ++bank) {
        ComControl::DirectorySyncReceptions receptions;
        if (m_Unit->getDirectorySyncReceptions(&receptions, bank) != 0 || receptions.failed == m_FailuresSeen[bank])
            continue;
        // Noted even during an arrival, so the same failure is not told again once the watch is
        // over.
        m_FailuresSeen[bank] = receptions.failed;
        // Within an arrival the put-back tells it.
        if (!m_Arrival.isWatching())
            lost = LinkFailureText::fileNotArrived(receptions.lastFailedFile, receptions.lastFailure);
    }
    if (lost.empty())
        return;
    log("[W] ZephraClientSyncThread::tellLostFiles - a console file did not arrive: %s\n", lost.c_str());
    // The length includes the terminating zero.
    const KVariant what(lost.c_str(), static_cast<uint32_t>(lost.size() + 1));
    showWarningWithArgs("WMID_SYNC_ERROR", &what);
}

// The mark on the kept show goes first, whatever becomes of the message.
int32_t ZephraClientSyncThread::sendSynchronized()
{
    m_EditorShowKept = false;
    TMS::AbstractMessage message = DeviceControlMessages::command("Synchronize");
    message.setStringParameter("Status", "Synchronized");
    message.setIntParameter("UnitId", 0);
    return message.sendWithWaitingTo("DeviceControl") == 0 ? 0 : kFailed;
}

// Must run before the clearing starts: a file counts as cleared only if it is in this list and
// later missing from the disk.
void ZephraClientSyncThread::noteSceneFilesBeforeClearing()
{
    m_GarbageCleared = false;
    for (uint32_t bank = 0; bank < kSceneBankCount; ++bank)
        m_SceneFilesBeforeClearing[bank] = filesIn(bankFolder(bank));
}

// Can run several times during one clearing. With a, b and c noted and b gone, it deletes b at the
// console and keeps a and c for the next pass, so each removal is sent once.
void ZephraClientSyncThread::deleteClearedFilesAtConsole()
{
    if (m_EditorState != kSynchronized)
        return;
    for (uint32_t bank = 0; bank < kSceneBankCount; ++bank) {
        std::vector<std::string>& names = m_SceneFilesBeforeClearing[bank];
        const std::string folder = bankFolder(bank);
        // The test also sends the deletion. That works because remove_if applies it exactly once
        // to each name.
        auto gone = std::remove_if(names.begin(), names.end(), [&](const std::string& name) {
            if (isPresent(folder + "/" + name))
                return false;
            m_Unit->deleteAtPeer(bank, name.c_str());
            return true;
        });
        names.erase(gone, names.end());
        // Once the clearing has ended nothing more goes.
        if (m_GarbageCleared)
            names.clear();
    }
}

// The flag comes before the pass, so that this last pass also empties the lists. The other way
// round, the surviving names would stay, and a later removal of such a file would reach the
// console too.
void ZephraClientSyncThread::onGarbageCleared()
{
    m_GarbageCleared = true;
    deleteClearedFilesAtConsole();
}

} // namespace ZEPHRA
