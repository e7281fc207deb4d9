// The "Sync" thread's client life, its connection and the editor states.
#include "editor/ZephraClientSyncThread.h"

#include "KMDP/kmdp_ports.h"
#include "TMS/AbstractMessage.h"
#include "ZephraCore/ZephraKSDPListener.h"
#include "ZephraCore/ZephraMMSFieldInfo.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraDeviceControl/ZephraDeviceControlMessages.h"
#include "ZephraCoreServices/ZephraEventMaker.h"
#include "comctrl/Core/comctrl_DirectorySynchronizer.h"
#include "comctrl/Core/comctrl_ServerUnit.h"
#include "devctrl/IFacade.h"
#include "editor/ConsoleAddress.h"
#include "editor/LinkFailureText.h"
#include "klib/Report.h"
#include "os/os.h"
#include "ossupport/IPv4Address.h"
#include "ossupport/NetworkInterfaces.h"
#include "vcom/VComSocketAddress.h"
#include "vcom/vsock.h"
#include "wmsg/ShowWarning.h"

#include <atomic>
#include <cstring>

namespace ZEPHRA {

namespace {

    constexpr uint16_t kDefaultConsolePort = 50368;
    constexpr uint32_t kDefaultRefusalPauseMs = 500;
    constexpr uint32_t kUnitId = 0;
    // 0x100000 is 1,048,576, the message limit handed to the unit in buildUnit.
    constexpr uint32_t kLargestMessage = 0x100000;
    constexpr int32_t kPropertyField = MMSFUNC::FieldCollectionForPZ::kPropertyRow;
    // readConsoleProperty looks through session indexes 0 to 15 for another editor.
    constexpr uint32_t kClientSessions = 16;
    constexpr const char* kListenerRole = "LISTENER";
    constexpr const char* kEditorClientType = "Editor";

    // These four replaceable settings are shared by all instances. They are atomic so that a
    // setter called on another thread does not race with a read here.
    std::atomic<uint16_t> g_ConsolePort { kDefaultConsolePort };
    std::atomic<uint32_t> g_RefusalPauseMs { kDefaultRefusalPauseMs };
    std::atomic<ZephraClientSyncThread::WarningPoster> g_WarningPoster { &showWarning };
    std::atomic<const OSSUPPORT::NetworkInterfaces*> g_Interfaces { nullptr };

    // The terminating zero is counted: "Status" gives 7. The path calls below pass lengths in this
    // form.
    uint32_t textLength(const char* text)
    {
        return static_cast<uint32_t>(std::strlen(text) + 1);
    }

    // The password digests are compared without an early end, so the time taken tells nothing.
    bool equalInConstantTime(const char* left, uint32_t leftSize, const char* right, uint32_t rightSize)
    {
        // Starting from the lengths keeps a shared prefix from passing as equal: sizes 4 and 6
        // give 2, and the OR below can never clear that bit.
        uint32_t difference = leftSize ^ rightSize;
        const uint32_t size = leftSize < rightSize ? leftSize : rightSize;
        for (uint32_t i = 0; i < size; ++i)
            difference |= static_cast<uint8_t>(left[i] ^ right[i]);
        return difference == 0;
    }

    // Reads one value from a facade; session fills the middle index and is 0 for values of the
    // whole unit. A null facade or a failed read gives an empty KVariant, which the callers treat
    // as a value that does not match.
    KVariant readText(DeviceControl::IFacade* facade, const char* path, uint32_t session)
    {
        KVariant value;
        if (facade == nullptr)
            return value;
        const uint32_t indexes[3] = { 0, session, 0 };
        uint8_t status = 0;
        if (facade->getValueByPath(&value, &status, nullptr, path, textLength(path), indexes, 3, 0) < 0)
            return KVariant();
        return value;
    }

    // A value that is not text becomes an empty string, so a property that could not be read
    // simply fails the comparison in checkConsole.
    std::string textOf(const KVariant& value)
    {
        bool ok = false;
        const char* text = value.getString(&ok);
        return ok && text != nullptr ? std::string(text) : std::string();
    }

    // A console's text as the log shows it: control characters cannot start a line of their own.
    std::string printable(std::string text)
    {
        for (char& c : text) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                c = '?';
        }
        return text;
    }

    // A null result means that no console fits this mixer type, and checkConsole then refuses
    // whatever product name it finds.
    const char* expectedProductName(int32_t mixerType)
    {
        switch (mixerType) {
        case 5:
            return "TZ8S";
        case 6:
            return "TZ8";
        default:
            return nullptr;
        }
    }

    // Messages to other threads are sent with waiting.
    int32_t sendTo(const TMS::AbstractMessage& message, const char* threadName)
    {
        return message.sendWithWaitingTo(threadName) == 0 ? 0 : ZephraClientSyncThread::kFailed;
    }

    int32_t sendSceneOperation(const char* operation, const char* cause = nullptr)
    {
        TMS::AbstractMessage message = DeviceControlMessages::command("Scene");
        message.setStringParameter("Operation", operation);
        if (cause != nullptr)
            message.setStringParameter("Cause", cause);
        return sendTo(message, "DeviceControl");
    }

