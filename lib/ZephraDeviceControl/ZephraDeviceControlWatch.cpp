/*
 * Drains the changes recorded in the device model and turns them into backups, list refreshes,
 * notices and events for other threads. onModelChanged walks the rows and their roots through
 * watchRoot, which applies the rules to one change after another and collects marks that are acted
 * on once the walk is over. The file and library list callbacks mostly set pending bits, and
 * onListTick later takes these and sends the numbered events. A numbered event runs this thread's
 * own handler before it is raised on the named threads. The temperature tick works apart from
 * this, on batches of samples.
 */
#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"
#include "MMSFunc/mmsf_ExclusiveFileList.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "R2DServer/module/R2dDataAccessorAccess.h"
#include "TMS/AbstractMessage.h"
#include "TMS/ThreadRepository.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraDeviceControl/ZephraDeviceControlMessages.h"
#include "ZephraDeviceControl/ZephraDeviceControlThread.h"
#include "ZephraDeviceControl/ZephraDeviceHooks.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraCoreServices/ZephraShowEdits.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "MMSFunc/mmsf_IUserLevelFilter.h"
#include "MMSFunc/mmsf_ListItemHandle.h"
#include "devctrl/IFacade.h"
#include "klib/DataLogger.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <cstdio>
#include <cstring>

namespace ZEPHRA {

namespace {

    constexpr int32_t kOk = 0;
    // The top bit makes this negative as an int32_t, so callers that test for results below zero
    // see it as a failure.
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    // Sizes the id and index arrays and is also the limit handed to nextChange, so the two must
    // stay equal.
    constexpr uint32_t kMaxDepth = 5;
    constexpr uint8_t kClearChange = 1;

    // The threads that hear the numbered events; only some exist in the editor.
    constexpr const char* kNamedThreads[] = { "DSP", "FPGA", "HUI", "GUIBridge", "Sync", "SCPServer", "OSCServer",
        "Pellu", "MIDI", "Dante", "R2DServer" };

