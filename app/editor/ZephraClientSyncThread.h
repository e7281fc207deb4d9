#pragma once

#include "KMDP/IClientMeterDataAccessor.h"
#include "KMDP/IKMDPClientCallback.h"
#include "KMDP/KMDPClient.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "TMS/AbstractThread.h"
#include "ZephraCore/IZephraKSDPCallback.h"
#include "ZephraCoreServices/ZephraDirSyncCounters.h"
#include "ZephraCoreServices/ZephraDirSyncStrategy.h"
#include "ZephraCoreServices/ZephraFacadeCollection.h"
#include "comctrl/Core/comctrl_AbstractUnit.h"
#include "comctrl/Core/comctrl_EventMessenger.h"
#include "editor/ConsoleShowArrival.h"
#include "editor/LinkBankFileAccessor.h"
#include "klib/KVariant.h"
#include "ossupport/IIPAddressWatcherObserver.h"
#include "vcom/IVComWakeupFunction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ComControl {
class ServerUnit;
}
namespace OSSUPPORT {
class NetworkInterfaces;
struct InterfaceName;
}

namespace ZEPHRA {

// "Sync": the editor's link to one console. It builds the link unit on the chosen network
// interface, connects on the user's "Connect", checks the console and the typed password, has
// "DeviceControl" prepare the model, synchronises the fields in three steps, then keeps the scene
// and library banks equal with the console and hands its level meters to the meter pool. The
// connection state is published as "EditorState" (0 not connected .. 6 synchronised).
//
// Everything runs on the thread's own task; the wake-up interfaces, called from the socket and
// discovery tasks, only set a user-event bit.
class ZephraClientSyncThread : public TMS::AbstractThread,
                               public ComControl::IUnitConnectObserver,
                               public ComControl::IEventExecutor,
                               public VCOM::IVComWakeupFunction,
                               public OSSUPPORT::IIPAddressWatcherObserver,
                               public KMDP::IKMDPClientCallback,
                               public KMDP::IClientMeterDataAccessor,
                               public IZephraKSDPCallback {
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    static constexpr uint32_t kRingLength = 5;

    enum EditorState : uint32_t {
        kNotConnected = 0,
        kDisconnecting = 1,
        kConnecting = 2,
        kSynchronizingTemporarily = 3,
        kPreparingMemories = 4,
        kSynchronizingMemories = 5,
        kSynchronized = 6,
    };
    enum Direction : int32_t { kNoDirection = 0, kClientToServer = 1, kServerToClient = 2 };
    enum UserEvent : uint32_t {
        kModelEvent = 0,
        kSocketEvent = 16,
        kDiscoveryEvent = 18,
        kMeterEvent = 19,
        kUnitEvent = 20
    };
    enum Timer : int32_t { kSupervisionTimer = 0, kMeterRequestTimer = 1 };

    static constexpr uint32_t kOriginId = 240;
    static constexpr uint32_t kSupervisionPeriodMs = 50;
    static constexpr uint32_t kMeterRequestPeriodMs = 8000;
    static constexpr uint32_t kKeepAliveAfterMs = 1000;
    static constexpr uint32_t kReceiveTimeoutMs = 10000;
    // A TCP connect still pending after this long is dropped like a silent console.
    static constexpr uint32_t kConnectTimeoutMs = 10000;
    // A synchronisation with no step for this long is dropped; keep-alives are no step.
    static constexpr uint32_t kStepTimeoutMs = 10000;
    static constexpr uint32_t kBankCount = 5;
    // The first rows of the bank table are the scene banks.
    static constexpr uint32_t kSceneBankCount = 2;
    static constexpr uint32_t kFieldCount = ZephraFacadeCollection::kFacadeCount;

    // One directory synchroniser: its bank folder and the files it keeps.
    struct BankRow {
        const char* tag;
        const char* name;
        const char* folder; // below the user-data root
        const char* suffix;
        uint32_t maxItems;
    };
    static const BankRow kBanks[kBankCount];
    // The bank's folder below the user-data root.
    static std::string bankFolder(uint32_t bank);

    // What the thread shows: warnings by key. Replaceable so tests can record them.
    using WarningPoster = int32_t (*)(const char* key);

    // Builds the bank objects and readies the discovery listener; the client starts on the first
    // "SetInterface".
    ZephraClientSyncThread();
    ~ZephraClientSyncThread() override;

    // Tests only, for every "Sync" of the process: the interface list (null returns to the
    // host's), the console port, the pause before a refused console is dropped and the warning
    // poster (null returns to the real one).
    static void setNetworkInterfacesForTests(const OSSUPPORT::NetworkInterfaces* interfaces);
    static void setConsolePortForTests(uint16_t port);
    static void setRefusalPauseForTests(uint32_t milliseconds);
    static void setWarningPosterForTests(WarningPoster poster);
    // The settling and stall times of a console's show arriving (0 returns to the defaults).
    static void setArrivalTimesForTests(uint32_t settleMs, uint32_t stallMs);
    static uint16_t consolePort();

    // Connection and editor states; all answer 0 or 0x80000000.
    int32_t setEditorState(uint32_t state);
    int32_t connect(const char* address, int32_t direction);
    int32_t disconnectConsole();
    int32_t connectionStep();
    bool areFieldsSynchronized(bool firstStep) const;
    int32_t startClient(const char* interfaceName);
    int32_t stopClient();
    int32_t attachFacades();
    int32_t notifyDirSyncStatus();

    // ComControl::IUnitConnectObserver
    int32_t onConnected(int32_t unitId) override;
    int32_t onConnectFailed(int32_t unitId) override;
    int32_t onDisconnected(int32_t unitId) override;
    int32_t onUnitEvent(int32_t unitId) override;

    // ComControl::IEventExecutor: one event from the console.
    int32_t execute(uint32_t originId, const char* name, const char* text) override;
    // VCOM::IVComWakeupFunction
    int32_t wakeup(uint16_t taskId, VCOM::IVCom* socket) override;
    // OSSUPPORT::IIPAddressWatcherObserver: asks the thread to look at its interface again.
    void onIPAddressChanged() override;
    // Posts "ChangeIPAddress" for the interface: flag bit 0 "Add", bit 1 "Delete".
    int32_t onAddressChanged(const char* interfaceName, uint32_t flags);
    // KMDP::IKMDPClientCallback
    void onMeterDataArrived(KMDP::KMDPClient* client) override;
    // KMDP::IClientMeterDataAccessor: one meter block into the meter pool.
    int32_t putMeterBlock(const KMDP::KMDPBlockHeader* header, const uint8_t* elements, uint32_t length) override;
    // IZephraKSDPCallback
    void onDiscoveryEvent(const KsdpServiceRecord* record, int32_t present) override;

    uint32_t editorState() const { return m_EditorState; }

protected:
    int32_t onInitialize(const TMS::ParameterMap& parameters) override;
    int32_t onFinalize() override;
    int32_t onChangeSystemInfo() override;
    int32_t onUserEvent(uint32_t bit) override;
    int32_t onReceiveMessage(const TMS::AbstractMessage& message) override;
    int32_t onTimer(int32_t timerId, uint32_t count) override;

private:
    struct BankObjects {
        ZephraDirSyncStrategy strategy;
        LinkBankFileAccessor fileAccessor;
    };
    // The model addresses the thread reads while the model is up, bound once.
    struct ModelAddresses {
        MMSFUNC::MMSAddress selectedChannel;
        MMSFUNC::MMSAddress syncSelectedToConsole;
        MMSFUNC::MMSAddress unicastMeters;
        MMSFUNC::MMSAddress peakHold;
    };
    // What the connection check reads of the console's "Property" field.
    struct ConsoleProperty {
        std::string productName;
        std::string protocolVersion;
        bool otherEditor = false;
        KVariant password;
    };
    // Why a console was refused, as "Disconnected" tells the GUI: the reason and, for a product or
    // protocol that does not match, what the console said and what the editor expected; for meters
    // that cannot be received, the port.
    struct Refusal {
        const char* reason = "";
        std::string console;
        std::string expected;
        bool mismatch = false;
        std::string port;
    };

    // Connection (ZephraClientSyncConnection.cpp).
    // Through the poster tests may set.
    static int32_t postWarning(const char* key);
    void runEntryAction(uint32_t state);
    void startFieldsOfKind(int32_t kind, int32_t direction);
    int32_t buildUnit(const std::string& localAddress);
    int32_t initializeUnit();
    // Before ONLINE is shown: a link whose meters cannot be received ends, saying so.
    int32_t openMeterClient();
    int32_t checkConsole();
    ConsoleProperty readConsoleProperty() const;
    bool isPasswordRight(const KVariant& consolePassword) const;
    void refuse(const Refusal& refusal);
    // Tells the GUI that the attempt under way ended before the link was synchronised.
    void reportFailedAttempt();
    void clearConsolePassword();
    void supervise();
    // Between the connection and "Synchronized", nothing moved on for kStepTimeoutMs.
    bool hasStalled(uint32_t now) const;
    // Console to editor: once the console's show has arrived whole, "DeviceControl" is told
    // "Synchronized" and lets the editor's own show go; a show that cannot arrive whole ends the
    // link, whose end brings the editor's show back. Until then the user's edits are held.
    void beginArrival();
    void watchArrival();
    // Ends the link for a reason the put-back of the console's show names.
    void dropLink(const std::string& cause);
    // A console file that did not arrive outside an arrival is told once.
    void tellLostFiles();
    void lookAtBanks(ConsoleShowArrival::Bank (&banks)[ConsoleShowArrival::kBanks]) const;
    // Every scene file the console's scene lists name (they came with the memories) is in its bank.
    bool areNamedScenesIn() const;
    int32_t sendSynchronized();
    void onPreparedToSync(const TMS::AbstractMessage& reply);
    // Scene files the garbage clearing removes before the banks synchronise are deleted at the
    // console too: the names the banks held before it, checked once the banks run and once it
    // has ended.
    void noteSceneFilesBeforeClearing();
    void deleteClearedFilesAtConsole();
    void onGarbageCleared();
    bool isUnitConnected() const;
    int32_t startDirectorySyncs(uint32_t first, uint32_t last, int32_t direction);
    int32_t stopDirectorySyncs(uint32_t first, uint32_t last);
    int32_t sendEvent(int32_t built, const std::string& name, const std::string& arguments);
    std::string chooseInterface(const char* requested) const;

    // Commands and model (ZephraClientSyncThread.cpp).
    void runCommand(const TMS::AbstractMessage& message);
    void onSetInterface(const TMS::AbstractMessage& message);
    void onConnectCommand(const TMS::AbstractMessage& message);
    void onLibSync(const TMS::AbstractMessage& message);
    void onSceneCommand(const TMS::AbstractMessage& message);
    void onTransport(const TMS::AbstractMessage& message);
    void onPlayList(const TMS::AbstractMessage& message);
    void onChangeIPAddress(const TMS::AbstractMessage& message);
    void onModelStateChanged(uint32_t state);
    void onProductOrRunModeChanged();
    void onModelChanged();
    void receiveMeters();
    // Unicast meters are sent only when asked for, so they are asked for at once and then each period.
    int32_t requestMeters();
    void bindAddresses();
    void clearAddresses();
    uint32_t readSystemInfo(const char* name);
    bool isSwitchOn(const MMSFUNC::MMSAddress& address) const;
    int32_t sendSelectedChannel();

    int32_t listInterfaces(std::vector<OSSUPPORT::InterfaceName>* list) const;
    int32_t readInterfaceAddress(const std::string& name, std::string* address, std::string* netmask) const;
    int32_t readInterfaceMac(const std::string& name, uint8_t* bytes) const;

    ZephraFacadeCollection m_Facades;
    MMSFUNC::FieldCollectionForPZ m_Fields;
    ModelAddresses m_Addresses;
    KMDP::KMDPClient m_MeterClient;
    std::unique_ptr<BankObjects[]> m_pDirSyncObjects;
    // After the facades and accessors it is given: destroyed before them, so
    // its file transferers can still ask their accessor on the way out.
    std::unique_ptr<ComControl::ServerUnit> m_Unit;
    bool m_ListenerReady = false;

    std::string m_InterfaceName;
    int32_t m_Direction = kNoDirection;
    uint8_t m_ConsoleAddress[8] = {};
    uint32_t m_EditorState = kNotConnected;
    uint32_t m_ConnectStartMs = 0;
    // The last state change or synchroniser step.
    uint32_t m_LastStepMs = 0;
    std::vector<std::string> m_SceneFilesBeforeClearing[kSceneBankCount];
    bool m_GarbageCleared = true;
    // From an accepted "Connect" until synchronised or ended.
    bool m_AttemptPending = false;
    // "DeviceControl" keeps the editor's show for the console's until "Synchronized": a link
    // ending meanwhile brings it back, and that put-back tells the user.
    bool m_EditorShowKept = false;
    // The "Attempt" of that "Connect", given back with its "ConnectFailed".
    std::string m_AttemptNumber;
    DirSyncCounters m_PublishedCounts;
    ConsoleShowArrival m_Arrival;
    // From the arrival's start until it has arrived or the link is detached: the user's edits
    // wait, and a recall is refused.
    bool m_HoldingEdits = false;
    // A selection the user made meanwhile, sent once the show has arrived.
    bool m_SelectionHeld = false;
    // Why the link is being dropped, for the put-back's box; empty: it was cut.
    std::string m_DropCause;
    // Per bank, the receptions that failed and were told (or belonged to an arrival).
    uint32_t m_FailuresSeen[kBankCount] = {};
    KVariant m_Password;
    uint32_t m_MMSState = 0;
    uint32_t m_ProductState = 0;
    uint32_t m_RunMode = 0;
};

} // namespace ZEPHRA
