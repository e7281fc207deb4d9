/*
 * Keeps the channel-link state in memory and connects it to the fields. initialize creates linkers
 * from the key and module tables, installs them, subscribes to the fields and ends with a first
 * updateLinks pass. Group and switch queries are then answered from m_groupOf, m_members and
 * m_snapshot without reading a field. The snapshot depends on the key caches, which hold each
 * key's resolved path and are built once, by the first refreshSnapshot. These methods take no lock
 * themselves, so callers must hold one, as ChannelLinkAPI does around its queries.
 */
#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"

#include "MMSFunc/ChannelLink/mmsf_HaChannelLinker.h"
#include "MMSFunc/ChannelLink/mmsf_LinkRecordSet_p.h"
#include "MMSFunc/ChannelLink/mmsf_MmsRootChannelLinker.h"
#include "MMSFunc/config/mmsf_ChannelLinkConfig.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_HeadAmpLinkerHooks.h"
#include "MMSFunc/config/mmsf_ChannelLinkerHooks.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/KVariantArray.h"
#include "klib/Report.h"
#include "mms/IField.h"

#include <algorithm>
#include <cstring>

namespace MMSFUNC {

namespace {
    constexpr const char* kSource = "mmsf_ChannelLinkManager";
    constexpr int32_t kMixing = FieldCollectionForPZ::kMixingRow;
    constexpr int32_t kResultNotFound = static_cast<int32_t>(0x80000007u);

    // Comparing without the isolation bit makes an isolated and a normal entry of one channel the
    // same member. The unsigned result gives the lists their sort order.
    uint32_t withoutIsolation(int32_t word)
    {
        return static_cast<uint32_t>(word) & ~kIsolatedBit;
    }

