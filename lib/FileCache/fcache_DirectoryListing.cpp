/*
 * Walks one directory through the file layer, one entry for each call of next(), which asks for
 * the entry's size and then reads it into a buffer of that size. nextIsDirectory() looks at the
 * entry not yet taken, so it has to be called before next().
 */
#include "FileCache/fcache_DirectoryListing.h"

#include "fsw/fsw_api.h"

#include <memory>
#include <new>

namespace FILECACHE {

DirectoryListing::~DirectoryListing()
{
    close();
}

int32_t DirectoryListing::open(const char* path)
{
    close();
    return fsw_openDir(&m_listing, path);
}

int32_t DirectoryListing::nextIsDirectory(bool& directory) const
{
    uint8_t answer = 0;
    const int32_t result = fsw_isDirEntryDirectory(m_listing, &answer);
    directory = answer != 0;
    return result;
}

DirectoryListing::Step DirectoryListing::next(std::string& name)
{
    name.clear();
    uint32_t size = 0;
    const int32_t sizeResult = fsw_getDirEntrySize(m_listing, &size);
    if (sizeResult == FSW_E_NOT_FOUND)
        return Step::End;
    // The read below takes a signed 32-bit size.
    if (sizeResult < 0 || size == 0 || size > INT32_MAX)
        return Step::SizeError;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
    if (!buffer)
        return Step::ReadError;
    const int32_t readResult = fsw_readDir(m_listing, buffer.get(), static_cast<int32_t>(size));
    if (readResult == FSW_E_NOT_FOUND)
        return Step::End;
    if (readResult < 0)
        return Step::ReadError;
    name.assign(buffer.get());
    return Step::Name;
}

int32_t DirectoryListing::close()
{
    if (!m_listing)
        return 0;
    const int32_t result = fsw_closeDir(m_listing);
    // After a failed close the listing is kept, so another close() can try again.
    if (result >= 0)
        m_listing = nullptr;
    return result;
}

} // namespace FILECACHE
