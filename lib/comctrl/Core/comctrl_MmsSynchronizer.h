/*
 * Synchronises or compares a device model with a peer, steered by two state variables: the phase
 * of the exchange and the next step to send. The public requests check both, queue a step and call
 * requestSend; frames then leave and arrive through the produce and consume overrides. Both
 * directions share the root table, the cursor and the image cache, so a change of phase restarts
 * the cursor. Bind the model while idle and attach the component before starting, comparing or
 * accepting, or these requests are refused.
 */
#pragma once

#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "comctrl/Core/comctrl_RootImageCache.h"
#include "comctrl/Core/comctrl_UnitComponent.h"

#include <cstdint>
#include <vector>

class KVariant;

namespace DeviceControl {
class IFacade;
}

namespace ComControl {

// Keeps one model field equal between the two ends of a connection: a full synchronisation
// root by root (digests, then whole-root Set blocks where contents differ), then live Set value
// and Set block frames both ways; or a comparison only (verify mode).
class MmsSynchronizer : public UnitComponent {
public:
    // getModelSyncState
    enum SyncState : int32_t { kIdle = 0, kBusy = 1, kSynchronized = 2, kComparing = 3, kCompared = 4 };

    // Flag bits of RootRecord. prepareRoots sets kRootLocal on roots read from the model;
    // recordPeerRoot adds kRootShared, and kRootByNames where the two definitions differ.
    static constexpr uint8_t kRootLocal = 0x40;
    static constexpr uint8_t kRootShared = 0x20;
    static constexpr uint8_t kRootByNames = 0x01;
    // The two done bits lie above the index mask, so one cursor word can hold both beside a root
    // index: 0xC000005 has both bits set and masks to index 5.
    static constexpr uint32_t kOwnDoneAcknowledged = 0x4000000;
    static constexpr uint32_t kPeerDoneReceived = 0x8000000;
    static constexpr uint32_t kCursorIndexMask = 0xFFFFFF;
    static constexpr uint32_t kOriginEditor = 0xA0;
    static constexpr uint32_t kOriginOther = 0xA1;
    static constexpr uint32_t kOriginBlock = 0xF0;

    MmsSynchronizer();
    ~MmsSynchronizer() override;

    void bindUnit(bool serverSide, IUnitComponentObserver* unit);
    int32_t bindModelSynchronizer(const char* name, DeviceControl::IFacade* facade, const uint8_t* filterData,
        uint32_t filterSize, uint32_t originId);
    DeviceControl::IFacade* facade() const { return m_facade; }
    const char* channelName() const { return m_channelName; }

    int32_t startModelSync(bool sink);
    int32_t compareModel();
    int32_t acceptModelComparison();
    int32_t closeModelSync();
    int32_t resendModel();
    int32_t sendModelChanges();
    int32_t getModelSyncState() const;
    bool isModelEqual() const;

    void reset() override;
    int32_t produce(uint8_t* out, uint32_t capacity, uint32_t* length, bool* more) override;
    int32_t consume(uint8_t* out, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size,
        uint8_t* flags) override;

private:
    // Phase of the exchange. Source, Sink, Closing and Accepting are all reported as kBusy to
    // callers of getModelSyncState.
    enum class Receive { Idle, Source, Sink, Synchronized, Comparing, Compared, Closing, Accepting };
    // The next step to send, None when nothing is queued. It is kept apart from the phase because
    // a step can be waiting in several phases, such as Changes while Synchronized.
    enum class Send { None, OpenAsSource, OpenAsSink, Digests, FirstCompareDigest, Close, AcceptDone, Changes, AllRoots };
    struct RootRecord {
        uint8_t flags = 0;
        // One byte longer than a protocol name, so a name that fills kCnpNameSize still ends in
        // zero.
        char name[kCnpNameSize + 1] = {};
    };
    // A live change taken from the model whose frame did not fit yet.
    struct PendingChange {
        bool valid = false;
        bool block = false;
        uint32_t root = 0;
        uint32_t ids[kCnpMaxDepth] = {};
        uint32_t indexes[kCnpMaxDepth] = {};
        uint32_t depth = 0;
    };
    // The caller's reply or send buffer, passed on as one value and not owned. The buffer may be
    // null, which buildEmpty and buildWholeRootBlock answer with kResultNoRoom.
    struct Output {
        uint8_t* buffer;
        uint32_t capacity;
        uint32_t* length;
    };

