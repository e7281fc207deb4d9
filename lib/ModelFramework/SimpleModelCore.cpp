/*
 * Presents the flat parameter list of an ISimpleModelAccess as a model data collection. Addresses
 * and names are first turned into a parameter index by indexOfAddress or indexOfName, and the
 * access is then asked with that index. m_slots caches at most one Private_ModelData per index,
 * without keeping it alive: the object removes itself through forgetModelData when it is deleted
 * or invalidated. Changes arrive through onParameterChanged and go on to the cached object's
 * observers. An access must be attached before lookups succeed, and detaching unbinds the cached
 * objects.
 */
#include "ModelFramework/SimpleModelCore.h"

#include "ModelFramework/ISimpleModelAccess.h"
#include "ModelFramework/ModelResult.h"
#include "ModelFramework/Private_ModelData.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <cstring>
#include <new>

namespace ModelFramework {

namespace {

constexpr const char* kReportSource = "lib/ModelFramework/SimpleModelCore";
// These numbers are passed to debugBreakReport as fixed values, so they tell the call sites apart
// and do not move when the code does.
constexpr int32_t kCreateByNameFailedLine = 124;
constexpr int32_t kCreateByAddressFailedLine = 166;
constexpr int32_t kAddNodeObserverLine = 415;
constexpr int32_t kRemoveNodeObserverLine = 428;

constexpr uint32_t kAddressLength = 1;
// Private_ModelData treats an address of fewer than 3 words as unbound, so the single index word
// is padded with zeros.
constexpr uint32_t kModelDataAddressWords = 3;
constexpr int32_t kDefaultScaling = 1;
constexpr uint32_t kReadPlain = 0;

void setError(int32_t* err, int32_t code)
{
    if (err != nullptr)
        *err = code;
}

} // namespace

SimpleModelCore::~SimpleModelCore()
{
    detachAccess();
}

// The name is copied and the slot table sized once, here; both keep that state until the access is
// detached or another is attached. A null access leaves them as they are.
void SimpleModelCore::attachAccess(ISimpleModelAccess* access)
{
    m_access = access;
    if (m_access == nullptr)
        return;
    m_access->setCallback(this);
    const char* name = m_access->getName();
    m_name = name != nullptr ? name : "";
    m_slots.resize(m_access->getCount(), nullptr);
}

// Can be called again without effect: the slots are then empty and the access is null.
void SimpleModelCore::detachAccess()
{
    // Runs while m_access and the slots are still in place, because invalidate calls back into
    // forgetModelData, which fails without an access and clears the slot.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (Private_ModelData* modelData = m_slots[i])
            modelData->invalidate();
    }
    m_slots.clear();
    if (m_access != nullptr)
        m_access->setCallback(nullptr);
    m_access = nullptr;
}

// Only the first word counts: {5, 0, 0} gives index 5. The output is written on success only.
int32_t SimpleModelCore::indexOfAddress(uint32_t* index, const uint32_t* address, uint32_t length) const
{
    if (m_access == nullptr)
        return kResultFailed;
    if (address == nullptr || length == 0)
        return kResultRefused;
    // The slot table is checked too, since the access may report another count later: with 10
    // slots and a count of 12, index 11 is refused instead of reading past the table.
    if (address[0] >= m_access->getCount() || address[0] >= m_slots.size())
        return kResultOutOfRange;
    *index = address[0];
    return kResultOk;
}

int32_t SimpleModelCore::indexOfName(uint32_t* index, const char* name, uint32_t length) const
{
    if (m_access == nullptr)
        return kResultFailed;
    if (name == nullptr || length == 0)
        return kResultRefused;
    // The path need not be null-terminated, while indexOf gets a terminated text. strnlen also
    // lets the length include the terminator, so "Gain" with length 4 or 5 finds the same
    // parameter.
    const std::string text(name, strnlen(name, length));
    uint32_t found = 0;
    if (m_access->indexOf(&found, text.c_str()) < 0 || found >= m_slots.size())
        return kResultOutOfRange;
    *index = found;
    return kResultOk;
}

