/*
 * Forwards recall-filter calls to one implementation, which is either created here or supplied by
 * the caller. initialize or attach must come first, and the pointer can be set only once, since
 * nothing here resets it. On success both have already updated the implementation, and later calls
 * go through m_impl whether it is owned or borrowed.
 */
#include "MMSFunc/mmsf_RecallSafe.h"

#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_ISceneFilterImpl.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_SceneFilterSetup_p.h"
#include "klib/Report.h"

namespace MMSFUNC {

namespace {
constexpr const char* kSource = "lib/MMSFunc/mmsf_RecallSafe";
}

RecallSafe::RecallSafe() = default;

RecallSafe::~RecallSafe() = default;

const AbstractFilter& RecallSafe::emptyFilter()
{
    // Static, so the reference handed out by filter stays valid after the call.
    static const AbstractFilter empty;
    return empty;
}

int32_t RecallSafe::initialize(int32_t kind, FieldCollection* collection, int32_t reserved, MMS::IField* settingsField)
{
    if (m_impl != nullptr)
        return kResultFailed;
    m_owned = createSceneFilterImpl(kind, productBindings().createRecallSafeImpl, kSource, __LINE__);
    if (!m_owned)
        return kResultFailed;
    // Set before the set-up runs, so an implementation whose set-up fails stays attached and a
    // second initialize is refused.
    m_impl = m_owned.get();
    return setUpSceneFilterImpl(*m_impl, collection, reserved, settingsField);
}

int32_t RecallSafe::attach(ISceneFilterImpl* implementation)
{
    if (m_impl != nullptr)
        return kResultFailed;
    if (implementation == nullptr) {
        debugBreakReport(kSource, __LINE__);
        return kResultFailed;
    }
    m_impl = implementation;
    return m_impl->update(0);
}

const AbstractFilter& RecallSafe::filter(int32_t fieldKind) const
{
    return m_impl ? m_impl->filter(fieldKind) : emptyFilter();
}

int32_t RecallSafe::apply(int32_t fieldKind)
{
    return m_impl ? m_impl->apply(fieldKind) : kResultFailed;
}

bool RecallSafe::isActive() const
{
    return m_impl ? m_impl->isActive() : false;
}

int32_t RecallSafe::update()
{
    return m_impl ? m_impl->update(0) : kResultFailed;
}

} // namespace MMSFUNC