    const char* directionName(int32_t direction)
    {
        // Any value but kClientToServer gives "ServerToClient", so call it only while a direction
        // is set.
        return direction == ZephraClientSyncThread::kClientToServer ? "ClientToServer" : "ServerToClient";
    }

} // namespace

// A row's position is the bank number used for the unit's directory synchronizers,
// m_pDirSyncObjects and m_FailuresSeen. Rows must therefore keep their order, and their number
// must match kBankCount.
const ZephraClientSyncThread::BankRow ZephraClientSyncThread::kBanks[kBankCount] = {
    { "S_A", "SceneA", "SceneList/BankA", "tz8s", 101 },
    { "S_B", "SceneB", "SceneList/BankB", "tz8s", 101 },
    { "L_A", "LibraryA", "Library/BankA", "tz8p", 1000 },
    { "L_B", "LibraryB", "Library/BankB", "tz8p", 1000 },
    { "L_D", "LibraryDante", "Library/Dante", "tz8p", 20 },
};

std::string ZephraClientSyncThread::bankFolder(uint32_t bank)
{
    // The bank is not checked here; it must be below kBankCount.
    return ZephraProductInfo::getInstance().getDataFolder(0, 0) + "/" + kBanks[bank].folder;
}

void ZephraClientSyncThread::setConsolePortForTests(uint16_t port)
{
    // Port 0 brings the default back.
    g_ConsolePort = port == 0 ? kDefaultConsolePort : port;
}

void ZephraClientSyncThread::setRefusalPauseForTests(uint32_t milliseconds)
{
    g_RefusalPauseMs = milliseconds;
}

void ZephraClientSyncThread::setWarningPosterForTests(WarningPoster poster)
{
    // A null poster brings showWarning back, so the pointer called in postWarning is never null.
    g_WarningPoster = poster == nullptr ? &showWarning : poster;
}

int32_t ZephraClientSyncThread::postWarning(const char* key)
{
    return g_WarningPoster.load()(key);
}

uint16_t ZephraClientSyncThread::consolePort()
{
    return g_ConsolePort;
}

// ---- Client life ------------------------------------------------------------------------------

std::string ZephraClientSyncThread::chooseInterface(const char* requested) const
{
    // With a single interface the requested name does not matter: {eth0} and "eth1" give eth0.
    // With several, only an exact match counts: {eth0, wlan0} and "eth1" give an empty string,
    // which startClient treats as a failure.
    std::vector<OSSUPPORT::InterfaceName> list;
    if (listInterfaces(&list) != 0)
        return std::string();
    std::string chosen;
    if (list.size() == 1)
        chosen = list.front().systemName;
    for (const OSSUPPORT::InterfaceName& entry : list) {
        if (entry.systemName == requested) {
            chosen = entry.systemName;
            break;
        }
    }
    return chosen;
}

// Brings the client up in dependent steps: interface, its address, the unit bound to that address,
// the two timers, and the listener last. A return of 0 means the client is ready to connect, not
// that a console is linked. If the listener cannot start, stopClient takes the unit and the timers
// down again.
int32_t ZephraClientSyncThread::startClient(const char* interfaceName)
{
    if (interfaceName == nullptr)
        return kFailed;
    m_InterfaceName = chooseInterface(interfaceName);
    std::string address;
    std::string netmask;
    if (m_InterfaceName.empty() || readInterfaceAddress(m_InterfaceName, &address, &netmask) != 0
        || buildUnit(address) != 0)
        return kFailed;

    getObjectTimerList().setTimer(kSupervisionTimer, kSupervisionPeriodMs, false, this);
    getObjectTimerList().getTimer(kSupervisionTimer).start();
    getObjectTimerList().setTimer(kMeterRequestTimer, kMeterRequestPeriodMs, false, this);
    getObjectTimerList().getTimer(kMeterRequestTimer).start();

    uint8_t mac[6] = {};
    ZephraKSDPListener& listener = ZephraKSDPListener::getInstance();
    const std::string deviceName = textOf(MMSFUNC::MMSAddress(
        &m_Fields, MMSFUNC::FieldCollectionForPZ::kStaticSetupRow, "StaticSetup", "Network/DeviceName")
                                              .value());
    // The chain stops at the first failure, so the listener is started only after its MAC address,
    // IP address, device name and service have all been accepted.
    if (!m_ListenerReady || readInterfaceMac(m_InterfaceName, mac) != 0 || listener.setMacAddress(mac, 6) != 0
        || listener.setAddress(address.c_str(), netmask.c_str()) != 0 || listener.setDeviceName(deviceName.c_str()) != 0
        || listener.addService(ZephraKSDPListener::kServiceType, m_InterfaceName.c_str(), kListenerRole) != 0
        || listener.start() != 0) {
        reportErrorAt(__FILE__, __LINE__, "[E] ZephraClientSyncThread::startClient - cannot start KSDP listener!\n");
        stopClient();
        return kFailed;
    }
    return 0;
}

