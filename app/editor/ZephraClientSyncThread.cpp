// The "Sync" thread's hooks: commands, system information, user events, console events and the
// meter hand-off. The connection itself is in ZephraClientSyncConnection.cpp.
#include "editor/ZephraClientSyncThread.h"

#include "TMS/AbstractMessage.h"
#include "ZephraCore/ZephraKSDPListener.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraDeviceControl/ZephraDeviceControlMessages.h"
#include "ZephraCoreServices/ZephraConsoleEvents.h"
#include "ZephraCoreServices/ZephraEventMaker.h"
#include "comctrl/Core/comctrl_ServerUnit.h"
#include "klib/Report.h"
#include "meterpool/MeterGroup.h"
#include "meterpool/MeterPool.h"
#include "os/os.h"

#include <cstring>
#include <new>

namespace ZEPHRA {

namespace {

    using Row = MMSFUNC::FieldCollectionForPZ::Row;

    // Added to the task id to form the subscriber number. buildFacade() and the isChanged() query
    // in onModelChanged() must use the same sum, or changes would be looked up under another
    // subscriber.
    constexpr uint32_t kSubscriberOffset = 0x10000;
    // Partner values the link plug-ins write here are written by the console's own plug-ins too:
    // they are not sent as live changes.
    constexpr uint32_t kIgnoreLinkChanges = 1;
    constexpr uint32_t kFileHandles = 1;
    constexpr uint32_t kPathCapacity = 256;
    constexpr uint32_t kNoChannel = 224;

    // The block types of the meter datagrams that carry levels or peaks.
    enum MeterBlockType : uint8_t { kLevels = 0, kPeaks = 1, kOtherLevels = 2 };
    constexpr uint8_t kBlockTypeBits = 0x1F;

    // A value that does not hold text matches nothing, so an absent or numeric parameter simply
    // fails the comparison. Upper and lower case are distinct.
    bool isText(const KVariant& value, const char* text)
    {
        bool ok = false;
        const char* held = value.getString(&ok);
        return ok && held != nullptr && std::strcmp(held, text) == 0;
    }

