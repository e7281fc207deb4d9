/*
 * Maps the label parameters of the mixing channels to small keys and tells observers when one
 * changes. start() resolves each row of a fixed table into an entry and files it in two maps: by
 * key, for callers that want an accessor, and by address ids, for change reports from the model.
 * notifyParameterChanged() goes from ids to row to key, sets the channel on a copy of the accessor
 * and calls the observers of that key. The observer list is guarded by a mutex that exists from
 * start() to stop().
 */
#include "editor/ChNames/PeelParameterFacade.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "TMS/TMSMutex.h"
#include "TMS/TMSMutexLocker.h"
#include "editor/ChNames/PeelParameterObserver.h"
#include "expression/ExpressionCollection.h"
#include "expression/SharedExpressions.h"
#include "klib/Report.h"

#include <QDebug>

#include <algorithm>
#include <tuple>

namespace ZEPHRA {

namespace {

    // Ties a model path to the key under which callers and observers know it.
    struct TableRow {
        const char* path; // below the root of "Mixing"
        PeelKey key;
    };

    // Every entry carries the channel on level 0 and has no second index.
    constexpr int32_t kFieldIndex = MMSFUNC::FieldCollectionForPZ::kMixingRow;
    // These levels hold for the whole table; a path with its channel on another level would need
    // its own value.
    constexpr int32_t kFirstLevel = 0;
    constexpr int32_t kSecondLevel = -1;

    // The row number is shared: row n fills m_entries[n], and m_addressMap stores n to find the
    // key again. The array size is fixed by kEntryCount, so that constant has to change together
    // with the rows. Each key appears once, because the key map would keep just the first of two.
    const TableRow kTable[PeelParameterFacade::kEntryCount] = {
        { "InputChannel/Label/Name", { kPeelInputChannel, kPeelName } },
        { "InputChannel/Label/Color", { kPeelInputChannel, kPeelColor } },
        { "InputChannel/Label/Icon", { kPeelInputChannel, kPeelIcon } },
        { "StInChannel/Label/Name", { kPeelStInChannel, kPeelName } },
        { "StInChannel/Label/Color", { kPeelStInChannel, kPeelColor } },
        { "StInChannel/Label/Icon", { kPeelStInChannel, kPeelIcon } },
        { "Mix/Label/Category", { kPeelMix, kPeelCategory } },
        { "Mix/Label/Name", { kPeelMix, kPeelName } },
        { "Mix/Label/Color", { kPeelMix, kPeelColor } },
        { "Mix/Label/Icon", { kPeelMix, kPeelIcon } },
        { "Matrix/Label/Name", { kPeelMatrix, kPeelName } },
        { "Matrix/Label/Icon", { kPeelMatrix, kPeelIcon } },
        { "Matrix/Label/Color", { kPeelMatrix, kPeelColor } },
        { "Stereo/Label/Category", { kPeelStereo, kPeelCategory } },
        { "Stereo/Label/Name", { kPeelStereo, kPeelName } },
        { "Stereo/Label/Color", { kPeelStereo, kPeelColor } },
        { "Stereo/Label/Icon", { kPeelStereo, kPeelIcon } },
        { "FxRtnChannel/Label/Name", { kPeelFxRtnChannel, kPeelName } },
        { "FxRtnChannel/Label/Icon", { kPeelFxRtnChannel, kPeelIcon } },
        { "FxRtnChannel/Label/Color", { kPeelFxRtnChannel, kPeelColor } },
        { "FxBus/Label/Name", { kPeelFxBus, kPeelName } },
        { "FxBus/Label/Icon", { kPeelFxBus, kPeelIcon } },
        { "FxBus/Label/Color", { kPeelFxBus, kPeelColor } },
        { "Mix/Signal/Relation", { kPeelMix, kPeelRelation } },
        { "Matrix/Signal/Relation", { kPeelMatrix, kPeelRelation } },
    };

