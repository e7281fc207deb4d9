#pragma once

#include "MMSFunc/mmsf_IUserLevelFilter.h"

namespace MMSFUNC {

// A product's implementation behind the UserLevelFilter front end; it answers the same
// questions as the front end.
class IUserLevelFilterImpl : public IUserLevelFilter {
};

} // namespace MMSFUNC
