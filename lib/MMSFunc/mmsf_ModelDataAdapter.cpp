/*
 * Forwards the model data calls to the held address after a binding check, and turns the outcomes
 * into the codes and fallback values the interface expects. Most calls start with checkBinding,
 * which stores the binding result in err before the address is touched, so a later store
 * overwrites it only where the call has a more exact result to give. The one state kept besides
 * the address pointer is the path text, which getPath fills and getPathLength measures.
 */
#include "MMSFunc/mmsf_ModelDataAdapter.h"
#include "MMSFunc/mmsf_Result.h"

#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/KVariant.h"

#include <cstring>

namespace MMSFUNC {

namespace {

    void store(int32_t* err, int32_t code)
    {
        // Callers may pass null when they do not want the code.
        if (err != nullptr)
            *err = code;
    }

} // namespace

ModelDataAdapter::ModelDataAdapter(MMSAddress* address)
    : m_address(address)
{
}

ModelDataAdapter::~ModelDataAdapter() = default;

bool ModelDataAdapter::isBound() const
{
    // An address of depth 0 names no node, so it counts as unbound even though the pointer is set.
    return m_address != nullptr && m_address->depth() > 0;
}

bool ModelDataAdapter::checkBinding(int32_t* err) const
{
    const bool bound = isBound();
    store(err, bound ? 0 : kResultUnbound);
    return bound;
}

uint32_t ModelDataAdapter::typeFlagOf(uint32_t typeCode)
{
    return ModelFramework::typeFlagOf(typeCode);
}

int32_t ModelDataAdapter::getType()
{
    return isBound() ? kTypeParameter : kTypeUnbound;
}

bool ModelDataAdapter::isWritable(uint32_t origin)
{
    // Without an address the answer is true; an address of depth 0 is still asked, because this
    // tests the pointer and not isBound.
    return m_address == nullptr || m_address->isWritable(origin);
}

uint32_t ModelDataAdapter::getParameterInfo(int32_t* err)
{
    if (!checkBinding(err))
        return kFlagNoType;
    const uint32_t flag = typeFlagOf(m_address->type());
    // Replaces the 0 stored by checkBinding: a bound address whose type code has no flag reports
    // kResultUnbound together with flag 0.
    store(err, flag != 0 ? 0 : kResultUnbound);
    return flag;
}

const char* ModelDataAdapter::getPath(int32_t* err)
{
    if (!checkBinding(err))
        return nullptr;
    const uint32_t length = m_address->pathLength();
    if (length != 0) {
        std::string text(length, '\0');
        // Assigning through c_str ends the text at its first null character, so unused buffer
        // bytes do not become part of m_path.
        if (m_address->getPath(&text[0], length) == 0)
            m_path = text.c_str();
    }
    // The pointer belongs to m_path: it is good until the next getPath or getPathLength call, or
    // until the adapter is destroyed.
    return m_path.c_str();
}

// As the interface defines it: the text's length with its terminator.
uint32_t ModelDataAdapter::getPathLength(int32_t* err)
{
    const char* path = getPath(err);
    // A path of 7 characters gives 8 and an empty one gives 1, so 0 is left to mean unbound.
    return path != nullptr ? static_cast<uint32_t>(std::strlen(path)) + 1 : 0;
}

int32_t ModelDataAdapter::getIndexes(std::vector<uint32_t>& indexes)
{
    indexes.clear();
    if (!isBound())
        return kResultFailed;
    // One entry per level down to the depth; a wildcard's -1 becomes 0xFFFFFFFF in the unsigned
    // list.
    for (uint32_t level = 0; level < m_address->depth(); ++level)
        indexes.push_back(static_cast<uint32_t>(m_address->getIndex(level)));
    return 0;
}

int32_t ModelDataAdapter::setValue(const KVariant& value, uint32_t origin)
{
    if (!isBound())
        return kResultUnbound;
    // Any nonzero result, a permission refusal included, reaches the caller as kResultUnbound.
    return m_address->setValue(value, origin, 1, 0, 0, 0) == 0 ? 0 : kResultUnbound;
}

KVariant ModelDataAdapter::getValue(uint8_t clearChange, uint8_t* statusOut, int32_t* err)
{
    if (!checkBinding(err))
        return KVariant();
    // Here err is handed on to the read itself, while the attribute getters below leave it at the
    // binding result.
    return m_address->value(err, statusOut, clearChange, 0);
}

KVariant ModelDataAdapter::getDefault(int32_t* err)
{
    return checkBinding(err) ? m_address->defaultValue() : KVariant(int32_t { 0 });
}

KVariant ModelDataAdapter::getNominal(int32_t* err)
{
    return checkBinding(err) ? m_address->nominal() : KVariant(int32_t { 0 });
}

KVariant ModelDataAdapter::getMinimum(int32_t* err)
{
    return checkBinding(err) ? m_address->minimum() : KVariant(int32_t { 0 });
}

KVariant ModelDataAdapter::getMaximum(int32_t* err)
{
    return checkBinding(err) ? m_address->maximum() : KVariant(int32_t { 0 });
}

int32_t ModelDataAdapter::getScaling(int32_t* err)
{
    // Unbound gives 1 rather than 0, the same value the address presets for a scaling.
    return checkBinding(err) ? m_address->scaling() : 1;
}

KVariant ModelDataAdapter::getStep(int32_t* err)
{
    return checkBinding(err) ? m_address->step() : KVariant(int32_t { 0 });
}

int32_t ModelDataAdapter::getKind(int32_t* err)
{
    return checkBinding(err) ? m_address->kind() : 0;
}

int32_t ModelDataAdapter::addObserver(ModelFramework::IModelDataObserver*)
{
    return 0;
}

int32_t ModelDataAdapter::removeObserver(ModelFramework::IModelDataObserver*)
{
    return 0;
}

int32_t ModelDataAdapter::release()
{
    return 0;
}

int32_t ModelDataAdapter::hold()
{
    return 0;
}

int32_t ModelDataAdapter::unhold()
{
    return 0;
}

} // namespace MMSFUNC
