/*
 * Owns one global-paste implementation, made by the product's binding, and forwards update and
 * paste to it. initialize must succeed in creating it first; before that both calls fail.
 */
#include "MMSFunc/mmsf_GlobalPaste.h"

#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_IGlobalPasteImpl.h"
#include "MMSFunc/mmsf_ImplementationCreator_p.h"
#include "MMSFunc/mmsf_ProductBindings.h"

namespace MMSFUNC {

GlobalPaste::GlobalPaste() = default;

GlobalPaste::~GlobalPaste() = default;

int32_t GlobalPaste::initialize(FieldCollection* collection, int32_t reserved, int32_t extra)
{
    if (m_impl)
        return kResultFailed;
    m_impl = createImplementation(productBindings().createGlobalPasteImpl, "lib/MMSFunc/mmsf_GlobalPaste", __LINE__);
    if (!m_impl)
        return kResultFailed;
    // Collapses the answer to two codes: 0x80000001 is negative as int32_t and becomes
    // kResultFailed, while zero or a positive value becomes kResultOk.
    return m_impl->initialize(collection, reserved, extra) < 0 ? kResultFailed : kResultOk;
}

int32_t GlobalPaste::update(int32_t argument)
{
    return m_impl ? m_impl->update(argument) : kResultFailed;
}

int32_t GlobalPaste::paste(const char* sceneFilePath)
{
    return m_impl ? m_impl->paste(sceneFilePath) : kResultFailed;
}

} // namespace MMSFUNC
