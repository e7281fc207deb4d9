/*
 * Default list notices: each ignores its arguments and answers kResultOk, so an observer overrides
 * only those it needs.
 */
#include "MMSFunc/mmsf_ILibraryListObserver.h"

#include "MMSFunc/mmsf_Result.h"

namespace MMSFUNC {

int32_t ILibraryListObserver::onSceneListChanged(ISceneList*, const ListItemHandle&, int32_t, int32_t)
{
    return kResultOk;
}

int32_t ILibraryListObserver::onLibraryListChanged(ILibraryList*, const ListItemHandle&, int32_t, int32_t)
{
    return kResultOk;
}

int32_t ILibraryListObserver::onFileListChanged(IFileList*, const ListItemHandle&, int32_t, int32_t)
{
    return kResultOk;
}

} // namespace MMSFUNC
