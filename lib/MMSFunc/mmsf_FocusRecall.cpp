/*
 * Owns one focus-recall implementation, made by the product's binding, and forwards calls to it.
 * initialize creates it and passes it to the shared scene-filter setup. Until then the forwarding
 * methods give a failure code, false or the shared empty filter.
 */
#include "MMSFunc/mmsf_FocusRecall.h"

#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_ISceneFilterImpl.h"
#include "MMSFunc/mmsf_ImplementationCreator_p.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_SceneFilterSetup_p.h"

namespace MMSFUNC {

FocusRecall::FocusRecall() = default;

// Defined here, where the implementation's full type is included, since the header only
// forward-declares it.
FocusRecall::~FocusRecall() = default;

const AbstractFilter& FocusRecall::emptyFilter()
{
    // Built once on first use and kept until program exit, so the returned reference does not
    // dangle.
    static const AbstractFilter empty;
    return empty;
}

int32_t FocusRecall::initialize(FieldCollection* collection, int32_t reserved, MMS::IField* settingsField)
{
    if (m_impl)
        return kResultFailed;
    m_impl = createImplementation(productBindings().createFocusRecallImpl, "lib/MMSFunc/mmsf_FocusRecall", __LINE__);
    if (!m_impl)
        return kResultFailed;
    return setUpSceneFilterImpl(*m_impl, collection, reserved, settingsField);
}

const AbstractFilter& FocusRecall::filter(int32_t fieldKind) const
{
    return m_impl ? m_impl->filter(fieldKind) : emptyFilter();
}

int32_t FocusRecall::setSelected(int32_t fieldKind, const uint8_t* data, uint32_t size)
{
    return m_impl ? m_impl->setSelected(fieldKind, data, size) : kResultFailed;
}

bool FocusRecall::isActive() const
{
    return m_impl ? m_impl->isActive() : false;
}

int32_t FocusRecall::update()
{
    return m_impl ? m_impl->update(0) : kResultFailed;
}

int32_t FocusRecall::clear()
{
    return m_impl ? m_impl->clear() : kResultFailed;
}

} // namespace MMSFUNC
