#include "editor/LinkBankFileAccessor.h"

#include "ZephraCoreServices/ZephraBankChange.h"
#include "comctrl/Core/comctrl_FileTransferer.h"

namespace ZEPHRA {

namespace {

    bool isBankFile(const char* relativePath)
    {
        return relativePath != nullptr && !ComControl::isTemporaryTransferName(relativePath);
    }

} // namespace

int32_t LinkBankFileAccessor::deleteFile(uint32_t handle, const char* relativePath)
{
    if (!isBankFile(relativePath))
        return FileAccessor::deleteFile(handle, relativePath);
    return ZephraBankChange::runForLink([&] { return FileAccessor::deleteFile(handle, relativePath); });
}

int32_t LinkBankFileAccessor::rename(uint32_t handle, const char* from, const char* to)
{
    if (!isBankFile(to))
        return FileAccessor::rename(handle, from, to);
    return ZephraBankChange::runForLink([&] { return FileAccessor::rename(handle, from, to); });
}

} // namespace ZEPHRA
