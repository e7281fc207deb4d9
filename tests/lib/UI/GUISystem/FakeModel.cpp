/*
 * Provides an in-memory model for GUI tests: a collection that owns parameters by path and maps
 * node paths to ids. Code under test finds a parameter by path or address, registers observers,
 * and reads or writes values. The test sets the answers through public fields, and reads back the
 * logged writes and the counters. Observers hear nothing by themselves: a write changes the value,
 * but the test has to call notify() or notifyNode().
 */
#include "FakeModel.h"

#include "ModelFramework/IModelDataObserver.h"
#include "ModelFramework/IModelNodeObserver.h"
#include "ModelFramework/ModelResult.h"

#include <algorithm>

using namespace ModelFramework;

// Outside the parentheses "address" is the member, inside it is the argument, which is then moved
// from.
FakeModelData::FakeModelData(std::string path, std::vector<uint32_t> address)
    : address(std::move(address))
    , m_path(std::move(path))
{
}

void FakeModelData::notify(int32_t reason)
{
    // Works on a copy, because an observer may add or remove registrations during the call and so
    // invalidate the iterators. An observer registered several times is called once per
    // notification.
    const auto observers = m_observers;
    for (const auto& entry : observers)
        entry.first->onModelDataChanged(this, reason);
}

int32_t FakeModelData::observerCount(IModelDataObserver* observer) const
{
    for (const auto& entry : m_observers) {
        if (entry.first == observer)
            return entry.second;
    }
    return 0;
}

int32_t FakeModelData::getType()
{
    return kTypeParameter;
}

bool FakeModelData::isWritable(uint32_t)
{
    return true;
}

uint32_t FakeModelData::getParameterInfo(int32_t* err)
{
    if (err != nullptr)
        *err = 0;
    return 0x0004;
}

const char* FakeModelData::getPath(int32_t* err)
{
    if (err != nullptr)
        *err = 0;
    return m_path.c_str();
}

uint32_t FakeModelData::getPathLength(int32_t* err)
{
    if (err != nullptr)
        *err = 0;
    // Counts the terminating zero as well: "/A" has length 3.
    return static_cast<uint32_t>(m_path.size() + 1);
}

int32_t FakeModelData::getIndexes(std::vector<uint32_t>&)
{
    return 0;
}

int32_t FakeModelData::setValue(const KVariant& newValue, uint32_t origin)
{
    // The attempt is logged even if it is then refused; a negative writeResult leaves the value as
    // it was. The origin argument goes into the log alone, and the member of that name, which
    // getValue() reports, does not change.
    writes.emplace_back(newValue, origin);
    if (writeResult >= 0)
        value = newValue;
    return writeResult;
}

namespace {
// Shared ending of the getters: it sets the code if the caller passed a place for it and hands the
// value through.
KVariant answer(const KVariant& value, int32_t* err, int32_t code = 0)
{
    if (err != nullptr)
        *err = code;
    return value;
}
} // namespace

KVariant FakeModelData::getValue(uint8_t, uint8_t* statusOut, int32_t* err)
{
    if (statusOut != nullptr)
        *statusOut = origin;
    return answer(value, err);
}

KVariant FakeModelData::getDefault(int32_t* err)
{
    return answer(defaultValue, err);
}

KVariant FakeModelData::getNominal(int32_t* err)
{
    // Without a nominal value the caller gets an empty variant together with a failure code.
    return hasNominal ? answer(nominal, err) : answer(KVariant(), err, kResultFailed);
}

KVariant FakeModelData::getMinimum(int32_t* err)
{
    return answer(minimum, err);
}

KVariant FakeModelData::getMaximum(int32_t* err)
{
    return answer(maximum, err);
}

int32_t FakeModelData::getScaling(int32_t* err)
{
    if (err != nullptr)
        *err = 0;
    return scaling;
}

KVariant FakeModelData::getStep(int32_t* err)
{
    return answer(step, err);
}

int32_t FakeModelData::getKind(int32_t* err)
{
    if (err != nullptr)
        *err = 0;
    return kind;
}

int32_t FakeModelData::addObserver(IModelDataObserver* observer)
{
    // Registrations are counted: the first returns 0, a repeated one returns 1, and the same
    // number of removals is needed to end them.
    for (auto& entry : m_observers) {
        if (entry.first == observer) {
            ++entry.second;
            return 1;
        }
    }
    m_observers.emplace_back(observer, 1);
    return 0;
}

int32_t FakeModelData::removeObserver(IModelDataObserver* observer)
{
    for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
        if (it->first == observer) {
            // The entry goes with its last registration. The loop must end right after, since
            // erase() invalidates the iterator. An unknown observer is ignored and also gives 0.
            if (--it->second == 0)
                m_observers.erase(it);
            break;
        }
    }
    return 0;
}

int32_t FakeModelData::release()
{
    // Releasing is merely counted. The object belongs to the collection and stays usable.
    ++releases;
    return 0;
}

int32_t FakeModelData::hold()
{
    ++holds;
    return 0;
}

int32_t FakeModelData::unhold()
{
    ++unholds;
    return 0;
}

// ---- FakeCollection -----------------------------------------------------------------------

FakeModelData& FakeCollection::addParameter(const std::string& path, uint32_t nodeId, uint32_t index)
{
    // Adding a path a second time destroys the earlier parameter, so pointers and references to it
    // become invalid. Other parameters keep their place when the map grows.
    auto& slot = m_parameters[path];
    slot.reset(new FakeModelData(path, { nodeId, index, 0 }));
    return *slot;
}

