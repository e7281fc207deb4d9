/*
 * Joins several model-data collections, here called cores, under one root by giving each a named
 * entry. An address is the entry number followed by the core's own address, and a path is the
 * entry's name followed by the core's own path; a call strips that first part, forwards the rest
 * and passes on the core's answer. Observers are kept here under the full address while this
 * object registers itself with the core, and a report coming back gets its entry number put in
 * front again. A name must be added before a core can be bound to it. Cores are not owned, so one
 * must be removed here before it is destroyed.
 */
#include "ModelFramework/ModelCoreCollection.h"

#include "ModelFramework/ModelResult.h"
#include "klib/KVariant.h"

#include <cstring>

namespace ModelFramework {

namespace {

// Callers may pass no err pointer, so error codes are written through this helper.
void setError(int32_t* err, int32_t code)
{
    if (err != nullptr)
        *err = code;
}

} // namespace

// Withdraws this object from the cores still bound; otherwise they would keep a pointer to a
// destroyed observer.
ModelCoreCollection::~ModelCoreCollection()
{
    for (uint32_t entry = 0; entry < m_entries.size(); ++entry) {
        if (m_entries[entry].core != nullptr)
            stopObserving(entry);
    }
}

// ---- entries ------------------------------------------------------------------------------------

int32_t ModelCoreCollection::addName(const char* name)
{
    if (name == nullptr)
        return kResultRefused;
    // Names are unique because both path lookup and binding find an entry by its name alone.
    for (const Entry& entry : m_entries) {
        if (entry.name == name)
            return kResultFailed;
    }
    // The position in the vector is the entry number used in addresses, so appending leaves
    // existing addresses valid. The entry stays unbound until addModelCore fills it.
    m_entries.push_back(Entry { nullptr, name });
    return kResultOk;
}

// Binds a core to a name registered earlier. An unknown name, an entry that already has a core and
// a null core all answer kResultFailed; a bound core is not replaced.
int32_t ModelCoreCollection::addModelCore(IModelDataCollection* core, const char* name)
{
    if (name == nullptr)
        return kResultRefused;
    for (uint32_t entry = 0; entry < m_entries.size(); ++entry) {
        if (m_entries[entry].name != name)
            continue;
        if (m_entries[entry].core != nullptr || core == nullptr)
            return kResultFailed;
        m_entries[entry].core = core;
        // One extra word holds the entry number: a core with addresses of 9 words needs 10 here.
        // The largest need among the cores is kept, and removing a core does not lower it.
        const uint32_t coreLength = core->getAddressLength(nullptr) + 1;
        if (coreLength > m_addressLength)
            m_addressLength = coreLength;
        // Comes after the length update, because the address built for the observers is
        // m_addressLength words long.
        tellEntryRootObservers(entry, kReasonBindingLost);
        return kResultOk;
    }
    return kResultFailed;
}

int32_t ModelCoreCollection::removeModelCore(IModelDataCollection* core)
{
    // Unbound entries hold null, so without the null test a null argument would match the first of
    // them.
    for (uint32_t entry = 0; entry < m_entries.size(); ++entry) {
        if (core == nullptr || m_entries[entry].core != core)
            continue;
        // The order matters: observers are told while they are still registered, then the
        // registrations are withdrawn, which needs the core pointer, and only then is the pointer
        // cleared. The name remains, so another core can be bound to the entry.
        tellEntryRootObservers(entry, kReasonBindingLost);
        stopObserving(entry);
        m_entries[entry].core = nullptr;
        return kResultOk;
    }
    return kResultUnbound;
}

// Ends all observation below one entry, both in the core and in the local registry. The first word
// of a key is the entry number, which the core does not know, so it is skipped: key {2, 1, 7}
// reaches the core as {1, 7}.
void ModelCoreCollection::stopObserving(uint32_t entry)
{
    IModelDataCollection* core = m_entries[entry].core;
    for (const NodeObserverRegistry::Key& key : m_nodeObservers.keysStartingWith(entry)) {
        if (core != nullptr)
            core->removeNodeObserver(this, key.data() + 1, static_cast<uint32_t>(key.size() - 1));
        m_nodeObservers.drop(key);
    }
}

// Sorts a path into the collection itself, an entry's name, something below an entry, or nowhere.
// With an entry "/A", the path "/A/B:0" gives that entry and the rest "B:0", while "/A" and "/A/"
// give just the entry. Entries are tried in order and the first match wins, which matters when one
// name is a leading part of another.
ModelCoreCollection::PathTarget ModelCoreCollection::findPath(const char* path, uint32_t length) const
{
    PathTarget target;
    if (path == nullptr)
        return target;
    // The length is an upper limit; an earlier terminating zero ends the path, and without one no
    // more than length characters are read.
    const std::string text(path, strnlen(path, length));
    if (text.empty() || text == "/") {
        target.kind = PathTarget::Itself;
        return target;
    }
    for (uint32_t entry = 0; entry < m_entries.size(); ++entry) {
        const std::string& name = m_entries[entry].name;
        // An empty name would match the start of every path, so such an entry cannot be reached by
        // path.
        if (name.empty() || text.compare(0, name.size(), name) != 0)
            continue;
        // The name must end at a path boundary, or "/AB" would be taken for the entry "/A".
        if (text.size() != name.size() && text[name.size()] != '/')
            continue;
        target.entry = entry;
        // All slashes after the name are skipped, so the rest handed to a core has no leading
        // slash.
        const size_t relative = text.find_first_not_of('/', name.size());
        target.rest = relative == std::string::npos ? std::string() : text.substr(relative);
        target.kind = target.rest.empty() ? PathTarget::EntryName : PathTarget::BelowEntry;
        return target;
    }
    return target;
}

// Common check for calls that take an address. On kResultOk the core is not null and at least one
// word follows the entry number, so callers can pass address + 1 and length - 1 on.
int32_t ModelCoreCollection::coreOf(const uint32_t* address, uint32_t length, IModelDataCollection** core) const
{
    if (address == nullptr)
        return kResultRefused;
    if (length <= 1)
        return kResultUnbound;
    if (address[0] >= m_entries.size())
        return kResultOutOfRange;
    *core = m_entries[address[0]].core;
    return *core != nullptr ? kResultOk : kResultUnbound;
}

// ---- model data and values ----------------------------------------------------------------------

const char* ModelCoreCollection::getName()
{
    return "/";
}

bool ModelCoreCollection::isIndexFreePath(const char* path, uint32_t length)
{
    return path != nullptr && std::memchr(path, ':', strnlen(path, length)) == nullptr;
}

int32_t ModelCoreCollection::getModelData(IModelData** modelData, const uint32_t* address, uint32_t length)
{
    // The collection itself has no model data. This is tested first because coreOf would read the
    // word as an entry number.
    if (address != nullptr && length > 1 && address[0] == kCollectionItself)
        return kResultWrongKind;
    IModelDataCollection* core = nullptr;
    const int32_t result = coreOf(address, length, &core);
    if (result != kResultOk)
        return result;
    return core->getModelData(modelData, address + 1, length - 1);
}

int32_t ModelCoreCollection::getModelDataByPath(IModelData** modelData, const char* path, uint32_t length)
{
    const PathTarget target = findPath(path, length);
    switch (target.kind) {
    case PathTarget::Nowhere:
        return kResultOutOfRange;
    case PathTarget::Itself:
    case PathTarget::EntryName:
        return kResultWrongKind;
    case PathTarget::BelowEntry:
        break;
    }
    IModelDataCollection* core = m_entries[target.entry].core;
    if (core == nullptr)
        return kResultUnbound;
    return core->getModelDataByPath(modelData, target.rest.c_str(), static_cast<uint32_t>(target.rest.size()));
}

int32_t ModelCoreCollection::setValue(const uint32_t* address, uint32_t length, const KVariant& value, uint32_t origin)
{
    IModelDataCollection* core = nullptr;
    const int32_t result = coreOf(address, length, &core);
    if (result != kResultOk)
        return result;
    return core->setValue(address + 1, length - 1, value, origin);
}

KVariant ModelCoreCollection::getValue(
    const uint32_t* address, uint32_t length, uint8_t clearChange, uint8_t* statusOut, int32_t* err)
{
    IModelDataCollection* core = nullptr;
    const int32_t result = coreOf(address, length, &core);
    if (result != kResultOk) {
        // On this path statusOut is left unwritten, so the caller must look at err first.
        setError(err, result);
        return KVariant();
    }
    return core->getValue(address + 1, length - 1, clearChange, statusOut, err);
}

// ---- addresses ----------------------------------------------------------------------------------

uint32_t ModelCoreCollection::getDepth(const uint32_t* address, uint32_t length)
{
    IModelDataCollection* core = nullptr;
    // There is no error output here, so a failed lookup and a depth of 0 look the same to the
    // caller.
    if (coreOf(address, length, &core) != kResultOk)
        return 0;
    return core->getDepth(address + 1, length - 1);
}

uint32_t ModelCoreCollection::getArraySize(const uint32_t* address, uint32_t length, uint32_t level, int32_t* err)
{
    IModelDataCollection* core = nullptr;
    const int32_t result = coreOf(address, length, &core);
    if (result != kResultOk) {
        setError(err, result);
        return 0;
    }
    return core->getArraySize(address + 1, length - 1, level, err);
}

int32_t ModelCoreCollection::setIndex(uint32_t* address, uint32_t length, uint32_t level, uint32_t index)
{
    IModelDataCollection* core = nullptr;
    const int32_t result = coreOf(address, length, &core);
    if (result != kResultOk)
        return result;
    // The word after the entry number is the core's depth. At 0 the address means the core's root,
    // which has no level to carry an index.
    if (address[1] == 0)
        return kResultWrongKind;
    return core->setIndex(address + 1, length - 1, level, index);
}

uint32_t ModelCoreCollection::getIndex(const uint32_t* address, uint32_t length, uint32_t level, int32_t* err)
{
    IModelDataCollection* core = nullptr;
    const int32_t result = coreOf(address, length, &core);
    if (result != kResultOk) {
        setError(err, result);
        return 0;
    }
    return core->getIndex(address + 1, length - 1, level, err);
}

// Gives the word count that fits an address of any core bound so far, including the entry number.
uint32_t ModelCoreCollection::getAddressLength(int32_t* err)
{
    setError(err, kResultOk);
    return m_addressLength;
}

int32_t ModelCoreCollection::pathToAddress(uint32_t* address, uint32_t capacity, const char* path, uint32_t length)
{
    if (address == nullptr)
        return kResultRefused;
    if (capacity <= 1)
        return kResultTooSmall;
    const PathTarget target = findPath(path, length);
    if (target.kind == PathTarget::Nowhere)
        return kResultOutOfRange;
    // Clearing comes after the path lookup, so an unknown path leaves the caller's buffer
    // untouched. The zeros also supply depth 0, so a bare entry name becomes {entry, 0, ...}, the
    // root of its core, even while no core is bound.
    std::memset(address, 0, capacity * sizeof(uint32_t));
    address[0] = target.kind == PathTarget::Itself ? kCollectionItself : target.entry;
    if (target.kind != PathTarget::BelowEntry)
        return kResultOk;
    IModelDataCollection* core = m_entries[target.entry].core;
    if (core == nullptr)
        return kResultUnbound;
    return core->pathToAddress(
        address + 1, capacity - 1, target.rest.c_str(), static_cast<uint32_t>(target.rest.size()));
}

// Takes no lengths, so both addresses must be complete. The cores are compared, not the entry
// numbers, and the core then judges the remaining words.
bool ModelCoreCollection::isSameNode(const uint32_t* first, const uint32_t* second)
{
    if (first == nullptr || second == nullptr || first[0] >= m_entries.size() || second[0] >= m_entries.size())
        return false;
    IModelDataCollection* core = m_entries[first[0]].core;
    return core != nullptr && core == m_entries[second[0]].core && core->isSameNode(first + 1, second + 1);
}

// ---- tree questions -----------------------------------------------------------------------------

uint32_t ModelCoreCollection::getChildCount(const char* path, uint32_t length, int32_t* err)
{
    const PathTarget target = findPath(path, length);
    if (target.kind == PathTarget::Itself) {
        setError(err, kResultOk);
        // Entries without a core are counted too, matching the numbering getChildName uses.
        return static_cast<uint32_t>(m_entries.size());
    }
    if (target.kind == PathTarget::Nowhere) {
        setError(err, kResultOutOfRange);
        return 0;
    }
    IModelDataCollection* core = m_entries[target.entry].core;
    if (core == nullptr) {
        setError(err, kResultUnbound);
        return 0;
    }
    // For a bare entry name the rest is empty, so the core is asked about the empty path.
    return core->getChildCount(target.rest.c_str(), static_cast<uint32_t>(target.rest.size()), err);
}

const char* ModelCoreCollection::getChildName(
    const char* path, uint32_t length, uint32_t childNumber, uint32_t* nameLength, int32_t* err)
{
    const PathTarget target = findPath(path, length);
    int32_t result = kResultOk;
    // The returned text lives in this member and is valid until the next call. Failures found here
    // return an empty string, not null.
    m_childName.clear();
    if (target.kind == PathTarget::Itself) {
        if (childNumber < m_entries.size())
            m_childName = m_entries[childNumber].name;
        else
            result = kResultOutOfRange;
    } else if (target.kind == PathTarget::Nowhere) {
        result = kResultOutOfRange;
    } else if (IModelDataCollection* core = m_entries[target.entry].core) {
        // The core supplies the text, nameLength and err itself, so the code below is skipped.
        return core->getChildName(
            target.rest.c_str(), static_cast<uint32_t>(target.rest.size()), childNumber, nameLength, err);
    } else {
        result = kResultUnbound;
    }
    setError(err, result);
    // The length includes the terminating zero: a name of 5 characters reports 6.
    if (nameLength != nullptr)
        *nameLength = result == kResultOk ? static_cast<uint32_t>(m_childName.size() + 1) : 0;
    return m_childName.c_str();
}

uint32_t ModelCoreCollection::getChildArraySize(const char* path, uint32_t length, uint32_t childNumber, int32_t* err)
{
    const PathTarget target = findPath(path, length);
    if (target.kind == PathTarget::Itself || target.kind == PathTarget::Nowhere) {
        setError(err, target.kind == PathTarget::Itself ? kResultWrongKind : kResultOutOfRange);
        return 0;
    }
    IModelDataCollection* core = m_entries[target.entry].core;
    if (core == nullptr) {
        setError(err, kResultUnbound);
        return 0;
    }
    return core->getChildArraySize(target.rest.c_str(), static_cast<uint32_t>(target.rest.size()), childNumber, err);
}

// ---- node observers -----------------------------------------------------------------------------

NodeObserverRegistry::Key ModelCoreCollection::keyOf(const uint32_t* address)
{
    // The key is the entry number, the depth and that many node ids, without the element indexes:
    // {3, 2, 5, 9, 0, 1} gives {3, 2, 5, 9}. Observers therefore follow a node across its
    // elements. The address must hold address[1] + 2 words, which callers check first.
    return NodeObserverRegistry::Key(address, address + address[1] + 2);
}

int32_t ModelCoreCollection::addNodeObserver(IModelNodeObserver* observer, const uint32_t* address, uint32_t length)
{
    if (address == nullptr)
        return kResultRefused;
    if (length < 2)
        return kResultUnbound;
    // Observers of the collection itself are kept only here, with no core involved, and depth 0 is
    // the only one accepted.
    if (address[0] == kCollectionItself) {
        if (address[1] != 0)
            return kResultOutOfRange;
        m_nodeObservers.add(keyOf(address), observer);
        return kResultOk;
    }
    if (address[0] >= m_entries.size() || address[1] + 2 > length)
        return kResultOutOfRange;
    IModelDataCollection* core = m_entries[address[0]].core;
    if (core == nullptr)
        return kResultUnbound;
    // The core is asked first, so a refusal leaves no local observer that would never be told
    // anything.
    const int32_t result = core->addNodeObserver(this, address + 1, length - 1);
    if (result < 0)
        return result;
    m_nodeObservers.add(keyOf(address), observer);
    return kResultOk;
}

int32_t ModelCoreCollection::removeNodeObserver(IModelNodeObserver* observer, const uint32_t* address, uint32_t length)
{
    if (address == nullptr)
        return kResultRefused;
    if (length < 2)
        return kResultUnbound;
    if (address[0] == kCollectionItself) {
        if (address[1] != 0)
            return kResultOutOfRange;
        m_nodeObservers.remove(keyOf(address), observer);
        return kResultOk;
    }
    if (address[0] >= m_entries.size() || address[1] + 2 > length)
        return kResultOutOfRange;
    IModelDataCollection* core = m_entries[address[0]].core;
    if (core == nullptr)
        return kResultUnbound;
    // This object leaves the core only when the registry's remove answers true; otherwise it stays
    // registered there and reports keep arriving.
    if (m_nodeObservers.remove(keyOf(address), observer))
        core->removeNodeObserver(this, address + 1, length - 1);
    return kResultOk;
}

// Receives a core's report and passes it on in this collection's terms: {1, 7, 0} from the core at
// entry 2 becomes {2, 1, 7, 0}. Reports from a source that is not bound are dropped.
void ModelCoreCollection::onModelNodeChanged(
    IModelDataCollection* source, const uint32_t* address, uint32_t addressLength, int32_t reason)
{
    if (source == this || address == nullptr)
        return;
    for (uint32_t entry = 0; entry < m_entries.size(); ++entry) {
        if (m_entries[entry].core != source)
            continue;
        std::vector<uint32_t> prefixed(address, address + addressLength);
        prefixed.insert(prefixed.begin(), entry);
        tell(prefixed.data(), static_cast<uint32_t>(prefixed.size()), reason);
        return;
    }
}

// The zeros after the entry number mean depth 0, so this reaches observers of the core's root and
// not those of deeper nodes. It needs m_addressLength to be at least 1, which holds once a core
// has been added.
void ModelCoreCollection::tellEntryRootObservers(uint32_t entry, int32_t reason)
{
    std::vector<uint32_t> address(m_addressLength, 0);
    address[0] = entry;
    tell(address.data(), static_cast<uint32_t>(address.size()), reason);
}

void ModelCoreCollection::tell(const uint32_t* address, uint32_t length, int32_t reason)
{
    // Keeps keyOf from reading past the end when the depth claims more ids than the address holds.
    if (length < 2 || address[1] + 2 > length)
        return;
    // The key only selects the observers; they receive the full address with its element indexes.
    // The callers' address buffers are temporary, so an observer must copy what it wants to keep.
    m_nodeObservers.notify(keyOf(address), [this, address, length, reason](IModelNodeObserver* observer) {
        observer->onModelNodeChanged(this, address, length, reason);
    });
}

} // namespace ModelFramework
