/*
 * Stands between a client and the core for a single address. Value queries pass queryBlocker and
 * then go to the core with the stored address; writes also pass the user level check. Observers,
 * the hold count and the notifying flag together decide whether release may delete the object. The
 * core pointer marks a live binding: invalidate tells the observers, has the core forget the
 * object and clears the pointer, after which value queries and writes answer kResultUnbound while
 * the path stays readable.
 */
#include "ModelFramework/Private_ModelData.h"

#include "ModelFramework/IModelDataObserver.h"
#include "ModelFramework/IPrivate_ModelDataInterface.h"
#include "ModelFramework/ModelResult.h"
#include "ModelFramework/UserLevelCheck.h"
#include "klib/KVariant.h"

namespace ModelFramework {

namespace {

constexpr uint32_t kMinimumAddressWords = 3;
constexpr size_t kInitialObserverSlots = 4;

void setError(int32_t* err, int32_t code)
{
    if (err != nullptr)
        *err = code;
}

// The text between the first '/' of the path and the next one ("/Mixing/DCA:0" gives "Mixing").
std::string rootNameOf(const std::string& path)
{
    const size_t first = path.find('/');
    if (path.size() < 2 || first == std::string::npos)
        return {};
    // The name needs a closing '/': "/Mixing" alone gives an empty text, and isWritable then
    // passes a null root name.
    const size_t second = path.find('/', first + 1);
    if (second == std::string::npos)
        return {};
    return path.substr(first + 1, second - first - 1);
}

} // namespace

// The root name is computed from m_path, so m_path must stay declared before m_rootName in the
// class.
Private_ModelData::Private_ModelData(
    IPrivate_ModelDataInterface* core, const char* path, const uint32_t* address, uint32_t addressLength, int32_t type)
    : m_type(type)
    , m_path(path != nullptr ? path : "")
    , m_rootName(rootNameOf(m_path))
    , m_core(core)
    , m_observers(kInitialObserverSlots)
{
    if (address != nullptr)
        m_address.assign(address, address + addressLength);
    // A null address leaves m_address empty and therefore ends up unbound here as well.
    if (m_address.size() < kMinimumAddressWords)
        m_type = kTypeUnbound;
    if (m_type == kTypeUnbound)
        m_core = nullptr;
}

// After invalidate the core pointer is null, so the core is not told a second time.
Private_ModelData::~Private_ModelData()
{
    if (m_core != nullptr)
        m_core->forgetModelData(m_address.data(), static_cast<uint32_t>(m_address.size()), this);
}

int32_t Private_ModelData::getType()
{
    return m_type;
}

bool Private_ModelData::isWritable(uint32_t origin)
{
    return checkUserLevelForModelData(m_rootName.empty() ? nullptr : m_rootName.c_str(), m_address, origin);
}

// The collection test comes first, so a collection node answers kResultWrongKind whether or not it
// has a core.
int32_t Private_ModelData::queryBlocker() const
{
    if (m_type == kTypeCollection)
        return kResultWrongKind;
    if (m_core == nullptr)
        return kResultUnbound;
    return kResultOk;
}

uint32_t Private_ModelData::getParameterInfo(int32_t* err)
{
    const int32_t blocker = queryBlocker();
    setError(err, blocker);
    if (blocker != kResultOk)
        return 0;
    return m_core->getParameterInfo(m_address.data(), static_cast<uint32_t>(m_address.size()), err);
}

const char* Private_ModelData::getPath(int32_t* err)
{
    setError(err, m_core != nullptr ? kResultOk : kResultUnbound);
    return m_path.c_str();
}

// Counts the terminating null: a path of 4 characters answers 5.
uint32_t Private_ModelData::getPathLength(int32_t* err)
{
    setError(err, m_core != nullptr ? kResultOk : kResultUnbound);
    return static_cast<uint32_t>(m_path.size() + 1);
}

// Reads the number behind each ':' up to the next '/' or the end of the path. "/A:12/B:3" appends
// 12 and 3; a ':' without digits appends 0. The vector is appended to, not cleared.
int32_t Private_ModelData::getIndexes(std::vector<uint32_t>& indexes)
{
    bool open = false;
    uint32_t number = 0;
    for (const char c : m_path) {
        if (c == ':') {
            open = true;
            number = 0;
        } else if (c == '/') {
            if (open)
                indexes.push_back(number);
            open = false;
        } else if (open && c >= '0' && c <= '9') {
            number = number * 10 + static_cast<uint32_t>(c - '0');
        }
    }
    // An index in the last path component has no '/' behind it and is stored here.
    if (open)
        indexes.push_back(number);
    return kResultOk;
}

int32_t Private_ModelData::setValue(const KVariant& value, uint32_t origin)
{
    if (m_core == nullptr)
        return kResultUnbound;
    if (m_type == kTypeReadOnly)
        return kResultRefused;
    if (m_type == kTypeCollection)
        return kResultWrongKind;
    const uint32_t length = static_cast<uint32_t>(m_address.size());
    if (isWritable(origin))
        return m_core->setValue(m_address.data(), length, value, origin);
    int32_t err = kResultOk;
    // Read with clearChange 0, only to find out whether the refused write would have changed
    // anything; writing the present value is refused without a report.
    const KVariant current = m_core->getValue(m_address.data(), length, 0, nullptr, &err);
    if (value != current)
        reportPermissionDenied();
    return kResultRefused;
}

KVariant Private_ModelData::getValue(uint8_t clearChange, uint8_t* statusOut, int32_t* err)
{
    const int32_t blocker = queryBlocker();
    setError(err, blocker);
    if (blocker != kResultOk)
        return KVariant();
    return m_core->getValue(m_address.data(), static_cast<uint32_t>(m_address.size()), clearChange, statusOut, err);
}

KVariant Private_ModelData::getDefault(int32_t* err)
{
    const int32_t blocker = queryBlocker();
    setError(err, blocker);
    if (blocker != kResultOk)
        return KVariant();
    return m_core->getDefault(m_address.data(), static_cast<uint32_t>(m_address.size()), err);
}

KVariant Private_ModelData::getNominal(int32_t* err)
{
    const int32_t blocker = queryBlocker();
    setError(err, blocker);
    if (blocker != kResultOk)
        return KVariant();
    return m_core->getNominal(m_address.data(), static_cast<uint32_t>(m_address.size()), err);
}

KVariant Private_ModelData::getMinimum(int32_t* err)
{
    const int32_t blocker = queryBlocker();
    setError(err, blocker);
    if (blocker != kResultOk)
        return KVariant();
    return m_core->getMinimum(m_address.data(), static_cast<uint32_t>(m_address.size()), err);
}

KVariant Private_ModelData::getMaximum(int32_t* err)
{
    const int32_t blocker = queryBlocker();
    setError(err, blocker);
    if (blocker != kResultOk)
        return KVariant();
    return m_core->getMaximum(m_address.data(), static_cast<uint32_t>(m_address.size()), err);
}

int32_t Private_ModelData::getScaling(int32_t* err)
{
    const int32_t blocker = queryBlocker();
    setError(err, blocker);
    if (blocker != kResultOk)
        return 0;
    return m_core->getScaling(m_address.data(), static_cast<uint32_t>(m_address.size()), err);
}

KVariant Private_ModelData::getStep(int32_t* err)
{
    const int32_t blocker = queryBlocker();
    setError(err, blocker);
    if (blocker != kResultOk)
        return KVariant();
    return m_core->getStep(m_address.data(), static_cast<uint32_t>(m_address.size()), err);
}

int32_t Private_ModelData::getKind(int32_t* err)
{
    const int32_t blocker = queryBlocker();
    setError(err, blocker);
    if (blocker != kResultOk)
        return 0;
    return m_core->getKind(m_address.data(), static_cast<uint32_t>(m_address.size()), err);
}

// Repeats are counted: an observer added twice must be removed twice before its slot is free.
int32_t Private_ModelData::addObserver(IModelDataObserver* observer)
{
    return m_observers.add(observer, true);
}

// Does not delete the object, even when the last observer goes; that takes a later release.
int32_t Private_ModelData::removeObserver(IModelDataObserver* observer)
{
    m_observers.remove(observer);
    return kResultOk;
}

// May delete the object, so a caller must not use its pointer afterwards unless it holds or
// observes the object.
int32_t Private_ModelData::release()
{
    if (m_holdCount == 0 && !m_notifying && m_observers.isEmpty())
        delete this;
    return kResultOk;
}

int32_t Private_ModelData::hold()
{
    ++m_holdCount;
    return kResultOk;
}

// Stops at 0 and leaves deletion to release.
int32_t Private_ModelData::unhold()
{
    if (m_holdCount > 0)
        --m_holdCount;
    return kResultOk;
}

void Private_ModelData::notifyObservers(int32_t reason)
{
    // Callbacks may start a nested pass. Only the outermost one resets the flag, so a release from
    // inside a callback cannot delete the object while an outer pass still uses it.
    const bool outerPass = !m_notifying;
    m_notifying = true;
    m_observers.notifyAll([this, reason](IModelDataObserver* observer) { observer->onModelDataChanged(this, reason); });
    if (outerPass)
        m_notifying = false;
}

int32_t Private_ModelData::invalidate()
{
    if (m_core == nullptr)
        return kResultFailed;
    // Set before the pass, so observers asking for the type already see kTypeUnbound. The core
    // pointer stays set until the pass is over, so value reads from the callbacks still reach the
    // core.
    m_type = kTypeUnbound;
    notifyObservers(kReasonBindingLost);
    m_core->forgetModelData(m_address.data(), static_cast<uint32_t>(m_address.size()), this);
    // Cleared before release, because the destructor would otherwise call the core again.
    m_core = nullptr;
    // Deletes the object when nobody holds or observes it; otherwise it lives on unbound until a
    // later release.
    return release();
}

} // namespace ModelFramework
