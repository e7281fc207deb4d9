/*
 * Fills and empties the RootParts that a root works on. A tree comes from one of three sources:
 * nodes added one by one and then laid out, a relinked copy of another root's arena, or another
 * root's memory used in place. Sizes of the value, status and flag images follow from the strides
 * in the root collection. The ownership flags record what was borrowed and how nodes were
 * allocated, and release() relies on them to decide what to free. For a definition,
 * fromDefinition() must come first, then the added nodes, then layOut().
 */
#include "mms/RootBuilder.h"

#include <cstring>

#include "klib/KVariant.h"
#include "mms/CollectionNode.h"
#include "mms/CollectionWrapper.h"
#include "mms/DefaultsWalk.h"
#include "mms/ILinkPlugin.h"
#include "mms/MmsMemory.h"
#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/NodeAddress.h"
#include "mms/ParameterDefinition.h"
#include "mms/ParameterNode.h"
#include "mms/ParameterType.h"
#include "mms/RootInfo.h"
#include "mms/RootParts.h"
#include "mms/SharedMemWrapper.h"
#include "mms/TreeBuilder.h"
#include "mms/TreeLayout.h"

namespace MMS {

namespace {

    // Counts the collection itself plus all below it, which gives the number of plug-in slots. A
    // root with two children, one of them with a child of its own, gives 4. The level limit bounds
    // the recursion, and null children are skipped.
    uint32_t countCollections(const CollectionNode& collection, uint32_t level)
    {
        uint32_t count = 1;
        for (uint32_t i = 0; level <= kMaxAddressDepth && i < collection.collectionCount(); ++i) {
            const CollectionNode* child = collection.collectionAt(i);
            if (child != nullptr)
                count += countCollections(*child, level + 1);
        }
        return count;
    }

    // What the root collection's strides say the images take.
    struct ImageSizes {
        uint32_t data;
        uint32_t slots;
        uint32_t changeMap;
        uint32_t importMap;
    };

    // Bit counts are rounded up to whole bytes: 9 slots give (9 + 7) / 8 = 2 bytes of change map.
    // The sum is made in 64 bits so that adding 7 to a count near the 32-bit limit can't wrap.
    ImageSizes sizesOf(const CollectionNode& root)
    {
        const uint32_t slots = root.area(CollectionNode::kSlotArea).stride;
        const uint32_t importBits = root.area(CollectionNode::kImportArea).stride;
        return ImageSizes { root.area(CollectionNode::kValueArea).stride, slots,
            static_cast<uint32_t>((uint64_t { slots } + 7) / 8),
            static_cast<uint32_t>((uint64_t { importBits } + 7) / 8) };
    }

    // A copied arena still holds the source's node lists, whose entry tables stayed with the source:
    // each list is built anew in the copy's memory from the source's entries, moved by the distance
    // between the two arenas. A node's lists are emptied before it becomes reachable, so a failure
    // part-way leaves a smaller but sound tree. Every entry must lie inside the source arena.
    class ArenaRelinker {
    public:
        // Both arenas have the same size and layout. The memory is used for the new entry tables
        // and must be the one later handed to the tree's release.
        ArenaRelinker(const uint8_t* sourceArena, uint8_t* copyArena, uint32_t size, const SharedMemWrapper* memory)
            : m_source(sourceArena)
            , m_copy(copyArena)
            , m_size(size)
            , m_memory(memory)
        {
        }