// Answers the cached object or makes it on first request, so requests by address and by name share
// one object and its observers. The index must already be checked against m_slots.
int32_t SimpleModelCore::modelDataAt(IModelData** modelData, uint32_t index, int32_t failLine)
{
    if (m_slots[index] == nullptr) {
        const uint32_t address[kModelDataAddressWords] = { index, 0, 0 };
        // A failed allocation of the object gives null rather than an exception, which the check
        // below turns into kResultCannotCreate.
        m_slots[index] = new (std::nothrow) Private_ModelData(
            this, m_access->getParameterName(index), address, kModelDataAddressWords, IModelData::kTypeParameter);
        if (m_slots[index] == nullptr) {
            debugBreakReport(kReportSource, failLine);
            return kResultCannotCreate;
        }
    }
    *modelData = m_slots[index];
    return kResultOk;
}

const char* SimpleModelCore::getName()
{
    return m_name.c_str();
}

bool SimpleModelCore::isIndexFreePath(const char*, uint32_t)
{
    return false;
}

int32_t SimpleModelCore::getModelData(IModelData** modelData, const uint32_t* address, uint32_t length)
{
    if (modelData == nullptr)
        return kResultRefused;
    *modelData = nullptr;
    uint32_t index = 0;
    const int32_t result = indexOfAddress(&index, address, length);
    if (result != kResultOk)
        return result;
    return modelDataAt(modelData, index, kCreateByAddressFailedLine);
}

int32_t SimpleModelCore::getModelDataByPath(IModelData** modelData, const char* path, uint32_t length)
{
    if (modelData == nullptr)
        return kResultRefused;
    *modelData = nullptr;
    uint32_t index = 0;
    const int32_t result = indexOfName(&index, path, length);
    if (result != kResultOk)
        return result;
    return modelDataAt(modelData, index, kCreateByNameFailedLine);
}

int32_t SimpleModelCore::setValue(const uint32_t* address, uint32_t length, const KVariant& value, uint32_t origin)
{
    uint32_t index = 0;
    const int32_t result = indexOfAddress(&index, address, length);
    if (result != kResultOk)
        return result;
    // An equal value is answered with kResultOk without reaching the access, so it causes no
    // write.
    KVariant current;
    m_access->getValue(index, &current, kReadPlain);
    if (value == current)
        return kResultOk;
    return m_access->setValue(index, value, origin, true) < 0 ? kResultFailed : kResultOk;
}

KVariant SimpleModelCore::getValue(
    const uint32_t* address, uint32_t length, uint8_t clearChange, uint8_t*, int32_t* err)
{
    uint32_t index = 0;
    const int32_t result = indexOfAddress(&index, address, length);
    setError(err, result);
    KVariant value;
    if (result == kResultOk)
        m_access->getValue(index, &value, clearChange);
    return value;
}

// The list is flat: a valid address has depth 1, and 0 means that the lookup failed.
uint32_t SimpleModelCore::getDepth(const uint32_t* address, uint32_t length)
{
    uint32_t index = 0;
    return indexOfAddress(&index, address, length) == kResultOk ? 1 : 0;
}

uint32_t SimpleModelCore::getArraySize(const uint32_t* address, uint32_t length, uint32_t level, int32_t* err)
{
    uint32_t index = 0;
    int32_t result = indexOfAddress(&index, address, length);
    // The one level is level 1, with a single element; an address error takes precedence over a
    // wrong level.
    if (result == kResultOk && level != 1)
        result = kResultOutOfRange;
    setError(err, result);
    return result == kResultOk ? 1 : 0;
}

// Levels 0 and 1 both select the parameter itself. With index 2, {7, 3, 9} becomes {2, 0, 0}.
int32_t SimpleModelCore::setIndex(uint32_t* address, uint32_t length, uint32_t level, uint32_t index)
{
    if (m_access == nullptr)
        return kResultFailed;
    if (address == nullptr)
        return kResultRefused;
    if (length == 0 || level > 1 || index >= m_access->getCount())
        return kResultOutOfRange;
    std::memset(address, 0, length * sizeof(uint32_t));
    address[0] = index;
    return kResultOk;
}

