/*
 * Gives the process one locked entry to the channel-link groups. Each public operation builds a
 * Locked object, which holds the model lock and then the API's mutex, and the methods ending in
 * "Locked" rely on both being held, so they call each other without locking again. Changes are
 * written to the fields, while queries are passed to the manager. m_template holds the image of
 * one group's switch block: it is read from a group that has settings and written into a group
 * that is still empty. initialize has to come first, because without a mutex changes answer
 * kNotInitialised and the two link queries answer 0 or false.
 */
#include "MMSFunc/ChannelLink/mmsf_ChannelLinkAPI.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"
#include "MMSFunc/ChannelLink/mmsf_ChannelLinkTables.h"
#include "MMSFunc/config/mmsf_ChannelLinkConfig.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_RecursiveMutex.h"
#include "MMSFunc/mmsf_RecursiveMutexLocker.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/KVariant.h"
#include "mms/IField.h"
#include "mms/MutexLock.h"

#include <cstring>
#include <mutex>

namespace MMSFUNC {

namespace {
    // Used more widely than for a bad row: unresolved paths and failed field calls answer it too.
    constexpr int32_t kResultRow = static_cast<int32_t>(0x80000006u);
    // A second initialize without a finalize in between answers this code as well.
    constexpr int32_t kNotInitialised = kResultFormat; // 0x80000003
    constexpr int32_t kMixing = FieldCollectionForPZ::kMixingRow;
    constexpr uint8_t kWriteLock = MMS::MutexLock::kParameter | MMS::MutexLock::kExclusive;
    constexpr uint8_t kReadLock = MMS::MutexLock::kShared;
    constexpr uint32_t kLevels = 5;

    // The node ids of the switch block "ChannelLink/Input" of the field.
    int32_t switchBlock(MMS::IField* field, uint32_t* ids, uint32_t* depth)
    {
        const char* path = kSwitchBlockPath;
        // The length passed includes the terminating zero, hence the + 1.
        return field->resolvePath(ids, depth, kLevels, nullptr, path, static_cast<uint32_t>(std::strlen(path) + 1));
    }