// Creates the unit on the local address and fills it through initializeUnit. Any failure after its
// creation goes through stopClient, which resets m_Unit; the other methods read an empty m_Unit as
// "no client".
int32_t ZephraClientSyncThread::buildUnit(const std::string& localAddress)
{
    VCOM::VComSocketAddress local;
    if (local.setAddress(VSOCK_FAMILY_IPV4, localAddress.c_str()) < 0)
        return kFailed;
    m_Unit = std::make_unique<ComControl::ServerUnit>();
    if (m_Unit->initialize(
            static_cast<int32_t>(kUnitId), 1, kFieldCount, 0, kBankCount, local, this, this, kLargestMessage)
            != 0
        || initializeUnit() != 0) {
        reportErrorAt(__FILE__, __LINE__, "[E] ZephraClientSyncThread::startClient - cannot initialize ServerUnit!\n");
        stopClient();
        return kFailed;
    }
    return 0;
}

// Names and binds the event messenger, one model synchronizer for each field and one directory
// synchronizer for each bank. A failure is remembered while the rest is still tried; only missing
// directory objects end it at once, since the bank loop would dereference them.
int32_t ZephraClientSyncThread::initializeUnit()
{
    bool failed
        = m_Unit->setEventMessengerName(0, "EVT") != 0 || m_Unit->bindEventMessenger(0, "Event", this, kOriginId) != 0;
    for (int32_t field = 0; field < static_cast<int32_t>(kFieldCount); ++field) {
        const ZephraMMSFieldInfo* row = ZephraFacadeCollection::getFieldInfo(field);
        // The name is set even when attachFacades has no facade to bind to the field yet.
        if (row == nullptr || m_Unit->setModelSynchronizerName(static_cast<uint32_t>(field), row->channelCode) != 0)
            failed = true;
    }
    if (attachFacades() != 0)
        failed = true;
    if (!m_pDirSyncObjects)
        return kFailed;
    for (uint32_t bank = 0; bank < kBankCount; ++bank) {
        const BankRow& row = kBanks[bank];
        BankObjects& objects = m_pDirSyncObjects[bank];
        ComControl::DirectorySyncOptions options;
        options.dirStrategy = &objects.strategy;
        const std::string folder = bankFolder(bank);
        // The suffix must be set in the strategy before the bank is bound with options that point
        // to it.
        if (objects.strategy.setExtension(row.suffix) != 0 || m_Unit->setDirectorySynchronizerName(bank, row.tag) != 0
            || m_Unit->bindDirectorySynchronizer(
                   bank, row.name, folder.c_str(), row.maxItems, &objects.fileAccessor, kOriginId, &options)
                != 0)
            failed = true;
    }
    return failed ? kFailed : 0;
}

// Takes the client down while m_Unit still exists, because onDisconnected needs it: without a unit
// setEditorState refuses, and m_EditorState would keep the state of the ended link. Without a unit
// there is nothing to stop, and the call fails.
int32_t ZephraClientSyncThread::stopClient()
{
    if (!m_Unit)
        return kFailed;
    ZephraKSDPListener& listener = ZephraKSDPListener::getInstance();
    listener.stop();
    listener.removeService(ZephraKSDPListener::kServiceType, m_InterfaceName.c_str(), kListenerRole);
    getObjectTimerList().getTimer(kMeterRequestTimer).stop();
    getObjectTimerList().getTimer(kSupervisionTimer).stop();
    // A connected console is let go properly first, so no state outlives its link.
    if (m_EditorState != kNotConnected)
        onDisconnected(static_cast<int32_t>(kUnitId));
    stopDirectorySyncs(0, kBankCount - 1);
    // A disconnect notice caused by this call finds kNotConnected and does nothing, as the
    // clean-up above has already run.
    m_Unit->disconnect();
    m_Unit.reset();
    return 0;
}

// Binds the fields' facades to the unit's model synchronizers. While m_MMSState is not 1 or no
// unit exists there is nothing to bind, which counts as success, so initializeUnit can run before
// the facades are ready. One field's failure does not keep the others from being bound.
int32_t ZephraClientSyncThread::attachFacades()
{
    if (m_MMSState != 1 || !m_Unit)
        return 0;
    int32_t result = 0;
    for (int32_t field = 0; field < static_cast<int32_t>(kFieldCount); ++field) {
        DeviceControl::IFacade* facade = m_Facades.getFacade(field);
        if (facade == nullptr)
            continue;
        if (m_Unit->bindModelSynchronizer(static_cast<uint32_t>(field), ZephraFacadeCollection::getFieldName(field),
                facade, m_Facades.getFilterData(field), m_Facades.getFilterSize(field), kOriginId)
            != 0)
            result = kFailed;
    }
    return result;
}

// ---- Connection -------------------------------------------------------------------------------

