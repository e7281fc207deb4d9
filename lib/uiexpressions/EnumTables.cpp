/*
 * Holds the item texts and builds one descriptor from each array. An item's index in its array is
 * its number, the value that EnumerateExpression reads and writes, so reordering or inserting
 * texts changes what existing values mean.
 */
#include "uiexpressions/EnumTables.h"

namespace UIExpressions {

namespace {

    // Items 0 and 1 are offered up to level 1; the others at every level.
    constexpr uint32_t kFirstTwoAtLevelOne[] = { 1, 1 };

    // The count comes from the array type, so it follows the table when texts are added. The level
    // table covers items 0 and 1, hence an array needs at least two texts.
    template <uint32_t N> constexpr EnumDescriptor describe(uint32_t textSize, const char* const (&texts)[N])
    {
        return { N, textSize, kFirstTwoAtLevelOne, 2, texts, nullptr, nullptr };
    }

    constexpr const char* kOnOffTexts[] = { "OFF", "ON" };
    constexpr const char* kLinkSpeedTexts[] = { "", "10", "100", "1,000(G)", "10,000(10G)", "100,000(100G)" };
    constexpr const char* kFaultStatusTexts[] = { "none", "warning", "error", "fault" };
    constexpr const char* kExtensionCountTexts[]
        = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16" };
    constexpr const char* kWCDIOSyncTexts[]
        = { "Unknown (No clock)", "Unlock", "Lock but not sync'ed", "SRC ON", "Sync'ed" };
    constexpr const char* kWCMasterSyncTexts[] = { "Unlock", "Trying to lock", "Locked" };
    constexpr const char* kDanteClockSyncTexts[]
        = { "Starting up", "Initializing", "Faulty", "Disabled", "Listening", "Leader prepairing", "Running as Leader",
              "Passive", "Uncalibrated", "Running as Follower", "Passive listening", "Invalid" };
    constexpr const char* kDanteClockMuteTexts[] = { "Not muted", "Muted: Clock sync", "Muted: External clock",
        "Muted: Internal clock", "Muted: PTP", "Muted: User operation" };

} // namespace

// The sizes are set by hand: the longest text plus its terminator, as in "OFF" with 3 + 1 = 4. A
// longer text needs a larger size here, because getTextSize reports this number for every item.
const EnumDescriptor kOnOffEnum = describe(4, kOnOffTexts);
const EnumDescriptor kLinkSpeedEnum = describe(14, kLinkSpeedTexts);
const EnumDescriptor kFaultStatusEnum = describe(8, kFaultStatusTexts);
const EnumDescriptor kExtensionCountEnum = describe(3, kExtensionCountTexts);
const EnumDescriptor kWCDIOSyncEnum = describe(21, kWCDIOSyncTexts);
const EnumDescriptor kWCMasterSyncEnum = describe(15, kWCMasterSyncTexts);
const EnumDescriptor kDanteClockSyncEnum = describe(20, kDanteClockSyncTexts);
const EnumDescriptor kDanteClockMuteEnum = describe(22, kDanteClockMuteTexts);

} // namespace UIExpressions
