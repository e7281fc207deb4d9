/*
 * Passes each IModelData call on to one held object, or gives a fixed answer while nothing is
 * held. The pointer is the only state: the constructor and reset fill it, and release empties it.
 * Both reset and the destructor go through release, so a held reference is given back once.
 * Results and error codes of the held object reach the caller unchanged.
 */
#include "ModelFramework/TempModelData.h"

#include "ModelFramework/ModelResult.h"
#include "klib/KVariant.h"

namespace ModelFramework {

namespace {

constexpr int32_t kUnboundScaling = 1;

// The error pointer is optional; a caller that passes null can tell the unbound state only from
// the fallback value it gets back.
void setUnbound(int32_t* err)
{
    if (err != nullptr)
        *err = kResultUnbound;
}

} // namespace

TempModelData::TempModelData(IModelData* modelData)
    : m_modelData(modelData)
{
}

TempModelData::~TempModelData()
{
    release();
}

// The caller must bring a reference for the new object, since none is taken here. That holds even
// for the object already held, because its old reference is given back first.
void TempModelData::reset(IModelData* modelData)
{
    release();
    m_modelData = modelData;
}

int32_t TempModelData::getType()
{
    return m_modelData != nullptr ? m_modelData->getType() : kTypeUnbound;
}

bool TempModelData::isWritable(uint32_t origin)
{
    // True while unbound does not promise that a write lands: setValue then answers
    // kResultUnbound.
    return m_modelData != nullptr ? m_modelData->isWritable(origin) : true;
}

uint32_t TempModelData::getParameterInfo(int32_t* err)
{
    if (m_modelData != nullptr)
        return m_modelData->getParameterInfo(err);
    setUnbound(err);
    return 0;
}

const char* TempModelData::getPath(int32_t* err)
{
    if (m_modelData != nullptr)
        return m_modelData->getPath(err);
    setUnbound(err);
    return nullptr;
}

uint32_t TempModelData::getPathLength(int32_t* err)
{
    if (m_modelData != nullptr)
        return m_modelData->getPathLength(err);
    setUnbound(err);
    return 0;
}

int32_t TempModelData::getIndexes(std::vector<uint32_t>& indexes)
{
    if (m_modelData != nullptr)
        return m_modelData->getIndexes(indexes);
    // Emptied so that indexes left in the caller's vector by an earlier call are not taken for an
    // answer.
    indexes.clear();
    return kResultUnbound;
}

int32_t TempModelData::setValue(const KVariant& value, uint32_t origin)
{
    return m_modelData != nullptr ? m_modelData->setValue(value, origin) : kResultUnbound;
}

KVariant TempModelData::getValue(uint8_t clearChange, uint8_t* statusOut, int32_t* err)
{
    if (m_modelData != nullptr)
        return m_modelData->getValue(clearChange, statusOut, err);
    setUnbound(err);
    return KVariant();
}

KVariant TempModelData::getDefault(int32_t* err)
{
    if (m_modelData != nullptr)
        return m_modelData->getDefault(err);
    setUnbound(err);
    return KVariant();
}

KVariant TempModelData::getNominal(int32_t* err)
{
    if (m_modelData != nullptr)
        return m_modelData->getNominal(err);
    setUnbound(err);
    return KVariant();
}

KVariant TempModelData::getMinimum(int32_t* err)
{
    if (m_modelData != nullptr)
        return m_modelData->getMinimum(err);
    setUnbound(err);
    return KVariant();
}

KVariant TempModelData::getMaximum(int32_t* err)
{
    if (m_modelData != nullptr)
        return m_modelData->getMaximum(err);
    setUnbound(err);
    return KVariant();
}

int32_t TempModelData::getScaling(int32_t* err)
{
    if (m_modelData != nullptr)
        return m_modelData->getScaling(err);
    setUnbound(err);
    return kUnboundScaling;
}

KVariant TempModelData::getStep(int32_t* err)
{
    if (m_modelData != nullptr)
        return m_modelData->getStep(err);
    setUnbound(err);
    return KVariant();
}

int32_t TempModelData::getKind(int32_t* err)
{
    if (m_modelData != nullptr)
        return m_modelData->getKind(err);
    setUnbound(err);
    return 0;
}

int32_t TempModelData::addObserver(IModelDataObserver* observer)
{
    return m_modelData != nullptr ? m_modelData->addObserver(observer) : kResultUnbound;
}

int32_t TempModelData::removeObserver(IModelDataObserver* observer)
{
    return m_modelData != nullptr ? m_modelData->removeObserver(observer) : kResultUnbound;
}

// A repeated call finds null and answers kResultUnbound, which is why the destructor can run after
// an explicit release.
int32_t TempModelData::release()
{
    if (m_modelData == nullptr)
        return kResultUnbound;
    // The member is cleared before the call, so if the object's release leads back into this
    // handle, it finds nothing held and the reference is not given back twice.
    IModelData* held = m_modelData;
    m_modelData = nullptr;
    return held->release();
}

int32_t TempModelData::hold()
{
    return m_modelData != nullptr ? m_modelData->hold() : kResultUnbound;
}

int32_t TempModelData::unhold()
{
    return m_modelData != nullptr ? m_modelData->unhold() : kResultUnbound;
}

} // namespace ModelFramework
