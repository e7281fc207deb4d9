#pragma once

#include <cstdint>

namespace MMSFUNC {

class LoadItemSelector;

// The library banks a project load with item choice works on.
enum LibraryKind : int32_t { kLibraryBankA = 0, kLibraryBankB = 1, kDanteLibrary = 2 };

// Whether a load with this selector takes (or, when cleaning, removes) a preset of a library
// bank: its channel type must be of a category the selector names for the bank, and without
// overrides neither a protected preset nor a project preset whose name the bank already holds
// (nameTaken) goes. A null channel type is never selected; "GRP", "MXst", "MONO", "DCA" and
// "InFX" never are; the empty type belongs to every category.
bool isLibraryItemSelected(
    const LoadItemSelector& selector, const char* channelType, bool isProtected, int32_t kind, bool nameTaken);

} // namespace MMSFUNC