int32_t ZephraClientSyncThread::connect(const char* address, int32_t direction)
{
    // Only one attempt or link can exist at a time: a call in any state but kNotConnected fails
    // and changes nothing.
    if (!m_Unit || m_EditorState != kNotConnected || address == nullptr
        || (direction != kClientToServer && direction != kServerToClient))
        return kFailed;
    uint8_t bytes[4] = {};
    VCOM::VComSocketAddress peer;
    // The order matters: isConsoleAddress looks at the bytes that parseDottedQuad has filled, and
    // the unit is asked only once the address has passed both.
    if (!parseDottedQuad(address, bytes) || !isConsoleAddress(bytes) || peer.setAddress(VSOCK_FAMILY_IPV4, address) < 0
        || m_Unit->connect(peer, consolePort()) != 0) {
        reportErrorAt(__FILE__, __LINE__, "[E] ZephraClientSyncThread::connect - cannot connect to %s\n", address);
        return kFailed;
    }
    // From here the attempt counts as running, and 0 means started, not connected. supervise
    // measures the timeout from m_ConnectStartMs, onConnected requires m_Direction, and
    // openMeterClient uses m_ConsoleAddress.
    setEditorState(kConnecting);
    m_AttemptPending = true;
    m_ConnectStartMs = osGetMilliseconds();
    m_Direction = direction;
    std::memset(m_ConsoleAddress, 0, sizeof m_ConsoleAddress);
    std::memcpy(m_ConsoleAddress, bytes, sizeof bytes);
    return 0;
}

// Ends a link or an attempt. With a live link it only asks the unit to disconnect; without one it
// calls onDisconnected itself, so that an unfinished attempt is cleaned up as well.
int32_t ZephraClientSyncThread::disconnectConsole()
{
    if (!m_Unit || m_EditorState == kNotConnected)
        return kFailed;
    setEditorState(kDisconnecting);
    if (m_Unit->isConnected())
        return m_Unit->disconnect() == 0 ? 0 : kFailed;
    return onDisconnected(static_cast<int32_t>(kUnitId));
}

bool ZephraClientSyncThread::isUnitConnected() const
{
    return m_Unit && m_Unit->isConnected();
}

// The gate for changes of m_EditorState. The state is published as "EditorState" first and stored
// only if that succeeds, so a failed call leaves the old state and starts nothing.
int32_t ZephraClientSyncThread::setEditorState(uint32_t state)
{
    if (!m_Unit || state > kSynchronized)
        return kFailed;
    // Setting the current state again does not repeat its entry action, so no synchronisation is
    // started twice.
    if (state == m_EditorState)
        return 0;
    if (setSystemInfo("EditorState", 0, KVariant(state)) != 0 || commitSystemInfo() != 0)
        return kFailed;
    // Stored before the entry action, so that code reached from it already sees the new state. The
    // step time starts afresh, because supervise drops a link whose steps have stalled.
    m_EditorState = state;
    m_LastStepMs = osGetMilliseconds();
    runEntryAction(state);
    return 0;
}

// Starts each field of one kind in one direction. Start results are not looked at;
// areFieldsSynchronized decides later whether the fields got there.
void ZephraClientSyncThread::startFieldsOfKind(int32_t kind, int32_t direction)
{
    for (int32_t field = 0; field < static_cast<int32_t>(kFieldCount); ++field) {
        const ZephraMMSFieldInfo* row = ZephraFacadeCollection::getFieldInfo(field);
        if (row != nullptr && row->syncKind == kind)
            m_Unit->startModelSync(static_cast<uint32_t>(field), direction);
    }
}

// Does the work that belongs to entering a state. It runs once for each entry, from
// setEditorState; states without a case need no work.
void ZephraClientSyncThread::runEntryAction(uint32_t state)
{
    std::string name;
    std::string arguments;
    switch (state) {
    case kSynchronizingTemporarily:
        log("[i] Synchronizing Temporarily\n");
        startFieldsOfKind(ZephraMMSFieldInfo::kTemporaryFromConsole, kServerToClient);
        break;
    case kPreparingMemories:
        log("[i] Preparing to Synchronize Memories\n");
        sendEvent(ZephraEventMaker::makeSetClientType(name, arguments, 0, m_Direction), name, arguments);
        break;
    case kSynchronizingMemories:
        log("[i] Synchronizing Memories\n");
        // The direction chosen by the user applies to one kind only. Fields of the next kind come
        // from the console even when the editor's show is being sent.
        startFieldsOfKind(ZephraMMSFieldInfo::kMemoriesChosenDirection, m_Direction);
        startFieldsOfKind(ZephraMMSFieldInfo::kMemoriesFromConsole, kServerToClient);
        // A kind of its own for fields always sent to the console; no field has it today.
        startFieldsOfKind(ZephraMMSFieldInfo::kMemoriesFromConsole + 1, kClientToServer);
        // The scene file names have to be noted before the clearing is ordered, since cleared
        // files could no longer be listed. They are used on entering kSynchronized, when
        // deleteClearedFilesAtConsole runs.
        if (m_Direction == kClientToServer) {
            noteSceneFilesBeforeClearing();
            sendSceneOperation("ClearGarbageFiles");
        }
        break;
    case kSynchronized:
        // From here on the end of the link is a lost connection, no longer a failed attempt;
        // onDisconnected chooses its notices by this flag.
        m_AttemptPending = false;
        log("[i] Synchronized\n");
        log("[i] Started to Synchronize Scenes and Libraries\n");
        postWarning("WMID_EDITOR_CONNECTED");
        startDirectorySyncs(0, kBankCount - 1, m_Direction);
        for (uint32_t bank = 0; bank < kBankCount; ++bank) {
            ComControl::DirectorySyncReceptions receptions;
            // The failure count at the start is the base for this link: if a bank already reports
            // 3, then 3 is remembered. An unreadable count gives 0.
            m_FailuresSeen[bank]
                = m_Unit->getDirectorySyncReceptions(&receptions, bank) == 0 ? receptions.failed : 0;
        }
        deleteClearedFilesAtConsole();
        // The editor's show goes only once the console's has arrived whole, banks included.
        if (m_Direction == kServerToClient)
            beginArrival();
        else
            sendSynchronized();
        requestMeters();
        break;
    default:
        break;
    }
}

