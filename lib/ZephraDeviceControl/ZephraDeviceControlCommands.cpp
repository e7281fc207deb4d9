/*
 * Carries out the device-control thread's messages: resetting memories, backing up, scene
 * operations, synchronising the show with a linked unit, and the diagnosis commands. Each message
 * is dispatched by its id, then by its "CommandName", and outcomes go back as reply messages,
 * warnings or diagnosis results, not as return values. A synchronisation runs over several
 * messages: the preparation keeps the present show aside and empties the banks, and a later
 * message either makes the arrived show lasting or puts the kept one back. The show kept aside,
 * the mask of units and the pending diagnosis command are the members that link one message to the
 * next.
 */
#include "FileCache/fcache_FileAccessor.h"
#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"
#include "MMSFunc/mmsf_ExclusiveFileList.h"
#include "MMSFunc/mmsf_ListItemHandle.h"
#include "TMS/AbstractMessage.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraDeviceControl/ZephraDeviceControlMessages.h"
#include "ZephraDeviceControl/ZephraDeviceControlThread.h"
#include "ZephraDeviceControl/ZephraDeviceHooks.h"
#include "ZephraDeviceControl/ZephraShowRecovery.h"
#include "ZephraCoreServices/ZephraBankChange.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraCoreServices/ZephraInitialValues.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraNetworkSettings.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraCoreServices/ZephraShowEdits.h"
#include "ZephraCoreServices/ZephraStoreWarning.h"
#include "dbgc/config/dbgc_DiagCommand.h"
#include "klib/KVariant.h"
#include "os/os.h"
#include "ossupport/CalendarTime.h"
#include "ossupport/NetworkInterfaces.h"
#include "wmsg/ShowWarning.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace ZEPHRA {

namespace {

    constexpr int32_t kOk = 0;
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kCommandId = 0;
    constexpr int32_t kDiagCommandId = 0x10000000;
    constexpr int32_t kDiagResultId = 0x10000002;
    constexpr uint32_t kPrepareWaitMs = 1000;

    ZephraProductInfo& product()
    {
        return ZephraProductInfo::getInstance();
    }

    using DeviceControlMessages::textOf;

    int32_t integerOf(const TMS::AbstractMessage& message, const char* name)
    {
        return message.getParameter(name).getInteger();
    }