    void reportRefusal()
    {
        // The report function is optional; without one the refusal shows in the return code alone.
        if (auto report = productBindings().reportPermissionDenied)
            report();
    }

} // namespace

// The model lock, then the API's mutex, for one operation.
class ChannelLinkAPI::Locked {
public:
    // m_model is declared before m_mutex, so the model lock is taken first whatever the order of
    // this list. Reordering the members would reverse the lock order.
    Locked(ChannelLinkAPI& api, uint8_t modelKind)
        : m_model(api.m_modelLock.load(), modelKind)
        , m_mutex(api.m_mutex.load())
    {
        m_result = m_mutex != nullptr ? m_mutex->lock() : kNotInitialised;
    }
    // The body releases the mutex before the members are destroyed, so the locks go in the reverse
    // order of taking.
    ~Locked()
    {
        // A missing mutex also leaves a non-zero result, so this test keeps the null pointer from
        // being used.
        if (m_result == 0)
            m_mutex->unlock();
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    bool held() const { return m_result == 0; }

private:
    MMS::MutexLock m_model;
    RecursiveMutex* m_mutex;
    int32_t m_result;
};

template <typename Operation> int32_t ChannelLinkAPI::underWriteLock(Operation operation)
{
    const Locked locked(*this, kWriteLock);
    // A failed lock is answered as kNotInitialised, whatever code the mutex gave.
    return locked.held() ? operation() : kNotInitialised;
}

ChannelLinkAPI& ChannelLinkAPI::getInstance()
{
    static ChannelLinkAPI instance;
    return instance;
}

int32_t ChannelLinkAPI::initialize(FieldCollection* collection, ChannelLinkManager* manager, uint32_t, uint32_t)
{
    if (collection == nullptr)
        return kResultBadArgument;
    // Locked cannot guard this part because its mutex may not exist yet, so a static mutex
    // serialises the creation.
    static std::mutex creation;
    {
        const std::lock_guard<std::mutex> guard(creation);
        // After a finalize the mutex is still there and is used again.
        if (m_mutex.load() == nullptr) {
            auto mutex = std::make_unique<RecursiveMutex>(RecursiveMutex::kDefaultName);
            if (!mutex->isValid())
                return kResultRow;
            m_ownedMutex = std::move(mutex);
            // Published last, so a thread that sees the pointer sees a finished mutex.
            m_mutex.store(m_ownedMutex.get());
        }
        // The model lock belongs to the collection's fields: named here, forgotten by finalize.
        MMS::IField* mixing = collection->facade(kMixing);
        if (m_modelLock.load() == nullptr && mixing != nullptr)
            m_modelLock.store(mixing->getMutex());
    }
    // Has to follow the block above, which supplies both locks that Locked loads.
    const Locked locked(*this, kWriteLock);
    if (!locked.held())
        return kResultRow;
    if (m_collection != nullptr || m_manager != nullptr)
        return kNotInitialised;
    m_collection = collection;
    m_manager = manager;
    // Mode 2 sizes the template from group 0, giving later mode 1 reads a buffer. Its result is
    // not passed on, so initialize answers 0 even when no image could be read.
    transferLocked(2, 0, 0);
    return 0;
}

int32_t ChannelLinkAPI::finalize()
{
    // Locked has loaded the model lock by now, so clearing m_modelLock below does not change what
    // this scope releases.
    const Locked locked(*this, kWriteLock);
    m_collection = nullptr;
    m_manager = nullptr;
    // The fields, and their lock with them, may go now; a later model names its own.
    m_modelLock.store(nullptr);
    return 0;
}

int32_t ChannelLinkAPI::reloadTemplate()
{
    // Reads group 0 into the template at the size found earlier.
    return underWriteLock([&] { return transferLocked(1, 0, 0); });
}

int32_t ChannelLinkAPI::transferTemplate(int32_t mode, int32_t row, int32_t group)
{
    return underWriteLock([&] { return transferLocked(mode, row, group); });
}

int32_t ChannelLinkAPI::transferLocked(int32_t mode, int32_t row, int32_t group)
{
    if (row != 0)
        return kResultRow;
    if (m_collection == nullptr)
        return kNotInitialised;
    MMS::IField* mixing = m_collection->facade(kMixing);
    if (mixing == nullptr)
        return kResultBadArgument;
    uint32_t ids[kLevels] = {};
    uint32_t depth = 0;
    // The path must resolve to exactly two levels, because the second index below selects the
    // group.
    if (switchBlock(mixing, ids, &depth) < 0 || depth != 2 || group < 0 || group >= kLinkGroups)
        return kResultRow;
    // For group 3 this gives { 0, 3, 0, 0, 0 }, of which the first two count at depth 2.
    const uint32_t indexes[kLevels] = { 0, static_cast<uint32_t>(group), 0, 0, 0 };
    if (mode == 0) {
        if (m_template.empty())
            return kResultExhausted;
        return mixing->mergeRootImage(m_template.data(), static_cast<uint32_t>(m_template.size()), nullptr, 0, nullptr,
                   ids, indexes, depth, 0, 1, 0, 0, 0)
                < 0
            ? kResultRow
            : 0;
    }
    // Mode 2 measures first and then goes on to the same read as mode 1. A failed measurement
    // leaves the old template in place.
    if (mode == 2) {
        uint32_t size = 0;
        if (mixing->getNodeImageSize(&size, nullptr, ids, depth, 0) < 0 || size == 0)
            return kResultExhausted;
        m_template.assign(size, 0);
    } else if (mode != 1) {
        return kResultBadArgument;
    }
    if (m_template.empty())
        return kResultExhausted;
    uint32_t written = 0;
    // The group is the source here and m_template the destination, despite the call's name.
    if (mixing->writeNodeImage(m_template.data(), &written, static_cast<uint32_t>(m_template.size()), nullptr, ids,
            indexes, depth, 0, 0, 0, 0, 0, nullptr)
        < 0)
        return kResultRow;
    return 0;
}

int32_t ChannelLinkAPI::assignGroup(int32_t linkKind, int32_t channel, int32_t group)
{
    return underWriteLock([&] { return assignLocked(linkKind, channel, group); });
}

int32_t ChannelLinkAPI::assignLocked(int32_t linkKind, int32_t channel, int32_t group)
{
    if (m_manager == nullptr || m_collection == nullptr)
        return kNotInitialised;
    int32_t fieldIndex = 0;
    const ChannelLinkParameterRow* rows = nullptr;
    uint32_t count = 0;
    if (channelLinkGroupIdTable(&fieldIndex, &rows, &count) < 0 || rows == nullptr)
        return kResultRow;
    const ChannelLinkParameterRow* source = nullptr;
    // The loop does not stop at a match, so with duplicate rows the last one counts.
    for (uint32_t r = 0; r < count; ++r) {
        if (rows[r].linkKind == linkKind)
            source = &rows[r];
    }
    if (source == nullptr || linkKind < 0 || linkKind >= kLinkKinds || m_collection->facade(fieldIndex) == nullptr)
        return kResultRow;
    MMSAddress address(m_collection, fieldIndex, nullptr, source->path);
    if (address.depth() == 0 || address.setIndex(0, channel) < 0)
        return kResultRow;
    // Tested before the template or the field is touched, so a refusal leaves both as they were.
    if (!address.isWritable(0)) {
        reportRefusal();
        return kResultRefusedByUserLevel;
    }
    if (group != 0) {
        const int32_t* members = m_manager->groupMembers(0, group);
        // The member list decides the direction. If the group has a first member, its settings are
        // read into the template (mode 1); if slot 0 is kNoMember, the template is written into
        // the group (mode 0). This runs before the new group id is written, so it rests on the
        // members the group had until now. Group 0 skips the step.
        const bool hasMembers = members != nullptr && members[0] != kNoMember;
        transferLocked(hasMembers ? 1 : 0, 0, group);
    }
    MMS::IField* field = address.field();
    const KVariant value(static_cast<uint32_t>(group));
    return field->setValue(
               value, nullptr, address.idArray(), address.indexArray(), address.depth(), 0, 1, 0, 0, 0, nullptr)
            < 0
        ? kResultRow
        : 0;
}

int32_t ChannelLinkAPI::setSwitch(int32_t row, int32_t group, const char* keySuffix, int32_t element, uint8_t value)
{
    return underWriteLock([&] { return switchLocked(row, group, keySuffix, element, value); });
}

int32_t ChannelLinkAPI::switchLocked(int32_t row, int32_t group, const char* keySuffix, int32_t element, uint8_t value)
{
    if (group == 0)
        return kResultBadArgument;
    if (m_manager == nullptr || m_collection == nullptr)
        return kNotInitialised;
    const int32_t keyRow = channelLinkKeyRowOfSuffix(keySuffix);
    if (row != 0 || keyRow < 0 || group < 0 || group >= kLinkGroups || element < 0)
        return kResultBadArgument;
    uint32_t keyCount = 0;
    const ChannelLinkKey& key = channelLinkKeys(&keyCount)[keyRow];
    if (key.path == nullptr)
        return 0; // a button without a key: always on, nothing to set
    // The index arrays have kLevels entries, so 4 is the highest usable level.
    if (key.groupLevel > 4 || key.elementLevel > 4)
        return kResultRow;
    MMSAddress address(m_collection, kMixing, nullptr, key.path);
    // A negative elementLevel means the key has one value per group, and element is then ignored.
    if (address.depth() == 0 || address.setIndex(static_cast<uint32_t>(key.groupLevel), group) < 0
        || (key.elementLevel >= 0 && address.setIndex(static_cast<uint32_t>(key.elementLevel), element) < 0))
        return kResultRow;
    if (!address.isWritable(0)) {
        reportRefusal();
        return kResultRefusedByUserLevel;
    }
    const KVariant written(static_cast<uint32_t>(value));
    if (address.field()->setValue(
            written, nullptr, address.idArray(), address.indexArray(), address.depth(), 0, 1, 0, 0, 0, nullptr)
        < 0)
        return kResultRow;
    // The template follows the group just changed, so the next empty group to get a member starts
    // with these settings.
    transferLocked(1, 0, group);
    return 0;
}

int32_t ChannelLinkAPI::groupOfChannel(bool* temporarilyOff, int32_t linkKind, int32_t channel)
{
    // Cleared first, so the caller has a defined value even when the lock or the manager is
    // missing.
    if (temporarilyOff != nullptr)
        *temporarilyOff = false;
    const Locked locked(*this, kReadLock);
    if (!locked.held() || m_manager == nullptr)
        return 0;
    return m_manager->groupOf(temporarilyOff, linkKind, channel);
}

bool ChannelLinkAPI::isSwitchOn(int32_t row, int32_t group, const char* key, int32_t element)
{
    const Locked locked(*this, kReadLock);
    // A negative element is refused here because the cast below would turn it into a huge index.
    if (!locked.held() || m_manager == nullptr || element < 0)
        return false;
    return m_manager->isSwitchOn(row, group, key, static_cast<uint32_t>(element));
}

int32_t ChannelLinkAPI::setChannelGroup(int32_t linkKind, int32_t channel, int32_t group)
{
    return assignGroup(linkKind, channel, group);
}

int32_t ChannelLinkAPI::setLinkFlag(int32_t group, const char* keySuffix, int32_t bus, bool on)
{
    // The bus takes the place of the element index, and the row is fixed at 0, the one row
    // switchLocked accepts.
    return setSwitch(0, group, keySuffix, bus, on ? 1 : 0);
}

std::vector<uint8_t> ChannelLinkAPI::templateBytes()
{
    const Locked locked(*this, kReadLock);
    // The returned copy is made before locked is destroyed, so it is taken under the lock.
    return m_template;
}

} // namespace MMSFUNC