void FakeCollection::addNode(const std::string& path, uint32_t nodeId)
{
    m_nodes[path] = nodeId;
}

void FakeCollection::notifyNode(const std::vector<uint32_t>& address)
{
    const auto observers = m_nodeObservers;
    for (const auto& entry : observers) {
        // The first address element is the node id and alone selects the observers; they still
        // receive the full address.
        if (entry.second == address.at(0))
            entry.first->onModelNodeChanged(this, address.data(), static_cast<uint32_t>(address.size()), 1);
    }
}

FakeModelData* FakeCollection::parameter(const std::string& path)
{
    const auto found = m_parameters.find(path);
    return found != m_parameters.end() ? found->second.get() : nullptr;
}

const char* FakeCollection::getName()
{
    return "/";
}

bool FakeCollection::isIndexFreePath(const char* path, uint32_t length)
{
    // A path with an index, such as "/A:0/B", is not index-free, while "/A/B" is, unless the flat
    // switch turns the answer off for all paths.
    return !flat && path != nullptr && std::string(path, length).find(':') == std::string::npos;
}

int32_t FakeCollection::getModelData(IModelData** modelData, const uint32_t* address, uint32_t length)
{
    *modelData = nullptr;
    if (address == nullptr || length < kAddressLength)
        return kResultRefused;
    // Compares the leading kAddressLength elements and ignores further ones. The result pointer
    // was cleared above, so it stays null on failure.
    for (auto& entry : m_parameters) {
        if (entry.second->address == std::vector<uint32_t>(address, address + kAddressLength)) {
            *modelData = entry.second.get();
            return kResultOk;
        }
    }
    return kResultOutOfRange;
}

int32_t FakeCollection::getModelDataByPath(IModelData** modelData, const char* path, uint32_t length)
{
    // Counts failed lookups too, so a test can tell how often a path was resolved.
    ++pathLookups;
    *modelData = nullptr;
    FakeModelData* found = parameter(std::string(path, length));
    if (found == nullptr)
        return kResultOutOfRange;
    *modelData = found;
    return kResultOk;
}

int32_t FakeCollection::setValue(const uint32_t*, uint32_t, const KVariant&, uint32_t)
{
    // Writing through the collection fails by design of this fake; values are written through the
    // parameter object.
    return kResultFailed;
}

KVariant FakeCollection::getValue(const uint32_t*, uint32_t, uint8_t, uint8_t*, int32_t* err)
{
    if (err != nullptr)
        *err = kResultFailed;
    return KVariant();
}

uint32_t FakeCollection::getDepth(const uint32_t*, uint32_t)
{
    return 1;
}

uint32_t FakeCollection::getArraySize(const uint32_t*, uint32_t, uint32_t, int32_t*)
{
    return 0;
}

int32_t FakeCollection::setIndex(uint32_t*, uint32_t, uint32_t, uint32_t)
{
    return kResultFailed;
}

uint32_t FakeCollection::getIndex(const uint32_t*, uint32_t, uint32_t, int32_t*)
{
    return 0;
}

uint32_t FakeCollection::getAddressLength(int32_t* err)
{
    if (err != nullptr)
        *err = 0;
    return kAddressLength;
}

int32_t FakeCollection::pathToAddress(uint32_t* address, uint32_t capacity, const char* path, uint32_t length)
{
    if (address == nullptr || capacity < kAddressLength)
        return kResultTooSmall;
    // Knows just the paths given to addNode(); a parameter path is out of range here unless it was
    // added as a node too.
    const auto found = m_nodes.find(std::string(path, length));
    if (found == m_nodes.end())
        return kResultOutOfRange;
    // Clears the caller's whole buffer, not just the address length, and then puts the node id in
    // front.
    std::fill(address, address + capacity, 0u);
    address[0] = found->second;
    return kResultOk;
}

uint32_t FakeCollection::getChildCount(const char*, uint32_t, int32_t*)
{
    return 0;
}

const char* FakeCollection::getChildName(const char*, uint32_t, uint32_t, uint32_t*, int32_t*)
{
    return "";
}

uint32_t FakeCollection::getChildArraySize(const char*, uint32_t, uint32_t, int32_t*)
{
    return 0;
}

bool FakeCollection::isSameNode(const uint32_t* first, const uint32_t* second)
{
    return first != nullptr && second != nullptr && first[0] == second[0];
}

int32_t FakeCollection::addNodeObserver(IModelNodeObserver* observer, const uint32_t* address, uint32_t length)
{
    if (address == nullptr || length < kAddressLength)
        return kResultFailed;
    // Registrations are not merged here: adding the same observer twice makes notifyNode() call it
    // twice.
    m_nodeObservers.emplace_back(observer, address[0]);
    return kResultOk;
}

int32_t FakeCollection::removeNodeObserver(IModelNodeObserver* observer, const uint32_t* address, uint32_t)
{
    for (auto it = m_nodeObservers.begin(); it != m_nodeObservers.end(); ++it) {
        // Takes out one matching registration per call, by observer and node id. Finding none
        // still counts as success.
        if (it->first == observer && it->second == address[0]) {
            m_nodeObservers.erase(it);
            break;
        }
    }
    return kResultOk;
}