// A failed lookup also returns 0, which is a valid index, so the caller needs err to tell them
// apart.
uint32_t SimpleModelCore::getIndex(const uint32_t* address, uint32_t length, uint32_t level, int32_t* err)
{
    uint32_t index = 0;
    int32_t result = indexOfAddress(&index, address, length);
    if (result == kResultOk && level > 1)
        result = kResultOutOfRange;
    setError(err, result);
    return result == kResultOk ? index : 0;
}

uint32_t SimpleModelCore::getAddressLength(int32_t* err)
{
    setError(err, kResultOk);
    return kAddressLength;
}

int32_t SimpleModelCore::pathToAddress(uint32_t* address, uint32_t capacity, const char* path, uint32_t length)
{
    if (m_access == nullptr)
        return kResultFailed;
    if (address == nullptr || capacity == 0)
        return kResultRefused;
    // Cleared before the lookup, so an unknown name leaves zeros, which look like the address of
    // parameter 0; the result code decides.
    std::memset(address, 0, capacity * sizeof(uint32_t));
    uint32_t index = 0;
    const int32_t result = indexOfName(&index, path, length);
    if (result == kResultOk)
        address[0] = index;
    return result;
}

// A known parameter name counts as having one child, and getChildName answers the parameter's own
// name for it.
uint32_t SimpleModelCore::getChildCount(const char* path, uint32_t length, int32_t* err)
{
    uint32_t index = 0;
    const int32_t result = indexOfName(&index, path, length);
    setError(err, result);
    return result == kResultOk ? 1 : 0;
}

const char* SimpleModelCore::getChildName(
    const char* path, uint32_t length, uint32_t childNumber, uint32_t* nameLength, int32_t* err)
{
    uint32_t index = 0;
    int32_t result = indexOfName(&index, path, length);
    if (result == kResultOk && childNumber != 0)
        result = kResultOutOfRange;
    setError(err, result);
    // Cleared only after the lookup has copied the path, so the path may be the pointer returned
    // by the previous call. That pointer is otherwise good only until the next call, which
    // rewrites m_childName.
    m_childName.clear();
    if (result == kResultOk) {
        const char* name = m_access->getParameterName(index);
        m_childName = name != nullptr ? name : "";
    }
    // The length includes the terminating null, so "Gain" gives 5; a failure gives 0 and an empty
    // text, not a null pointer.
    if (nameLength != nullptr)
        *nameLength = result == kResultOk ? static_cast<uint32_t>(m_childName.size() + 1) : 0;
    return m_childName.c_str();
}

uint32_t SimpleModelCore::getChildArraySize(const char* path, uint32_t length, uint32_t childNumber, int32_t* err)
{
    uint32_t index = 0;
    int32_t result = indexOfName(&index, path, length);
    if (result == kResultOk && childNumber != 0)
        result = kResultOutOfRange;
    setError(err, result);
    return result == kResultOk ? 1 : 0;
}

// Compares the first word alone, as the padding words carry no meaning here; each pointer must
// lead to at least one word.
bool SimpleModelCore::isSameNode(const uint32_t* first, const uint32_t* second)
{
    return m_access != nullptr && first != nullptr && second != nullptr && first[0] == second[0];
}

// No node observers are kept: the call is reported and still answers kResultOk.
int32_t SimpleModelCore::addNodeObserver(IModelNodeObserver*, const uint32_t*, uint32_t)
{
    debugBreakReport(kReportSource, kAddNodeObserverLine);
    return kResultOk;
}

int32_t SimpleModelCore::removeNodeObserver(IModelNodeObserver*, const uint32_t*, uint32_t)
{
    debugBreakReport(kReportSource, kRemoveNodeObserverLine);
    return kResultOk;
}

uint32_t SimpleModelCore::getParameterInfo(const uint32_t* address, uint32_t length, int32_t* err)
{
    uint32_t index = 0;
    const int32_t result = indexOfAddress(&index, address, length);
    setError(err, result);
    return result == kResultOk ? m_access->getParameterType(index) : 0;
}

