#pragma once

#include <cstdint>

namespace ZEPHRA {

// How one patch-source kind is addressed and named on a console family.
struct PatchSourceInfo {
    int32_t kind;
    const char* fieldRoot; // or null
    const char* node; // or null; "node:unit/" comes before the leaf
    const char* leaf; // or null: the source has no address
    const char* longName;
    const char* shortName;
};

// The record of a kind in this console's table (15 records) or the other family's (7); null
// when the table has none.
const PatchSourceInfo* findPatchSource(int32_t kind, bool thisConsole);

} // namespace ZEPHRA
