/*
 * Routes deletes and renames that touch finished bank files through ZephraBankChange, and passes
 * those of temporary transfer names straight to the base accessor.
 */
#include "editor/LinkBankFileAccessor.h"

#include "MMSFunc/mmsf_Result.h"
#include "ZephraCoreServices/ZephraBankChange.h"
#include "comctrl/Core/comctrl_FileTransferer.h"

namespace ZEPHRA {

namespace {

    // The accessor's code of a full disk, which the transferer tells apart.
    constexpr int32_t kDiskFull = static_cast<int32_t>(0x8000000Cu);

    bool isBankFile(const char* relativePath)
    {
        return relativePath != nullptr && !ComControl::isTemporaryTransferName(relativePath);
    }

    int32_t asBankChange(const std::function<int32_t()>& operation)
    {
        const int32_t result = ZephraBankChange::runForLink(operation);
        // Just the disk-full result is translated, into the code the transferer recognises; other
        // results pass unchanged.
        return result == MMSFUNC::kResultDiskFull ? kDiskFull : result;
    }

} // namespace

int32_t LinkBankFileAccessor::deleteFile(uint32_t handle, const char* relativePath)
{
    if (!isBankFile(relativePath))
        return FileAccessor::deleteFile(handle, relativePath);
    return asBankChange([&] { return FileAccessor::deleteFile(handle, relativePath); });
}

int32_t LinkBankFileAccessor::rename(uint32_t handle, const char* from, const char* to)
{
    // The new name decides: a partial file taking its final name is a bank change, a rename to a
    // temporary name is not.
    if (!isBankFile(to))
        return FileAccessor::rename(handle, from, to);
    return asBankChange([&] { return FileAccessor::rename(handle, from, to); });
}

} // namespace ZEPHRA