// Shared path of the five attribute getters, which differ only in the access method they pass as a
// member pointer.
KVariant SimpleModelCore::readAttribute(const uint32_t* address, uint32_t length, int32_t* err, AccessRead read)
{
    uint32_t index = 0;
    int32_t result = indexOfAddress(&index, address, length);
    KVariant value;
    if (result == kResultOk && (m_access->*read)(index, &value) < 0) {
        result = kResultFailed;
        // The access may have filled in something before it failed; the caller gets an empty value
        // with kResultFailed.
        value.clear();
    }
    setError(err, result);
    return value;
}

KVariant SimpleModelCore::getDefault(const uint32_t* address, uint32_t length, int32_t* err)
{
    return readAttribute(address, length, err, &ISimpleModelAccess::getDefault);
}

KVariant SimpleModelCore::getNominal(const uint32_t* address, uint32_t length, int32_t* err)
{
    return readAttribute(address, length, err, &ISimpleModelAccess::getNominal);
}

KVariant SimpleModelCore::getMinimum(const uint32_t* address, uint32_t length, int32_t* err)
{
    return readAttribute(address, length, err, &ISimpleModelAccess::getMinimum);
}

KVariant SimpleModelCore::getMaximum(const uint32_t* address, uint32_t length, int32_t* err)
{
    return readAttribute(address, length, err, &ISimpleModelAccess::getMaximum);
}

KVariant SimpleModelCore::getStep(const uint32_t* address, uint32_t length, int32_t* err)
{
    return readAttribute(address, length, err, &ISimpleModelAccess::getStep);
}

// A failing access is not an error here: err stays kResultOk and the scaling is 1. A failed lookup
// also returns 1, but with its code in err.
int32_t SimpleModelCore::getScaling(const uint32_t* address, uint32_t length, int32_t* err)
{
    uint32_t index = 0;
    const int32_t result = indexOfAddress(&index, address, length);
    setError(err, result);
    int32_t scaling = kDefaultScaling;
    if (result == kResultOk && m_access->getScaling(index, &scaling) < 0)
        scaling = kDefaultScaling;
    return scaling;
}

int32_t SimpleModelCore::getKind(const uint32_t* address, uint32_t length, int32_t* err)
{
    uint32_t index = 0;
    const int32_t result = indexOfAddress(&index, address, length);
    setError(err, result);
    int32_t kind = 0;
    // As with the scaling, an access failure falls back to the default and leaves err at the
    // lookup result.
    if (result == kResultOk && m_access->getKind(index, &kind) < 0)
        kind = 0;
    return kind;
}

int32_t SimpleModelCore::forgetModelData(const uint32_t* address, uint32_t length, IModelData* modelData)
{
    if (m_access == nullptr || modelData == nullptr)
        return kResultFailed;
    uint32_t index = 0;
    const int32_t result = indexOfAddress(&index, address, length);
    if (result != kResultOk)
        return result;
    // The slot is cleared only if it still holds this very object, so a late call from an old one
    // cannot drop its successor. Nothing is deleted here; deletion is left to release.
    if (m_slots[index] == modelData)
        m_slots[index] = nullptr;
    return kResultOk;
}

int32_t SimpleModelCore::onParameterChanged(uint32_t index)
{
    if (m_access == nullptr)
        return kResultFailed;
    if (index >= m_access->getCount() || index >= m_slots.size())
        return kResultOutOfRange;
    // An empty slot means that no model data exists for the parameter, so there is nobody to tell.
    // The local pointer is used throughout, as a callback may change the slots.
    if (Private_ModelData* modelData = m_slots[index]) {
        modelData->notifyObservers(kReasonValueChanged);
        // Release does nothing during the pass, so an object whose last observer left in a
        // callback is deleted here. One that was handed out but is neither held nor observed also
        // goes at this point.
        modelData->release();
    }
    return kResultOk;
}

} // namespace ModelFramework
