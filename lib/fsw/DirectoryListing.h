#pragma once

#include <cstdint>

struct FswDirListing;

namespace FSW {

// fsw_openDir on a checked native path. Without followLinks a path that is a
// symbolic link is refused, so a tree walk never lists a linked folder.
int32_t openListing(FswDirListing** listing, const char* nativePath, bool followLinks);

} // namespace FSW
