/*
 * Builds a field address from a path and exempts it before returning it.
 */
#include "MMSFunc/config/mmsf_ImportAddressForTROV.h"

namespace MMSFUNC {

MMSAddress makeImportAddressForTROV(MMS::IField* field, const char* path)
{
    MMSAddress address(field, nullptr, path);
    address.setUserLevelExempt();
    return address;
}

} // namespace MMSFUNC
