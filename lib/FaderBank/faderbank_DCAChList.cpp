/*
 * Keeps, for each DCA, the list of channels assigned to it and tells listeners when the lists or
 * the shown fader bank change. A change in an observed model node only sets a dirty flag; the next
 * update rebuilds the lists, calls the data-change callbacks and marks the fader-bank callbacks
 * pending. It then delivers the pending ones registered by the calling task, so each task has to
 * call update itself. One recursive lock guards lists and callbacks, and callbacks run while it is
 * held, so they may call back into this object.
 */
#include "FaderBank/faderbank_DCAChList.h"

#include "FaderBank/faderbank_BankNumbers.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_RecursiveMutex.h"
#include "ModelFramework/IModelDataCollection.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "klib/KVariant.h"
#include "os/os.h"

#include <algorithm>
#include <string>

namespace FaderBank {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr uint32_t kNodeIdCapacity = 16;
    constexpr int32_t kMixingField = MMSFUNC::FieldCollectionForPZ::kMixingRow;
    constexpr int32_t kConsoleSetupField = MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow;

    // Custom-bank strips are named after the mixer type on the other family's consoles.
    std::string customBankSourcePath()
    {
        const ZEPHRA::ZephraProductInfo& product = ZEPHRA::ZephraProductInfo::getInstance();
        const int32_t mixerType = product.getMixerType(ZEPHRA::ZephraProductInfo::kCurrentType);
        // For this console's types the middle part is empty, which gives
        // "/ConsoleSetup/FaderBank/CustomBank/ChStrip/Source".
        const std::string modelPart = ZEPHRA::isThisConsoleMixerType(mixerType) ? "" : product.getMixerTypeName(0);
        return "/ConsoleSetup/FaderBank/CustomBank" + modelPart + "/ChStrip/Source";
    }

    bool callingTaskId(uint16_t& taskId)
    {
        return osGetTaskId(&taskId) >= 0;
    }

    // Scoped hold of the list's lock, or nothing once the lock is gone.
    class ListLocker {
    public:
        // The pointer is loaded once and kept, so the destructor unlocks the same mutex that was
        // locked here.
        explicit ListLocker(const std::atomic<MMSFUNC::RecursiveMutex*>& lock)
            : m_lock(lock.load())
        {
            if (m_lock != nullptr)
                m_lock->lock();
        }
        ~ListLocker()
        {
            if (m_lock != nullptr)
                m_lock->unlock();
        }
        // A copy would unlock a second time.
        ListLocker(const ListLocker&) = delete;
        ListLocker& operator=(const ListLocker&) = delete;

    private:
        MMSFUNC::RecursiveMutex* m_lock;
    };

} // namespace

// Read once at construction; the member lists keep using these counts afterwards.
DCAChList::ChannelCounts DCAChList::currentCounts()
{
    using ZEPHRA::ZephraChInfo;
    ChannelCounts counts;
    counts.dcas = ZephraChInfo::getDCAChCount();
    counts.inputs = ZephraChInfo::getInputChCount();
    counts.inputs2 = ZephraChInfo::getInput2ChCount();
    counts.stereoInputs = ZephraChInfo::getStInChCount(false);
    counts.fxReturns = ZephraChInfo::getFxRtnChCount(false);
    return counts;
}

DCAChList& DCAChList::getInstance()
{
    static DCAChList instance;
    return instance;
}

DCAChList::DCAChList()
    : DCAChList(currentCounts())
{
}

// A negative DCA count is taken as 0. The number of lists is fixed here, and later DCA indices are
// checked against it.
DCAChList::DCAChList(const ChannelCounts& counts)
    : m_lock(new MMSFUNC::RecursiveMutex("DCAChList"))
    , m_counts(counts)
    , m_members(static_cast<size_t>(std::max(counts.dcas, 0)))
{
    const MMSFUNC::FieldCollectionForPZ fields;
    m_inputAssign.setPathInCollection(&fields, kMixingField, nullptr, "InputChannel/DCAGroup/Assign");
    m_stereoInputAssign.setPathInCollection(&fields, kMixingField, nullptr, "StInChannel/DCAGroup/Assign");
    m_fxReturnAssign.setPathInCollection(&fields, kMixingField, nullptr, "FxRtnChannel/DCAGroup/Assign");
    m_selectedBank.setPathInCollection(&fields, kConsoleSetupField, nullptr, "FaderBank/SelectedBank");
}

DCAChList::~DCAChList()
{
    finalize();
}

// Works once: a null collection or a repeated call fails and leaves the state as it was. The
// collection is stored first because observeNodes uses it.
int32_t DCAChList::initialize(ModelFramework::IModelDataCollection* collection)
{
    if (collection == nullptr || m_collection != nullptr)
        return kFailed;
    m_collection = collection;
    observeNodes();
    // No node has changed yet, so the flag is set by hand to make the update below build the first
    // lists.
    m_dirty.store(1);
    update();
    return 0;
}

