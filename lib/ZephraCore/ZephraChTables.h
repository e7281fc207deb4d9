#pragma once

#include <cstdint>
#include <string>

namespace ZEPHRA {

struct ZephraChKindInfo;

// The fixed tables behind ZephraChInfo.

enum class ChNumberFormat : uint8_t { kNone, kDefault, kLeftRight, kRack };

struct ZephraChKindRecord {
    int32_t kind;
    bool hasNumber;
    bool hasAttributes;
    const char* debugFormat; // one "%s" for the number text
    ChNumberFormat numberFormat;
};

// Columns of the channel-count table; 0..11 count kinds 3..14, 14 kind 15.
enum ChCountColumn : int32_t {
    kColumnInput = 0,
    kColumnInput2 = 1,
    kColumnStereoInput = 2,
    kColumnFxReturn = 3,
    kColumnDCA = 4,
    kColumnDAWOrGroup = 5,
    kColumnMix = 6,
    kColumnStereoMix = 7,
    kColumnMonitor = 8,
    kColumnMono = 9,
    kColumnStereo = 10,
    kColumnMatrix = 11,
    kColumnOmniOut = 12,
    kColumnSlotInput = 13,
    kColumnFxBus = 14,
    kChCountColumns = 15,
};

// Null for a kind outside 0..15.
const ZephraChKindRecord* chKindRecord(int32_t kind);
// Null for a kind outside 0..15.
const ZephraChKindInfo* chKindNaming(int32_t kind, bool thisConsole);
// Row 0..5 of the channel-count table by mixer type.
int32_t chCountRow(int32_t mixerType);
int32_t chCount(int32_t row, int32_t column);
// -1 for kinds 0..2 and any unknown kind.
int32_t chDefaultAttributes(int32_t kind);
// The other family's fixed module mask; -1 for kinds without one.
int32_t chOtherFamilyModuleMask(int32_t kind);
// "1", "L", "2" ... as the kind's debug text wants it; "??" for a number the format cannot show.
std::string formatChNumber(ChNumberFormat format, int32_t number);

} // namespace ZEPHRA
