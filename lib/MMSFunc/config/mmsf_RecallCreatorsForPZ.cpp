/*
 * Fills the product bindings with one function pointer per recall feature, so that code holding
 * only the bindings can create the implementations behind their interfaces.
 */
#include "MMSFunc/config/mmsf_RecallCreatorsForPZ.h"

#include "MMSFunc/config/mmsf_FocusRecallImplForPZ.h"
#include "MMSFunc/config/mmsf_GlobalPasteImplForPZ.h"
#include "MMSFunc/config/mmsf_IsolateImplForPZ.h"
#include "MMSFunc/config/mmsf_LibraryFilterImplForPZ.h"
#include "MMSFunc/config/mmsf_RecallSafeImplForPZ.h"
#include "MMSFunc/mmsf_ProductBindings.h"

#include <new>

namespace MMSFUNC {

namespace {

    // A failed allocation gives null, which the front end reports as a missing implementation.
    template <typename Interface, typename Implementation>
    std::unique_ptr<Interface> create()
    {
        // The nothrow form turns exhausted memory into a null pointer instead of an exception. The
        // caller owns the object.
        return std::unique_ptr<Interface>(new (std::nothrow) Implementation());
    }

} // namespace

void bindRecallImplementations(ProductBindings& bindings)
{
    // Only the address of a template instance is stored; nothing is constructed until the pointer
    // is called, and each call makes a new object.
    bindings.createRecallSafeImpl = &create<ISceneFilterImpl, RecallSafeImplForPZ>;
    bindings.createFocusRecallImpl = &create<ISceneFilterImpl, FocusRecallImplForPZ>;
    bindings.createIsolateImpl = &create<ISceneFilterImpl, IsolateImplForPZ>;
    bindings.createLibraryFilterImpl = &create<ISceneFilterImpl, LibraryFilterImplForPZ>;
    bindings.createGlobalPasteImpl = &create<IGlobalPasteImpl, GlobalPasteImplForPZ>;
}

} // namespace MMSFUNC