void DCAChList::observeNodes()
{
    // The two Source nodes do not feed the member lists, but a change there still triggers a
    // rebuild and the callbacks.
    const std::string paths[] = { customBankSourcePath(), "/ConsoleSetup/FaderBank/MasterStrip/Source",
        "/Mixing/InputChannel/DCAGroup/Assign", "/Mixing/FxRtnChannel/DCAGroup/Assign",
        "/Mixing/StInChannel/DCAGroup/Assign" };
    for (const std::string& path : paths) {
        // Zeroed for each path, so no ids of the previous one remain behind a shorter address.
        uint32_t nodeIds[kNodeIdCapacity] = {};
        // A node the model does not have is simply not observed.
        m_collection->pathToAddress(nodeIds, kNodeIdCapacity, path.c_str(), static_cast<uint32_t>(path.size() + 1));
        m_collection->addNodeObserver(this, nodeIds, kNodeIdCapacity);
    }
}

int32_t DCAChList::finalize()
{
    // The exchange leaves null behind, so when the destructor follows an explicit finalize, it
    // deletes nothing.
    delete m_lock.exchange(nullptr);
    return 0;
}

// Returns a copy made under the lock, which the caller can walk while the lists are rebuilt. An
// unknown DCA gives an empty list.
std::vector<ZEPHRA::ZephraChInfo> DCAChList::getMemberList(uint32_t dca) const
{
    const ListLocker guard(m_lock);
    return dca < m_members.size() ? m_members[dca] : std::vector<ZEPHRA::ZephraChInfo>();
}

int32_t DCAChList::addDataChangeCallback(IDataChangeCallback* callback)
{
    if (callback == nullptr)
        return kFailed;
    const ListLocker guard(m_lock);
    if (std::find(m_dataChangeCallbacks.begin(), m_dataChangeCallbacks.end(), callback) != m_dataChangeCallbacks.end())
        return kFailed;
    m_dataChangeCallbacks.push_back(callback);
    return 0;
}

int32_t DCAChList::removeDataChangeCallback(IDataChangeCallback* callback)
{
    if (callback == nullptr)
        return kFailed;
    const ListLocker guard(m_lock);
    const auto found = std::find(m_dataChangeCallbacks.begin(), m_dataChangeCallbacks.end(), callback);
    if (found == m_dataChangeCallbacks.end())
        return kFailed;
    m_dataChangeCallbacks.erase(found);
    return 0;
}

// The callback belongs to the task that registers it and is called only from that task's update.
// It starts as not pending, so it hears nothing until a request or a rebuild.
int32_t DCAChList::addFaderBankChangedCallback(IFaderBankChangedCallback* callback)
{
    if (callback == nullptr)
        return kFailed;
    uint16_t taskId = 0;
    if (!callingTaskId(taskId))
        return kFailed;
    const ListLocker guard(m_lock);
    // Entries of all tasks are searched, so one callback cannot be registered under two tasks.
    for (const auto& entry : m_faderBankCallbacks) {
        if (entry.second.callback == callback)
            return kFailed;
    }
    m_faderBankCallbacks.emplace(taskId, FaderBankEntry { false, callback });
    return 0;
}

int32_t DCAChList::removeFaderBankChangedCallback(IFaderBankChangedCallback* callback)
{
    if (callback == nullptr)
        return kFailed;
    const ListLocker guard(m_lock);
    for (auto entry = m_faderBankCallbacks.begin(); entry != m_faderBankCallbacks.end(); ++entry) {
        if (entry->second.callback == callback) {
            m_faderBankCallbacks.erase(entry);
            // Leaves at once, since the erased iterator must not be advanced.
            return 0;
        }
    }
    return kFailed;
}

// Only marks the entries; a task without callbacks is no error.
int32_t DCAChList::requestNotify(uint16_t taskId)
{
    const ListLocker guard(m_lock);
    const auto range = m_faderBankCallbacks.equal_range(taskId);
    for (auto entry = range.first; entry != range.second; ++entry)
        entry->second.pending = true;
    return 0;
}

int32_t DCAChList::markDirty()
{
    m_dirty.store(1);
    return 0;
}

// Just sets the flag, so many changes between two updates cost a single rebuild.
void DCAChList::onModelNodeChanged(ModelFramework::IModelDataCollection*, const uint32_t*, uint32_t, int32_t)
{
    m_dirty.store(1);
}