    // The host clock is never set: the setter does nothing.
    int32_t setLocalDateTime(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
    {
        return kOk;
    }

    // The maker's Ethernet address prefixes; none is known here.
    bool hasMakersPrefix(const uint8_t*)
    {
        return false;
    }

    using DeviceControlMessages::command;

    // Before a project load the bank stops watching its folder (0), after it watches and re-reads
    // it (1); before a console replaces the banks it is emptied (2).
    template <typename List, typename Clear> void prepareList(List* list, int32_t moment, Clear clear)
    {
        // A bank number without a list is passed over, so callers can walk through all banks
        // without checking.
        if (!list)
            return;
        if (moment == 0) {
            list->stopWatching();
        } else if (moment == 1) {
            // The watch starts before the re-read, so that a file arriving between the two is left
            // to the watch instead of being missed.
            list->startWatching();
            list->reload();
        } else {
            clear(*list);
        }
    }
    using DeviceControlMessages::sendIfRunning;

} // namespace

// The base class sees every message first, then the id picks the handler. Handler results are
// dropped and the answer is 0 for unknown ids too, so a failure has to be reported by the handler
// itself.
int32_t ZephraDeviceControlThread::onReceiveMessage(const TMS::AbstractMessage& message)
{
    ZephraAppThread::onReceiveMessage(message);
    switch (message.getId()) {
    case kCommandId:
        onCommand(message);
        break;
    case kDiagCommandId:
        onDiagCommand(message);
        break;
    case kDiagResultId:
        onDiagResult(message);
        break;
    default:
        break;
    }
    return kOk;
}

// Matches the command name against a fixed chain; a name that is not in it does nothing and gets
// no reply. "Initialize" and "Backup" reply with their target and result to the GUI bridge,
// whether they worked or not.
int32_t ZephraDeviceControlThread::onCommand(const TMS::AbstractMessage& message)
{
    const std::string name = textOf(message, "CommandName");
    if (name == "Initialize") {
        const std::string target = textOf(message, "Target");
        const int32_t result = initializeTarget(target.c_str());
        if (result < 0)
            log("[E] ZephraDeviceControlThread::onReceiveMessage - initialize failed!\n");
        TMS::AbstractMessage reply = command("Re:Initialize");
        reply.setStringParameter("Target", target.c_str());
        // Sent as unsigned, so a failure of the sign bit alone arrives as 0x80000000 and the
        // receiver must test that bit, not for a value below 0.
        reply.setUIntParameter("Result", static_cast<uint32_t>(result));
        reply.sendWithWaitingTo("GUIBridge");
    } else if (name == "Backup") {
        const std::string target = textOf(message, "Target");
        // "System" is the one target that can be backed up by command; any other is answered as
        // failed with no image written.
        const int32_t result = target == "System" ? m_Backups[kSystem].backupMMS() : kFailed;
        if (result < 0)
            log("[E] ZephraDeviceControlThread::onReceiveMessage - backup failed!\n");
        TMS::AbstractMessage reply = command("Re:Backup");
        reply.setStringParameter("Target", target.c_str());
        reply.setStringParameter("Reason", textOf(message, "Reason").c_str());
        reply.setUIntParameter("Result", static_cast<uint32_t>(result));
        reply.sendWithWaitingTo("GUIBridge");
    } else if (name == "Scene") {
        onSceneCommand(message);
    } else if (name == "LoadProject") {
        onLoadProject(message);
    } else if (name == "ChangeDir") {
        MMSFUNC::ExclusiveFileList* list = ZephraFileListFacade().getFileList();
        if (list && list->changeDirectory(textOf(message, "Path").c_str(), false) < 0)
            log("[E] ZephraDeviceControlThread::onReceiveMessage - change directory failed!\n");
    } else if (name == "SaveProject") {
        onSaveProject(message);
    } else if (name == "PrepareToSync") {
        onPrepareToSync(message);
    } else if (name == "Synchronize") {
        onSynchronize(message);
    }
    // "FlushStorage" has nothing to flush here.
    return kOk;
}

// Resets the memories named by the target in a fixed order: folders aside, factory files in,
// initial values into memory, images written from that memory, then the commit and the events.
// Results are ORed, so one failing step does not stop the later ones but still leaves the total
// negative if its code was.
int32_t ZephraDeviceControlThread::initializeTarget(const char* target)
{
    // The banks and images are this initialisation's until it has ended: a store or paste of
    // another thread is refused meanwhile, never half in the old folders and half in the new.
    const ZephraBankChange::Turn turn;
    int32_t result = kOk;
    const bool all = std::strcmp(target, "All") == 0;
    // The banks stop watching the folders that go aside, and start again on the fresh ones.
    if (all)
        prepareLists(0);
    // The folders it replaces stay aside until its files and images are on the disk.
    ZephraMemoryFolders folders(target);
    // Nothing has been replaced yet at this point, so it is enough to start the watches again;
    // without that the banks would stay unwatched after a failed attempt.
    if (folders.setAside() < 0) {
        if (all)
            prepareLists(1);
        return kFailed;
    }
    if (all) {
        result |= resetDataFolder(1, nullptr);
        result |= resetDataFolder(2, nullptr);
        result |= resetDataFolder(3, nullptr);
        for (const char* bank : { "BankA", "BankB" })
            result |= resetDataFolder(4, bank);
        for (const char* bank : { "BankA", "BankB", "Dante" })
            result |= resetDataFolder(5, bank);
        // Memory must hold the initial values before the backups below, since those write the
        // images from memory. "Current" passes 0 here instead of 1.
        result |= ZephraInitialValues::initializeMemory(1);
        result |= resetNetworkSettings();
        result |= resetChannelLinks();
        result |= m_Backups[kCurrent].backupTwice();
        result |= m_Backups[kCurrentUnloadable].backupTwice();
        // The reset list folder holds no image unless its defaults bring one: the initialised
        // lists are then their own image, not a failed restore.
        ZephraBackupFunc& lists = m_Backups[kCurrentList];
        const std::string image = lists.getPath();
        const bool imaged = FILECACHE::FileAccessor::exists(image.c_str())
            || FILECACHE::FileAccessor::exists((image + ".old").c_str());
        result |= imaged ? lists.restoreMMS() : lists.backupTwice();
        // The images restored in this callback are the ones this target rewrites: three for "All",
        // and two for "Current", which leaves the list image alone. A new image in one place has
        // to be added in the other.
        result |= folders.commit([this] {
            return m_Backups[kCurrent].restoreMMS() | m_Backups[kCurrentList].restoreMMS()
                | m_Backups[kCurrentUnloadable].restoreMMS();
        });
        sendNumberedEvent(kRecalled);
        sendNumberedEvent(kProjectChanged);
        onUserAccessChanged();
        raiseOnNamedThreads(kUserAccessChanged);
        // The banks are read again only after the commit, when it is settled which folders stay.
        prepareLists(1);
        // Cleared after the re-read and before the announcement, so that no mark set for the old
        // lists outlives them.
        for (std::atomic<uint8_t>& pending : m_ScenePending)
            pending = 0;
        for (std::atomic<uint8_t>& pending : m_LibraryPending)
            pending = 0;
        m_FilePending = 0;
        announceListChanges();
        sendNumberedEvent(kSceneEditReset);
    } else if (std::strcmp(target, "Current") == 0) {
        // Folder 2, the banks, the list image and the network settings are left out here. That is
        // why this target needs neither the stopped watches nor the announcement of lists that
        // "All" has.
        result |= resetDataFolder(1, nullptr);
        result |= resetDataFolder(3, nullptr);
        result |= ZephraInitialValues::initializeMemory(0);
        result |= resetChannelLinks();
        result |= m_Backups[kCurrent].backupTwice();
        result |= m_Backups[kCurrentUnloadable].backupTwice();
        result |= folders.commit(
            [this] { return m_Backups[kCurrent].restoreMMS() | m_Backups[kCurrentUnloadable].restoreMMS(); });
        sendNumberedEvent(kRecalled);
        sendNumberedEvent(kUserAccessChanged);
        sendNumberedEvent(kSceneEditReset);
    } else if (std::strcmp(target, "System") == 0) {
        // Touches one data folder, the calibration values and the system image; the show's own
        // images are neither written nor restored.
        result |= resetDataFolder(7, nullptr);
        result |= ZephraInitialValues::initializeCalibration();
        result |= m_Backups[kSystem].backupTwice();
        sendNumberedEvent(kRecalled);
        sendNumberedEvent(kSceneEditReset);
    } else {
        // An unknown target gets this far with no data folder reset and no image written, and is
        // answered as failed.
        result = kFailed;
    }
    return result;
}

// Completes the request of the audio network (1) without setting an address, then sets and
// completes that of the console network (0). Every step runs even if one before it failed, and the
// ORed result tells the caller.
int32_t ZephraDeviceControlThread::resetNetworkSettings()
{
    std::string name;
    ZephraNetworkSettings& audio = ZephraNetworkSettings::getInstance(1);
    int32_t result = audio.getInterfaceName(name);
    result |= audio.completeRequest();
    // The console network goes back to its factory address.
    ZephraNetworkSettings& console = ZephraNetworkSettings::getInstance(0);
    // Must come before the address is set: it replaces the audio interface's name, still held in
    // the same string, by the console's.
    result |= console.getInterfaceName(name);
    result |= console.setStaticAddress(name.c_str(), OSSUPPORT::parseIPv4Text("192.168.0.2"),
        OSSUPPORT::parseIPv4Text("255.255.255.0"), OSSUPPORT::parseIPv4Text("192.168.0.1"));
    result |= console.completeRequest();
    return result;
}

// Passes one moment to every scene bank and every library bank. A call with 0 has to be followed
// by one with 1, or the banks stay unwatched; 2 only empties them and leaves the watch as it is.
void ZephraDeviceControlThread::prepareLists(int32_t moment)
{
    const ZephraSceneListFacade scenes;
    const ZephraLibraryListFacade libraries;
    for (int32_t bank = 0; bank < ZephraSceneListFacade::kBankCount; ++bank)
        prepareList(scenes.getSceneList(bank), moment, [](ZephraSceneList& list) { list.clear(false); });
    for (int32_t bank = 0; bank < ZephraLibraryListFacade::kBankCount; ++bank)
        prepareList(libraries.getLibraryList(bank), moment, [](ZephraLibraryList& list) { list.clear(); });
}

int32_t ZephraDeviceControlThread::onSceneCommand(const TMS::AbstractMessage& message)
{
    const ZephraSceneListFacade scenes;
    const int32_t category = integerOf(message, "Category");
    // Checked before the operation is looked at, so even the two operations that go through all
    // banks need a "Category" that names an existing one.
    ZephraSceneList* list = scenes.getSceneList(category);
    if (!list)
        return kOk;
    const std::string operation = textOf(message, "Operation");
    const std::string status = textOf(message, "Status");
    // Held unsigned for the recall and cast back for the store, so a negative factor survives: -1
    // becomes 0xFFFFFFFF and is -1 again when stored.
    const uint32_t factor = static_cast<uint32_t>(integerOf(message, "Factor"));
    if (operation == "Store" && status == "Do") {
        const int32_t stored = list->store(textOf(message, "Number").c_str(), textOf(message, "Title").c_str(),
            textOf(message, "Comment").c_str(), textOf(message, "Owner").c_str(),
            static_cast<uint32_t>(integerOf(message, "SubscribedID")), static_cast<int32_t>(factor));
        // The code tells why the store was refused, and the warning is chosen from it.
        if (stored < 0)
            showWarning(storeFailureWarning(stored));
    } else if (operation == "Recall") {
        MMSFUNC::ListItemHandle item;
        item.set(integerOf(message, "ListIndex"), textOf(message, "FileName").c_str());
        if (status == "Do") {
            // The status is 1 exactly while the recall runs and must return to 0 on failure too,
            // which is why the failure only warns and does not leave the function.
            setRecallStatus(1);
            if (list->recall(item, factor) < 0)
                showWarning("WMID_CANNOT_RECALL");
            setRecallStatus(0);
        } else if (status == "Start" || status == "End") {
            // "Start" and "End" recall nothing themselves; they only pass on that a recall of this
            // item begins or has ended, with the key the bank finds for it.
            onSceneEvent(category, list->getKey(item),
                status == "Start" ? MMSFUNC::kListActionRecallBegins : MMSFUNC::kListActionRecallEnded, factor);
        }
    } else if (operation == "RecallUndo" && status == "Do") {
        setRecallStatus(1);
        const int32_t undone = list->recallUndo(false, factor);
        setRecallStatus(0);
        // Unlike a recall, the undo shows a message in both cases, after the status is back at 0.
        showWarning(undone < 0 ? "WMID_CANNOT_RECALLUNDO" : "WMID_UNDORECALLED_SCENE");
    } else if (operation == "ListCompensation" || operation == "ClearGarbageFiles") {
        // After a link that ended before the console's show had arrived, the editor's comes back.
        if (operation == "ListCompensation")
            endConsoleShow(false, textOf(message, "Cause"));
        // For "ListCompensation" this comes after the kept show has been put back and its banks
        // read again, so the names published are those of that show.
        for (int32_t bank = 0; bank < ZephraSceneListFacade::kBankCount; ++bank) {
            ZephraSceneList* each = scenes.getSceneList(bank);
            if (each && operation == "ListCompensation")
                each->publishFileNames();
            else if (each)
                each->removeOrphanFiles();
        }
        // Once it has ended, the link tells the console what went.
        if (operation == "ClearGarbageFiles")
            sendIfRunning(command("Re:ClearGarbageFiles"), message.getSender());
    }
    return kOk;
}

int32_t ZephraDeviceControlThread::onPrepareToSync(const TMS::AbstractMessage& message)
{
    const std::string direction = textOf(message, "SyncDirection");
    const uint32_t unit = static_cast<uint32_t>(integerOf(message, "UnitId"));
    // Tells whether this side's show is the one to be replaced. An editor receives on
    // "ServerToClient", a console on "ClientToServer"; the sending side skips the whole
    // preparation and only replies.
    const bool receiving = isEditor() ? direction == "ServerToClient" : direction == "ClientToServer";
    int32_t result = kOk;
    if (receiving) {
        m_Addresses[kOscillatorOn].setValue(KVariant(0), 0);
        // Has to succeed before the banks are emptied below, because the kept folders and images
        // are what the show can be brought back from.
        result = keepShowForConsole();
    }
    if (receiving && result == kOk) {
        prepareLists(2);
        // One bit for each unit, so unit 3 sets 0x8. A number of 32 or more has no bit in the
        // mask, and a negative one, being unsigned here, is also left out. The bit is cleared when
        // the unit reports "Synchronized".
        if (unit < 32)
            m_UnitMask |= 1u << unit;
        // Holds this thread, so the announcement and the reply below go out only after the wait.
        sleep(kPrepareWaitMs);
        announceListChanges();
        log("[i] ------ request to delete [%u]ms\n", static_cast<unsigned>(osGetMilliseconds()));
    } else if (result != kOk) {
        log("[E] ZephraDeviceControlThread::onPrepareToSync - the show cannot be kept, nothing replaced!\n");
    }
    TMS::AbstractMessage reply = command("Re:PrepareToSync");
    reply.setUIntParameter("UnitId", unit);
    // Without the show kept the synchronisation must not go on.
    if (result != kOk)
        reply.setIntParameter("Result", result);
    sendIfRunning(reply, message.getSender());
    return kOk;
}

// Follows the progress of a synchronisation. "Synchronizing" is only passed on; "Synchronized"
// ends the kept show on an editor, while a console notes the direction, releases the unit's bit
// and refreshes what depends on the show. Other statuses do nothing.
int32_t ZephraDeviceControlThread::onSynchronize(const TMS::AbstractMessage& message)
{
    const std::string status = textOf(message, "Status");
    TMS::AbstractMessage notice = command("SyncState");
    notice.setStringParameter("Status", status.c_str());
    if (status == "Synchronizing") {
        sendIfRunning(notice, "SlotControl");
    } else if (status == "Synchronized" && isEditor()) {
        endConsoleShow(true);
    } else if (status == "Synchronized") {
        const int32_t unit = integerOf(message, "UnitId");
        MMSFUNC::MMSAddress syncDirection(&m_Collection, MMSFUNC::FieldCollectionForPZ::kPropertyRow, nullptr,
            "Status/CommSession/SyncDirection");
        // The path names the field for all units; its last index selects the unit that sent the
        // message.
        syncDirection.setIndex(syncDirection.depth() - 1, unit);
        const bool toServer = syncDirection.value().getInteger() == 1;
        notice.setStringParameter("Direction", toServer ? "ClientToServer" : "ServerToClient");
        sendIfRunning(notice, "SlotControl");
        // The range is checked on the signed number here, since shifting by a negative count or by
        // 32 and more is undefined.
        if (unit >= 0 && unit < 32)
            m_UnitMask &= ~(1u << unit);
        m_LinkPlugins.refresh();
        if (m_ChannelLinks)
            m_ChannelLinks->updateLinks(0, MMSFUNC::ChannelLinkManager::kPassSynchronised);
        // Only when the show came from the client does this side confirm its arrival to that unit
        // and send the notice of the recall's end.
        if (toServer) {
            TMS::AbstractMessage synchronized = command("SendSynchronized");
            synchronized.setUIntParameter("UnitId", static_cast<uint32_t>(unit));
            sendIfRunning(synchronized, "Sync");
            sendRecallEndNotice();
        }
    }
    return kOk;
}

// Puts the present show aside so that it can return if the other one does not arrive whole. The
// bank turn covers both the writing of the images and the move, so no store can slip in between
// and be missing from the images.
int32_t ZephraDeviceControlThread::keepShowForConsole()
{
    // A second preparation before the first ended keeps the show of before the first.
    if (m_ShowKeptForConsole)
        return kOk;
    const ZephraBankChange::Turn turn;
    // The images go aside with their folders: they hold the memories as they are now.
    if ((m_Backups[kCurrent].backupMMS() | m_Backups[kCurrentList].backupMMS()
            | m_Backups[kCurrentUnloadable].backupMMS())
        < 0)
        return kFailed;
    auto kept = std::make_unique<ZephraMemoryFolders>("All", MMSFUNC::LocationsSetAside::kSynchronisation);
    if (kept->setAside() < 0)
        return kFailed;
    // Handed over only after the folders have moved. After a failure the member stays null, and a
    // later end of the link finds nothing to put back.
    m_ShowKeptForConsole = std::move(kept);
    // Saved now because the incoming show changes the mark; afterShowPutBack sets it again from
    // here.
    m_KeptShowEdited = m_ShowEdited;
    return kOk;
}

// Ends what keepShowForConsole began. If the show arrived, it is written to the disk and the kept
// one let go; if not, the kept one is put back. With nothing kept it returns at once, so it may be
// called at any end of a link.
void ZephraDeviceControlThread::endConsoleShow(bool arrived, const std::string& cause)
{
    if (!m_ShowKeptForConsole)
        return;
    if (arrived) {
        const int32_t written = m_Backups[kCurrent].backupTwice() | m_Backups[kCurrentList].backupTwice()
            | m_Backups[kCurrentUnloadable].backupTwice();
        // Both must hold before the kept show is let go. If an image could not be written, making
        // the folders durable is not even tried.
        if (written >= 0 && m_ShowKeptForConsole->makeDurable() >= 0) {
            m_ShowKeptForConsole.reset();
            // The banks took their files in as they came; read again, every slot shows its scene.
            reloadLists();
            announceListChanges();
            return;
        }
        // Put back while linked, the editor's show would reach the console as live changes and
        // its banks: the link ends first, and its end brings the show back.
        log("[E] ZephraDeviceControlThread::endConsoleShow - the console's show cannot be kept, link dropped\n");
        // The member keeps the show on this path. The later call with "arrived" false, from
        // "ListCompensation", is the one that puts it back.
        TMS::AbstractMessage disconnect = command("Disconnect");
        disconnect.setStringParameter("Cause", "Show Not Written");
        sendIfRunning(disconnect, "Sync");
        return;
    }
    // Taken out of the member first, so the kept show is used up by this call and a second end of
    // the link does nothing.
    const std::unique_ptr<ZephraMemoryFolders> kept = std::move(m_ShowKeptForConsole);
    // A watch follows its folder when it moves: left on, the lists would see the console's
    // files of the editor's names removed with the folder they came into, and drop those slots.
    prepareLists(0);
    // The folders go back before the images are restored, because the images were put aside inside
    // them; the other way round, the console's images would be read.
    kept->putBack();
    restoreShowImages();
    afterShowPutBack(cause);
}

// Only re-reads and leaves the watches alone, as they were not stopped while the show came in.
// prepareLists(1) is for banks whose watch was stopped.
void ZephraDeviceControlThread::reloadLists()
{
    const ZephraSceneListFacade scenes;
    const ZephraLibraryListFacade libraries;
    for (int32_t bank = 0; bank < ZephraSceneListFacade::kBankCount; ++bank)
        if (ZephraSceneList* list = scenes.getSceneList(bank))
            list->reload();
    for (int32_t bank = 0; bank < ZephraLibraryListFacade::kBankCount; ++bank)
        if (ZephraLibraryList* list = libraries.getLibraryList(bank))
            list->reload();
}

// Reads back the same three images that keepShowForConsole wrote; the two sets have to stay equal.
int32_t ZephraDeviceControlThread::restoreShowImages()
{
    return m_Backups[kCurrent].restoreMMS() | m_Backups[kCurrentList].restoreMMS()
        | m_Backups[kCurrentUnloadable].restoreMMS();
}

// Completes a return to the kept show and pairs with the prepareLists(0) in endConsoleShow. The
// lists are read again before the events go out, so whoever reacts to them finds the old show in
// place.
void ZephraDeviceControlThread::afterShowPutBack(const std::string& cause)
{
    // Watching the folders put back, and reading them again.
    prepareLists(1);
    sendNumberedEvent(kRecalled);
    announceListChanges();
    // The show is the one of before, edited or not as it was then: the console's that came
    // meanwhile is gone, and so is the mark it left.
    takeChangesAsOwn(m_KeptShowEdited);
    // A show that had unsaved edits when it was kept still has them, so it is not reported as
    // settled.
    if (!m_KeptShowEdited)
        notifyShowSettled(nullptr);
    log("[W] ZephraDeviceControlThread::endConsoleShow - the console's show did not arrive whole, the editor's "
        "was kept\n");
    ZephraShowRecovery::tellSynchronisationUndone(cause);
}

// ---- Diagnosis -----------------------------------------------------------------------------

int32_t ZephraDeviceControlThread::onDiagCommand(const TMS::AbstractMessage& message)
{
    const std::string name = textOf(message, "CommandName");
    // Negative for a name that is not in the command table; such a command falls through to the
    // last branch and is answered with 0.
    const int32_t index = DBGC::diagCommandIndex(name.c_str());
    const uint32_t sequence = static_cast<uint32_t>(integerOf(message, "SequenceNo"));
    // The check for 0 and above keeps an unknown command from matching a name that is itself
    // missing from the table, as both would have a negative index.
    const auto is = [&](const char* command) { return index >= 0 && index == DBGC::diagCommandIndex(command); };
    // Sends the result under the command's own sequence number. A text goes out twice, in the
    // result and as a message after the command's name.
    const auto answer = [&](int32_t result, const std::string* text) {
        DBGC::sendDiagResult(index, sequence, result, text ? text->c_str() : nullptr);
        if (text)
            DBGC::sendDiagMessage((name + " " + *text).c_str());
    };

    static constexpr struct {
        const char* command;
        int32_t component;
    } kVersionCommands[] = { { "VER_PLATFORM", 2 }, { "VER_MAIN", 0 }, { "VER_SUB_PNFD", 5 }, { "VER_FPGA", 6 },
        { "VER_DSP", 4 }, { "VER_RECORDER", 3 } };
    for (const auto& version : kVersionCommands) {
        if (is(version.command)) {
            std::string text;
            product().getVersionString(version.component, text);
            answer(1, &text);
            return kOk;
        }
    }
    if (is("VER_PCB_DM")) { // the board version; the command table's name for it
        std::string text = product().getSheetVersion();
        // The first character is replaced, not put in front: a version "123" is reported as "023",
        // with its length unchanged.
        if (!text.empty())
            text[0] = '0';
        answer(1, &text);
    } else if (is("MAC_ADDRESS")) {
        uint8_t bytes[6] = {};
        const std::string port = product().getEtherPortName(0);
        if (OSSUPPORT::getInterfaceMacAddress(port.c_str(), bytes, sizeof bytes) < 0) {
            const std::string unknown = "??:??:??:??:??:??";
            answer(0, &unknown);
        } else {
            // Six pairs of digits, five colons and the terminator need 18 characters.
            char text[24];
            std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", bytes[0], bytes[1], bytes[2], bytes[3],
                bytes[4], bytes[5]);
            const std::string address = text;
            answer(hasMakersPrefix(bytes) ? 1 : 0, &address);
        }
    } else if (is("PRODUCT_TYPE")) {
        const std::string text = product().getMixerTypeName(2);
        answer(1, &text);
    } else if (is("USB_VBUS_OFF") || is("USB_VBUS_ON")) {
        if (hardwareHook(is("USB_VBUS_OFF") ? kHookUsbPowerOff : kHookUsbPowerOn) < 0) {
            answer(0, nullptr);
        } else {
            // Success is not answered here. The command and its sequence number are kept, so that
            // an abort can still answer it; onDiagResult drops them when a result comes in.
            m_PendingDiagCommand = index;
            m_PendingDiagSequence = static_cast<int32_t>(sequence);
        }
    } else if (is("RTC")) {
        int32_t year = 0, month = 0, day = 0, weekday = 0, hour = 0, minute = 0, second = 0;
        OSSUPPORT::getLocalTime(&year, &month, &day, &weekday, &hour, &minute, &second);
        if (const int32_t set = setLocalDateTime(2000, 1, 2, 3, 4, 5); set < 0)
            log("[E] SetLocalDateTime error. %08X \n", static_cast<unsigned>(set));
        int32_t y = 0, mo = 0, d = 0, w = 0, h = 0, mi = 0, s = 0;
        OSSUPPORT::getLocalTime(&y, &mo, &d, &w, &h, &mi, &s);
        if (const int32_t restored = setLocalDateTime(year, month, day, hour, minute, second); restored < 0)
            log("[E] SetLocalDateTime error. %08X \n", static_cast<unsigned>(restored));
        // Seconds 5 to 10 are accepted, which leaves five seconds of play after the time given
        // above.
        const bool kept = y == 2000 && mo == 1 && d == 2 && h == 3 && mi == 4 && s >= 5 && s <= 10;
        answer(kept ? 1 : 0, nullptr);
    } else if (is("BATT")) {
        answer(m_LowBattery ? 0 : 1, nullptr);
    } else if (is("FAN_OFF") || is("FAN_ON")) {
        // Boards with sheet version 0 skip the fan hook. No result is sent from this branch on any
        // board.
        if (m_SheetVersion != 0)
            hardwareHook(is("FAN_OFF") ? kHookFanOff : kHookFanOn);
    } else if (is("TEMP_SENSOR")) {
        answer(m_SheetVersion == 0 ? 1 : 0, nullptr);
    } else if (is("ETHER")) {
        // answered by the network test itself
    } else if (index == DBGC::kDiagInit) {
        DBGC::sendDiagResult(index, sequence, 1, nullptr);
    } else if (index == DBGC::kDiagStart) {
        // A command still pending from an earlier run is forgotten without an answer.
        m_PendingDiagCommand = -1;
        if (m_SheetVersion != 0)
            hardwareHook(kHookFanOn);
        hardwareHook(kHookDiagnosisStart);
        // The timer runs until the end command removes it.
        getObjectTimerList().setTimer(kDiagnosisTimer, 1000, false, this);
        getObjectTimerList().getTimer(kDiagnosisTimer).start();
        DBGC::sendDiagResult(index, sequence, 1, nullptr);
    } else if (index == DBGC::kDiagAbort) {
        if (m_PendingDiagCommand >= 0) {
            hardwareHook(kHookUsbPowerOn);
            // Answers the interrupted command under its own index and sequence number, not the
            // abort. An abort with nothing pending sends nothing.
            DBGC::sendDiagResult(m_PendingDiagCommand, static_cast<uint32_t>(m_PendingDiagSequence), 0, nullptr);
            m_PendingDiagCommand = -1;
        }
    } else if (index == DBGC::kDiagEnd) {
        getObjectTimerList().removeTimer(kDiagnosisTimer, false);
        // Switched on at the end in any case, so the USB power does not stay off if the last test
        // left it so.
        hardwareHook(kHookUsbPowerOn);
        hardwareHook(kHookDiagnosisEnd);
        DBGC::sendDiagResult(index, sequence, 1, nullptr);
    } else {
        DBGC::sendDiagResult(index, sequence, 0, nullptr);
    }
    return kOk;
}

// Undoes what a diagnosis command switched, once its result is known: USB power comes back after
// either power test, and the fan after "FAN_OFF".
int32_t ZephraDeviceControlThread::onDiagResult(const TMS::AbstractMessage& message)
{
    const int32_t index = DBGC::diagCommandIndex(textOf(message, "CommandName").c_str());
    // Without this an unknown name could equal a compared name missing from the table and switch
    // hardware.
    if (index < 0)
        return kOk;
    if (index == DBGC::diagCommandIndex("USB_VBUS_OFF") || index == DBGC::diagCommandIndex("USB_VBUS_ON")) {
        hardwareHook(kHookUsbPowerOn);
        // From here on an abort finds no pending command and does not answer it a second time.
        m_PendingDiagCommand = -1;
    } else if (index == DBGC::diagCommandIndex("FAN_OFF") && m_SheetVersion != 0) {
        hardwareHook(kHookFanOn);
    }
    return kOk;
}

} // namespace ZEPHRA