    // The text says that there is no such combination of key and value. It is only logged; the
    // caller notices by the empty accessor.
    void reportUnknownKey()
    {
        qDebug().noquote() << QStringLiteral("Key & Valueの組み合わせはありません。");
    }

} // namespace

bool PeelParameterFacade::AddressKey::operator<(const AddressKey& other) const
{
    // Indexes are not part of the key, so all channels of a parameter share one entry. With the
    // depth compared before the ids, a path and its own beginning stay different keys.
    return std::tie(fieldIndex, depth, ids) < std::tie(other.fieldIndex, other.depth, other.ids);
}

PeelParameterFacade& PeelParameterFacade::getInstance()
{
    // Created on the first call and shared from then on; it is of no use for lookups until start()
    // has filled the maps.
    static PeelParameterFacade instance;
    return instance;
}

PeelParameterFacade::PeelParameterFacade() = default;

PeelParameterFacade::~PeelParameterFacade() = default;

PeelParameterFacade::AddressKey PeelParameterFacade::addressKey(
    int32_t fieldIndex, const uint32_t* ids, uint32_t depth)
{
    AddressKey key;
    key.fieldIndex = fieldIndex;
    key.depth = depth;
    // The copy stops at kMaxDepth ids while depth keeps the given number, so an overlong path does
    // not match a shorter one that begins alike.
    std::copy(ids, ids + std::min<uint32_t>(depth, MMSFUNC::MMSAddress::kMaxDepth), key.ids.begin());
    return key;
}

int32_t PeelParameterFacade::start()
{
    if (isStarted())
        return 0;
    // Held in a local until it proves valid, so a failed start leaves the members as they were and
    // can be tried again.
    auto mutex = std::make_unique<TMS::TMSMutex>();
    if (!mutex->isValid())
        return kFailed;
    m_mutex = std::move(mutex);
    // Must exist before the loop, since resolveEntry() resolves each path in this collection.
    m_fields = std::make_unique<MMSFUNC::FieldCollectionForPZ>();
    for (int32_t row = 0; row < kEntryCount; ++row) {
        // A row that fails does not stop the others, and start() still returns 0. That row is in
        // neither map, so its key is then treated as unknown.
        if (resolveEntry(row) != 0)
            K_DBGBRK();
    }
    return 0;
}

int32_t PeelParameterFacade::resolveEntry(int32_t row)
{
    Entry& entry = m_entries[static_cast<size_t>(row)];
    const TableRow& table = kTable[row];
    // Fails before either map is touched, so the maps hold resolved entries only.
    if (entry.address.setPathInCollection(m_fields.get(), kFieldIndex, nullptr, table.path) != 0)
        return kFailed;
    Expression::ExpressionCollection* expressions = Expression::getSharedExpressionCollection();
    // A missing collection and an unknown kind both end as a null expression.
    Expression::IExpression* expression
        = expressions != nullptr ? expressions->findExpression(entry.address.kind()) : nullptr;
    entry.attributes.minimum = entry.address.minimum();
    entry.attributes.maximum = entry.address.maximum();
    entry.attributes.nominal = entry.address.nominal();
    entry.attributes.defaultValue = entry.address.defaultValue();
    entry.attributes.step = entry.address.step();
    entry.attributes.scaling = entry.address.scaling();
    // Without an expression the accessor stays empty, and is entered all the same.
    entry.accessor.initialize(
        &entry.address, expression, &entry.attributes, table.key.group, table.key.item, kFirstLevel, kSecondLevel);
    // Stores a pointer into m_entries, so the entries must stay where they are for as long as the
    // map is filled.
    m_keyMap.emplace(table.key, &entry.accessor);
    m_addressMap.emplace(addressKey(kFieldIndex, entry.address.idArray(), entry.address.depth()), row);
    return 0;
}

void PeelParameterFacade::stop()
{
    if (!isStarted())
        return;
    // The maps go first because they refer to the entries, and the entries are cleared while the
    // field collection they were resolved in still exists.
    m_keyMap.clear();
    m_addressMap.clear();
    for (Entry& entry : m_entries) {
        entry.address.clear();
        entry.attributes.reset();
    }
    m_fields.reset();
    {
        // The inner scope releases the lock before the mutex itself is destroyed below.
        TMSMutexLocker lock(m_mutex.get());
        m_observers.clear();
    }
    m_mutex.reset();
}

PEEL::ParameterAccessor PeelParameterFacade::getParameterAccessor(int32_t group, int32_t item) const
{
    const auto found = m_keyMap.find(PeelKey { group, item });
    if (found == m_keyMap.end()) {
        reportUnknownKey();
        return PEEL::ParameterAccessor();
    }
    // Returns a copy, so a caller that sets a channel index on it does not disturb the shared
    // entry.
    return *found->second;
}

// Collects keys for addObserver() and refuses those the table does not know, leaving the set as it
// was. It needs a started facade, as the key map is empty before that. Adding a key twice is
// harmless and returns 0.
int32_t PeelParameterFacade::addObservedKey(PeelKeySet& set, int32_t group, int32_t item) const
{
    const PeelKey key { group, item };
    if (m_keyMap.count(key) == 0)
        return kFailed;
    set.insert(key);
    return 0;
}

int32_t PeelParameterFacade::addObserver(PEEL::IParameterObserver* observer, const PeelKeySet& keys)
{
    if (observer == nullptr)
        return kFailed;
    TMSMutexLocker lock(m_mutex.get());
    // The pointer is stored as it is, so the observer has to be removed before it is destroyed.
    // Nothing checks for duplicates: an observer added twice gets two calls per change, and its
    // keys are taken as given.
    m_observers.push_back(ObserverEntry { observer, keys });
    return 0;
}

int32_t PeelParameterFacade::removeObserver(PEEL::IParameterObserver* observer)
{
    if (observer == nullptr)
        return kFailed;
    TMSMutexLocker lock(m_mutex.get());
    // Drops every entry of this observer, however often it was added; one that was never added
    // also gives 0.
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                          [observer](const ObserverEntry& entry) { return entry.observer == observer; }),
        m_observers.end());
    return 0;
}

