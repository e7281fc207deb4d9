#pragma once

#include <cstdint>

namespace ZEPHRA {

// How one port kind is addressed and named. Every text is present (possibly empty).
struct ZephraPortKindInfo {
    int32_t kind;
    const char* fieldRoot;
    const char* node;
    const char* leaf;
    const char* longName;
    const char* shortName;
};

// The record of a kind, or null (kind 10, negative kinds and kinds above 11).
const ZephraPortKindInfo* findPortKind(int32_t kind);
// Row 0..6 of the port tables by mixer type.
int32_t portCountRow(int32_t mixerType);
// Units of a kind and ports per unit; 0 for a kind outside 0..9.
int32_t portUnitCount(int32_t row, int32_t kind);
int32_t portCount(int32_t row, int32_t kind);

} // namespace ZEPHRA
