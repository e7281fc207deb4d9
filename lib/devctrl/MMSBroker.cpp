/*
 * Keeps the fields in a name tree and hands them out as raw pointers or facades. A registration
 * creates a leaf, each successful getField or openFacade adds a reference to it, and releaseField
 * or closeFacade takes one away. An unregistration that meets references only marks the leaf; the
 * registering task hears when the last one goes and has to unregister again. Initialisation must
 * come first, and the notifier is called with the model lock held.
 */
#include "devctrl/MMSBroker.h"

#include "devctrl/CompositeMmsItem.h"
#include "devctrl/DevCtrlResult.h"
#include "devctrl/IBrokerNotifier.h"
#include "devctrl/LeafMmsItem.h"
#include "devctrl/MmsItemFactory.h"
#include "devctrl/ReadwriteFacade.h"
#include "mms/IField.h"
#include "mms/MutexLock.h"
#include "os/os.h"

#include <cstring>
#include <new>

namespace DeviceControl {

namespace {

// Writes the output only on success. An id of 0 counts as a failure, because 0 already means "use
// the calling task" for owners and subscribers.
bool readCallingTask(uint16_t* task)
{
    uint16_t id = 0;
    if (osGetTaskId(&id) != OS_OK || id == 0)
        return false;
    *task = id;
    return true;
}

} // namespace

MMSBroker* MMSBroker::getInstance()
{
    // C++ initialises a local static once, even when several threads make the first call together.
    static MMSBroker broker;
    return &broker;
}

// A failed allocation leaves m_root null instead of throwing; lookups and registrations then
// answer kResultNoField.
MMSBroker::MMSBroker()
    : m_root(new (std::nothrow) CompositeMmsItem)
{
}

// Defined here, where CompositeMmsItem is complete, because the unique_ptr has to delete it.
MMSBroker::~MMSBroker() = default;

int32_t MMSBroker::initialize(MMS::IMutex* lock, IBrokerNotifier* notifier)
{
    bool expected = false;
    // The exchange lets one caller through. This flag is separate from m_initialized so that the
    // pointers can be written after the claim but before other operations are let in.
    if (!m_initializing.compare_exchange_strong(expected, true))
        return kResultWrongState;
    m_lock = lock;
    m_notifier = notifier;
    // Set last: a thread that reads true here also sees the lock and the notifier written above.
    m_initialized.store(true);
    return kResultOk;
}

int32_t MMSBroker::finalize()
{
    if (!m_initialized.load())
        return kResultNotInitialized;
    {
        MMS::MutexLock lock(m_lock, MMS::MutexLock::kParameter);
        if (m_root && m_root->countChildren() > 0)
            return kResultWrongState;
        m_initialized.store(false);
    }
    // The guard's scope has ended, so the mutex was released through a pointer that was still set.
    m_lock = nullptr;
    m_notifier = nullptr;
    // Opened again last; otherwise a new initialize could store its pointers and have them cleared
    // by the two lines above.
    m_initializing.store(false);
    return kResultOk;
}

// With a tree present, *item is written in both cases and is null when the name is null or
// unknown.
int32_t MMSBroker::findItem(const char* name, BaseMmsItem** item) const
{
    if (!m_root)
        return kResultNoField;
    *item = name != nullptr ? m_root->findItem(name, 0) : nullptr;
    return *item != nullptr ? kResultOk : kResultNoSuchName;
}

void MMSBroker::notify(uint16_t task, int32_t event) const
{
    if (m_notifier != nullptr)
        m_notifier->onBrokerEvent(task, event);
}

// Completes a deferred removal only by telling the registering task. The item stays in the tree
// until that task calls unregisterField again.
void MMSBroker::notifyWhenDrained(BaseMmsItem& item) const
{
    if (item.getReferenceCount() == 0 && item.getItemState() == LeafMmsItem::kStateRemovalRequested)
        notify(item.getRegisteringTask(), IBrokerNotifier::kLastReferenceReleased);
}

int32_t MMSBroker::registerField(MMS::IField* field, const char* name, int32_t accessMode, uint16_t ownerTask)
{
    if (!m_initialized.load())
        return kResultNotInitialized;
    MMS::MutexLock lock(m_lock, MMS::MutexLock::kParameter);
    if (!m_root)
        return kResultNoField;
    uint16_t task = 0;
    if (!readCallingTask(&task))
        return kResultNoTaskId;
    const int32_t added = m_root->addItem(name, 0, MmsItemFactory::kLeaf);
    if (added != kResultOk)
        return added;
    BaseMmsItem* item = nullptr;
    if (findItem(name, &item) != kResultOk)
        return kResultNoTaskId;
    // The leaf is filled in after it was added. The lock is held throughout, so no other broker
    // operation meets it half set.
    item->setRegisteringTask(task);
    item->setItemField(field);
    item->setItemState(LeafMmsItem::kStateRegistered);
    item->setAccessMode(accessMode);
    // With calling task 7, an owner argument of 0 stores 7 and an argument of 12 stores 12.
    item->setOwnerTask(ownerTask != 0 ? ownerTask : task);
    notify(0, IBrokerNotifier::kRegistryChanged);
    return kResultOk;
}

int32_t MMSBroker::unregisterField(MMS::IField** field, const char* name)
{
    if (!m_initialized.load())
        return kResultNotInitialized;
    MMS::MutexLock lock(m_lock, MMS::MutexLock::kParameter);
    if (name == nullptr)
        return kResultBadArgument;
    BaseMmsItem* item = nullptr;
    if (const int32_t found = findItem(name, &item); found != kResultOk)
        return found;
    uint16_t task = 0;
    if (!readCallingTask(&task))
        return kResultNoTaskId;
    // Children first: a composite has no registering task, so "in use" is the answer that helps.
    if (item->countChildren() > 0)
        return kResultWrongState;
    if (task != item->getRegisteringTask())
        return kResultNotSupported;
    // The new state makes getField and openFacade refuse, while releaseField and closeFacade still
    // work, so from here on the count can only fall.
    if (item->getReferenceCount() > 0) {
        item->setItemState(LeafMmsItem::kStateRemovalRequested);
        notify(0, IBrokerNotifier::kRemovalDeferred);
        return kResultWrongState;
    }
    // Read before the removal, because the item must not be touched once the tree has let go of
    // it.
    MMS::IField* registered = item->getItemField();
    const int32_t removed = m_root->removeItem(name, 0);
    if (removed != kResultOk)
        return removed;
    removeEmptyGroups(name);
    if (field != nullptr)
        *field = registered;
    notify(0, IBrokerNotifier::kRegistryChanged);
    return kResultOk;
}

// A group ("Console/" of "Console/Mixing") whose last field went is no registration of its own:
// it goes too, so that the registry can be empty again.
void MMSBroker::removeEmptyGroups(const std::string& name)
{
    std::string group = name;
    // "Engine00/Bus/Mixing" is cut to "Engine00/Bus" and then to "Engine00", where no slash is
    // left. The test for end > 0 stops at a leading slash, which has no group name before it.
    for (size_t end = group.find_last_of('/'); end != std::string::npos && end > 0; end = group.find_last_of('/')) {
        group.resize(end);
        BaseMmsItem* item = m_root->findItem(group.c_str(), 0);
        // The first group that still has a child ends the walk, since the groups above it are then
        // not empty either.
        if (item == nullptr || !item->isComposite() || item->countChildren() > 0
            || m_root->removeItem(group.c_str(), 0) != kResultOk)
            return;
    }
}

int32_t MMSBroker::getField(MMS::IField** field, const char* name)
{
    if (!m_initialized.load())
        return kResultNotInitialized;
    MMS::MutexLock lock(m_lock, MMS::MutexLock::kParameter);
    if (field == nullptr || name == nullptr)
        return kResultBadArgument;
    BaseMmsItem* item = nullptr;
    if (const int32_t found = findItem(name, &item); found != kResultOk)
        return found;
    // A field whose removal was requested gets no new users, although its name is still found.
    if (item->getItemState() != LeafMmsItem::kStateRegistered)
        return kResultWrongState;
    if (item->getItemField() == nullptr)
        return kResultNoField;
    *field = item->getItemField();
    item->addReference();
    return kResultOk;
}

int32_t MMSBroker::releaseField(MMS::IField** field, const char* name)
{
    if (!m_initialized.load())
        return kResultNotInitialized;
    MMS::MutexLock lock(m_lock, MMS::MutexLock::kParameter);
    if (field == nullptr || *field == nullptr || name == nullptr)
        return kResultBadArgument;
    BaseMmsItem* item = nullptr;
    if (const int32_t found = findItem(name, &item); found != kResultOk)
        return found;
    item->releaseReference();
    // The count covers facades as well as borrowed pointers, so the caller's pointer can stay set
    // after its own release.
    if (item->getReferenceCount() == 0)
        *field = nullptr;
    notifyWhenDrained(*item);
    return kResultOk;
}

int32_t MMSBroker::getFieldState(int32_t* state, const char* name)
{
    if (!m_initialized.load())
        return kResultNotInitialized;
    MMS::MutexLock lock(m_lock, MMS::MutexLock::kParameter);
    if (state == nullptr || name == nullptr)
        return kResultBadArgument;
    BaseMmsItem* item = nullptr;
    if (const int32_t found = findItem(name, &item); found != kResultOk)
        return found;
    *state = item->getItemState();
    return kResultOk;
}

int32_t MMSBroker::openFacade(IFacade** facade, const char* name, uint8_t subscribe, uint32_t ignoreMask,
    uint32_t mapCount, uint32_t subscriberId)
{
    if (!m_initialized.load())
        return kResultNotInitialized;
    MMS::MutexLock lock(m_lock, MMS::MutexLock::kParameter);
    if (facade == nullptr || name == nullptr)
        return kResultBadArgument;
    BaseMmsItem* item = nullptr;
    if (const int32_t found = findItem(name, &item); found != kResultOk)
        return found;
    if (item->getItemState() != LeafMmsItem::kStateRegistered)
        return kResultWrongState;
    uint16_t task = 0;
    if (!readCallingTask(&task))
        return kResultNoTaskId;
    // The key identifies the subscription in the field. Task 7 with subscriber id 0 gets key 7;
    // with id 300 it gets key 300.
    const uint32_t key = subscriberId != 0 ? subscriberId : task;

    // "Engine00/Mixing" gives a prefix length of 8, so the interceptor comes from the group
    // "Engine00". "Mixing" gives 0, and the root item is asked instead. A name that ends in its
    // first run of slashes names no field below the group.
    uint32_t prefixLength = 0;
    if (const char* slash = std::strchr(name, '/')) {
        prefixLength = static_cast<uint32_t>(slash - name);
        while (*slash == '/')
            ++slash;
        if (*slash == '\0')
            return kResultNoSuchName;
    }
    BaseMmsItem* namingItem = prefixLength == 0 ? m_root.get() : m_root->findItem(name, prefixLength);
    IFacadeInterceptor* interceptor = namingItem != nullptr ? namingItem->getInterceptor() : nullptr;

    MMS::IField* field = item->getItemField();
    if (field == nullptr)
        return kResultNoField;
    const int32_t accessMode = item->getAccessMode();
    ReadonlyFacade* made = nullptr;
    // With owner task 7 under kAccessOwnerWrites, task 7 gets the read-write facade and task 9 the
    // read-only one. An access mode outside the two constants yields no facade.
    if (accessMode == kAccessReadWrite || (accessMode == kAccessOwnerWrites && task == item->getOwnerTask()))
        made = new (std::nothrow) ReadwriteFacade(field, key, interceptor, name, prefixLength);
    else if (accessMode == kAccessOwnerWrites)
        made = new (std::nothrow) ReadonlyFacade(field, key, interceptor, name, prefixLength);
    else {
        *facade = nullptr;
        return kResultNoField;
    }
    *facade = made;
    if (made == nullptr)
        return kResultNoMemory;
    int32_t result = kResultOk;
    if (subscribe != 0) {
        result = made->subscribe(ignoreMask, mapCount, 0);
        // The reference is not counted yet, so deleting the facade is all there is to undo.
        if (result < 0) {
            delete made;
            *facade = nullptr;
            return kResultNameTaken;
        }
    }
    // Counted last, which keeps the early returns above free of any release.
    item->addReference();
    return result;
}

int32_t MMSBroker::closeFacade(IFacade** facade, const char* name)
{
    if (!m_initialized.load())
        return kResultNotInitialized;
    MMS::MutexLock lock(m_lock, MMS::MutexLock::kParameter);
    if (facade == nullptr || *facade == nullptr || name == nullptr)
        return kResultBadArgument;
    BaseMmsItem* item = nullptr;
    if (const int32_t found = findItem(name, &item); found != kResultOk)
        return found;
    uint16_t task = 0;
    if (!readCallingTask(&task))
        return kResultNoTaskId;
    // The facade must work on the very field registered under this name; otherwise the release
    // below would lower the count of the wrong item.
    const auto* opened = dynamic_cast<const ReadonlyFacade*>(*facade);
    if (opened == nullptr || opened->getFieldInterface() != item->getItemField())
        return kResultBadArgument;
    const int32_t accessMode = item->getAccessMode();
    if (accessMode != kAccessReadWrite && accessMode != kAccessOwnerWrites)
        return kResultNoField;
    // The destructor ends a live subscription. It runs before the reference is dropped, so the
    // field is still counted as in use while the facade touches it.
    delete *facade;
    *facade = nullptr;
    item->releaseReference();
    notifyWhenDrained(*item);
    return kResultOk;
}

} // namespace DeviceControl