        // Empties a copied collection's lists, keeping its name, array size and areas.
        static int32_t empty(CollectionNode& copy)
        {
            // Name and areas are saved on the stack before setUp() starts the node afresh. The
            // last byte is forced to zero because the name comes from copied memory and may lack
            // its end.
            char name[Image::kNameSize];
            std::memcpy(name, copy.name(), sizeof(name));
            name[sizeof(name) - 1] = '\0';
            AreaDescriptor areas[CollectionNode::kAreaCount];
            for (uint32_t a = 0; a < CollectionNode::kAreaCount; ++a)
                areas[a] = copy.area(static_cast<CollectionNode::Area>(a));
            const int32_t result = copy.setUp(name, copy.arraySize());
            // The areas are put back even when setUp() failed, so the layout strides survive in
            // either case.
            for (uint32_t a = 0; a < CollectionNode::kAreaCount; ++a)
                copy.setArea(static_cast<CollectionNode::Area>(a), areas[a]);
            return result;
        }

        // Fills the lists of an emptied copy from its source.
        int32_t relink(CollectionNode& copy, const CollectionNode& source, uint32_t level)
        {
            // Bounds the recursion if the source's lists nest deeper than an address can, or loop
            // back on themselves.
            if (level > kMaxAddressDepth)
                return kResultBadArgument;
            uint32_t id = 0;
            for (uint32_t i = 0; i < source.parameterCount(); ++i) {
                auto* parameter = static_cast<ParameterNode*>(moved(source.parameterAt(i), sizeof(ParameterNode)));
                if (parameter == nullptr)
                    return kResultBadArgument;
                const int32_t result = copy.appendParameter(m_memory, parameter, &id);
                if (isFailure(result))
                    return result;
            }
            for (uint32_t i = 0; i < source.collectionCount(); ++i) {
                const CollectionNode* child = source.collectionAt(i);
                // The child is read further down only after moved() has accepted it, which also
                // rules out a null entry.
                auto* copied = static_cast<CollectionNode*>(moved(child, sizeof(CollectionNode)));
                if (copied == nullptr)
                    return kResultBadArgument;
                // Emptying must precede the append: until then the copied node's lists still refer
                // to the source's tables, and a release after a failure would walk them.
                int32_t result = empty(*copied);
                if (!isFailure(result))
                    result = copy.appendCollection(m_memory, copied, &id);
                if (!isFailure(result))
                    result = relink(*copied, *child, level + 1);
                if (isFailure(result))
                    return result;
            }
            return kResultOk;
        }

    private:
        // Translates a source node's address into the copy, or gives null if the node doesn't lie
        // wholly inside the arena. In an arena of 1000 bytes a node of 100 passes at offset 900
        // and fails at 901. The sum is made in 64 bits so it can't wrap.
        void* moved(const void* node, uint32_t nodeSize) const
        {
            const auto* at = static_cast<const uint8_t*>(node);
            if (at == nullptr || at < m_source || static_cast<uint64_t>(at - m_source) + nodeSize > m_size)
                return nullptr;
            return m_copy + (at - m_source);
        }