    bool isLeftOut(int32_t fieldIndex, const int32_t* leaveOut, uint32_t count)
    {
        // A null list leaves nothing out, whatever count says.
        return leaveOut != nullptr && std::find(leaveOut, leaveOut + count, fieldIndex) != leaveOut + count;
    }

} // namespace

ChannelLinkManager::ChannelLinkManager()
{
    clearTables();
}

ChannelLinkManager::~ChannelLinkManager()
{
    // The fields and the collection must outlive this object, since they are still called here.
    // When no second id was given both ids are equal, and the field is then released once.
    for (MMS::IField* subscribed : m_subscribedFields) {
        subscribed->unsubscribe(m_firstSubscriber);
        if (m_secondSubscriber != m_firstSubscriber)
            subscribed->unsubscribe(m_secondSubscriber);
    }
    for (const auto& [field, root] : m_linkerRoots)
        field->setChannelLinker(root, nullptr);
    // The head-amp linker is held apart from m_linkers, so its field is cleared separately.
    if (m_headAmp) {
        MMS::IField* processing = field(FieldCollectionForPZ::kProcessingRow);
        if (processing != nullptr)
            processing->setChannelLinker(nullptr, nullptr);
    }
}

// ---- member lists --------------------------------------------------------------------------

int32_t ChannelLinkManager::memberWord(int32_t linkKind, int32_t channel)
{
    // An out-of-range kind is stored as 5, so kind -1 with channel 10 gives 0x0500000A. With the
    // kind in the top byte, lists sort by kind first and then by channel.
    const int32_t code = linkKind >= 0 && linkKind < kLinkKinds ? linkKind : 5;
    return (code << 24) | (channel & 0xFFFFFF);
}

// Keeps the list sorted and free of duplicates. Inserting 5 into { 2, 9 } passes 2, stops at 9,
// moves it up one slot and gives { 2, 5, 9 }.
int32_t ChannelLinkManager::insertMember(int32_t* list, int32_t word)
{
    const uint32_t key = withoutIsolation(word);
    for (int32_t slot = 0; slot < kLinkableChannels; ++slot) {
        // A match is overwritten rather than skipped, so inserting a member again updates its
        // isolation bit. The end marker is tested first and so never takes part in the ordering.
        if (list[slot] == kNoMember || withoutIsolation(list[slot]) == key) {
            list[slot] = word;
            return 0;
        }
        if (withoutIsolation(list[slot]) > key) {
            // Moves from the end backwards, so no entry is overwritten before it has been copied.
            for (int32_t move = kLinkableChannels - 1; move > slot; --move)
                list[move] = list[move - 1];
            list[slot] = word;
            return 0;
        }
    }
    return 0; // a full list keeps its members
}

// Answers how many of the removed entries were isolated, so 0 means removed but not isolated, and
// a missing member answers kResultNotFound. Removing 5 from { 2, isolated 5, 9 } leaves { 2, 9 }
// and answers 1.
int32_t ChannelLinkManager::removeMember(int32_t* list, int32_t word)
{
    const uint32_t key = withoutIsolation(word);
    int32_t kept = 0;
    int32_t removed = 0;
    int32_t isolated = 0;
    for (int32_t slot = 0; slot < kLinkableChannels && list[slot] != kNoMember; ++slot) {
        if (withoutIsolation(list[slot]) == key) {
            ++removed;
            if ((static_cast<uint32_t>(list[slot]) & kIsolatedBit) != 0)
                ++isolated;
            continue;
        }
        // kept never runs ahead of slot, so the list can be compacted in place.
        list[kept++] = list[slot];
    }
    if (removed == 0)
        return kResultNotFound;
    // Overwrites the stale copies behind the kept entries, because readers take the first
    // kNoMember as the end.
    std::fill(list + kept, list + kLinkableChannels, kNoMember);
    return isolated;
}

void ChannelLinkManager::clearTables()
{
    // Group 0 means unlinked, so zeroing the table takes every channel out of its group.
    std::memset(m_groupOf, 0, sizeof(m_groupOf));
    for (auto& list : m_members)
        std::fill(list, list + kLinkableChannels, kNoMember);
}

// ---- queries -------------------------------------------------------------------------------

MMS::IField* ChannelLinkManager::field(int32_t fieldIndex) const
{
    return m_collection != nullptr ? m_collection->facade(fieldIndex) : nullptr;
}

MMS::IMutex* ChannelLinkManager::modelLock() const
{
    // ChannelLinkAPI takes its model lock from the same field row, so both work with one lock when
    // they share a collection.
    MMS::IField* mixing = field(kMixing);
    return mixing != nullptr ? mixing->getMutex() : nullptr;
}

int32_t ChannelLinkManager::groupOf(bool* temporarilyOff, int32_t linkKind, int32_t channel) const
{
    if (temporarilyOff != nullptr)
        *temporarilyOff = false;
    if (linkKind < 0 || linkKind >= kTableKinds || channel < 0 || channel >= kLinkableChannels)
        return 0;
    const int32_t group = m_groupOf[linkKind][channel];
    // The table also has room for kinds that are not link kinds; for those the flag stays false
    // although a group is answered.
    if (temporarilyOff != nullptr && linkKind < kLinkKinds && group > 0 && group < kLinkGroups)
        *temporarilyOff = m_temporarilyOff[group] != 0;
    return group;
}

const int32_t* ChannelLinkManager::groupMembers(int32_t category, int32_t group) const
{
    if (category != 0 || group <= 0 || group >= kLinkGroups)
        return nullptr;
    // The pointer leads into the live table, so it shows later changes and must be read under the
    // caller's lock.
    return m_members[group];
}

bool ChannelLinkManager::isTemporarilyOff(int32_t group) const
{
    return group > 0 && group < kLinkGroups && m_temporarilyOff[group] != 0;
}

bool ChannelLinkManager::isSwitchOnForRow(int32_t row, int32_t group, int32_t keyRow, uint32_t element) const
{
    uint32_t keyCount = 0;
    const ChannelLinkKey* keys = channelLinkKeys(&keyCount);
    if (row != 0 || group <= 0 || group >= kLinkGroups || keyRow < 0 || static_cast<uint32_t>(keyRow) >= keyCount)
        return false;
    // A key without a path, or one whose path could not be used, counts as on. The same holds
    // while the key caches have not been built yet.
    if (keys[keyRow].path == nullptr || static_cast<size_t>(keyRow) >= m_keyCaches.size()
        || m_keyCaches[keyRow].depth == 0)
        return true;
    const std::vector<uint8_t>& values = m_snapshot[keyRow];
    const uint32_t perGroup = m_keyCaches[keyRow].elementCount;
    // Keys without an element level keep a single value per group, so the caller's element is
    // ignored.
    const uint32_t at = keys[keyRow].elementLevel >= 0 ? element : 0;
    // Also catches a snapshot that has not been filled, which then answers off.
    if (perGroup == 0 || at >= perGroup || values.size() < static_cast<size_t>(kLinkGroups) * perGroup)
        return false;
    // Values lie group after group: with 16 per group, element 3 of group 2 is at 2 * 16 + 3 = 35.
    return values[static_cast<size_t>(group) * perGroup + at] != 0;
}

bool ChannelLinkManager::isSwitchOn(int32_t row, int32_t group, const char* key, uint32_t element) const
{
    if (row != 0 || group <= 0 || group >= kLinkGroups)
        return false;
    // No key means no switch to consult, so any valid group answers on.
    if (key == nullptr)
        return true;
    return isSwitchOnForRow(row, group, channelLinkKeyRowOfPath(key), element);
}

// ---- switches ------------------------------------------------------------------------------

void ChannelLinkManager::resolveTable(MMS::IField* field, const char* path, TableCache* cache)
{
    *cache = TableCache();
    if (field == nullptr || path == nullptr
        || field->resolvePath(
               cache->ids, &cache->depth, kMaxLevels, nullptr, path, static_cast<uint32_t>(std::strlen(path) + 1))
            < 0) {
        // Depth 0 is the mark for an unusable path, and the other methods test for it.
        cache->depth = 0;
        return;
    }
    // Multiplies the sizes of all levels: sizes 2 and 3 give the highest indexes 1 and 2 and a
    // count of 6.
    cache->elementCount = 1;
    for (uint32_t level = 0; level < cache->depth; ++level) {
        uint32_t size = 0;
        // An empty level is a failure too, since size - 1 would wrap round to a huge index.
        if (field->getArraySize(&size, nullptr, cache->ids, level + 1) < 0 || size == 0) {
            *cache = TableCache();
            return;
        }
        cache->levelMax[level] = size - 1;
        cache->elementCount *= size;
    }
}

const ChannelLinkManager::TableCache& ChannelLinkManager::tableCache(int32_t fieldIndex, const char* path)
{
    // The path must not be null, because a std::string is made from it.
    const auto key = std::make_pair(fieldIndex, std::string(path));
    auto found = m_tableCaches.find(key);
    if (found == m_tableCaches.end()) {
        TableCache cache;
        resolveTable(field(fieldIndex), path, &cache);
        // Failures are cached as well: a path that did not resolve the first time keeps depth 0
        // and is not tried again.
        found = m_tableCaches.emplace(key, cache).first;
    }
    return found->second;
}

void ChannelLinkManager::buildKeyCaches()
{
    // Built a single time, so the collection must be set before the first call; otherwise each key
    // would keep depth 0.
    if (!m_keyCaches.empty())
        return;
    uint32_t keyCount = 0;
    const ChannelLinkKey* keys = channelLinkKeys(&keyCount);
    // Both vectors get one entry per key row, so one row index serves the two of them.
    m_keyCaches.assign(keyCount, TableCache());
    m_snapshot.assign(keyCount, std::vector<uint8_t>());
    for (uint32_t row = 0; row < keyCount; ++row) {
        TableCache& cache = m_keyCaches[row];
        resolveTable(field(kMixing), keys[row].path, &cache);
        const int32_t elementLevel = keys[row].elementLevel;
        // Replaces the product over all levels with the count within one group. For 9 groups of 4
        // elements, 36 becomes 4.
        cache.elementCount = elementLevel >= 0 && static_cast<uint32_t>(elementLevel) < cache.depth
            ? cache.levelMax[elementLevel] + 1
            : 1;
        // Levels other than the group and the element must be single for the snapshot layout.
        for (uint32_t level = 0; level < cache.depth; ++level) {
            // Marks the key as unusable, which also ends the loop; its switch then reads as on.
            if (level != static_cast<uint32_t>(keys[row].groupLevel) && static_cast<int32_t>(level) != elementLevel
                && cache.levelMax[level] != 0)
                cache.depth = 0;
        }
    }
}

int32_t ChannelLinkManager::readSwitch(int32_t keyRow, int32_t group, std::vector<uint8_t>* values, bool* arrayed) const
{
    uint32_t keyCount = 0;
    const ChannelLinkKey* keys = channelLinkKeys(&keyCount);
    values->clear();
    *arrayed = false;
    // Relies on buildKeyCaches having run, and refuses group 0, which has no switches.
    if (keyRow < 0 || static_cast<size_t>(keyRow) >= m_keyCaches.size() || m_keyCaches[keyRow].depth == 0 || group <= 0
        || group >= kLinkGroups)
        return kResultFailed;
    MMS::IField* mixing = field(kMixing);
    if (mixing == nullptr)
        return kResultNoAccess;
    const TableCache& cache = m_keyCaches[keyRow];
    uint32_t first[kMaxLevels] = {};
    uint32_t last[kMaxLevels] = {};
    std::copy(cache.levelMax, cache.levelMax + cache.depth, last);
    // Fixing the group level at both ends limits the range to one group. With the group at level 0
    // and 16 elements at level 1, group 3 reads from { 3, 0 } to { 3, 15 }.
    first[keys[keyRow].groupLevel] = static_cast<uint32_t>(group);
    last[keys[keyRow].groupLevel] = static_cast<uint32_t>(group);
    KVariantArray read(KVariant::TypeUInt32, 4, cache.elementCount);
    const int32_t result
        = mixing->getValues(&read, nullptr, cache.elementCount, nullptr, cache.ids, first, last, cache.depth, 0, 0);
    // values was cleared above, so a failed read leaves it empty.
    if (result < 0)
        return result;
    for (uint32_t e = 0; e < cache.elementCount; ++e) {
        KVariant value;
        read.getAt(&value, e);
        // Reduces any non-zero value to 1.
        values->push_back(value.getInteger() != 0 ? 1 : 0);
    }
    *arrayed = keys[keyRow].elementLevel >= 0;
    return 0;
}

int32_t ChannelLinkManager::refreshSnapshot()
{
    buildKeyCaches();
    int32_t result = 0;
    for (size_t row = 0; row < m_keyCaches.size(); ++row) {
        const TableCache& cache = m_keyCaches[row];
        // Zeroed before reading, so a group whose read fails shows as off. Group 0 has its own
        // unused place, which lets the group number serve directly as the index.
        m_snapshot[row].assign(static_cast<size_t>(kLinkGroups) * cache.elementCount, 0);
        if (cache.depth == 0)
            continue;
        for (int32_t group = 1; group < kLinkGroups; ++group) {
            std::vector<uint8_t> values;
            bool arrayed = false;
            const int32_t read = readSwitch(static_cast<int32_t>(row), group, &values, &arrayed);
            // One failed group does not stop the others; the last error is what the caller gets.
            if (read < 0) {
                result = read;
                continue;
            }
            std::copy(values.begin(), values.end(), m_snapshot[row].begin() + group * cache.elementCount);
        }
    }
    return result;
}

// Updates one value without reading the field again. It needs a filled snapshot and otherwise
// answers kResultMissing with nothing changed.
int32_t ChannelLinkManager::patchSnapshot(int32_t keyRow, int32_t group, uint32_t element, uint8_t value)
{
    if (keyRow < 0 || static_cast<size_t>(keyRow) >= m_keyCaches.size())
        return kResultMissing;
    const uint32_t perGroup = m_keyCaches[keyRow].elementCount;
    if (element >= perGroup || m_snapshot[keyRow].size() < static_cast<size_t>(kLinkGroups) * perGroup)
        return kResultMissing;
    m_snapshot[keyRow][static_cast<size_t>(group) * perGroup + element] = value;
    return 0;
}

// ---- linkers -------------------------------------------------------------------------------

MMS::IChannelLinker* ChannelLinkManager::specialLinker()
{
    return m_headAmp.get();
}

void ChannelLinkManager::setSpecialLinker(std::unique_ptr<MMS::IChannelLinker> linker)
{
    // Takes ownership, and the linker held before is destroyed by the assignment.
    m_headAmp = std::move(linker);
}

// Finds or makes the one linker for a field and root. The created flag tells the caller to install
// a new linker on the field, which is not done here.
MmsRootChannelLinker* ChannelLinkManager::linkerFor(int32_t fieldIndex, const char* rootName, bool* created)
{
    *created = false;
    MMS::IField* target = field(fieldIndex);
    const std::string key = linkerKey(fieldIndex, rootName);
    if (target == nullptr || key.empty())
        return nullptr;
    auto found = m_linkers.find(key);
    if (found != m_linkers.end())
        return found->second.get();
    auto linker = std::make_unique<MmsRootChannelLinker>();
    linker->attach(this, target, rootName);
    // The plain pointer is taken before the move below empties linker.
    MmsRootChannelLinker* made = linker.get();
    m_linkers.emplace(key, std::move(linker));
    // Remembered so that initialize can subscribe to the field and the destructor can go through
    // it again.
    m_linkerRoots.emplace_back(target, rootName);
    *created = true;
    return made;
}

// Field "F" with root "R" gives "F/R", and without a root just "F", so each root of a field has a
// linker of its own. An empty key means the field is unknown.
std::string ChannelLinkManager::linkerKey(int32_t fieldIndex, const char* rootName) const
{
    const FieldInfo* info = m_collection != nullptr ? m_collection->fieldInfo(fieldIndex) : nullptr;
    if (info == nullptr || info->fieldName == nullptr)
        return std::string();
    std::string key = info->fieldName;
    if (rootName != nullptr)
        key += std::string("/") + rootName;
    return key;
}

// Looks up without creating. linkerFor stores no empty key, so an unknown field answers null.
MmsRootChannelLinker* ChannelLinkManager::rootLinker(int32_t fieldIndex, const char* rootName) const
{
    const auto found = m_linkers.find(linkerKey(fieldIndex, rootName));
    return found != m_linkers.end() ? found->second.get() : nullptr;
}

// ---- initialisation ------------------------------------------------------------------------

int32_t ChannelLinkManager::initialize(FieldCollection* collection, uint32_t firstSubscriber, uint32_t secondSubscriber,
    uint8_t relativeValuesEnabled, const int32_t* leaveOut, uint32_t leaveOutCount)
{
    if (collection == nullptr)
        return kResultBadArgument;
    m_collection = collection;
    m_firstSubscriber = firstSubscriber;
    // A missing second id becomes the first, which the destructor recognises by comparing the two.
    m_secondSubscriber = secondSubscriber != 0 ? secondSubscriber : firstSubscriber;
    m_relativeValuesEnabled = relativeValuesEnabled;

    uint32_t keyCount = 0;
    const ChannelLinkKey* keys = channelLinkKeys(&keyCount);
    uint32_t entryCount = 0;
    const ChannelLinkEntry* entries = channelLinkEntries(&entryCount);
    std::vector<MmsRootChannelLinker*> created;
    // A linker shared by several entries is installed once, when it is new. A failure is reported
    // but does not stop the initialisation.
    auto install = [&](MmsRootChannelLinker* linker, bool isNew, int32_t fieldIndex) {
        if (isNew && field(fieldIndex)->setChannelLinker(nullptr, linker) < 0)
            reportErrorAt(kSource, __LINE__, "[E] ChannelLinkManager::initialize - Cannot set a channel linker!\n");
    };
    for (uint32_t row = 0; row < keyCount; ++row) {
        for (uint32_t e = 0; e < keys[row].entryCount; ++e) {
            const ChannelLinkEntry& entry = entries[keys[row].entries[e]];
            if (isLeftOut(entry.fieldIndex, leaveOut, leaveOutCount))
                continue;
            bool isNew = false;
            // Keys that touch the same field get the same linker back, which gathers their entries
            // together with the key row of each.
            MmsRootChannelLinker* linker = linkerFor(entry.fieldIndex, nullptr, &isNew);
            if (linker == nullptr)
                continue;
            linker->addParameterEntry(0, static_cast<int32_t>(row), entry);
            install(linker, isNew, entry.fieldIndex);
        }
    }
    // The factory has to be registered before the head-amp linker is created on the next line.
    setHeadAmpLinkerFactory(&HaChannelLinker::make);
    const int32_t headAmp = createHeadAmpLinker(this, 0, leaveOut, leaveOutCount);
    MMS::IField* status = field(FieldCollectionForPZ::kStatusRow);
    // Recorded here so that the destructor ends this subscription too.
    if (m_headAmp && status != nullptr)
        m_subscribedFields.push_back(status); // subscribed by the linker's creation
    // The other linkers are still set up without a head-amp linker.
    if (headAmp < 0)
        reportErrorAt(kSource, __LINE__, "[E] ChannelLinkManager::initialize - No head-amp linker (0x%08X)!\n",
            static_cast<uint32_t>(headAmp));
    const ChannelLinkExtraLinkerRow* modules = nullptr;
    uint32_t moduleCount = 0;
    channelLinkExtraLinkerTable(&modules, &moduleCount);
    for (uint32_t m = 0; m < moduleCount; ++m) {
        if (isLeftOut(modules[m].fieldIndex, leaveOut, leaveOutCount))
            continue;
        bool isNew = false;
        // Unlike the key entries above, these pass a root name, so a field may get further linkers
        // beside its general one.
        MmsRootChannelLinker* linker = linkerFor(modules[m].fieldIndex, modules[m].rootName, &isNew);
        if (linker == nullptr)
            continue;
        linker->addModuleEntry(modules[m]);
        install(linker, isNew, modules[m].fieldIndex);
    }
    // Subscriptions: the linkers' fields with both ids, the group-id, temporary-off and switch
    // fields with the first.
    std::vector<std::pair<MMS::IField*, uint32_t>> subscriptions;
    for (const auto& [linkedField, root] : m_linkerRoots) {
        subscriptions.emplace_back(linkedField, m_firstSubscriber);
        subscriptions.emplace_back(linkedField, m_secondSubscriber);
    }
    int32_t fieldIndex = 0;
    // Null is passed for the rows and their count because the field index is all that is needed.
    channelLinkGroupIdTable(&fieldIndex, nullptr, nullptr);
    subscriptions.emplace_back(field(fieldIndex), m_firstSubscriber);
    channelLinkTemporaryOffTable(&fieldIndex, nullptr, nullptr);
    subscriptions.emplace_back(field(fieldIndex), m_firstSubscriber);
    subscriptions.emplace_back(field(kMixing), m_firstSubscriber);
    for (const auto& [target, key] : subscriptions) {
        if (target == nullptr)
            continue;
        // A field may occur several times in the list but is recorded once, since the destructor
        // releases both ids in one step.
        if (std::find(m_subscribedFields.begin(), m_subscribedFields.end(), target) == m_subscribedFields.end())
            m_subscribedFields.push_back(target);
        target->subscribe(0, key, 1, 0);
    }
    // Comes last, when the linkers and subscriptions are in place.
    updateLinks(0, kPassInitial);
    return 0;
}

} // namespace MMSFUNC
