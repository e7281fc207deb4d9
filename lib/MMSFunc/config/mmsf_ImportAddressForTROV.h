#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"

namespace MMSFUNC {

// An address of the first root of a temporary import field. Converting imported data is no
// change by the user, so the address skips the user-level check. Empty when the path does not
// resolve.
MMSAddress makeImportAddressForTROV(MMS::IField* field, const char* path);

} // namespace MMSFUNC