// Opens the meter receiver for the connected console. Unicast listens on all local addresses,
// otherwise the chosen interface's own address is used, and the port follows the same switch. On
// failure the link has already been given up through refuse when the call returns.
int32_t ZephraClientSyncThread::openMeterClient()
{
    std::string address;
    std::string netmask;
    const bool unicast = isSwitchOn(m_Addresses.unicastMeters);
    const uint16_t port = KMDP::meterPort(unicast);
    // This holds the result of the address lookup first and of the opening second, so the code in
    // the log may come from either step.
    int32_t opened = readInterfaceAddress(m_InterfaceName, &address, &netmask);
    if (opened == 0)
        opened = m_MeterClient.open(this, this, unicast ? "0.0.0.0" : address.c_str(), m_ConsoleAddress,
            KMDP::kProductTag, KMDP::kMeterGroup, port, KMDP::KMDPClient::kTransportUdp);
    if (opened == 0)
        return 0;
    // ONLINE with dark meters would hide it: the attempt ends with the reason.
    log("[E] ZephraClientSyncThread::openMeterClient - cannot receive meters on %s port %u of interface %s "
        "(0x%08X), link dropped\n",
        unicast ? "0.0.0.0" : address.c_str(), static_cast<unsigned>(port), m_InterfaceName.c_str(),
        static_cast<unsigned>(opened));
    // No mismatch is set, so the GUI gets the reason and the port, but no console and expected
    // texts.
    refuse({ "MetersUnavailable", std::string(), std::string(), false, std::to_string(port) });
    return kFailed;
}

// Tells whether the fields asked for so far have arrived. The first step looks only at the
// temporary fields, the second only at the memories; a step with no matching field counts as done.
bool ZephraClientSyncThread::areFieldsSynchronized(bool firstStep) const
{
    if (!m_Unit)
        return false;
    for (int32_t field = 0; field < static_cast<int32_t>(kFieldCount); ++field) {
        const ZephraMMSFieldInfo* row = ZephraFacadeCollection::getFieldInfo(field);
        if (row == nullptr)
            continue;
        // Relies on the memory kinds being numbered upwards from kMemoriesChosenDirection; a kind
        // added above it is waited for automatically.
        const bool asked = firstStep ? row->syncKind == ZephraMMSFieldInfo::kTemporaryFromConsole
                                     : row->syncKind >= ZephraMMSFieldInfo::kMemoriesChosenDirection;
        if (asked && !m_Unit->isModelSynchronized(static_cast<uint32_t>(field)))
            return false;
    }
    return true;
}

// Moves the synchronisation on where the current state allows it. Returning 0 while fields are
// outstanding means "wait", not failure, so it can be called after any progress. States without a
// case are not moved on from here.
int32_t ZephraClientSyncThread::connectionStep()
{
    if (!m_Unit)
        return kFailed;
    std::string name;
    std::string arguments;
    switch (m_EditorState) {
    case kSynchronizingTemporarily:
        return areFieldsSynchronized(true) ? checkConsole() : 0;
    case kSynchronizingMemories:
        if (!areFieldsSynchronized(false))
            return 0;
        // Opened before the state changes. On failure refuse has already started the disconnect,
        // so the step must end here and not go on to kSynchronized.
        if (openMeterClient() != 0)
            return kFailed;
        // Both sides should end on one selected channel: the editor sends its own if the switch is
        // on, or asks the console for its channel when the show comes from there.
        if (m_Direction == kClientToServer) {
            if (isSwitchOn(m_Addresses.syncSelectedToConsole))
                sendSelectedChannel();
        } else {
            sendEvent(ZephraEventMaker::makeRequestSelectedCH(name, arguments), name, arguments);
        }
        return setEditorState(kSynchronized);
    case kSynchronized:
        watchArrival();
        return notifyDirSyncStatus();
    default:
        return 0;
    }
}

// Collects what checkConsole judges, read from the property facade. It makes sense only after the
// temporary fields have arrived, since those reads would otherwise find old or empty values.
ZephraClientSyncThread::ConsoleProperty ZephraClientSyncThread::readConsoleProperty() const
{
    DeviceControl::IFacade* facade = m_Facades.getFacade(kPropertyField);
    ConsoleProperty property;
    property.productName = textOf(readText(facade, "Specification/Unit/ProductName", 0));
    property.protocolVersion = textOf(readText(facade, "Specification/Unit/ProtocolVersion", 0));
    // The search ends at the first session whose client type is "Editor"; one is enough to refuse.
    for (uint32_t session = 0; session < kClientSessions && !property.otherEditor; ++session)
        property.otherEditor = textOf(readText(facade, "Status/CommSession/ClientType", session)) == kEditorClientType;
    property.password = readText(facade, "UserAccount/Unit/Password", 0);
    return property;
}