    void setReceiveState(Receive state);
    int32_t requestIfAttached();
    uint32_t localRootCount() const;
    int32_t prepareRoots();
    int32_t growRoots(uint32_t count);
    // Returns a pointer into m_roots, or null for an unknown name; do not hold it across
    // prepareRoots or growRoots.
    const RootRecord* findLocalRoot(const char* name) const;
    int32_t computeRootDigest(const char* root, uint8_t definitionId[kCnpDigestSize], uint8_t digest[kCnpDigestSize]);
    int32_t compareRootDigest(const uint8_t* frame, uint32_t size, const char** rootName, bool* definitionEqual,
        bool* contentEqual);
    void recordPeerRoot(const char* name, bool definitionEqual);
    int32_t buildWholeRootBlock(const Output& out, const char* root);
    int32_t buildEmpty(const Output& out, uint32_t code);

    // Receive handlers.
    int32_t onIdle(const Output& out, uint32_t code, const uint8_t* frame, uint32_t size, uint8_t* flags);
    int32_t onSourceOrSink(const Output& out, uint32_t code, const uint8_t* frame, uint32_t size, uint8_t* flags);
    int32_t replyCloseAndIdle(const Output& out, uint8_t* flags);
    static bool replyOrHold(const Output& out, int32_t built, uint8_t* flags);
    int32_t onCompareAnswer(const Output& out, const uint8_t* frame, uint32_t size, uint8_t* flags);
    int32_t applySetValue(const uint8_t* frame, uint32_t size);
    int32_t applySetBlock(const uint8_t* frame, uint32_t size, bool inSynchronized);
    bool resolveTarget(const CnpSetFrame& fields, const char** root, uint32_t ids[kCnpMaxDepth]);
    bool decideWrite(uint32_t origin, uint8_t* writer, uint8_t* flags) const;
    int32_t mergeWithLocalFilter(const CnpSetFrame& fields, const char* root, const uint32_t* ids, uint8_t writer,
        uint8_t flags);

    // Send handlers.
    int32_t sendDigests(const Output& out, bool* more);
    int32_t sendFirstCompareDigest(const Output& out);
    int32_t sendChanges(const Output& out, bool* more);
    int32_t sendAllRoots(const Output& out);
    int32_t takeNextChange(uint32_t root, bool block, PendingChange* change);
    void forgetChanges(const char* root);
    int32_t buildChange(const Output& out, const PendingChange& change, bool* built);
    bool isFiltered(const char* root, const PendingChange& change) const;
    int32_t fillPath(const char* root, const PendingChange& change, bool byNames, CnpSetFrame* fields,
        char* names, uint32_t namesSize);

    IUnitComponentObserver* m_unit = nullptr;
    bool m_serverSide = false;
    DeviceControl::IFacade* m_facade = nullptr;
    char m_channelName[kCnpNameSize] = {};
    // Borrowed from the caller of bindModelSynchronizer and sent along with whole-root blocks; the
    // size is forced to 0 when the pointer is null.
    const uint8_t* m_filter = nullptr;
    uint32_t m_filterSize = 0;
    uint32_t m_originId = 0;
    // Never shrinks, so its size is not the number of roots: test kRootLocal before using a
    // record.
    std::vector<RootRecord> m_roots;
    // Root index in the low 24 bits with the done bits above; setReceiveState clears all of it.
    uint32_t m_cursor = 0;
    Receive m_receive = Receive::Idle;
    Send m_send = Send::None;
    // Left alone by reset; compareModel zeroes it before queuing the first digest.
    uint32_t m_compareIndex = 0;
    bool m_equal = false;
    PendingChange m_pending;
    // Serves both the digests and the whole-root blocks, and is emptied at each successful binding
    // because its entries belong to one facade.
    RootImageCache m_images;
    std::vector<uint8_t> m_image; // scratch for block images of single nodes
};

} // namespace ComControl
