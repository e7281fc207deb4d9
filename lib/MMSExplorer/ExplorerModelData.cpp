/*
 * Stands between one framework model data and the explorer's observers, forwarding queries one way
 * and change notices the other. The constructor registers with the model data and the destructor
 * deregisters, so notices arrive for as long as the object lives. Value queries and writes pass
 * straight through and report kExplorerFailed when there is no model data. While a notice is being
 * handed out, m_notifying makes removeObserver and release hold back, which protects the list and
 * the object during the walk.
 */
#include "MMSExplorer/ExplorerModelData.h"

#include "MMSExplorer/ExplorerTypes.h"
#include "MMSExplorer/IExplorerModelDataObserver.h"
#include "ModelFramework/IModelData.h"
#include "klib/KVariant.h"

#include <algorithm>

namespace UI {

namespace {

void setResult(int32_t* result, int32_t code)
{
    if (result != nullptr)
        *result = code;
}

// Accepts kOther or exactly one type bit; a combination such as 3 is refused.
bool isExplorerCode(uint32_t descriptor)
{
    switch (descriptor) {
    case ExplorerType::kOther:
    case ExplorerType::kInt8:
    case ExplorerType::kInt16:
    case ExplorerType::kInt32:
    case ExplorerType::kUInt8:
    case ExplorerType::kUInt16:
    case ExplorerType::kUInt32:
    case ExplorerType::kString:
    case ExplorerType::kFloat: return true;
    default: return false;
    }
}

// Reasons are single bits, so a combined value such as 3 is not passed on.
bool isNotice(int32_t reason)
{
    return reason == 1 || reason == 2 || reason == 4 || reason == 8 || reason == 16;
}

} // namespace

ExplorerModelData::ExplorerModelData(ModelFramework::IModelData* modelData)
    : m_modelData(modelData)
{
    if (m_modelData != nullptr)
        m_modelData->addObserver(this);
}

ExplorerModelData::~ExplorerModelData()
{
    if (m_modelData == nullptr)
        return;
    // Deregistering comes first, because the model data may be gone once the reference is given
    // up.
    m_modelData->removeObserver(this);
    m_modelData->release();
}

int32_t ExplorerModelData::addObserver(IExplorerModelDataObserver* observer)
{
    if (observer == nullptr)
        return kExplorerFailed;
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
    return 0;
}

int32_t ExplorerModelData::removeObserver(IExplorerModelDataObserver* observer)
{
    // Erasing during the walk would move later observers down one place, and the index loop in
    // onModelDataChanged would skip one of them.
    if (observer == nullptr || m_notifying)
        return kExplorerFailed;
    const auto found = std::find(m_observers.begin(), m_observers.end(), observer);
    if (found != m_observers.end())
        m_observers.erase(found);
    return 0;
}

// Returns 0 whether or not the object was deleted. A call that comes too early is not remembered,
// so release has to be called again after the last observer has left.
int32_t ExplorerModelData::release()
{
    if (!m_notifying && m_observers.empty())
        delete this;
    return 0;
}

uint32_t ExplorerModelData::getType(int32_t* result)
{
    if (m_modelData == nullptr) {
        setResult(result, kExplorerFailed);
        return ExplorerType::kNone;
    }
    int32_t code = 0;
    const uint32_t descriptor = m_modelData->getParameterInfo(&code);
    setResult(result, code);
    // Any code other than 0, or a descriptor outside the known codes, becomes kNone; in the second
    // case the result still says 0.
    return code == 0 && isExplorerCode(descriptor) ? descriptor : ExplorerType::kNone;
}

int32_t ExplorerModelData::setValue(const KVariant& value)
{
    return m_modelData != nullptr ? m_modelData->setValue(value, 0) : kExplorerFailed;
}

KVariant ExplorerModelData::getValue(int32_t* result)
{
    if (m_modelData == nullptr) {
        setResult(result, kExplorerFailed);
        return KVariant();
    }
    return m_modelData->getValue(0, nullptr, result);
}

KVariant ExplorerModelData::getMinimum(int32_t* result)
{
    if (m_modelData == nullptr) {
        setResult(result, kExplorerFailed);
        return KVariant();
    }
    return m_modelData->getMinimum(result);
}

KVariant ExplorerModelData::getMaximum(int32_t* result)
{
    if (m_modelData == nullptr) {
        setResult(result, kExplorerFailed);
        return KVariant();
    }
    return m_modelData->getMaximum(result);
}

KVariant ExplorerModelData::getDefault(int32_t* result)
{
    if (m_modelData == nullptr) {
        setResult(result, kExplorerFailed);
        return KVariant();
    }
    return m_modelData->getDefault(result);
}

std::string ExplorerModelData::getPath(int32_t* result)
{
    if (m_modelData == nullptr) {
        setResult(result, kExplorerFailed);
        return std::string();
    }
    const char* path = m_modelData->getPath(result);
    return path != nullptr ? std::string(path) : std::string();
}

int32_t ExplorerModelData::getNodeKind()
{
    // 0 tells a missing model data apart from the -1 for other kinds.
    if (m_modelData == nullptr)
        return 0;
    const int32_t kind = m_modelData->getType();
    return kind == 1 || kind == 3 || kind == 19 ? kind : -1;
}

void ExplorerModelData::onModelDataChanged(ModelFramework::IModelData* /*modelData*/, int32_t reason)
{
    if (!isNotice(reason))
        return;
    // Covers the whole walk. An observer added meanwhile gets this notice too, because the loop
    // reads the size anew each round.
    m_notifying = true;
    // An observer may add another while being told; walk by index so the list may grow.
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->onExplorerModelDataChanged(this, reason);
    m_notifying = false;
}

} // namespace UI
