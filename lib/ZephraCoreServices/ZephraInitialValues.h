#pragma once

#include <cstdint>

class KVariant;

namespace MMS {
class IField;
}
namespace MMSFUNC {
class MMSAddress;
}

namespace ZEPHRA {

// Computes the starting value of one fully indexed element; 0, or 0x80000000 with the row's
// marker value (or nothing) left in the output.
using InitialValueProvider = int32_t (*)(KVariant& out, const MMSFUNC::MMSAddress& address);

// One row of an initial-value table: a parameter by its path below the field's default root,
// without indices, and what its elements start from.
struct InitialValueEntry {
    int32_t fieldIndex;
    const char* path;
    InitialValueProvider provider;
};

struct InitialValueTable {
    const InitialValueEntry* rows;
    uint32_t count;
};

// The index-dependent starting values of the model (labels, patches, pairs, EQ frequencies ...)
// where a definition's one "default" per array cannot say them, and the memory initialisation
// that writes them.
class ZephraInitialValues {
public:
    // The initial value of one element: the row of its parameter, else the definition's default.
    // Called by every default-value query of an address; safe from any thread.
    static int32_t getInitialValue(KVariant& out, const MMSFUNC::MMSAddress& address);
    // The definition's "default" of the addressed parameter; an address of depth 0 empties the
    // output. 0 or 0x80000000.
    static int32_t getDefinitionDefault(KVariant& out, const MMSFUNC::MMSAddress& address);

    // This console's table (mixer types 0, 5, 6) and the other family's (1 to 4).
    static InitialValueTable ownTable();
    static InitialValueTable otherFamilyTable();
    // The table of the current mixer type.
    static InitialValueTable currentTable();

    // 2 and 13 on mixer type 4, otherwise the definition's default; always 0.
    static int32_t homeKeyModeInitial(KVariant& out, const MMSFUNC::MMSAddress& address);
    static int32_t screenBrightnessInitial(KVariant& out, const MMSFUNC::MMSAddress& address);

    // Brings the model back to its starting values: all (the "All" target) also resets the
    // accounts, the scene list and the listed start-up settings. Always 0.
    static int32_t initializeMemory(uint8_t all);
    // Resets the calibration fields; always 0.
    static int32_t initializeCalibration();
    // Starts one field (live or a loader's temporary one) from its starting values; 0, or
    // 0x80000000 for a null field.
    static int32_t initializeField(int32_t fieldIndex, MMS::IField* field);
    // Writes the initial value of every element the address covers from level on (with the
    // entry's provider, the definition's default for an entry without one, the field's default
    // without an entry). The writes are internal: no user-level check. Always 0.
    static int32_t initializeAddress(const MMSFUNC::MMSAddress& address, uint32_t level, const InitialValueEntry* entry);

    // keepCurrent selects the strategies that keep the loaded effect; always 0.
    static int32_t setFxDefaultStrategy(bool keepCurrent);
    static int32_t setInsFxDefaultStrategy(bool keepCurrent);
};

// Start-up: every address's default value comes from getInitialValue, and the storage loaders
// start their fields with initializeField.
void installInitialValues();

} // namespace ZEPHRA