    // An absent parameter counts as an empty text.
    const char* textParameter(const TMS::AbstractMessage& message, const char* name)
    {
        bool ok = false;
        const char* text = message.getParameter(name).getString(&ok);
        return ok && text != nullptr ? text : "";
    }

} // namespace

// Failures here are reported but do not stop the construction: the object exists even without its
// bank objects or its listener.
ZephraClientSyncThread::ZephraClientSyncThread()
    : TMS::AbstractThread(kRingLength)
{
    // The non-throwing form returns null when memory runs out, which is what makes the test below
    // meaningful.
    m_pDirSyncObjects.reset(new (std::nothrow) BankObjects[kBankCount]);
    if (!m_pDirSyncObjects) {
        reportErrorAt(__FILE__, __LINE__,
            "[E] ZephraClientSyncThread::ZephraClientSyncThread() - cannot create m_pDirSyncObjects!\n");
    } else {
        // One bank's failure does not keep the others from being initialised, and however many
        // fail, there is one report.
        bool failed = false;
        for (uint32_t bank = 0; bank < kBankCount; ++bank) {
            if (m_pDirSyncObjects[bank].fileAccessor.initialize(kFileHandles, bankFolder(bank).c_str(), kPathCapacity)
                != 0)
                failed = true;
        }
        if (failed)
            reportErrorAt(__FILE__, __LINE__,
                "[E] ZephraClientSyncThread::ZephraClientSyncThread() - cannot initialize m_pDirSyncObjects!\n");
    }
    m_InterfaceName = ZephraProductInfo::getInstance().getEtherPortName(0);
    ZephraProductInfo& product = ZephraProductInfo::getInstance();
    // Remembers whether the listener accepted this thread; the destructor releases it only in that
    // case.
    m_ListenerReady = ZephraKSDPListener::getInstance().initialize(ZephraKSDPListener::kMakerName,
                          product.getMixerTypeName(ZephraProductInfo::kCurrentType), this)
        == 0;
}

// A thread that still has a task id is released first, while the members it uses are still there.
ZephraClientSyncThread::~ZephraClientSyncThread()
{
    if (getTaskId() != kNoId)
        release();
    // The listener outlives the thread: it must not call a thread that is gone.
    if (m_ListenerReady)
        ZephraKSDPListener::getInstance().release();
}

// ---- Thread hooks -----------------------------------------------------------------------------

int32_t ZephraClientSyncThread::onInitialize(const TMS::ParameterMap& parameters)
{
    m_Facades.initialize(getName(), &getLogger());
    return TMS::AbstractThread::onInitialize(parameters);
}

int32_t ZephraClientSyncThread::onFinalize()
{
    // The base's result is the one returned, but the client and the facades are taken down
    // whatever it says.
    const int32_t result = TMS::AbstractThread::onFinalize();
    stopClient();
    m_Facades.releaseFacade();
    return result;
}

// A failed read gives 0, which the callers cannot tell from a real 0. For "RunMode" that is the
// value under which commands are accepted.
uint32_t ZephraClientSyncThread::readSystemInfo(const char* name)
{
    KVariant value;
    return getSystemInfo(value, name, 0) == 0 ? static_cast<uint32_t>(value.getInteger()) : 0;
}

int32_t ZephraClientSyncThread::onChangeSystemInfo()
{
    const int32_t result = TMS::AbstractThread::onChangeSystemInfo();
    // A reported change alone is not enough: the state must differ from the one remembered, or the
    // facades would be built a second time for the same state.
    if (isSystemInfoChanged("MMSState", 0, true)) {
        const uint32_t state = readSystemInfo("MMSState");
        if (state != m_MMSState)
            onModelStateChanged(state);
    }
    // Both questions are asked before the test below. Written directly into the condition, a
    // change of the first would skip the query for the second.
    const bool productChanged = isSystemInfoChanged("ProductState", 0, true);
    const bool runModeChanged = isSystemInfoChanged("RunMode", 0, true);
    if (productChanged || runModeChanged)
        onProductOrRunModeChanged();
    return result;
}

// State 1 builds the facades, attaches them and then binds the addresses that look into them;
// state 2 undoes this in reverse, addresses first. Other values are only remembered.
void ZephraClientSyncThread::onModelStateChanged(uint32_t state)
{
    m_MMSState = state;
    if (state == 1) {
        m_Facades.buildFacade(1, kIgnoreLinkChanges, getTaskId() + kSubscriberOffset, true);
        attachFacades();
        bindAddresses();
    } else if (state == 2) {
        clearAddresses();
        m_Facades.releaseFacade();
    }
}

void ZephraClientSyncThread::onProductOrRunModeChanged()
{
    const uint32_t productState = readSystemInfo("ProductState");
    const uint32_t runMode = readSystemInfo("RunMode");
    if (productState == m_ProductState && runMode == m_RunMode)
        return;
    // Other handlers depend on these two copies: onReceiveMessage() runs commands only while
    // m_RunMode is 0, and onChangeIPAddress() acts only while m_ProductState is 1.
    m_ProductState = productState;
    m_RunMode = runMode;
    // Maintenance and diagnosis leave no console link.
    if (productState == 1 && runMode != 0)
        stopClient();
}

// The paths are resolved once per model, so the frequent users, such as onModelChanged() and the
// meter methods, need no lookup by name.
void ZephraClientSyncThread::bindAddresses()
{
    m_Addresses.selectedChannel.setPathInCollection(
        &m_Fields, Row::kConsoleSetupRow, "ConsoleSetup", "Common/SelectedCH");
    m_Addresses.syncSelectedToConsole.setPathInCollection(
        &m_Fields, Row::kStaticSetupRow, "StaticSetup", "Editor/Synchronize/SyncSelectedCH/EditorToConsole");
    m_Addresses.unicastMeters.setPathInCollection(
        &m_Fields, Row::kStaticSetupRow, "StaticSetup", "Editor/LevelMeter/Unicast/On");
    m_Addresses.peakHold.setPathInCollection(&m_Fields, Row::kSetupRow, "Setup", "Meter/PeakHold/On");
}

void ZephraClientSyncThread::clearAddresses()
{
    m_Addresses.selectedChannel.clear();
    m_Addresses.syncSelectedToConsole.clear();
    m_Addresses.unicastMeters.clear();
    m_Addresses.peakHold.clear();
}

// An address without a field, a failed read and a value of 0 all count as off, so the features
// behind these switches rest while no model is bound.
bool ZephraClientSyncThread::isSwitchOn(const MMSFUNC::MMSAddress& address) const
{
    int32_t result = 0;
    const KVariant value = address.value(&result);
    return address.field() != nullptr && result >= 0 && value.toInt() != 0;
}

// The callbacks that signal sockets and meters only raise a bit; the work belonging to it is done
// here. The base sees every bit first, and its result is returned.
int32_t ZephraClientSyncThread::onUserEvent(uint32_t bit)
{
    const int32_t result = TMS::AbstractThread::onUserEvent(bit);
    switch (bit) {
    case kModelEvent:
        onModelChanged();
        break;
    case kSocketEvent:
        if (m_Unit)
            m_Unit->processSocketEvents();
        break;
    case kMeterEvent:
        receiveMeters();
        break;
    case kUnitEvent:
        connectionStep();
        break;
    default:
        break;
    }
    return result;
}

void ZephraClientSyncThread::onModelChanged()
{
    if (!m_Unit)
        return;
    const uint32_t subscriber = getTaskId() + kSubscriberOffset;
    // The cast to a byte is part of the check: 223 is sent, 224 is not, and -1 becomes 255 and is
    // refused as well.
    if (m_Addresses.selectedChannel.field() != nullptr && m_Addresses.selectedChannel.isChanged(1, subscriber)
        && isSwitchOn(m_Addresses.syncSelectedToConsole)
        && static_cast<uint8_t>(m_Addresses.selectedChannel.value().toInt()) < kNoChannel) {
        if (m_HoldingEdits)
            m_SelectionHeld = true;
        else
            sendSelectedChannel();
    }
    // While a console's show arrives the user's edits are held: sent as live changes they would
    // outlast a put-back on the console alone. They go once the show has arrived; after a
    // failed arrival, not before the link is detached.
    if (!m_HoldingEdits)
        m_Unit->sendModelChanges();
}

// Builds the event from the model as it is at the call, so a selection held during an arrival goes
// out with its latest value. The maker fills both strings inside the same call, which requires
// sendEvent() to take them by reference: copies could be made before the maker has run.
int32_t ZephraClientSyncThread::sendSelectedChannel()
{
    std::string name;
    std::string arguments;
    return sendEvent(ZephraEventMaker::makeChangeSelectedCH(name, arguments, m_Fields), name, arguments);
}

void ZephraClientSyncThread::receiveMeters()
{
    // Refreshed ahead of each reception, so a switch changed by the user applies to the data about
    // to be read.
    METERPOOL::peakHoldOn = isSwitchOn(m_Addresses.peakHold);
    m_MeterClient.receive();
}

// Both timers share this hook, and an id that is neither of them is ignored.
int32_t ZephraClientSyncThread::onTimer(int32_t timerId, uint32_t)
{
    if (timerId == kSupervisionTimer) {
        supervise();
    } else if (timerId == kMeterRequestTimer) {
        requestMeters();
    }
    return 0;
}

// Returns 0 when there is nothing to ask for, so a skipped request does not look like a failure.
// The timer brings the next try.
int32_t ZephraClientSyncThread::requestMeters()
{
    // Meters are of use once synchronised; asked for earlier they only load a console still busy
    // with the synchronisation.
    if (!isUnitConnected() || m_EditorState != kSynchronized || !isSwitchOn(m_Addresses.unicastMeters))
        return 0;
    std::string name;
    std::string arguments;
    return sendEvent(
        ZephraEventMaker::makeRequestMeter(name, arguments, "unicast", "start", "all", "30", "10000"), name, arguments);
}

// ---- Commands ---------------------------------------------------------------------------------

int32_t ZephraClientSyncThread::onReceiveMessage(const TMS::AbstractMessage& message)
{
    // The base handles each message first. Only messages with id 0 that arrive in run mode 0 are
    // then taken as commands.
    const int32_t result = TMS::AbstractThread::onReceiveMessage(message);
    if (m_RunMode == 0 && message.getId() == 0)
        runCommand(message);
    return result;
}

// Names starting with "Re:" are replies to requests made earlier. The one to "PrepareToSync"
// counts only while the unit is connected: arriving after the link has gone, it would move the
// editor state on for a synchronisation that no longer exists. Unknown names are ignored.
void ZephraClientSyncThread::runCommand(const TMS::AbstractMessage& message)
{
    const KVariant& command = message.getParameter("CommandName");
    if (isText(command, "SetInterface"))
        onSetInterface(message);
    else if (isText(command, "Connect"))
        onConnectCommand(message);
    else if (isText(command, "Disconnect"))
        dropLink(textParameter(message, "Cause"));
    else if (isText(command, "LibSync"))
        onLibSync(message);
    else if (isText(command, "Scene"))
        onSceneCommand(message);
    else if (isText(command, "Transport"))
        onTransport(message);
    else if (isText(command, "PlayList"))
        onPlayList(message);
    else if (isText(command, "ChangeIPAddress"))
        onChangeIPAddress(message);
    else if (isText(command, "Re:PrepareToSync") && isUnitConnected())
        onPreparedToSync(message);
    else if (isText(command, "Re:ClearGarbageFiles"))
        onGarbageCleared();
}

// The running client is stopped even if the interface named is the one in use, so the command also
// serves as a restart.
void ZephraClientSyncThread::onSetInterface(const TMS::AbstractMessage& message)
{
    stopClient();
    startClient(textParameter(message, "Interface"));
}

void ZephraClientSyncThread::onConnectCommand(const TMS::AbstractMessage& message)
{
    // Anything but the exact text "ClientToServer", an absent parameter included, means from the
    // console to the editor, the direction that replaces the editor's show.
    const int32_t direction
        = isText(message.getParameter("Direction"), "ClientToServer") ? kClientToServer : kServerToClient;
    const char* target = textParameter(message, "TargetIP");
    // Without a target it is no attempt (the device control's after a project load): nothing to
    // connect to, nothing to report.
    if (target[0] == '\0')
        return;
    // Only the attempt started here owns the digest: a refused one must not replace the digest of
    // a link under way, nor keep its own.
    const uint32_t stateBefore = m_EditorState;
    // A "Connect" that comes while a link is under way leaves that link's attempt number as it is,
    // and its failure is not reported below.
    if (stateBefore == kNotConnected)
        m_AttemptNumber = textParameter(message, "Attempt");
    if (connect(target, direction) == 0)
        m_Password = message.getParameter("Password");
    else if (stateBefore == kNotConnected)
        reportFailedAttempt();
}

// Starts or stops the banks from 2 upwards, in the direction of the present link; banks 0 and 1
// are left alone. Any "Switch" value other than "On" stops them.
void ZephraClientSyncThread::onLibSync(const TMS::AbstractMessage& message)
{
    if (!m_Unit)
        return;
    if (isText(message.getParameter("Switch"), "On"))
        startDirectorySyncs(2, kBankCount - 1, m_Direction);
    else
        stopDirectorySyncs(2, kBankCount - 1);
}

// A recall goes to the console only with the status "Start". The test with m_HoldingEdits has to
// come first, or the plain recall branch would take the command during an arrival. "UpdateSelect"
// passes even then.
void ZephraClientSyncThread::onSceneCommand(const TMS::AbstractMessage& message)
{
    if (!m_Unit)
        return;
    std::string name;
    std::string arguments;
    const KVariant& operation = message.getParameter("Operation");
    if (isText(operation, "Recall") && isText(message.getParameter("Status"), "Start") && m_HoldingEdits)
        // Recalled on the console while its show arrives, it would outlast a put-back there alone.
        postWarning("WMID_SCENEOPE_REFUSED");
    else if (isText(operation, "Recall") && isText(message.getParameter("Status"), "Start"))
        sendEvent(ZephraEventMaker::makeRecallScene(name, arguments, textParameter(message, "NumberString")), name,
            arguments);
    else if (isText(operation, "UpdateSelect"))
        sendEvent(ZephraEventMaker::makeUpdateSelectedScene(name, arguments), name, arguments);
}

// Passes the operation on unchecked; parameters the message lacks go to the event maker as empty
// texts.
void ZephraClientSyncThread::onTransport(const TMS::AbstractMessage& message)
{
    if (!m_Unit)
        return;
    std::string name;
    std::string arguments;
    sendEvent(ZephraEventMaker::makeTransport(name, arguments, textParameter(message, "Operation"),
                  textParameter(message, "FileName"), textParameter(message, "NumberString")),
        name, arguments);
}

// Each operation picks its own set of parameters, and an operation not named here sends nothing.
void ZephraClientSyncThread::onPlayList(const TMS::AbstractMessage& message)
{
    if (!m_Unit)
        return;
    std::string name;
    std::string arguments;
    const KVariant& operation = message.getParameter("Operation");
    if (isText(operation, "Sort"))
        sendEvent(ZephraEventMaker::makePlayListSort(
                      name, arguments, textParameter(message, "ModeName"), textParameter(message, "Direction")),
            name, arguments);
    else if (isText(operation, "Mark"))
        sendEvent(ZephraEventMaker::makePlayListMark(name, arguments, textParameter(message, "Kind"),
                      textParameter(message, "FileName"), textParameter(message, "NumberString")),
            name, arguments);
    else if (isText(operation, "ChangeDirectory"))
        sendEvent(ZephraEventMaker::makePlayListChangeDirectory(
                      name, arguments, textParameter(message, "DirName"), textParameter(message, "NumberString")),
            name, arguments);
}

// Messages about another interface are ignored, as are those that come in any product state other
// than 1.
void ZephraClientSyncThread::onChangeIPAddress(const TMS::AbstractMessage& message)
{
    if (!isText(message.getParameter("Interface"), m_InterfaceName.c_str()) || m_ProductState != 1)
        return;
    // A copy of its own, so that the text handed to startClient() stays valid even if the member
    // is changed while the client stops or starts.
    const std::string name = m_InterfaceName;
    const KVariant& action = message.getParameter("Action");
    if (isText(action, "Delete")) {
        stopClient();
    } else if (isText(action, "Add")) {
        // An added address also ends the running client first, so that the new one starts afresh
        // on the interface.
        stopClient();
        startClient(name.c_str());
    }
}

// ---- Wake-ups ---------------------------------------------------------------------------------

int32_t ZephraClientSyncThread::wakeup(uint16_t, VCOM::IVCom*)
{
    // Only raises the event. The sockets are processed later from onUserEvent(), and only if a
    // unit exists by then.
    return setUserEvent(kSocketEvent);
}

void ZephraClientSyncThread::onMeterDataArrived(KMDP::KMDPClient*)
{
    setUserEvent(kMeterEvent);
}

void ZephraClientSyncThread::onDiscoveryEvent(const KsdpServiceRecord*, int32_t)
{
    setUserEvent(kDiscoveryEvent);
}

void ZephraClientSyncThread::onIPAddressChanged()
{
    // Flag 1 stands for "Add", so a changed address leads to a restart of the client, not to a
    // mere stop.
    onAddressChanged(m_InterfaceName.c_str(), 1);
}

// Posts the change to this thread's own queue instead of acting on it, so onChangeIPAddress()
// stops and starts the client in turn with the other commands. Flag 1 gives "Add" and flag 2
// "Delete"; with neither, the message carries no action and changes nothing.
int32_t ZephraClientSyncThread::onAddressChanged(const char* interfaceName, uint32_t flags)
{
    if (interfaceName == nullptr)
        return kFailed;
    TMS::AbstractMessage message = DeviceControlMessages::command("ChangeIPAddress");
    message.setStringParameter("Interface", interfaceName);
    if ((flags & 1u) != 0)
        message.setStringParameter("Action", "Add");
    if ((flags & 2u) != 0)
        message.setStringParameter("Action", "Delete");
    return message.sendTo(getName()) == 0 ? 0 : kFailed;
}

// ---- Console events ---------------------------------------------------------------------------

int32_t ZephraClientSyncThread::execute(uint32_t originId, const char* name, const char* text)
{
    // Entry point for events from the console. Known events return 0 or their handler's result; a
    // missing or unknown name returns kFailed.
    if (name == nullptr)
        return kFailed;
    const std::string event(name);
    if (event == "KeepAlive" || event == "onSynchronized")
        return 0;
    if (event == "onSetClientType") {
        setEditorState(kSynchronizingMemories);
        // The messenger sends no reply for it.
        return kFailed;
    }
    // The handlers receive an empty text in place of null, so they need no check of their own.
    const char* arguments = text != nullptr ? text : "";
    if (event == "ChangeSelectedCH")
        return handleChangeSelectedCH(m_Fields, originId, arguments);
    if (event == "UpdateSelectedScene")
        return handleUpdateSelectedScene(m_Fields, originId, arguments);
    // The arrival under watch learns when counters came in, and the handler then deals with their
    // content. watchArrival() later reads the counters from the model, not from this event.
    if (event == "NotifySyncStatus") {
        if (m_Arrival.isWatching())
            m_Arrival.noteCounters(osGetMilliseconds());
        return handleNotifySyncStatus(m_Fields, originId, arguments);
    }
    if (event == "onRecalledScene")
        return handleRecalledScene(m_Fields, originId, arguments);
    if (event == "onSetWarningMessage")
        return handleSetWarningMessage(m_Fields, originId, arguments);
    return kFailed;
}

// ---- Meters -----------------------------------------------------------------------------------

int32_t ZephraClientSyncThread::putMeterBlock(
    const KMDP::KMDPBlockHeader* header, const uint8_t* elements, uint32_t length)
{
    // The meter point comes from the datagram, so its range is checked before it is used to look
    // up a group.
    if (header == nullptr || elements == nullptr || header->meterPoint >= ZephraMeterPool::kCategoryCount)
        return kFailed;
    ZephraMeterPool& pool = ZephraMeterPool::getInstance();
    const METERPOOL::MeterGroup* point = pool.group(header->meterPoint);
    if (point == nullptr)
        return kFailed;
    // The block type must suit the kind of the point: kinds 1 and 2 take levels, and peaks only if
    // the group has them, while kind 3 takes only kOtherLevels. A peak block for a point of kind 3
    // is thus refused before anything is stored.
    const int32_t kind = point->kind();
    bool peaks = false;
    // Only the low five bits name the type. A control value of 0x21 gives 1 and is handled as
    // kPeaks, the higher bit being ignored here.
    switch (header->control & kBlockTypeBits) {
    case kLevels:
        if (kind != 1 && kind != 2)
            return kFailed;
        break;
    case kPeaks:
        if ((kind != 1 && kind != 2) || !point->hasPeaks())
            return kFailed;
        peaks = true;
        break;
    case kOtherLevels:
        if (kind != 3)
            return kFailed;
        break;
    default:
        return kFailed;
    }
    // The console sends meter values (0 silence, 126 full scale, 127 over): they are stored as
    // they come, the point's peak-hold logic applied.
    return pool.setMeterValues(header->meterPoint, header->firstElement, elements, length, peaks) == 0 ? 0 : kFailed;
}

} // namespace ZEPHRA