int32_t DCAChList::update()
{
    {
        const ListLocker guard(m_lock);
        // The flag is cleared before the rebuild. A change arriving meanwhile sets it again and is
        // picked up by the next update instead of being lost.
        if (m_dirty.exchange(0) != 0) {
            rebuildAll();
            // These callbacks come before the fader-bank ones, so banks have refreshed their
            // strips by the time listeners are told to look.
            tellDataChangeCallbacks();
            setAllPending();
        }
    }
    uint16_t taskId = 0;
    // Without a task id the rebuild above still stands, and the entries stay pending for a later
    // update.
    if (!callingTaskId(taskId))
        return kFailed;
    deliverFaderBankChanges(taskId, readSelectedBank());
    return 0;
}

void DCAChList::rebuildAll()
{
    for (uint32_t dca = 0; dca < m_members.size(); ++dca)
        rebuildMembers(dca);
}

void DCAChList::tellDataChangeCallbacks()
{
    // Callbacks may add or remove entries, which would invalidate iteration over the member
    // itself. One added during the round waits for the next.
    const std::vector<IDataChangeCallback*> snapshot = m_dataChangeCallbacks;
    for (IDataChangeCallback* callback : snapshot) {
        // A callback removed by an earlier one is not called.
        if (std::find(m_dataChangeCallbacks.begin(), m_dataChangeCallbacks.end(), callback)
            != m_dataChangeCallbacks.end())
            callback->onDCAChListChanged();
    }
}

void DCAChList::setAllPending()
{
    const ListLocker guard(m_lock);
    for (auto& entry : m_faderBankCallbacks)
        entry.second.pending = true;
}

void DCAChList::deliverFaderBankChanges(uint16_t taskId, int32_t bank)
{
    const ListLocker guard(m_lock);
    std::vector<IFaderBankChangedCallback*> snapshot;
    const auto range = m_faderBankCallbacks.equal_range(taskId);
    for (auto entry = range.first; entry != range.second; ++entry)
        snapshot.push_back(entry->second.callback);
    for (IFaderBankChangedCallback* callback : snapshot) {
        // Look the entry up again: an earlier callback may have removed it.
        const auto current = m_faderBankCallbacks.equal_range(taskId);
        for (auto entry = current.first; entry != current.second; ++entry) {
            if (entry->second.callback != callback)
                continue;
            if (entry->second.pending) {
                // Cleared before the call, so a request made inside the callback survives and is
                // delivered by the next update.
                entry->second.pending = false;
                callback->onFaderBankChanged(bank);
            }
            // The callback may have changed the map, so this iterator is not used again.
            break;
        }
    }
}

// A failed read reports bank 0.
int32_t DCAChList::readSelectedBank() const
{
    int32_t result = 0;
    const KVariant value = m_selectedBank.value(&result);
    return result < 0 ? 0 : bankFromSelectedBankValue(value.getInteger());
}

// The channel index goes first and the DCA second. An address that cannot be set or read counts as
// not assigned.
bool DCAChList::isAssigned(MMSFUNC::MMSAddress& address, int32_t channelIndex, uint32_t dca)
{
    if (address.setIndices(channelIndex, static_cast<int32_t>(dca), 0, 0, 0) != 0)
        return false;
    int32_t result = 0;
    const KVariant value = address.value(&result);
    return result >= 0 && value.getInteger() != 0;
}

int32_t DCAChList::rebuildMembers(uint32_t dca)
{
    if (dca >= m_members.size())
        return kFailed;
    using ZEPHRA::ZephraChInfo;
    const ListLocker guard(m_lock);
    std::vector<ZephraChInfo>& members = m_members[dca];
    // The list is built anew in a fixed order: inputs, second inputs, stereo inputs, effect
    // returns.
    members.clear();
    for (int32_t n = 0; n < m_counts.inputs; ++n) {
        if (isAssigned(m_inputAssign, n, dca))
            members.emplace_back(ZephraChInfo::kInput, n);
    }
    for (int32_t n = 0; n < m_counts.inputs2; ++n) {
        // Both input kinds share one node, the second following the first. With 40 inputs, n = 2
        // reads index 42 but is stored as number 2 of its kind.
        if (isAssigned(m_inputAssign, m_counts.inputs + n, dca))
            members.emplace_back(ZephraChInfo::kInput2, n);
    }
    // A stereo pair shares its assignment: its left channel stands for it.
    for (int32_t p = 0; p < m_counts.stereoInputs / 2; ++p) {
        // With 4 stereo input channels, p takes 0 and 1, so indices 0 and 2 are read and stored.
        if (isAssigned(m_stereoInputAssign, 2 * p, dca))
            members.emplace_back(ZephraChInfo::kStereoInput, 2 * p);
    }
    for (int32_t p = 0; p < m_counts.fxReturns / 2; ++p) {
        if (isAssigned(m_fxReturnAssign, 2 * p, dca))
            members.emplace_back(ZephraChInfo::kFxReturn, 2 * p);
    }
    return 0;
}

} // namespace FaderBank
