/*
 * Forwards the isolate questions to one product filter, which initialize creates through the
 * product bindings and then sets up. Until one exists, the questions get the empty filter or
 * false.
 */
#include "MMSFunc/mmsf_Isolate.h"

#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_ISceneFilterImpl.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_SceneFilterSetup_p.h"

namespace MMSFUNC {

Isolate::Isolate() = default;

// Defined here because unique_ptr needs the complete ISceneFilterImpl to delete it.
Isolate::~Isolate() = default;

const AbstractFilter& Isolate::emptyFilter()
{
    // Static, so the returned reference outlives any Isolate.
    static const AbstractFilter empty;
    return empty;
}

int32_t Isolate::initialize(int32_t kind, FieldCollection* collection, int32_t reserved, MMS::IField* settingsField)
{
    if (m_impl)
        return kResultFailed;
    m_impl = createSceneFilterImpl(kind, productBindings().createIsolateImpl, "lib/MMSFunc/mmsf_Isolate", __LINE__);
    if (!m_impl)
        return kResultFailed;
    // A failed set-up leaves m_impl in place, so another initialize is refused.
    return setUpSceneFilterImpl(*m_impl, collection, reserved, settingsField);
}

const AbstractFilter& Isolate::filter(int32_t fieldKind) const
{
    return m_impl ? m_impl->filter(fieldKind) : emptyFilter();
}

bool Isolate::isSelected(int32_t fieldKind) const
{
    return m_impl ? m_impl->isSelected(fieldKind) : false;
}

int32_t Isolate::update(int32_t argument)
{
    return m_impl ? m_impl->update(argument) : kResultFailed;
}

} // namespace MMSFUNC
