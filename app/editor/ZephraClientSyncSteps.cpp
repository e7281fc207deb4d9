// The "Sync" thread's watch over a synchronisation under way: one that stops moving ends, the
// device control's answer to the preparation, the console's show arriving whole or failing to,
// and the scene files the garbage clearing removes reaching the console.
#include "editor/ZephraClientSyncThread.h"

#include "TMS/AbstractMessage.h"
#include "ZephraDeviceControl/ZephraDeviceControlMessages.h"
#include "comctrl/Core/comctrl_DirectorySynchronizer.h"
#include "comctrl/Core/comctrl_ServerUnit.h"
#include "os/os.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace ZEPHRA {

namespace {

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

    bool isPresent(const std::string& path)
    {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::symlink_status(path, error));
    }

    std::atomic<uint32_t> g_ArrivalSettleMs { ConsoleShowArrival::kSettleMs };
    std::atomic<uint32_t> g_ArrivalStallMs { ConsoleShowArrival::kStallMs };

} // namespace

void ZephraClientSyncThread::setArrivalTimesForTests(uint32_t settleMs, uint32_t stallMs)
{
    g_ArrivalSettleMs = settleMs == 0 ? ConsoleShowArrival::kSettleMs : settleMs;
    g_ArrivalStallMs = stallMs == 0 ? ConsoleShowArrival::kStallMs : stallMs;
}

bool ZephraClientSyncThread::hasStalled(uint32_t now) const
{
    return m_EditorState >= kSynchronizingTemporarily && m_EditorState < kSynchronized
        && elapsedTime(now, m_LastStepMs) >= kStepTimeoutMs;
}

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
        banks[bank].receiving = !read || !transfer.fileName.empty();
        banks[bank].bytesDone = transfer.bytesDone;
        banks[bank].arrived = receptions.arrived;
        banks[bank].failed = receptions.failed;
    }
}

void ZephraClientSyncThread::beginArrival()
{
    ConsoleShowArrival::Bank banks[ConsoleShowArrival::kBanks];
    lookAtBanks(banks);
    ConsoleShowArrival::Times times;
    times.settleMs = g_ArrivalSettleMs;
    times.stallMs = g_ArrivalStallMs;
    m_Arrival.begin(osGetMilliseconds(), times, banks);
}

void ZephraClientSyncThread::watchArrival()
{
    if (!m_Arrival.isWatching() || m_EditorState != kSynchronized || !m_Unit)
        return;
    ConsoleShowArrival::Bank banks[ConsoleShowArrival::kBanks];
    lookAtBanks(banks);
    // What the console reported with "NotifySyncStatus", for this editor's session.
    DirSyncCounters fromConsole;
    if (fromConsole.readFromModel(m_Fields, 0, DirSyncCounters::kFromConsole) != 0)
        return;
    switch (m_Arrival.check(banks, fromConsole, osGetMilliseconds())) {
    case ConsoleShowArrival::Verdict::kArrived:
        log("[i] The console's show has arrived whole\n");
        sendSynchronized();
        // The edits held while it arrived go now, onto the show they were made on.
        m_Unit->sendModelChanges();
        break;
    case ConsoleShowArrival::Verdict::kFailed:
        // The link's end brings the editor's show back and tells the user once.
        log("[W] ZephraClientSyncThread::watchArrival - the console's show cannot arrive whole (%s), link dropped\n",
            m_Arrival.failure());
        disconnectConsole();
        break;
    case ConsoleShowArrival::Verdict::kWaiting:
        break;
    }
}

int32_t ZephraClientSyncThread::sendSynchronized()
{
    m_EditorShowKept = false;
    TMS::AbstractMessage message = DeviceControlMessages::command("Synchronize");
    message.setStringParameter("Status", "Synchronized");
    message.setIntParameter("UnitId", 0);
    return message.sendWithWaitingTo("DeviceControl") == 0 ? 0 : kFailed;
}

void ZephraClientSyncThread::noteSceneFilesBeforeClearing()
{
    m_GarbageCleared = false;
    for (uint32_t bank = 0; bank < kSceneBankCount; ++bank)
        m_SceneFilesBeforeClearing[bank] = filesIn(bankFolder(bank));
}

void ZephraClientSyncThread::deleteClearedFilesAtConsole()
{
    if (m_EditorState != kSynchronized)
        return;
    for (uint32_t bank = 0; bank < kSceneBankCount; ++bank) {
        std::vector<std::string>& names = m_SceneFilesBeforeClearing[bank];
        const std::string folder = bankFolder(bank);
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

void ZephraClientSyncThread::onGarbageCleared()
{
    m_GarbageCleared = true;
    deleteClearedFilesAtConsole();
}

} // namespace ZEPHRA
