/*
 * Puts each operation that changes a library bank into a callable and hands it to
 * ZephraBankChange::run under the library group, so the base class does the list work inside that
 * bracket. What run returns is what the caller gets. The readiness test stands apart: store, copy
 * and removal do not consult it, so a caller that must respect the initial synchronisation has to
 * ask first.
 */
#include "ZephraCoreServices/ZephraLibraryList.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraCoreServices/ZephraBankChange.h"
#include "ZephraCoreServices/ZephraDirSyncCounters.h"
#include "wmsg/ShowWarning.h"

namespace ZEPHRA {

ZephraLibraryList::ZephraLibraryList() = default;

ZephraLibraryList::~ZephraLibraryList() = default;

bool ZephraLibraryList::isReady()
{
    const MMSFUNC::FieldCollectionForPZ fields;
    // Both directions must be done. The test stops at the first unfinished one, so a refusal
    // reaches the single warning below whichever side is behind.
    if (isLibraryInitSyncDone(fields, DirSyncCounters::kToConsole)
        && isLibraryInitSyncDone(fields, DirSyncCounters::kFromConsole))
        return true;
    showWarning("WMID_LIBRARYOPE_REFUSED");
    return false;
}

int32_t ZephraLibraryList::store(MMSFUNC::ListItemHandle* handle, const MMSFUNC::ListItemHandle* replace,
    const char* channelType, int32_t channelIndex, const char* title, const char* comment, const char* category,
    const char* ownerName, uint32_t writeArg, int32_t notifyArg)
{
    return ZephraBankChange::run(ZephraBankChange::Banks::kLibraries, [&] {
        // The class name in front picks the base version; a plain store() would be dispatched back
        // to this override and recurse.
        return ExclusiveLibraryList::store(
            handle, replace, channelType, channelIndex, title, comment, category, ownerName, writeArg, notifyArg);
    });
}

int32_t ZephraLibraryList::copyItemFrom(MMSFUNC::ILibraryList* source, const MMSFUNC::ListItemHandle& sourceHandle,
    MMSFUNC::ListItemHandle* handle, bool move)
{
    return ZephraBankChange::run(ZephraBankChange::Banks::kLibraries,
        [&] { return ExclusiveLibraryList::copyItemFrom(source, sourceHandle, handle, move); });
}

int32_t ZephraLibraryList::removeItem(const MMSFUNC::ListItemHandle& handle)
{
    return ZephraBankChange::run(
        ZephraBankChange::Banks::kLibraries, [&] { return ExclusiveLibraryList::removeItem(handle); });
}

} // namespace ZEPHRA