bool ZephraClientSyncThread::isPasswordRight(const KVariant& consolePassword) const
{
    bool typedIsText = false;
    bool consoleIsText = false;
    const char* typed = m_Password.getString(&typedIsText);
    const char* expected = consolePassword.getString(&consoleIsText);
    // A missing password, or one that is not text, on either side is never right.
    if (!typedIsText || !consoleIsText || typed == nullptr || expected == nullptr)
        return false;
    return equalInConstantTime(
        typed, static_cast<uint32_t>(std::strlen(typed)), expected, static_cast<uint32_t>(std::strlen(expected)));
}

// Decides, after the first step, whether this console may be synchronised. Acceptance does not
// change the state here; it sends "PrepareToSync" with the direction to "DeviceControl". A refusal
// is handled completely by refuse and returns 0.
int32_t ZephraClientSyncThread::checkConsole()
{
    ConsoleProperty property = readConsoleProperty();
    const int32_t mixerType = ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType);
    const char* expectedProduct = expectedProductName(mixerType);
    const bool productRight = expectedProduct != nullptr && property.productName == expectedProduct;
    const bool protocolRight = property.protocolVersion == "1.0";
    const bool compatible = productRight && protocolRight;
    // Must be worked out before the lines below, which wipe both values it compares.
    const bool passwordRight = isPasswordRight(property.password);
    // Neither digest is kept past the check.
    property.password = KVariant();
    m_Password = KVariant();
    clearConsolePassword();
    if (compatible && !property.otherEditor && passwordRight) {
        TMS::AbstractMessage message = DeviceControlMessages::command("PrepareToSync");
        message.setIntParameter("UnitId", static_cast<int32_t>(kUnitId));
        message.setStringParameter("SyncDirection", directionName(m_Direction));
        return sendTo(message, "DeviceControl");
    }
    // The reason the user is given decides the order: another editor, the password, then the
    // product and protocol.
    std::string reason = "wrong protocol version, 1.0 expected";
    // Protocol is the starting assumption, replaced by any reason that ranks higher. With another
    // editor connected and a wrong password too, the user is told only about the other editor.
    Refusal refusal { "WrongProtocolVersion", printable(property.protocolVersion), "1.0", true, std::string() };
    if (property.otherEditor) {
        reason = "another editor connected";
        refusal = { "OtherEditorConnected", std::string(), std::string(), false, std::string() };
    } else if (!passwordRight) {
        reason = "wrong password";
        refusal = { "WrongPassword", std::string(), std::string(), false, std::string() };
    } else if (!productRight) {
        reason = expectedProduct != nullptr ? std::string("wrong product name, ") + expectedProduct + " expected"
                                            : "no console fits mixer type " + std::to_string(mixerType);
        refusal = { "WrongProduct", printable(property.productName), expectedProduct != nullptr ? expectedProduct : "",
            true, std::string() };
    }
    log("[W] ZephraClientSyncThread::checkConsole - console refused (%s): product name \"%s\", protocol version "
        "\"%s\"\n",
        reason.c_str(), printable(property.productName).c_str(), printable(property.protocolVersion).c_str());
    refuse(refusal);
    return 0;
}

// Ends the link for a stated reason. The pause holds this thread, 500 ms unless changed, before
// the reason is sent to "GUIBridge".
void ZephraClientSyncThread::refuse(const Refusal& refusal)
{
    sleep(g_RefusalPauseMs);
    // The reason goes before the link's end, on the road the attempt's end takes as well: the GUI
    // hears why before it hears that the attempt failed, and says it once.
    TMS::AbstractMessage message = DeviceControlMessages::command("Disconnected");
    message.setStringParameter("Reason", refusal.reason);
    // The two texts are sent only where something was compared, as with the product name or the
    // protocol version.
    if (refusal.mismatch) {
        message.setStringParameter("Console", refusal.console.c_str());
        message.setStringParameter("Expected", refusal.expected.c_str());
    }
    if (!refusal.port.empty())
        message.setStringParameter("Port", refusal.port.c_str());
    sendTo(message, "GUIBridge");
    disconnectConsole();
    // Posted after the disconnect. Only mismatches get this extra warning; a wrong password or
    // another editor is told through the message above.
    if (refusal.mismatch)
        postWarning("WMID_EDITOR_REFUSED");
}

// Empties the console's password in the own model. It runs after the check and again when a link
// or attempt ends, so the value does not stay behind for the next one.
void ZephraClientSyncThread::clearConsolePassword()
{
    // Through the own facade: the change is not flagged for the own synchroniser, so the empty
    // text never goes to the console.
    DeviceControl::IFacade* facade = m_Facades.getFacade(kPropertyField);
    if (facade == nullptr)
        return;
    const char* path = "UserAccount/Unit/Password";
    const uint32_t indexes[3] = { 0, 0, 0 };
    facade->setValueByPath(KVariant("", 64), nullptr, path, textLength(path), indexes, 3, 0, 0, 0, 0, nullptr);
}

// ---- Unit observer ----------------------------------------------------------------------------

