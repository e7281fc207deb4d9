/*
 * Makes and removes single folders through mkdir and rmdir, and leaves the levels of a whole path
 * to createPathLevels.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "fsw/NativePath.h"
#include "fsw/PathLevels.h"
#include "fsw/PosixEntry.h"
#include "fsw/fsw_api.h"

int32_t fsw_makeDir(const char* path)
{
    if (path == nullptr)
        return FSW_E_BAD_ARGUMENT;
    FSW::NativePath nativePath(path);
    if (!nativePath.isValid())
        return nativePath.result();
    // Answered before mkdir, which would otherwise try to create an entry of that name.
    if (FSW::isBareDrive(nativePath.get()))
        return FSW_OK;
    return ::mkdir(nativePath.get(), FSW::kNewDirectoryMode) == 0 ? FSW_OK : FSW::lastSystemError();
}

int32_t fsw_deleteDir(const char* path)
{
    if (path == nullptr)
        return FSW_E_BAD_ARGUMENT;
    FSW::NativePath nativePath(path);
    if (!nativePath.isValid())
        return nativePath.result();
    return ::rmdir(nativePath.get()) == 0 ? FSW_OK : FSW::lastSystemError();
}

int32_t fsw_makePath(const char* path)
{
    if (path == nullptr)
        return FSW_E_BAD_ARGUMENT;
    // The cause is dropped here: a full disk and a denied folder look the same to the caller.
    return FSW::createPathLevels(path) == FSW_OK ? FSW_OK : FSW_E_INVALID_NAME;
}