    using FC = MMSFUNC::FieldCollectionForPZ;

} // namespace

// ---- Numbered events -----------------------------------------------------------------------

void ZephraDeviceControlThread::raiseOnNamedThreads(uint32_t eventNumber)
{
    for (const char* name : kNamedThreads)
        TMS::ThreadRepository::findThread(name)->setUserEvent(eventNumber);
}

// The local handler runs first, so the other threads are signalled only after this thread has
// updated its own state. The result is kOk whatever the handler returned.
int32_t ZephraDeviceControlThread::sendNumberedEvent(uint32_t eventNumber)
{
    switch (eventNumber) {
    case kRecalled:
        onRecalled();
        break;
    case kSceneListChanged:
        onSceneListChanged();
        break;
    case kLibraryListChanged:
        onLibraryListChanged();
        break;
    case kFileListChanged:
        onFileListChanged();
        break;
    case kProjectChanged:
        onProjectChanged();
        break;
    case kSceneEditReset:
        setUserEvent(kSceneEditReset); // the handler runs when the loop next handles events
        break;
    case kNetworkSettingsChanged:
        onNetworkSettingsChanged();
        break;
    case kUserAccessChanged:
        onUserAccessChanged();
        break;
    case kLibraryListsRefreshed:
        onLibraryListsRefreshed();
        break;
    default:
        K_DBGBRK();
        break;
    }
    raiseOnNamedThreads(eventNumber);
    return kOk;
}

int32_t ZephraDeviceControlThread::onRecalled()
{
    // Marking the backup dirty only records that it is out of date; nothing is written here.
    m_Backups[kCurrent].setDirty(true);
    m_LinkPlugins.resync();
    if (m_ChannelLinks)
        m_ChannelLinks->updateLinks(0, MMSFUNC::ChannelLinkManager::kPassChangedReferences);
    return kOk;
}

int32_t ZephraDeviceControlThread::onSceneListChanged()
{
    m_Backups[kCurrentList].setDirty(true);
    return kOk;
}

int32_t ZephraDeviceControlThread::onLibraryListChanged()
{
    return kOk;
}

int32_t ZephraDeviceControlThread::onProjectChanged()
{
    m_LinkPlugins.refresh();
    if (m_ChannelLinks)
        m_ChannelLinks->updateLinks(0, MMSFUNC::ChannelLinkManager::kPassSynchronised);
    return kOk;
}

int32_t ZephraDeviceControlThread::onSceneEditReset()
{
    // isShowChange leaves this address out, so clearing the flag does not itself count as an edit
    // of the show.
    m_Addresses[kSceneEditFlag].setValue(KVariant(0), 0);
    return kOk;
}

int32_t ZephraDeviceControlThread::onUserAccessChanged()
{
    if (MMSFUNC::IUserLevelFilter* filter = ZephraUserLevelFacade().getUserLevelFilter())
        filter->refresh();
    return kOk;
}

int32_t ZephraDeviceControlThread::refreshSceneLists()
{
    for (int32_t bank = 0; bank < ZephraSceneListFacade::kBankCount; ++bank) {
        if (ZephraSceneList* list = ZephraSceneListFacade().getSceneList(bank))
            list->updateRecallFilters(0);
    }
    return kOk;
}

int32_t ZephraDeviceControlThread::refreshLibraryLists()
{
    for (int32_t bank = 0; bank < ZephraLibraryListFacade::kBankCount; ++bank) {
        if (ZephraLibraryList* list = ZephraLibraryListFacade().getLibraryList(bank))
            list->updateRecallFilter();
    }
    return kOk;
}

int32_t ZephraDeviceControlThread::onNetworkSettingsUpdated(const char*)
{
    // Same order as sendNumberedEvent: the local handler first, then the threads.
    onNetworkSettingsChanged();
    raiseOnNamedThreads(kNetworkSettingsChanged);
    return kOk;
}

int32_t ZephraDeviceControlThread::onOtherEvent(uint32_t id)
{
    // Event 16 asks for the project folder to be read again.
    if (id != kFirstFreeEvent)
        return kOk;
    if (MMSFUNC::ExclusiveFileList* list = ZephraFileListFacade().getFileList())
        list->changeDirectory(".", true);
    return kOk;
}

// ---- System information --------------------------------------------------------------------

int32_t ZephraDeviceControlThread::onChangeSystemInfo()
{
    // The base class goes first, and its failure ends the call before any of the fields below are
    // looked at.
    const int32_t result = ZephraAppThread::onChangeSystemInfo();
    if (result < 0)
        return result;
    KVariant value;
    // The comparison with m_EditorState keeps a repeated report of the same state from refreshing
    // the plugins and links again.
    if (isSystemInfoChanged("EditorState", 0, true) && getSystemInfo(value, "EditorState", 0) >= 0
        && value.getInteger() != m_EditorState) {
        m_EditorState = value.getInteger();
        if (m_EditorState == 6) {
            m_LinkPlugins.refresh();
            if (m_ChannelLinks)
                m_ChannelLinks->updateLinks(0, MMSFUNC::ChannelLinkManager::kPassSynchronised);
            // A zero mask is what lets watchRoot raise the scene edit flag, so entering state 6 or
            // state 0 opens that gate again.
            m_UnitMask = 0;
        } else if (m_EditorState == 0) {
            m_UnitMask = 0;
        }
    }
    if (isSystemInfoChanged("DebugState", 0, true) && getSystemInfo(value, "DebugState", 0) >= 0)
        m_TemperatureLog = value.getInteger() == 2;
    return result;
}

// ---- Change watch --------------------------------------------------------------------------

bool ZephraDeviceControlThread::matches(Address address, int32_t row, const uint32_t* ids, uint32_t depth) const
{
    // This is a prefix match on ids alone; indexes play no part. A watched address with ids 3, 1
    // matches a change at 3, 1, 7 but not one at 3, since a change shallower than the watched
    // address is refused. A watched address of depth 0 matches nothing.
    const MMSFUNC::MMSAddress& watched = m_Addresses[address];
    if (addressRow(address) != row || watched.depth() == 0 || depth < watched.depth())
        return false;
    for (uint32_t level = 0; level < watched.depth(); ++level) {
        if (watched.id(level) != ids[level])
            return false;
    }
    return true;
}

bool ZephraDeviceControlThread::isShowChange(int32_t row, const uint32_t* ids, uint32_t depth) const
{
    // Groups 1 and 2 are the ones watchRoot backs up as kCurrent and kCurrentList. The scene edit
    // flag is excluded because watchRoot writes it itself, and that write would otherwise come
    // back as an edit.
    const int32_t group = m_Collection.fieldInfo(row)->backupGroup;
    return (group == 1 || group == 2) && row != FC::kConsoleSetupRow && !matches(kSceneEditFlag, row, ids, depth);
}

void ZephraDeviceControlThread::noteShowEdited()
{
    // The notice goes out only on the step from unedited to edited; further edits stay quiet until
    // the flag is cleared.
    if (m_ShowEdited)
        return;
    m_ShowEdited = true;
    notifyShowEdited();
}

// With the flag already set, noteShowEdited returns early during the drain. The other effects of
// the drain, such as dirty backups, refreshes and notices, still take place, and the caller's
// value then replaces the flag.
void ZephraDeviceControlThread::takeChangesAsOwn(bool edited)
{
    m_ShowEdited = true; // nothing is told while the command's changes are drained
    onModelChanged();
    m_ShowEdited = edited;
}

// Called once for each change. Refreshes and backups are only marked here, so that many changes in
// one drain lead to a single refresh in actOnMarks; cheap state such as the fan thresholds and the
// unit mask is updated on the spot.
void ZephraDeviceControlThread::applyWatchRules(
    int32_t row, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, ChangeMarks& marks)
{
    const auto is = [&](Address address) { return matches(address, row, ids, depth); };
    switch (row) {
    case FC::kMixingRow:
        if (is(kInputPatch) || is(kStInPatch) || is(kFxRtnPatch)) {
            marks.sceneRefresh = true;
            marks.userAccess = true;
        }
        break;
    case FC::kSetupRow:
        if (is(kRecallSafe) || is(kDanteWithRecall))
            marks.sceneRefresh = true;
        if (is(kLibrary) || is(kDanteWithRecall))
            marks.libraryRefresh = true;
        if (is(kLastScene))
            marks.recallNotice = true;
        break;
    case FC::kStaticSetupRow:
        if (is(kUserAccount)) {
            marks.unloadableBackup = true;
            marks.userAccess = true;
        } else if (is(kFanOn)) {
            m_FanOnThreshold = static_cast<uint16_t>(m_Addresses[kFanOn].value().getInteger());
        } else if (is(kFanOff)) {
            m_FanOffThreshold = static_cast<uint16_t>(m_Addresses[kFanOff].value().getInteger());
        }
        break;
    case FC::kSecurityRow:
        if (is(kUserLevel))
            marks.userAccess = true;
        if (is(kPassword))
            marks.currentBackup = true;
        break;
    case FC::kPropertyRow:
        // The depth test guarantees that indexes[1] belongs to this change before it is used as
        // the unit number.
        if (!isEditor() && is(kClientType) && depth >= 2) {
            MMSFUNC::MMSAddress element = m_Addresses[kClientType];
            element.setIndexArray(reinterpret_cast<const int32_t*>(indexes), depth);
            const uint32_t unit = indexes[1];
            // The limit of 32 keeps the shift inside the 32-bit operand. When a unit's value is
            // back at its default, its bit is dropped: for unit 3, a mask of 0xA becomes 0x2.
            if (unit < 32 && element.value() == element.defaultValue())
                m_UnitMask &= ~(1u << unit);
        }
        break;
    case FC::kSceneListRow:
        // A synchronised file-name entry re-keys the scene it names.
        if (is(kBankInfo) && depth > 2 && indexes[0] < static_cast<uint32_t>(ZephraSceneListFacade::kBankCount)) {
            // The first index is the bank, checked above before the cast, and the second is the
            // entry. The result is dropped on purpose, so an entry that cannot be applied does not
            // stop the drain.
            if (ZephraSceneList* list = ZephraSceneListFacade().getSceneList(static_cast<int32_t>(indexes[0])))
                static_cast<void>(list->applyFileNameEntry(indexes[1]));
        }
        break;
    case FC::kSceneStatusRow:
        if (!isEditor() && (is(kBankInfoTitle) || is(kBankInfoComment)) && depth >= 2) {
            char number[8];
            // Builds the scene's number in the form used for the comparison with the last scene:
            // bank index 1 and scene index 5 give "B05". Only a title or comment change to that
            // last scene starts the edit notice, which onListTick sends later.
            std::snprintf(number, sizeof number, "%c%02u", 'A' + static_cast<int>(indexes[0]), indexes[1]);
            const KVariant lastScene = m_Addresses[kLastScene].value();
            if (lastScene.getString() && std::strcmp(lastScene.getString(), number) == 0)
                m_FirstEditNotice = true;
        }
        break;
    case FC::kConsoleStatusRow:
        if (is(kSheetType))
            updateFanThresholds();
        break;
    default:
        break;
    }
}

void ZephraDeviceControlThread::watchRoot(
    DeviceControl::IFacade* facade, int32_t row, const char* root, ChangeMarks& marks)
{
    // The position of the last change seen: ids in the first kMaxDepth elements, indexes in the
    // second. The first call passes null pointers and depth 0 to start at the beginning of the
    // root; later calls continue from here.
    uint32_t cursor[2 * kMaxDepth] = {};
    uint32_t cursorDepth = 0;
    bool changed = false;
    bool showChanged = false;
    for (;;) {
        // Zeroed on each pass, because the whole arrays are copied into the cursor and a shallow
        // change must not carry deeper values left from the one before.
        uint32_t ids[kMaxDepth] = {};
        uint32_t indexes[kMaxDepth] = {};
        uint32_t depth = 0;
        if (facade->nextChange(ids, indexes, &depth, kMaxDepth, root, cursorDepth ? cursor : nullptr,
                cursorDepth ? cursor + kMaxDepth : nullptr, cursorDepth, kClearChange)
            < 0)
            break;
        changed = true;
        showChanged = showChanged || isShowChange(row, ids, depth);
        applyWatchRules(row, ids, indexes, depth, marks);
        std::memcpy(cursor, ids, sizeof ids);
        std::memcpy(cursor + kMaxDepth, indexes, sizeof indexes);
        cursorDepth = depth;
    }
    // A root without changes must leave the backups and the scene edit flag alone.
    if (!changed)
        return;
    if (showChanged)
        noteShowEdited();
    // One dirty mark covers all the changes of this root. Rows in any other group have no backup
    // to mark.
    switch (m_Collection.fieldInfo(row)->backupGroup) {
    case 1:
        m_Backups[kCurrent].setDirty(true);
        break;
    case 2:
        m_Backups[kCurrentList].setDirty(true);
        break;
    case 3:
        m_Backups[kCurrentUnloadable].setDirty(true);
        break;
    default:
        break;
    }
    // Only rows that belong to a scene raise the flag, and only while no unit bit is set in the
    // mask.
    if (m_Collection.fieldInfo(row)->inScene && m_UnitMask == 0)
        m_Addresses[kSceneEditFlag].setValue(KVariant(1), 0);
}

// The order matters: all rows are drained first, then the channel links follow the changes, and
// the marks are acted on last, when the thresholds, masks and marks from the whole walk are
// complete.
int32_t ZephraDeviceControlThread::onModelChanged()
{
    ChangeMarks marks;
    for (int32_t row = 0; row < FC::kFieldCount; ++row) {
        DeviceControl::IFacade* facade = getFacadeCollection().getFacade(row);
        // A row without a facade, or whose root count cannot be read, is skipped and the walk goes
        // on with the next row.
        uint32_t roots = 0;
        if (!facade || facade->getRootCount(&roots) < 0)
            continue;
        for (uint32_t index = 0; index < roots; ++index) {
            char root[64] = {};
            if (facade->getRootName(root, index) >= 0)
                watchRoot(facade, row, root, marks);
        }
    }
    if (m_ChannelLinks)
        m_ChannelLinks->updateLinks(0, MMSFUNC::ChannelLinkManager::kPassChanges);
    actOnMarks(marks);
    return kOk;
}

// The lists are refreshed before the recall notice goes out, so servers that react to the notice
// find the recall filters already updated.
void ZephraDeviceControlThread::actOnMarks(const ChangeMarks& marks)
{
    if (marks.sceneRefresh)
        refreshSceneLists();
    if (marks.libraryRefresh)
        refreshLibraryLists();
    if (marks.recallNotice && !isEditor())
        sendRecallEndNotice();
    if (marks.userAccess) {
        onUserAccessChanged();
        raiseOnNamedThreads(kUserAccessChanged);
    }
    // Unlike the dirty marks elsewhere, account and password changes call backupMMS right away.
    if (marks.unloadableBackup)
        m_Backups[kCurrentUnloadable].backupMMS();
    if (marks.currentBackup)
        m_Backups[kCurrent].backupMMS();
}

// ---- List notices and the one-second tick --------------------------------------------------

int32_t ZephraDeviceControlThread::onFileListChanged(MMSFUNC::IFileList* list, const MMSFUNC::ListItemHandle&,
    int32_t action, int32_t)
{
    if (!list)
        return kFailed;
    // Bit 1 asks for the change event and bit 2 for a reload before it. The bits add up until
    // onListTick takes them, so a burst of notices costs one event.
    if (action == MMSFUNC::kListActionChanged || action == MMSFUNC::kListActionStoreEnded
        || action == MMSFUNC::kListActionItemsChanged)
        m_FilePending |= 1;
    else if (action == MMSFUNC::kListActionFolderChanged)
        m_FilePending |= 2;
    return kOk;
}

int32_t ZephraDeviceControlThread::onLibraryListChanged(
    MMSFUNC::ILibraryList* list, const MMSFUNC::ListItemHandle& handle, int32_t action, int32_t)
{
    if (!list)
        return kFailed;
    const ZephraLibraryListFacade libraries;
    int32_t bank = 1; // a list that is none of the three counts as bank B
    for (int32_t index = 0; index < ZephraLibraryListFacade::kBankCount; ++index) {
        if (libraries.getLibraryList(index) == list)
            bank = index;
    }
    // Goes to the console setup row, which isShowChange leaves out, so remembering the file name
    // does not mark the show as edited.
    const auto writeLastFileName = [&] {
        MMSFUNC::MMSAddress(&m_Collection, FC::kConsoleSetupRow, nullptr, "Library/LastFileName")
            .setStringValue(list->getFileName(handle).c_str(), 0);
    };
    switch (action) {
    case MMSFUNC::kListActionChanged:
    case MMSFUNC::kListActionItemsChanged:
        m_LibraryPending[bank] |= 1;
        break;
    // A recall is announced at once instead of waiting for the tick, with the file name written
    // first. A finished store writes the name too but leaves its event to the tick.
    case MMSFUNC::kListActionRecallEnded:
        writeLastFileName();
        sendNumberedEvent(kRecalled);
        break;
    case MMSFUNC::kListActionStoreEnded:
        writeLastFileName();
        m_LibraryPending[bank] |= 1;
        break;
    case MMSFUNC::kListActionFolderChanged:
        m_LibraryPending[bank] |= 2;
        break;
    default:
        break;
    }
    return kOk;
}

int32_t ZephraDeviceControlThread::onMountStateChanged(int32_t state)
{
    // state → "USBStorage/ConnectStatus", and whether the project-file list changed.
    static constexpr struct {
        int32_t status;
        bool listChanged;
    } kMountStates[] = { { 1, true }, { 2, true }, { 0, true }, { 3, false }, { 2, false } };
    // Guards the table lookup: states outside 0 to 4 are ignored and still return kOk.
    if (state < 0 || state >= static_cast<int32_t>(sizeof kMountStates / sizeof kMountStates[0]))
        return kOk;
    // State 2, for example, writes status 0 and marks the file list, while state 4 writes status 2
    // and leaves the list unmarked.
    m_Addresses[kStorageConnectStatus].setValue(KVariant(kMountStates[state].status), 0);
    MMSFUNC::ExclusiveFileList* list = ZephraFileListFacade().getFileList();
    if (state == 1 && list)
        list->changeDirectory(nullptr, true);
    if (kMountStates[state].listChanged)
        m_FilePending |= 1;
    return kOk;
}

// The lists are checked and refreshed before the pending bits are taken, so whatever has been
// noted by then is handled in this same tick.
void ZephraDeviceControlThread::onListTick()
{
    const ZephraSceneListFacade scenes;
    const ZephraLibraryListFacade libraries;
    for (int32_t bank = 0; bank < ZephraSceneListFacade::kBankCount; ++bank) {
        if (ZephraSceneList* list = scenes.getSceneList(bank))
            list->checkModification(0);
    }
    // Files other writers added, replaced or removed reach the open lists as notices: the
    // silent re-read below would leave them showing what they listed before.
    for (int32_t bank = 0; bank < ZephraLibraryListFacade::kBankCount; ++bank) {
        if (ZephraLibraryList* list = libraries.getLibraryList(bank))
            list->checkModification();
    }
    libraries.refreshAll();
    const ZephraFileListFacade files;
    files.refresh();
    for (int32_t bank = 0; bank < ZephraSceneListFacade::kBankCount; ++bank) {
        // Reading and clearing are one step, so a bit set by a callback after this point is kept
        // for the next tick instead of being lost.
        const uint8_t pending = m_ScenePending[bank].exchange(0);
        if (pending == 0)
            continue;
        ZephraSceneList* list = scenes.getSceneList(bank);
        // The reload comes before the event, so the threads that hear it find the new contents. A
        // missing list skips the reload but not the event.
        if ((pending & 2) != 0 && list)
            list->reload();
        sendNumberedEvent(kSceneListChanged);
    }
    // The edit notice waits one full tick. A change seen before tick 1 moves from the first flag
    // to the second there, and tick 2 sends it. Testing the second flag first keeps both steps
    // from happening in one tick, and a new edit arriving meanwhile stays in the first flag for
    // the tick after.
    if (m_SecondEditNotice) {
        m_SecondEditNotice = false;
        sendSceneEndNotice("Edit");
    } else if (m_FirstEditNotice) {
        m_FirstEditNotice = false;
        m_SecondEditNotice = true;
    }
    for (int32_t bank = 0; bank < ZephraLibraryListFacade::kBankCount; ++bank) {
        const uint8_t pending = m_LibraryPending[bank].exchange(0);
        if (pending == 0)
            continue;
        ZephraLibraryList* list = libraries.getLibraryList(bank);
        if ((pending & 2) != 0 && list)
            list->reload();
        sendNumberedEvent(kLibraryListChanged);
        onLibraryListChanged();
        // Raised directly on the threads, after the change event, so this thread's
        // onLibraryListsRefreshed is not run from here.
        raiseOnNamedThreads(kLibraryListsRefreshed);
    }
    if (const uint8_t pending = m_FilePending.exchange(0)) {
        MMSFUNC::ExclusiveFileList* list = files.getFileList();
        if ((pending & 2) != 0 && list)
            list->reload();
        sendNumberedEvent(kFileListChanged);
    }
}

void ZephraDeviceControlThread::sendRecallEndNotice()
{
    sendSceneEndNotice("Recall");
}

void ZephraDeviceControlThread::sendSceneEndNotice(const char* operation)
{
    uint8_t origin = 0;
    KVariant number;
    // Fetches the scene number together with its origin, which the notice carries as "Factor". A
    // value without a string is sent as an empty number.
    m_Addresses[kLastScene].getValue(number, &origin);
    TMS::AbstractMessage notice = DeviceControlMessages::command("Scene");
    notice.setStringParameter("Operation", operation);
    notice.setStringParameter("Status", "End");
    notice.setUIntParameter("Factor", origin);
    notice.setStringParameter("NumberString", number.getString() ? number.getString() : "");
    for (const char* server : { "SCPServer", "OSCServer" })
        DeviceControlMessages::sendIfRunning(notice, server);
}

// Announces both kinds of list without looking at the pending bits or clearing them.
void ZephraDeviceControlThread::announceListChanges()
{
    sendNumberedEvent(kSceneListChanged);
    sendNumberedEvent(kLibraryListChanged);
    onLibraryListChanged();
    raiseOnNamedThreads(kLibraryListsRefreshed);
}

// ---- Temperature ---------------------------------------------------------------------------

void ZephraDeviceControlThread::onTemperatureTick()
{
    KVariant runMode;
    // A run mode that cannot be read does not stop the measurement; only a mode read as 2, or a
    // sheet version of 0, does.
    if ((getSystemInfo(runMode, "RunMode", 0) >= 0 && runMode.getInteger() == 2) || m_SheetVersion == 0)
        return;
    const int32_t temperature = temperatureFromSensor(readTemperatureSensor());
    if (m_TemperatureLog) {
        m_Addresses[kFanCurrent].setValue(KVariant(temperature), 0);
        // Temperatures are in tenths of a degree, so 253 is logged as 25.3.
        DBGC::DataLogger::getInstance().log(1, 1, KLIB::sourceBaseName(__FILE__), __LINE__, "%2d.%0d",
            temperature / 10, temperature % 10);
    }
    m_TemperatureSamples[m_TemperatureIndex++] = static_cast<int16_t>(temperature);
    // Nothing is judged until the sample array is full; each batch is then used once and the index
    // starts over.
    if (m_TemperatureIndex < m_TemperatureSamples.size())
        return;
    m_TemperatureIndex = 0;
    int32_t sum = 0;
    for (int16_t sample : m_TemperatureSamples)
        sum += sample;
    const int32_t mean = sum / static_cast<int32_t>(m_TemperatureSamples.size());
    for (int16_t sample : m_TemperatureSamples) {
        // One sample more than half a degree from the mean discards the whole batch, and the fan
        // stays as it is. With a mean of 250, samples from 245 to 255 pass and 256 does not.
        if (sample > mean + 5 || sample < mean - 5) {
            log("[E] invalid temperature:%d (avarage:%d)\n", sample, static_cast<int>(mean));
            return;
        }
    }
    // Between the two thresholds neither hook is called, which keeps the fan from switching back
    // and forth. With off at 400 and on at 450, a mean of 420 changes nothing.
    if (mean < m_FanOffThreshold)
        hardwareHook(kHookFanOff);
    else if (mean >= m_FanOnThreshold)
        hardwareHook(kHookFanOn);
    // Reached only by an accepted batch; the mean is published in hundredths of a degree, 253 as
    // 2530.
    if (R2D::IR2dParameterAccess* unitData = R2D::getR2dDataAccessor()->parameters())
        unitData->setValue(255, 27, 0, 0, KVariant(mean * 10));
}

} // namespace ZEPHRA
