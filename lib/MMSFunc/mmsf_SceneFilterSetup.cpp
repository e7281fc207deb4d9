/*
 * Gives a front end its recall filter in two steps: one function picks a creator by kind and
 * passes ownership of the new object to the caller, the other initialises that object and builds
 * its filters.
 */
#include "MMSFunc/mmsf_SceneFilterSetup_p.h"

#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_ISceneFilterImpl.h"
#include "MMSFunc/mmsf_ImplementationCreator_p.h"
#include "MMSFunc/mmsf_ProductBindings.h"

namespace MMSFUNC {

std::unique_ptr<ISceneFilterImpl> createSceneFilterImpl(int32_t kind,
    std::unique_ptr<ISceneFilterImpl> (*ownCreator)(), const char* reportSource, int32_t reportLine)
{
    switch (kind) {
    case kSceneFilterOwnKind:
        return createImplementation(ownCreator, reportSource, reportLine);
    case kSceneFilterLibraryKind:
        return createImplementation(productBindings().createLibraryFilterImpl, reportSource, reportLine);
    default:
        debugBreakReport(reportSource, reportLine);
        return nullptr;
    }
}

int32_t setUpSceneFilterImpl(
    ISceneFilterImpl& implementation, FieldCollection* collection, int32_t reserved, MMS::IField* settingsField)
{
    // update runs only after initialize has succeeded; a negative code from either is replaced by
    // kResultFailed.
    if (implementation.initialize(collection, reserved, settingsField) < 0)
        return kResultFailed;
    if (implementation.update(0) < 0)
        return kResultFailed;
    return kResultOk;
}

} // namespace MMSFUNC