int32_t ZephraClientSyncThread::onConnected(int32_t)
{
    // Must come before the state change below, whose entry action starts the first fields.
    m_Facades.prepareFacadesForSync();
    // onDisconnected resets the direction, so a connect notice that comes after an attempt was
    // given up starts nothing.
    if ((m_Direction != kClientToServer && m_Direction != kServerToClient) || !m_Unit)
        return kFailed;
    return setEditorState(kSynchronizingTemporarily);
}

// A failed attempt takes the same clean-up as a lost link; m_AttemptPending makes the difference
// in what is reported.
int32_t ZephraClientSyncThread::onConnectFailed(int32_t unitId)
{
    log("[i] connectFailed - UnitId = %d\n", unitId);
    return onDisconnected(unitId);
}

// The common end of links and attempts. It closes the meters, resets what belonged to the link,
// and then tells the scene side, the log and the GUI. Setting kNotConnected early makes a second
// notice return at the top, so the clean-up and its notices happen once for each attempt.
int32_t ZephraClientSyncThread::onDisconnected(int32_t unitId)
{
    // A late notice of an attempt already given up: its clean-up has run.
    if (m_EditorState == kNotConnected)
        return 0;
    log("[i] disconnected - UnitId = %d\n", unitId);
    m_MeterClient.close();
    ZephraMeterPool::getInstance().resetLevels();
    setEditorState(kNotConnected);
    m_Arrival.end();
    // The unit is detached now: nothing held can reach the console any more.
    m_HoldingEdits = false;
    m_SelectionHeld = false;
    // An end for which no cause was recorded counts as a cut link. The cause, the direction and
    // the put-back flag are copied before being reset, because the decisions further down still
    // need them.
    const std::string cause = m_DropCause.empty() ? LinkFailureText::kLinkCut : m_DropCause;
    m_DropCause.clear();
    const int32_t direction = m_Direction;
    m_Direction = kNoDirection;
    const bool showPutBack = m_EditorShowKept;
    m_EditorShowKept = false;
    const DirSyncCounters zero;
    zero.writeToModel(m_Fields, unitId, DirSyncCounters::kFromConsole);
    zero.writeToModel(m_Fields, unitId, DirSyncCounters::kToConsole);
    // The published counts go to zero together with the model, so the next notifyDirSyncStatus
    // compares against what the model holds.
    m_PublishedCounts = zero;
    for (std::vector<std::string>& names : m_SceneFilesBeforeClearing)
        names.clear();
    m_GarbageCleared = true;
    clearConsolePassword();
    m_Password = KVariant();
    // Only a show coming from the console can have been left half arrived in the editor, so only
    // then is the scene side told, together with the cause.
    if (direction == kServerToClient)
        sendSceneOperation("ListCompensation", cause.c_str());
    // An attempt that never reached "Synchronized" was no link: the log says it failed. A link
    // whose end brings the editor's show back is told by that put-back's box alone.
    if (m_AttemptPending)
        postWarning("WMID_EDITOR_CONNECT_FAILED");
    else if (!showPutBack)
        postWarning("WMID_EDITOR_DISCONNECTED");
    // Comes after the choice of warning, because reportFailedAttempt clears the flag that choice
    // depends on.
    if (m_AttemptPending)
        reportFailedAttempt();
    return 0;
}

// Sends the attempt's number along as text. The GUI compares it with its own current attempt in
// endConnectAttempt, so a late notice cannot end a newer attempt.
void ZephraClientSyncThread::reportFailedAttempt()
{
    // "EditorState" may pass 2 and 0 before the GUI looks: this notice tells it the attempt ended.
    m_AttemptPending = false;
    TMS::AbstractMessage failed = DeviceControlMessages::command("ConnectFailed");
    if (failed.setStringParameter("Attempt", m_AttemptNumber.c_str()) < 0)
        K_DBGBRK();
    sendTo(failed, "GUIBridge");
}

int32_t ZephraClientSyncThread::onUnitEvent(int32_t)
{
    // A synchroniser moved on: a step of the synchronisation.
    m_LastStepMs = osGetMilliseconds();
    // Only raises an event for this thread; no synchronisation step is taken inside the unit's own
    // callback.
    return setUserEvent(kUnitEvent);
}

// ---- Supervision ------------------------------------------------------------------------------

void ZephraClientSyncThread::supervise()
{
    // Called periodically, this keeps a link alive or gives it up, and limits how long an attempt
    // may take.
    if (!m_Unit)
        return;
    m_Unit->tick(kSupervisionPeriodMs);
    const uint32_t now = osGetMilliseconds();
    if (m_Unit->isConnected()) {
        std::string name;
        std::string arguments;
        // At most one of the three branches runs. Both reasons to drop the link come before the
        // keep-alive, so none is sent on a link that is being dropped.
        if (hasStalled(now)) {
            log("[W] ZephraClientSyncThread::supervise - no synchronisation step for %u ms, link dropped\n",
                static_cast<unsigned>(elapsedTime(now, m_LastStepMs)));
            dropLink(LinkFailureText::kConsoleSilent);
        } else if (elapsedTime(now, m_Unit->getLastReceiveTime()) >= kReceiveTimeoutMs)
            dropLink(LinkFailureText::kConsoleSilent);
        else if (elapsedTime(now, m_Unit->getLastSendTime()) >= kKeepAliveAfterMs)
            sendEvent(ZephraEventMaker::makeKeepAlive(name, arguments), name, arguments);
        watchArrival();
        tellLostFiles();
    } else if (m_EditorState == kConnecting && elapsedTime(now, m_ConnectStartMs) >= kConnectTimeoutMs) {
        // The pending attempt is given up, so it cannot report later.
        m_Unit->disconnect();
        // With the unit not connected, this goes straight to onDisconnected, which reports the
        // failed attempt. If the call above has already led there, the state is kNotConnected and
        // nothing is reported twice.
        disconnectConsole();
    }
    notifyDirSyncStatus();
}