// Turns a change report from the model into calls to the observers. A report for an address
// outside the table returns kFailed and reaches nobody, which is the normal answer for parameters
// that are not labels or relations.
int32_t PeelParameterFacade::notifyParameterChanged(
    int32_t fieldIndex, const char* rootName, const uint32_t* nodeIds, const uint32_t* indexes, uint32_t depth)
{
    if (rootName == nullptr || nodeIds == nullptr || indexes == nullptr || depth == 0)
        return kFailed;
    // Looked up by ids alone; the indexes come into play afterwards to name the channel.
    const auto found = m_addressMap.find(addressKey(fieldIndex, nodeIds, depth));
    if (found == m_addressMap.end())
        return kFailed;
    const PeelKey key = kTable[found->second].key;
    // The level is compared unsigned: level -1 never lies below the depth.
    const auto indexAt = [&](int32_t level) {
        return static_cast<uint32_t>(level) < depth ? static_cast<int32_t>(indexes[level]) : 0;
    };
    // With 3 in indexes[0], first is 3 and the accessor handed out refers to channel index 3.
    const int32_t first = indexAt(kFirstLevel);
    const int32_t second = indexAt(kSecondLevel);
    PEEL::ParameterAccessor accessor = getParameterAccessor(key.group, key.item);
    accessor.setIndex(first, second);

    // Taken after the lookup and kept through the callbacks, so a slow observer holds up
    // addObserver() and removeObserver() on other threads.
    TMSMutexLocker lock(m_mutex.get());
    // By position: a list that changed under a misbehaving observer ends the walk, not the program.
    for (size_t i = 0; i < m_observers.size(); ++i) {
        PEEL::IParameterObserver* observer = m_observers[i].observer;
        // Observers hear only of keys they asked for: a new mix name reaches those with {
        // kPeelMix, kPeelName } in their set, not those that watch just the mix colour.
        if (observer != nullptr && m_observers[i].keys.count(key) != 0)
            observer->onParameterChanged(accessor);
    }
    return 0;
}

} // namespace ZEPHRA
