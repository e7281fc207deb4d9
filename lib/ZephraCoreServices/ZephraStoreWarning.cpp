/*
 * Chooses the warning for a failed store by comparing against the disk-full result.
 */
#include "ZephraCoreServices/ZephraStoreWarning.h"

#include "MMSFunc/mmsf_Result.h"

namespace ZEPHRA {

const char* storeFailureWarning(int32_t result)
{
    return result == MMSFUNC::kResultDiskFull ? "WMID_STORAGE_FULL_ERROR" : "WMID_CANNOT_STORE";
}

} // namespace ZEPHRA
