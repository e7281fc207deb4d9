/*
 * Walks an open listing, asking for each entry's size before reading it into a buffer made to fit.
 * The listing and the operation text are only borrowed and must outlive the walk.
 */
#include "fsw/ListingNames.h"

#include <new>

#include "fsw/fsw_api.h"
#include "klib/Report.h"

namespace FSW {

ListingNames::ListingNames(FswDirListing* listing, const char* operation)
    : m_listing(listing)
    , m_operation(operation)
{
}

int32_t ListingNames::next()
{
    uint32_t size = 0;
    int32_t result = fsw_getDirEntrySize(m_listing, &size);
    if (result == FSW_E_NOT_FOUND)
        return result;
    if (result != FSW_OK) {
        reportErrorAt(__FILE__, __LINE__, "[E] %s - cannot get a directory entry size!\n", m_operation);
        return result;
    }
    // This frees the previous name, so a caller that needs it longer must copy it.
    m_name.reset(new (std::nothrow) char[size]);
    if (!m_name) {
        reportErrorAt(__FILE__, __LINE__, "[E] %s - cannot allocate buffer memory!\n", m_operation);
        return FSW_E_OUT_OF_MEMORY;
    }
    result = fsw_readDir(m_listing, m_name.get(), static_cast<int32_t>(size));
    // The end may also show up here and passes unreported.
    if (result != FSW_OK && result != FSW_E_NOT_FOUND)
        reportErrorAt(__FILE__, __LINE__, "[E] %s - cannot read a directory entry!\n", m_operation);
    return result;
}

} // namespace FSW