// Tells the console how far the banks have got, but only when a count has changed: if one bank
// goes from 3 requested files to 2, one event is sent, and the next call with the same counts
// sends none.
int32_t ZephraClientSyncThread::notifyDirSyncStatus()
{
    if (!m_Unit)
        return kFailed;
    DirSyncCounters counts;
    for (uint32_t bank = 0; bank < kBankCount; ++bank) {
        DirSyncCounters::Pair& pair = counts.banks[bank];
        // One unreadable bank ends the call before anything is published, so the counts go out
        // complete or not at all.
        if (m_Unit->getDirectorySyncCounts(&pair.initSync, &pair.requested, bank) != 0)
            return kFailed;
    }
    if (!counts.differs(m_PublishedCounts))
        return 0;
    m_PublishedCounts = counts;
    counts.writeToModel(m_Fields, 0, DirSyncCounters::kToConsole);
    std::string name;
    std::string arguments;
    return sendEvent(ZephraEventMaker::makeNotifySyncStatus(name, arguments, counts), name, arguments);
}

// Both ends of the range are included, so all banks are 0 to kBankCount - 1. A bank that fails
// does not stop the others; the result only tells that one did. The unit must exist.
int32_t ZephraClientSyncThread::startDirectorySyncs(uint32_t first, uint32_t last, int32_t direction)
{
    int32_t result = 0;
    for (uint32_t bank = first; bank <= last; ++bank) {
        if (m_Unit->startDirectorySync(bank, direction) != 0)
            result = kFailed;
    }
    return result;
}

// Works like startDirectorySyncs: inclusive range, every bank tried, and an existing unit
// required.
int32_t ZephraClientSyncThread::stopDirectorySyncs(uint32_t first, uint32_t last)
{
    int32_t result = 0;
    for (uint32_t bank = first; bank <= last; ++bank) {
        if (m_Unit->stopDirectorySync(bank) != 0)
            result = kFailed;
    }
    return result;
}

// Meant to be called with the ZephraEventMaker call as its first argument. The two strings are
// taken by reference, so the maker has filled them before this body runs, whatever order the
// arguments are evaluated in. A failed build or a missing unit sends nothing.
int32_t ZephraClientSyncThread::sendEvent(int32_t built, const std::string& name, const std::string& arguments)
{
    if (built != 0 || !m_Unit)
        return kFailed;
    return m_Unit->sendEvent(0, 0, name.c_str(), arguments.c_str()) == 0 ? 0 : kFailed;
}

// ---- Network interfaces -----------------------------------------------------------------------

void ZephraClientSyncThread::setNetworkInterfacesForTests(const OSSUPPORT::NetworkInterfaces* interfaces)
{
    // Null returns to the host's real interfaces. The object is not owned here and must live as
    // long as it is set.
    g_Interfaces = interfaces;
}

int32_t ZephraClientSyncThread::listInterfaces(std::vector<OSSUPPORT::InterfaceName>* list) const
{
    // Read once into a local, so the check and the call use the same pointer even if it is
    // replaced in between.
    const OSSUPPORT::NetworkInterfaces* const injected = g_Interfaces;
    return injected != nullptr ? injected->getInterfaceList(list) : OSSUPPORT::getInterfaceList(list);
}

// Both texts are written only on success; after a failure the caller's strings are unchanged.
int32_t ZephraClientSyncThread::readInterfaceAddress(
    const std::string& name, std::string* address, std::string* netmask) const
{
    OSSUPPORT::IPv4Address ip;
    OSSUPPORT::IPv4Address mask;
    uint8_t status = 0;
    const OSSUPPORT::NetworkInterfaces* const injected = g_Interfaces;
    const int32_t result = injected != nullptr
        ? injected->getInterfaceAddress(name.c_str(), &status, &ip, &mask, nullptr)
        : OSSUPPORT::getInterfaceAddress(name.c_str(), &status, &ip, &mask, nullptr);
    if (result != 0)
        return kFailed;
    *address = ip.toString();
    *netmask = mask.toString();
    return 0;
}

// The caller's buffer must hold at least 6 bytes.
int32_t ZephraClientSyncThread::readInterfaceMac(const std::string& name, uint8_t* bytes) const
{
    const OSSUPPORT::NetworkInterfaces* const injected = g_Interfaces;
    return injected != nullptr ? injected->getInterfaceMacAddress(name.c_str(), bytes, 6)
                               : OSSUPPORT::getInterfaceMacAddress(name.c_str(), bytes, 6);
}

} // namespace ZEPHRA
