#pragma once

#include <cstdint>

#include "mms/CollectionTagInfo.h"
#include "mms/PluginTable.h"
#include "mms/SetOrderNotifyWrapper.h"
#include "mms/StringMemoryFactory.h"
#include "mms/TaskItemList.h"
#include "mms/TreeNodeCollector.h"
#include "mms/ValueImages.h"

namespace MMS {

class CollectionNode;
class IChannelLinker;
class ILinkPlugin;
class SharedMemWrapper;

// Everything a root holds beside its tree, shared by the classes that carry out the root's
// operations.
struct RootParts {
    // Ownership flags: a set bit means the piece is not freed by this root.
    static constexpr uint8_t kForeignData = 0x01;
    static constexpr uint8_t kForeignPlugins = 0x02;
    static constexpr uint8_t kForeignStructure = 0x04;
    static constexpr uint8_t kForeignSubscriptions = 0x10;
    static constexpr uint8_t kNodesInArena = 0x80;

    // Sharing flags of a root made over existing memory.
    static constexpr uint8_t kShareValues = 0x01; // data image, subscription list and status bytes
    static constexpr uint8_t kOwnPluginTable = 0x02; // a new plug-in table (0x04 makes one as well)
    static constexpr uint8_t kShareDataOnly = 0x04; // the data image; own subscriptions and status bytes

    enum State : uint8_t { kNotBuilt = 0, kDefining = 1, kPrepared = 2, kRunning = 3 };

    uint8_t ownership = 0;
    uint8_t state = kNotBuilt;
    SharedMemWrapper* structureMemory = nullptr;
    SharedMemWrapper* valueMemory = nullptr;
    SharedMemWrapper* subscriptionMemory = nullptr;
    CollectionNode* rootCollection = nullptr;
    uint32_t treeDepth = 0;
    CollectionTagInfo tags;
    StringMemoryFactory strings;
    TreeNodeCollector nodes;
    SetOrderNotifyWrapper notifier;
    uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    TaskItemList subscriptions;
    uint8_t* status = nullptr;
    uint32_t statusSize = 0;
    ILinkPlugin** plugins = nullptr;
    uint32_t pluginSlots = 0; // entries of the table: one per collection
    uint32_t pluginsInUse = 0;
    IChannelLinker* linker = nullptr;

    bool running() const { return state == kRunning && rootCollection != nullptr; }
    ValueImages images() const { return ValueImages { data, dataSize, status, statusSize, &strings }; }
    PluginTable pluginTable() const { return PluginTable { plugins, pluginSlots }; }
    // The map at the read position of a subscription (size 0 and null when the key has none).
    ChangeMap readMap(uint32_t key) const
    {
        uint8_t* bits = subscriptions.getTaskDirtyMem(key);
        return ChangeMap { bits, bits != nullptr ? subscriptions.getChangeMapSize() : 0 };
    }
    ChangeMap importFlagMap(uint32_t key) const
    {
        uint8_t* bits = subscriptions.getImportFlagMap(key);
        return ChangeMap { bits, bits != nullptr ? subscriptions.getImportMapSize() : 0 };
    }
    ChangeMap importSearchMap(uint32_t key) const
    {
        uint8_t* bits = subscriptions.getImportSearchMap(key);
        return ChangeMap { bits, bits != nullptr ? subscriptions.getImportMapSize() : 0 };
    }
    ChangeMap pendingMap() const
    {
        uint8_t* bits = subscriptions.getPendingMap();
        return ChangeMap { bits, bits != nullptr ? subscriptions.getChangeMapSize() : 0 };
    }
};

} // namespace MMS
