#include "MMSFunc/config/mmsf_GlobalPasteImplForPZ.h"

#include "MMSFunc/mmsf_Result.h"
#include "klib/Report.h"

namespace MMSFUNC {

int32_t GlobalPasteImplForPZ::initialize(FieldCollection* collection, int32_t reserved, int32_t extra)
{
    return kResultOk;
}

int32_t GlobalPasteImplForPZ::update(int32_t argument)
{
    K_DBGBRK();
    return kResultOk;
}

int32_t GlobalPasteImplForPZ::paste(const char* sceneFilePath)
{
    // Nothing is pasted, so the paste must not look done.
    K_DBGBRK();
    return kResultFailed;
}

int32_t GlobalPasteImplForPZ::reserved4()
{
    K_DBGBRK();
    return kResultOk;
}

} // namespace MMSFUNC
