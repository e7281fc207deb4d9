/*
 * Creates a directory chain from the top down by cutting one path buffer at each separator in
 * turn. "C:/a/b" passes "C:" by, then makes "C:/a" and "C:/a/b".
 */
#include "fsw/PathLevels.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>

#include "fsw/NativePath.h"
#include "fsw/PosixEntry.h"
#include "fsw/fsw_api.h"
#include "klib/Report.h"

namespace FSW {

namespace {

    int32_t createLevel(const char* nativePath)
    {
        if (::mkdir(nativePath, kNewDirectoryMode) == 0)
            return FSW_OK;
        // Taken before stat, which may overwrite errno.
        const int32_t result = lastSystemError();
        struct stat status { };
        // stat follows links, so a link to a directory counts as an existing level, while a file
        // of that name keeps the error.
        if (result == FSW_E_ALREADY_EXISTS && ::stat(nativePath, &status) == 0 && S_ISDIR(status.st_mode))
            return FSW_OK;
        return result;
    }

} // namespace

bool isBareDrive(const char* path)
{
    // The tests run left to right and stop at a terminator, so a shorter text is not read past its
    // end.
    return std::isalpha(static_cast<unsigned char>(path[0])) != 0 && path[1] == ':' && path[2] == '\0';
}

int32_t createPathLevels(const char* utf8Path)
{
    NativePath nativePath(utf8Path);
    if (!nativePath.isValid())
        return nativePath.result();
    if (nativePath.characterCount() > kMaxPathCharacters) {
        K_DBGBRK();
        return FSW_E_INVALID_NAME;
    }
    char* path = nativePath.data();
    // The root ("/" at the start) and a bare drive are there already.
    for (size_t i = 1; i < nativePath.length(); ++i) {
        if (path[i] != '/')
            continue;
        path[i] = '\0';
        const int32_t result = isBareDrive(path) ? FSW_OK : createLevel(path);
        // Restored before the result is looked at, since the next level needs the whole prefix
        // again.
        path[i] = '/';
        if (result != FSW_OK)
            return result;
    }
    return isBareDrive(path) ? FSW_OK : createLevel(path);
}

} // namespace FSW