        const uint8_t* m_source;
        uint8_t* m_copy;
        uint32_t m_size;
        const SharedMemWrapper* m_memory;
    };

} // namespace

// Each piece is stored in m_parts as soon as it is made, so release() can give back what exists
// after a failure part-way. The state changes to kDefining last, once all pieces are there.
int32_t RootBuilder::fromDefinition(
    const char* name, uint32_t collectionCount, uint32_t parameterCount, uint32_t stringSize)
{
    const uint32_t nameLength = mmsTextLength(name, Image::kNameSize);
    // The name must have 1 to kNameSize - 1 characters, which leaves room for the terminator in a
    // node's name field.
    if (nameLength == 0 || nameLength >= Image::kNameSize)
        return kResultInternal;
    int32_t result = m_parts.subscriptions.createList(m_parts.subscriptionMemory);
    if (isFailure(result))
        return result;
    uint8_t inArena = 0;
    result = m_parts.nodes.reserve(&inArena, m_parts.structureMemory, collectionCount, parameterCount);
    if (isFailure(result))
        return result;
    // Recorded at once, because release() chooses by this flag between freeing nodes with the
    // arena and freeing them one by one.
    if (inArena != 0)
        m_parts.ownership |= RootParts::kNodesInArena;
    result = m_parts.strings.create(m_parts.structureMemory, stringSize);
    if (isFailure(result))
        return result;
    m_parts.rootCollection = m_parts.nodes.newCollection(name, 1);
    if (m_parts.rootCollection == nullptr)
        return kResultNoMemory;
    m_parts.state = RootParts::kDefining;
    return kResultOk;
}

// Makes a table with one slot per collection. Zeroed entries mean free slots, which
// releasePlugins() skips.
int32_t RootBuilder::makePluginTable(uint32_t collections)
{
    // The product is made in 64 bits and refused above 32 bits, since the allocator takes a 32-bit
    // size and a cut value would give too small a table.
    const uint64_t bytes = uint64_t { collections } * sizeof(ILinkPlugin*);
    if (collections == 0 || bytes > 0xFFFFFFFFull)
        return kResultNoMemory;
    m_parts.plugins = static_cast<ILinkPlugin**>(mmsAllocate(static_cast<uint32_t>(bytes), 0));
    if (m_parts.plugins == nullptr)
        return kResultNoMemory;
    std::memset(m_parts.plugins, 0, static_cast<size_t>(bytes));
    m_parts.pluginSlots = collections;
    m_parts.pluginsInUse = 0;
    return kResultOk;
}

// The steps build on each other: the layout sets the totals, the totals size the images and the
// record block, and the numbering yields the collection count for the plug-in table.
int32_t RootBuilder::layOut(uint8_t mode)
{
    CollectionNode& root = *m_parts.rootCollection;
    TreeLayout::Totals totals {};
    if (isFailure(TreeLayout::layout(root, &totals)))
        return kResultInternal;
    m_parts.treeDepth = TreeLayout::depth(root);
    m_parts.dataSize = totals.valueBytes;
    m_parts.data = static_cast<uint8_t*>(m_parts.valueMemory->allocateZeroed(totals.valueBytes));
    // A tree without value bytes may do without a data image, so null is a failure only when bytes
    // were asked for.
    if (m_parts.data == nullptr && totals.valueBytes > 0)
        return kResultInternal;
    if (isFailure(m_parts.subscriptions.setChangeMapSize((totals.slots + 7) / 8))
        || isFailure(m_parts.subscriptions.setImportMapSize((totals.importBits + 7) / 8)))
        return kResultInternal;
    m_parts.status = static_cast<uint8_t*>(m_parts.subscriptionMemory->allocateZeroed(totals.slots));
    if (m_parts.status == nullptr)
        return kResultInternal;
    m_parts.statusSize = totals.slots;
    int32_t result = m_parts.tags.allocateBlock(m_parts.structureMemory, totals.recordBytes);
    if (isFailure(result))
        return result;
    if (isFailure(TreeLayout::writeRecords(root, m_parts.tags.getBlock(), m_parts.tags.getBlockSize())))
        return kResultInternal;
    // Must follow writeRecords(), as the id is to stand for the finished records.
    m_parts.tags.computeDefinitionId();
    uint32_t collections = 0;
    uint32_t parameters = 0;
    result = TreeLayout::number(root, &collections, &parameters);
    if (isFailure(result))
        return result;
    result = makePluginTable(collections);
    if (isFailure(result))
        return result;
    // Defaults come last because they are written into the images made above.
    if (mode != 0 && isFailure(DefaultsWalk::reset(root, m_parts.images(), nullptr, 0)))
        return kResultAbsent;
    return kResultOk;
}

// Undoes the newest node request after linking failed. The node is freed singly only if the node
// store answers kStatusFound; otherwise no separate free is made.
void RootBuilder::takeBack(void* node)
{
    if (m_parts.nodes.takeBack(m_parts.structureMemory) == kStatusFound)
        mmsFree(node);
}

int32_t RootBuilder::addCollection(uint32_t* newId, const NodeAddress& parent, const char* name, uint32_t arraySize)
{
    CollectionNode* node = m_parts.nodes.newCollection(name, arraySize);
    if (node == nullptr)
        return kResultNoMemory;
    // The node exists before it is linked, so until this call succeeds it belongs to nobody in the
    // tree and has to be taken back on failure.
    const int32_t result
        = TreeBuilder::addCollection(*m_parts.rootCollection, m_parts.structureMemory, parent, node, newId);
    if (isFailure(result))
        takeBack(node);
    return result;
}

// Puts a text value into the string pool and replaces it by a variant holding its offset. A
// missing or non-text value is no error: kept stays null and nothing is stored. On success kept
// points at the caller's offset variant, which must outlive its use.
int32_t RootBuilder::storeText(const KVariant* text, uint32_t maximum, KVariant* offset, const KVariant** kept)
{
    *kept = nullptr;
    bool isText = false;
    const char* value = text != nullptr ? text->getString(&isText) : nullptr;
    if (!isText)
        return kResultOk;
    uint32_t at = 0;
    uint32_t stored = 0;
    if (isFailure(m_parts.strings.store(&at, &stored, value, maximum, false)))
        return kResultBadArgument;
    offset->setUInt32(at);
    *kept = offset;
    return kResultOk;
}

// Texts go into the pool first, because the parameter node is made from their offsets and not from
// the texts.
int32_t RootBuilder::addParameter(uint32_t* newId, const NodeAddress& parent, const ParameterRequest& request)
{
    ParameterDefinition definition { request.name, request.arraySize, request.type, request.minimum, request.maximum,
        request.defaultValue, request.step, request.nominal, 0, 0, request.scaling, request.kind };
    if (request.unit != nullptr && request.unitSize > 0 && request.unit[0] != '\0'
        && isFailure(m_parts.strings.store(
            &definition.unitOffset, &definition.unitLength, request.unit, request.unitSize, true)))
        return kResultNoMemory;
    // Declared outside the branch because the definition may point at them until newParameter()
    // has run.
    KVariant defaultOffset;
    KVariant nominalOffset;
    if (request.type == kTypeString) {
        bool hasMaximum = false;
        // For a string the maximum is the limit on its text length. With a maximum of 20 and a
        // default text stored at offset 40, the definition's default becomes a variant holding 40.
        const uint32_t maximum
            = request.maximum != nullptr ? static_cast<uint32_t>(request.maximum->toInt(&hasMaximum)) : 0;
        // The request's own variants are dropped first, so without a usable maximum the string has
        // neither default nor nominal value.
        definition.defaultValue = nullptr;
        definition.nominal = nullptr;
        if (hasMaximum && maximum > 0) {
            if (isFailure(storeText(request.defaultValue, maximum, &defaultOffset, &definition.defaultValue))
                || isFailure(storeText(request.nominal, maximum, &nominalOffset, &definition.nominal)))
                return kResultBadArgument;
        }
    }
    ParameterNode* node = m_parts.nodes.newParameter(definition);
    if (node == nullptr)
        return kResultNoMemory;
    const int32_t result
        = TreeBuilder::addParameter(*m_parts.rootCollection, m_parts.structureMemory, parent, node, newId);
    if (isFailure(result))
        takeBack(node);
    return result;
}

int32_t RootBuilder::copyStructure(const RootInfo& info)
{
    // Set before anything is allocated, so that release() takes the arena path whichever step
    // fails.
    m_parts.ownership = RootParts::kNodesInArena;
    int32_t result = m_parts.subscriptions.createList(m_parts.subscriptionMemory);
    if (isFailure(result))
        return result;
    // The record size is tested first, so the further fields of a shorter record aren't read.
    if (info.recordSize < sizeof(RootInfo) || info.dataSize == 0 || info.changeMapSize == 0 || info.importMapSize == 0
        || info.statusSize == 0)
        return kResultInternal;
    if (info.nodeArena == nullptr || info.nodeArenaSize < sizeof(CollectionNode) || info.definitionBlock == nullptr
        || info.definitionSize == 0)
        return kResultBadArgument;
    result = m_parts.nodes.copyFrom(m_parts.structureMemory, info.nodeArena, info.nodeArenaSize);
    if (isFailure(result))
        return result;
    // The root collection is the first node of an arena, which is why the arena's start can be
    // taken as the root.
    auto* root = reinterpret_cast<CollectionNode*>(m_parts.nodes.getArena());
    result = ArenaRelinker::empty(*root);
    if (isFailure(result))
        return kResultBadArgument;
    // Published only after its lists were emptied; earlier, release() would follow lists that
    // belong to the source.
    m_parts.rootCollection = root;
    ArenaRelinker relinker(info.nodeArena, m_parts.nodes.getArena(), info.nodeArenaSize, m_parts.structureMemory);
    result = relinker.relink(*root, *reinterpret_cast<const CollectionNode*>(info.nodeArena), 0);
    if (isFailure(result))
        return result;
    result = m_parts.tags.copyBlock(m_parts.structureMemory, info.definitionBlock, info.definitionSize);
    if (isFailure(result))
        return result;
    result = m_parts.strings.createFrom(m_parts.structureMemory, info.stringPool, info.stringPoolUsed);
    if (isFailure(result))
        return result;
    const ImageSizes sizes = sizesOf(*root);
    // The record's sizes must match the copied tree's strides exactly, while shareValues() also
    // accepts larger ones.
    if (info.dataSize != sizes.data || info.statusSize != sizes.slots || info.changeMapSize != sizes.changeMap
        || info.importMapSize != sizes.importMap)
        return kResultBadArgument;
    m_parts.data = static_cast<uint8_t*>(m_parts.valueMemory->allocateZeroed(sizes.data));
    m_parts.status = static_cast<uint8_t*>(m_parts.subscriptionMemory->allocateZeroed(sizes.slots));
    // Both pointers are already in m_parts, so if one allocation failed, release() still frees the
    // other.
    if (m_parts.data == nullptr || m_parts.status == nullptr)
        return kResultNoMemory;
    m_parts.dataSize = sizes.data;
    m_parts.statusSize = sizes.slots;
    if (isFailure(m_parts.subscriptions.setChangeMapSize(sizes.changeMap))
        || isFailure(m_parts.subscriptions.setImportMapSize(sizes.importMap)))
        return kResultNoMemory;
    result = makePluginTable(countCollections(*root, 0));
    if (isFailure(result))
        return result;
    m_parts.treeDepth = TreeLayout::depth(*root);
    m_parts.tags.setName(info.imageRootName);
    m_parts.tags.setVersion(info.version);
    m_parts.state = RootParts::kPrepared;
    return kResultOk;
}

// Chooses between three arrangements: the foreign data image with own subscriptions and status,
// all three foreign, or all three own. If both sharing flags are set, kShareDataOnly wins.
int32_t RootBuilder::shareValues(const RootInfo& info, uint8_t sharingFlags)
{
    const ImageSizes sizes = sizesOf(*m_parts.rootCollection);
    // The foreign images must be at least as large as this tree's strides demand, since the
    // strides decide how far they are accessed.
    const bool sizesGiven = info.dataSize >= sizes.data && info.changeMapSize >= sizes.changeMap
        && info.importMapSize >= sizes.importMap && info.statusSize >= sizes.slots;
    int32_t result = kResultOk;
    if ((sharingFlags & RootParts::kShareDataOnly) != 0) {
        if (info.dataImage == nullptr || !sizesGiven)
            return kResultBadArgument;
        result = m_parts.subscriptions.createList(m_parts.subscriptionMemory);
        if (isFailure(result))
            return result;
        m_parts.data = info.dataImage;
        // Flagged directly after the pointer is taken, so that attach() knows to forget it and not
        // free it if the next allocation fails.
        m_parts.ownership |= RootParts::kForeignData;
        m_parts.status = static_cast<uint8_t*>(m_parts.subscriptionMemory->allocateZeroed(sizes.slots));
        if (m_parts.status == nullptr)
            return kResultNoMemory;
    } else if ((sharingFlags & RootParts::kShareValues) != 0) {
        if (info.statusBytes == nullptr)
            return kResultInternal;
        if (info.dataImage == nullptr || info.subscriptionBase == nullptr || !sizesGiven)
            return kResultBadArgument;
        // The list is shared before data and status are taken; if this fails, no foreign image has
        // been recorded yet.
        result = m_parts.subscriptions.shareList(info.subscriptionBase);
        if (isFailure(result))
            return result;
        m_parts.data = info.dataImage;
        m_parts.status = info.statusBytes;
        m_parts.ownership |= RootParts::kForeignData | RootParts::kForeignSubscriptions;
    } else {
        result = m_parts.subscriptions.createList(m_parts.subscriptionMemory);
        if (isFailure(result))
            return result;
        m_parts.data = static_cast<uint8_t*>(m_parts.valueMemory->allocateZeroed(sizes.data));
        m_parts.status = static_cast<uint8_t*>(m_parts.subscriptionMemory->allocateZeroed(sizes.slots));
        if ((m_parts.data == nullptr && sizes.data > 0) || m_parts.status == nullptr)
            return kResultNoMemory;
    }
    m_parts.dataSize = sizes.data;
    m_parts.statusSize = sizes.slots;
    if (isFailure(m_parts.subscriptions.setChangeMapSize(sizes.changeMap))
        || isFailure(m_parts.subscriptions.setImportMapSize(sizes.importMap)))
        return kResultNoMemory;
    return kResultOk;
}

// Uses the record's table in place, or makes an own one if there is none. The given table must
// have at least as many entries as there are collections.
int32_t RootBuilder::adoptPluginTable(const RootInfo& info, uint32_t collections)
{
    if (info.pluginTable == nullptr)
        return makePluginTable(collections);
    m_parts.plugins = info.pluginTable;
    m_parts.pluginSlots = collections;
    m_parts.pluginsInUse = 0;
    m_parts.ownership |= RootParts::kForeignPlugins;
    // The usage count is rebuilt from the entries: a table of 4 with entries 1 and 3 filled gives
    // 2.
    for (uint32_t i = 0; i < collections; ++i) {
        if (m_parts.plugins[i] != nullptr)
            ++m_parts.pluginsInUse;
    }
    return kResultOk;
}

// Each step runs only while the earlier ones succeeded, and all failures meet in one block that
// undoes the borrowing.
int32_t RootBuilder::attach(const RootInfo& info, uint8_t sharingFlags)
{
    if (info.recordSize < sizeof(RootInfo) || info.nodeArena == nullptr || info.nodeArenaSize < sizeof(CollectionNode)
        || info.definitionBlock == nullptr || info.definitionSize == 0)
        return kResultBadArgument;
    int32_t result = m_parts.nodes.borrow(info.nodeArena, info.nodeArenaSize);
    if (!isFailure(result)) {
        m_parts.rootCollection = reinterpret_cast<CollectionNode*>(info.nodeArena);
        result = m_parts.tags.attachBlock(info.definitionBlock, info.definitionSize);
    }
    if (!isFailure(result))
        result = m_parts.strings.attach(info.stringPool, info.stringPoolUsed);
    if (!isFailure(result))
        result = shareValues(info, sharingFlags);
    const uint32_t collections = m_parts.rootCollection != nullptr ? countCollections(*m_parts.rootCollection, 0) : 0;
    // The foreign plug-in table is adopted only if neither an own table nor data-only sharing was
    // asked for.
    if (!isFailure(result))
        result = (sharingFlags & (RootParts::kOwnPluginTable | RootParts::kShareDataOnly)) == 0
            ? adoptPluginTable(info, collections)
            : makePluginTable(collections);
    if (isFailure(result)) {
        // Borrowed pieces are only forgotten; a shared subscription list stays marked foreign so
        // that its subscriptions are not removed.
        if ((m_parts.ownership & RootParts::kForeignData) != 0)
            m_parts.data = nullptr;
        if ((m_parts.ownership & RootParts::kForeignSubscriptions) != 0)
            m_parts.status = nullptr;
        if ((m_parts.ownership & RootParts::kForeignPlugins) != 0)
            m_parts.plugins = nullptr;
        m_parts.rootCollection = nullptr;
        // The pointers had to be nulled before their flags are cleared. With a cleared flag
        // release() treats the piece as owned and would free the other root's memory.
        m_parts.ownership &= static_cast<uint8_t>(
            ~(RootParts::kForeignData | RootParts::kForeignPlugins | RootParts::kForeignStructure));
        return result;
    }
    m_parts.treeDepth = TreeLayout::depth(*m_parts.rootCollection);
    m_parts.tags.setName(info.imageRootName);
    m_parts.tags.setVersion(info.version);
    m_parts.state = RootParts::kPrepared;
    return kResultOk;
}

// Safe to call without a table, as the loop then ends at once. The wrapper is fetched and deleted
// before detach(), after which the plug-in isn't used again.
void RootBuilder::releasePlugins()
{
    for (uint32_t slot = 0; m_parts.plugins != nullptr && slot < m_parts.pluginSlots; ++slot) {
        ILinkPlugin* plugin = m_parts.plugins[slot];
        if (plugin == nullptr)
            continue;
        delete plugin->getWrapper();
        plugin->detach();
        m_parts.plugins[slot] = nullptr;
    }
    mmsFree(m_parts.plugins);
    m_parts.plugins = nullptr;
    m_parts.pluginSlots = 0;
    m_parts.pluginsInUse = 0;
}

// Plug-ins go first, while the tree still exists, then the structure, the values and the
// subscriptions. Pointers are nulled whether or not the memory was owned.
void RootBuilder::release()
{
    if ((m_parts.ownership & RootParts::kForeignPlugins) == 0)
        releasePlugins();
    if ((m_parts.ownership & RootParts::kForeignStructure) == 0) {
        if (m_parts.rootCollection != nullptr) {
            if ((m_parts.ownership & RootParts::kNodesInArena) != 0) {
                // Arena nodes are given back together by nodes.release() below, so no memory for
                // single nodes is passed here.
                m_parts.rootCollection->release(m_parts.structureMemory, nullptr);
            } else {
                // Nodes made singly need a heap wrapper to be freed through. The root is nobody's
                // child, so it is freed here after its subtree.
                const SharedMemWrapper heap;
                m_parts.rootCollection->release(m_parts.structureMemory, &heap);
                mmsFree(m_parts.rootCollection);
            }
        }
        m_parts.nodes.release(m_parts.structureMemory);
        m_parts.tags.freeBlock(m_parts.structureMemory);
        m_parts.strings.release(m_parts.structureMemory);
    }
    m_parts.rootCollection = nullptr;
    if ((m_parts.ownership & RootParts::kForeignData) == 0 && m_parts.valueMemory != nullptr)
        m_parts.valueMemory->free(m_parts.data);
    m_parts.data = nullptr;
    // A shared list is left alone entirely, since its subscriptions and status bytes still serve
    // the other root.
    if ((m_parts.ownership & RootParts::kForeignSubscriptions) == 0 && m_parts.subscriptionMemory != nullptr) {
        m_parts.subscriptionMemory->free(m_parts.status);
        m_parts.subscriptions.removeAll(m_parts.subscriptionMemory);
    }
    m_parts.status = nullptr;
}

} // namespace MMS
