#include "ZephraCoreServices/ZephraLibraryList.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraCoreServices/ZephraDirSyncCounters.h"
#include "wmsg/ShowWarning.h"

namespace ZEPHRA {

ZephraLibraryList::ZephraLibraryList() = default;

ZephraLibraryList::~ZephraLibraryList() = default;

bool ZephraLibraryList::isReady()
{
    const MMSFUNC::FieldCollectionForPZ fields;
    if (isLibraryInitSyncDone(fields, DirSyncCounters::kToConsole)
        && isLibraryInitSyncDone(fields, DirSyncCounters::kFromConsole))
        return true;
    showWarning("WMID_LIBRARYOPE_REFUSED");
    return false;
}

} // namespace ZEPHRA
