/*
 * Holds the fixed catalogue of diagnostics items and serves it read-only. Small builder functions
 * write compact rows, rows() lists them in index order, and makeItem turns each into an
 * R2dItemInfo by adding the id, the expression pointer, typed limits and the display words.
 * r2dItemTable does this once, on the first call, and findR2dItem searches the result. Index and
 * id follow from the position in the list, so the order of the push_back calls is part of the
 * data: a row added, removed or moved renumbers what comes after it.
 */
#include "R2DServer/module/R2dItemInfo.h"

#include "uiexpressions/DanteClockMuteEnumExpression.h"
#include "uiexpressions/DanteClockSyncEnumExpression.h"
#include "uiexpressions/DefaultExpression.h"
#include "uiexpressions/EnumExpressions.h"
#include "uiexpressions/SharedExpressions.h"

#include <vector>

namespace R2D {
namespace {

enum class Expr { Default, OnOff, FaultStatus, ExtensionCount, LinkSpeed, WCMasterSync, WCDIOSync, DanteSync, DanteMute };

// The item stores just the returned address, so the shared expression objects must outlive the
// table. Expr::Default and values without a case end at the default expression, so the result is
// not null.
const UIExpressions::AbstractExpression* expressionOf(Expr expr)
{
    using namespace UIExpressions;
    switch (expr) {
    case Expr::OnOff: return &sharedOnOffEnumExpression();
    case Expr::FaultStatus: return &sharedFaultStatusEnumExpression();
    case Expr::ExtensionCount: return &sharedExtensionCountEnumExpression();
    case Expr::LinkSpeed: return &sharedLinkSpeedEnumExpression();
    case Expr::WCMasterSync: return &sharedWCMasterSyncEnumExpression();
    case Expr::WCDIOSync: return &sharedWCDIOSyncEnumExpression();
    case Expr::DanteSync: return &sharedDanteClockSyncEnumExpression();
    case Expr::DanteMute: return &sharedDanteClockMuteEnumExpression();
    case Expr::Default: break;
    }
    return &sharedDefaultExpression();
}

// Picks the expressions for which makeItem sets display format word 3. OnOff, FaultStatus,
// ExtensionCount and LinkSpeed have enum expressions too but keep format 0.
bool isSyncExpression(Expr expr)
{
    return expr == Expr::WCMasterSync || expr == Expr::WCDIOSync || expr == Expr::DanteSync || expr == Expr::DanteMute;
}

constexpr uint32_t S = R2dValueSigned;
constexpr uint32_t U = R2dValueUnsigned;
constexpr uint32_t T = R2dValueText;
constexpr uint32_t kNone = kR2dNoStatisticsSlot;
// Held in 64 bits so that one Row field can carry this as well as negative limits such as -6000.
// number() narrows it to 4294967295 for an unsigned item; a signed one would get -1.
constexpr int64_t kU32Max = 4294967295LL;

// One row as written down; the table turns it into an R2dItemInfo.
struct Row {
    const char16_t* name;
    // The builders leave this 0 and makeItem does not read it; the real id comes from idOf.
    uint32_t id;
    uint32_t rows;
    uint32_t columns;
    Expr expr;
    uint32_t latch;
    uint32_t type;
    int64_t minimum;
    int64_t maximum;
    int64_t defaultNumber;
    const char* defaultText;
    const char* unit;
    uint32_t scale;
    uint32_t flags;
    // Ties rows of different categories together: Mon/IntTemp and Stats/IntTemp/FreqDist both
    // carry 6.
    uint32_t slot;
    // Can be smaller than columns: Mon/PS/In/Volt has 3 columns but 2 here. Rows outside Mon have
    // 0.
    uint32_t sensorColumns;
    uint32_t category;
};

// Gives the variant the item's own signedness, because compareR2dValues reads both sides by the
// item's type. A type other than S becomes unsigned.
KVariant number(uint32_t type, int64_t value)
{
    if (type == S)
        return KVariant(static_cast<int32_t>(value));
    return KVariant(static_cast<uint32_t>(value));
}

// Text rows pass their default in text and use maximum as the cell size. Numeric rows pass null
// and start at 0, since the minimum and the numeric default are fixed at 0 here.
Row profile(const char16_t* name, uint32_t type, int64_t maximum, const char* text, Expr expr = Expr::Default,
            uint32_t columns = 1)
{
    return {name, 0, 1, columns, expr, R2dLatchPlain, type, 0, maximum, 0, text, "", 1, R2dFlagProfile, kNone, 0,
            R2dCategoryProfile};
}

Row devStatus(const char16_t* name, uint32_t type, int64_t minimum, int64_t maximum, int64_t defaultNumber,
              const char* text, const char* unit, Expr expr)
{
    return {name, 0, 1, 1, expr, R2dLatchPlain, type, minimum, maximum, defaultNumber, text, unit, 1,
            R2dFlagDevStatus, kNone, 0, R2dCategoryDevStatus};
}

// Sets defaultText to null, so only signed and unsigned types fit here. Latch, flags and slot are
// all plain uint32_t, so swapping them by mistake still compiles.
Row mon(const char16_t* name, uint32_t columns, Expr expr, uint32_t latch, uint32_t type, int64_t minimum,
        int64_t maximum, int64_t defaultNumber, const char* unit, uint32_t scale, uint32_t flags, uint32_t slot,
        uint32_t sensorColumns)
{
    return {name, 0, 1, columns, expr, latch, type, minimum, maximum, defaultNumber, nullptr, unit, scale, flags, slot,
            sensorColumns, R2dCategoryMon};
}

// Faults range from 0 to 3 and use the plain latch. Rows come before columns in the optional
// arguments: (kNone, 0, 9) is nine rows of one column, (kNone, 0x28, 1, 2) one row of two.
Row fault(const char16_t* name, uint32_t slot = kNone, uint32_t flags = 0, uint32_t rows = 1, uint32_t columns = 1)
{
    return {name, 0, rows, columns, Expr::FaultStatus, R2dLatchPlain, U, 0, 3, 0, nullptr, "", 1, flags, slot, 0,
            R2dCategoryFault};
}

// Only the name and the expression differ from a normal fault row, so a reserved position still
// uses up an index and an id.
Row reservedFault()
{
    Row row = fault(u"");
    row.expr = Expr::Default;
    return row;
}

Row stats(const char16_t* name, uint32_t rows, uint32_t columns, int64_t maximum, const char* unit, uint32_t scale,
          uint32_t flags, uint32_t slot)
{
    return {name, 0, rows, columns, Expr::Default, R2dLatchPlain, U, 0, maximum, 0, nullptr, unit, scale, flags, slot,
            0, R2dCategoryStats};
}

Row statsText(const char16_t* name, uint32_t slot)
{
    return {name, 0, 1, 1, Expr::Default, R2dLatchPlain, T, 0, 100, 0, "19580101T000000", "", 1, 0, slot, 0,
            R2dCategoryStats};
}

// Position is identity here: idOf subtracts the first index of each category (18, 27, 65, 121), so
// a change in the number of rows must be carried into those constants as well.
std::vector<Row> rows()
{
    std::vector<Row> r;
    r.reserve(kR2dItemCount);
    // Profile, ids 1 to 18
    r.push_back(profile(u"R2D:Profile/Manufacturer", T, 100, "Korvan"));
    r.push_back(profile(u"R2D:Profile/ProductName", T, 17, "TZ8"));
    r.push_back(profile(u"R2D:Profile/SerialNo", T, 100, ""));
    r.push_back(profile(u"R2D:Profile/MacAddress", T, 18, ""));
    r.push_back(profile(u"R2D:Profile/IPAddress", T, 16, ""));
    r.push_back(profile(u"R2D:Profile/DeviceName", T, 33, ""));
    r.push_back(profile(u"R2D:Profile/DeviceID", T, 33, ""));
    r.push_back(profile(u"R2D:Profile/Version/Firmware", T, 100, ""));
    r.push_back(profile(u"R2D:Profile/UniqueID", T, 100, ""));
    r.push_back(profile(u"R2D:Profile/Version/Data", T, 100, ""));
    r.push_back(profile(u"R2D.DANTE:Profile/Module", T, 100, ""));
    r.push_back(profile(u"R2D.DANTE:Profile/Capability", U, kU32Max, nullptr));
    r.push_back(profile(u"R2D.DANTE:Profile/Version/Firmware", T, 100, ""));
    r.push_back(profile(u"R2D.DANTE:Profile/DeviceName", T, 33, ""));
    r.push_back(profile(u"R2D.DANTE:Profile/MacAddress", T, 18, "", Expr::Default, 2));
    r.push_back(profile(u"R2D.DANTE:Profile/IPAddress", T, 16, "", Expr::Default, 2));
    r.push_back(profile(u"R2D:Profile/Extension/Count", U, 16, nullptr, Expr::ExtensionCount));
    r.push_back(profile(u"R2D:Profile/Extension/Value", T, 65, ""));
    // DevStatus, ids 10001 to 10009
    r.push_back(devStatus(u"R2D:DevStatus/Power", U, 0, 1, 0, nullptr, "", Expr::OnOff));
    // Text limits count bytes: "normal" needs 7 with its terminator, and 12 leaves room for 11
    // characters. clampR2dValue does not apply them to text.
    r.push_back(devStatus(u"R2D:DevStatus/RunMode", T, 7, 12, 0, "normal", "", Expr::Default));
    r.push_back(devStatus(u"R2D:DevStatus/Fault", U, 0, 3, 0, nullptr, "", Expr::FaultStatus));
    r.push_back(devStatus(u"R2D:DevStatus/Muted", U, 0, 1, 0, nullptr, "", Expr::OnOff));
    r.push_back(devStatus(u"R2D:DevStatus/WC/Master/Sync", U, 0, 2, 0, nullptr, "", Expr::WCMasterSync));
    r.push_back(devStatus(u"R2D:DevStatus/WC/Master/Fs", U, 20900, 4032000, 96000, nullptr, "Hz", Expr::Default));
    r.push_back(devStatus(u"R2D:DevStatus/SceneNo", T, 0, 100, 0, "0", "", Expr::Default));
    r.push_back(devStatus(u"R2D:DevStatus/HistoryUUID/Fault", U, 0, kU32Max, 0, nullptr, "", Expr::Default));
    r.push_back(devStatus(u"R2D:DevStatus/HistoryUUID/Meas", U, 0, kU32Max, 0, nullptr, "", Expr::Default));
    // Mon, ids 20001 to 20038
    const Expr D = Expr::Default;
    // Values are scaled by 100: -3000 to 10000 means -30.00 to 100.00, with 25.00 as default.
    // Flags 0x54 are statistics 0x40, sensor log 0x10 and monitor 0x04. Latch 2 keeps the highest
    // value written until it is read.
    r.push_back(mon(u"R2D:Mon/IntTemp", 1, D, 2, S, -3000, 10000, 2500, "", 100, 0x54, 6, 1));
    r.push_back(mon(u"R2D:Mon/Env/Temp", 1, D, 2, S, -3000, 10000, 2500, "", 100, 0x00, 7, 1));
    r.push_back(mon(u"R2D:Mon/Env/Humidity", 1, D, 2, U, 0, 100, 0, "%", 1, 0x00, 8, 1));
    // Latch 5 gives each column its own rule: 0 holds the minimum, 1 the maximum, 2 the latest
    // value.
    r.push_back(mon(u"R2D:Mon/PS/In/Volt", 3, D, 5, U, 0, 30000, 0, "V", 100, 0x00, 10, 2));
    r.push_back(mon(u"R2D.AMP:Mon/PS/In/Curr", 3, D, 5, U, 0, 10000, 0, "A", 100, 0x00, kNone, 2));
    r.push_back(mon(u"R2D:Mon/PS/Out/Volt", 1, D, 2, U, 0, 30000, 0, "V", 100, 0x00, 12, 1));
    r.push_back(mon(u"R2D:Mon/PS/Temp", 1, D, 2, S, -3000, 20000, 2500, "", 100, 0x00, 9, 1));
    r.push_back(mon(u"R2D:Mon/FAN/Speed", 1, D, 2, U, 0, 100, 0, "%", 1, 0x00, 17, 1));
    r.push_back(mon(u"R2D:Mon/Battery", 1, D, 1, U, 0, 100, 0, "%", 1, 0x04, kNone, 1));
    // Latch 1 keeps a short drop visible: the writes 1, 0, 1 between two reads leave 0.
    r.push_back(mon(u"R2D:Mon/Eth/Link", 1, Expr::OnOff, 1, U, 0, 1, 0, "", 1, 0x04, kNone, 1));
    r.push_back(mon(u"R2D:Mon/Eth/LinkSpeed", 1, D, 1, U, 1, 5, 3, "Mbps", 1, 0x04, kNone, 1));
    // A signed range that ends at 0; with latch 2, -9 replaces -12.
    r.push_back(mon(u"R2D:Mon/Eth/BER", 1, D, 2, S, -32, 0, 0, "", 1, 0x00, kNone, 1));
    r.push_back(mon(u"R2D:Mon/Eth/Broadcast", 1, D, 2, U, 0, 1000000000, 0, "kbps", 1, 0x00, kNone, 1));
    r.push_back(mon(u"R2D:Mon/Eth/Multicast", 1, D, 2, U, 0, 1000000000, 0, "kbps", 1, 0x00, kNone, 1));
    r.push_back(mon(u"R2D:Mon/Opt/BER", 1, D, 2, S, -32, 0, 0, "", 1, 0x00, kNone, 1));
    r.push_back(mon(u"R2D:Mon/Opt/TxPower", 1, D, 2, S, -6000, 2000, -6000, "dBm", 100, 0x00, kNone, 1));
    r.push_back(mon(u"R2D:Mon/Opt/RxPower", 1, D, 2, S, -6000, 2000, -6000, "dBm", 100, 0x00, kNone, 1));
    r.push_back(mon(u"R2D:Mon/Opt/Temp", 1, D, 2, S, -6000, 10000, 2500, "", 100, 0x00, kNone, 1));
    r.push_back(mon(u"R2D:Mon/Opt/Curr", 1, D, 2, U, 0, 50000, 0, "mA", 100, 0x00, kNone, 1));
    r.push_back(mon(u"R2D:Mon/Opt/Volt", 1, D, 2, U, 0, 500, 0, "V", 100, 0x00, kNone, 1));
    r.push_back(mon(u"R2D:Mon/WC/DIO/Sync", 1, Expr::WCDIOSync, 1, U, 0, 4, 0, "", 1, 0x04, kNone, 1));
    r.push_back(mon(u"R2D:Mon/CPULoad", 1, D, 2, U, 0, 100, 0, "%", 1, 0x00, 19, 1));
    r.push_back(mon(u"R2D:Mon/TaskLoad", 1, D, 2, U, 0, 100, 0, "%", 1, 0x00, kNone, 1));
    r.push_back(mon(u"R2D.DANTE:Mon/Link", 2, Expr::OnOff, 1, U, 0, 1, 0, "", 1, 0x00, kNone, 1));
    r.push_back(mon(u"R2D.DANTE:Mon/LinkSpeed", 2, Expr::LinkSpeed, 1, U, 0, 5, 3, "Mbps", 1, 0x00, kNone, 1));
    // Latch 0: the newest value wins, even when a larger or smaller one has not been read yet.
    r.push_back(mon(u"R2D.DANTE:Mon/Sync", 2, Expr::DanteSync, 0, U, 0, 255, 0, "", 1, 0x00, kNone, 1));
    r.push_back(mon(u"R2D.DANTE:Mon/ClockMute", 1, Expr::DanteMute, 0, U, 0, 16, 0, "", 1, 0x44, 30, 1));
    // Latch 4 compares magnitudes, so -7 replaces 5 and the largest deviation to either side
    // survives until the read.
    r.push_back(mon(u"R2D.DANTE:Mon/FreqOffset", 1, D, 4, S, -100, 100, 0, "ppm", 1, 0x54, 31, 1));
    r.push_back(mon(u"R2D.DANTE:Mon/TxBW", 2, D, 2, U, 0, 1000000000, 0, "kbps", 1, 0x00, kNone, 1));
    r.push_back(mon(u"R2D.DANTE:Mon/RxBW", 2, D, 2, U, 0, 1000000000, 0, "kbps", 1, 0x00, kNone, 1));
    r.push_back(mon(u"R2D.DANTE:Mon/MulticastBW", 2, D, 2, U, 0, 1000000000, 0, "kbps", 1, 0x00, kNone, 1));
    r.push_back(mon(u"R2D.DANTE:Mon/RxLatency", 1, D, 2, U, 0, 1000000000, 0, "nsec", 1, 0x00, kNone, 1));
    r.push_back(mon(u"R2D.AMP:Mon/Amp/Temp", 1, D, 2, S, -3000, 20000, 2500, "", 100, 0x00, 32, 1));
    r.push_back(mon(u"R2D.AMP:Mon/Amp/OutVolt", 1, D, 2, U, 0, 30000, 0, "V", 100, 0x00, 33, 1));
    r.push_back(mon(u"R2D.AMP:Mon/Amp/OutCurr", 1, D, 2, U, 0, 10000, 0, "A", 100, 0x00, 34, 1));
    // Signed so that -1, both minimum and default, sorts below readings of 0 or more; as unsigned
    // it would compare as 4294967295.
    r.push_back(mon(u"R2D.AMP:Mon/Load/Imp", 3, D, 6, S, -1, 1000000000, -1, "", 100, 0x00, kNone, 3));
    r.push_back(mon(u"R2D.DANTE:Mon/Secondary", 1, D, 0, U, 0, 1, 0, "", 1, 0x00, kNone, 1));
    r.push_back(mon(u"R2D:Mon/PS/Status", 1, D, 0, U, 0, 1, 0, "", 1, 0x00, kNone, 1));
    // Fault, ids 30001 to 30056 (111 to 118 reserved)
    r.push_back(fault(u"R2D:Fault/IntTemp"));
    r.push_back(fault(u"R2D:Fault/Env/Temp"));
    r.push_back(fault(u"R2D:Fault/Env/Humidity"));
    // Shares slot 11 with the Low fault at the end of this group and with Stats/PS/In/Volt/Err.
    r.push_back(fault(u"R2D:Fault/PS/In/Volt/High", 11));
    r.push_back(fault(u"R2D:Fault/PS/In/Volt/Interrupt", 15));
    r.push_back(fault(u"R2D.AMP:Fault/PS/In/Curr"));
    r.push_back(fault(u"R2D:Fault/PS/Out/Volt", 13));
    r.push_back(fault(u"R2D:Fault/PS/Temp", 14));
    r.push_back(fault(u"R2D:Fault/FAN/Speed", 18));
    r.push_back(fault(u"R2D:Fault/FAN/Odometer"));
    // 0x28 is fault state 0x08 plus fault event 0x20. Fault rows that leave the flags at 0 match
    // no bit of R2dFlagsStored.
    r.push_back(fault(u"R2D:Fault/Battery", kNone, 0x28));
    r.push_back(fault(u"R2D:Fault/Eth/Link", kNone, 0x28));
    r.push_back(fault(u"R2D:Fault/Eth/BER", kNone, 0x28));
    r.push_back(fault(u"R2D:Fault/Eth/Broadcast"));
    r.push_back(fault(u"R2D:Fault/Eth/Multicast"));
    r.push_back(fault(u"R2D:Fault/Opt/BER"));
    r.push_back(fault(u"R2D:Fault/Opt/TxPower"));
    r.push_back(fault(u"R2D:Fault/Opt/RxPower"));
    r.push_back(fault(u"R2D:Fault/Opt/Temp"));
    r.push_back(fault(u"R2D:Fault/Opt/Curr"));
    r.push_back(fault(u"R2D:Fault/Opt/Volt"));
    r.push_back(fault(u"R2D:Fault/WC/Master/Sync", kNone, 0x28));
    r.push_back(fault(u"R2D:Fault/WC/DIO/Sync", kNone, 0x28));
    r.push_back(fault(u"R2D:Fault/Storage/Count"));
    r.push_back(fault(u"R2D:Fault/Storage/Error", 24));
    r.push_back(fault(u"R2D:Fault/IPAddress"));
    r.push_back(fault(u"R2D.MIX:Fault/Fader/Odometer", kNone, 0, 9));
    r.push_back(fault(u"R2D.MIX:Fault/Fader/Motor/Odometer", kNone, 0, 9));
    r.push_back(fault(u"R2D.MIX:Fault/Fader/Calib", kNone, 0, 9));
    r.push_back(fault(u"R2D:Fault/Encoder/Odometer"));
    r.push_back(fault(u"R2D:Fault/Switch/Odometer", kNone, 0, 43));
    r.push_back(fault(u"R2D:Fault/Disp/Odometer"));
    r.push_back(fault(u"R2D.DANTE:Fault/RunStatus", kNone, 0x28));
    r.push_back(fault(u"R2D.DANTE:Fault/Disconnected", kNone, 0x28));
    r.push_back(fault(u"R2D.DANTE:Fault/LinkSpeed", kNone, 0x28, 1, 2));
    r.push_back(fault(u"R2D.DANTE:Fault/Unresolved", kNone, 0x28));
    r.push_back(fault(u"R2D.DANTE:Fault/ClockError"));
    r.push_back(fault(u"R2D.DANTE:Fault/ClockMute"));
    r.push_back(fault(u"R2D.DANTE:Fault/FreqOffset"));
    r.push_back(fault(u"R2D.DANTE:Fault/Fallback", kNone, 0x28));
    r.push_back(fault(u"R2D.DANTE:Fault/Secondary", kNone, 0x28));
    r.push_back(fault(u"R2D.DANTE:Fault/PacketError"));
    r.push_back(fault(u"R2D.AMP:Fault/Amp/DC", 35));
    r.push_back(fault(u"R2D.AMP:Fault/Amp/Temp", 36));
    r.push_back(fault(u"R2D.AMP:Fault/Amp/OutCurr", 37));
    r.push_back(fault(u"R2D.AMP:Fault/In/Fallback"));
    // The loop values are the table indexes of the reserved rows, which get ids 30047 to 30054.
    // Without these eight rows the Low fault would move from index 119 to 111.
    for (int reserved = 111; reserved <= 118; ++reserved)
        r.push_back(reservedFault());
    r.push_back(fault(u"R2D:Fault/PS/In/Volt/Low", 11));
    r.push_back(fault(u"R2D:Fault/PS/Fallback"));
    // Stats, ids 40001 to 40039 (125 reserved, id 0)
    r.push_back(stats(u"R2D:Stats/OnCount", 1, 1, 65535, "times", 1, 0x40, 0));
    r.push_back(stats(u"R2D:Stats/UpTime/Total", 1, 1, kU32Max, "sec", 1, 0x40, 1));
    r.push_back(stats(u"R2D:Stats/UpTime/Latest", 1, 1, kU32Max, "sec", 1, 0x40, 2));
    r.push_back(stats(u"R2D:Stats/UpTime/Longest", 1, 1, kU32Max, "sec", 1, 0x40, 3));
    // Index 125, the row to which idOf gives id 0. Dropping it would shift the later indexes and
    // make the fixed test in idOf hit the wrong row.
    r.push_back(stats(u"", 1, 1, kU32Max, "", 1, 0x40, 4));
    r.push_back(stats(u"R2D:Stats/UpTime/FreqDist", 1, 4, 65535, "sec", 1, 0x40, 4));
    r.push_back(stats(u"R2D:Stats/DownTime/Total", 1, 1, kU32Max, "times", 1, 0x00, 5));
    r.push_back(stats(u"R2D:Stats/IntTemp/FreqDist", 1, 8, 65535, "times", 1, 0x40, 6));
    r.push_back(stats(u"R2D:Stats/Env/Temp", 1, 8, 65535, "times", 1, 0x00, 7));
    r.push_back(stats(u"R2D:Stats/Env/Humidity", 1, 4, 65535, "times", 1, 0x00, 8));
    r.push_back(stats(u"R2D:Stats/PS/Temp", 1, 10, 65535, "times", 1, 0x00, 9));
    // Holds voltages with divisor 100 rather than counts, hence the same limit of 30000 as
    // Mon/PS/In/Volt. The FreqDist row below shares slot 10.
    r.push_back(stats(u"R2D:Stats/PS/In/Volt/Peak", 1, 3, 30000, "V", 100, 0x00, 10));
    r.push_back(stats(u"R2D:Stats/PS/In/Volt/FreqDist", 1, 12, 65535, "times", 1, 0x00, 10));
    r.push_back(stats(u"R2D:Stats/PS/In/Volt/Err", 1, 2, 255, "times", 1, 0x00, 11));
    r.push_back(stats(u"R2D:Stats/PS/Out/Volt/Peak", 1, 3, 30000, "V", 100, 0x00, 12));
    r.push_back(stats(u"R2D:Stats/PS/Out/Volt/Err", 1, 1, 255, "times", 1, 0x00, 13));
    r.push_back(stats(u"R2D:Stats/PS/Temp/Err", 1, 1, 255, "times", 1, 0x00, 14));
    r.push_back(stats(u"R2D:Stats/PS/In/Volt/Interrupt", 1, 1, 255, "times", 1, 0x00, 15));
    r.push_back(stats(u"R2D:Stats/FAN/Odometer", 1, 1, kU32Max, "sec", 1, 0x00, 16));
    r.push_back(stats(u"R2D:Stats/FAN/Speed", 1, 4, 65535, "times", 1, 0x00, 17));
    r.push_back(stats(u"R2D:Stats/FAN/Rotation", 1, 1, 255, "times", 1, 0x00, 18));
    r.push_back(stats(u"R2D:Stats/CPULoad", 1, 4, 65535, "times", 1, 0x00, 19));
    r.push_back(statsText(u"R2D:Stats/Init/Latest", 20));
    // Slots need not follow the row order: they run 20, 22, 21 here.
    r.push_back(stats(u"R2D:Stats/FirmUpdate/Count", 1, 1, 255, "times", 1, 0x00, 22));
    r.push_back(statsText(u"R2D:Stats/FirmUpdate/Latest", 21));
    r.push_back(stats(u"R2D:Stats/Storage/Count", 1, 1, 255, "times", 1, 0x00, 23));
    r.push_back(stats(u"R2D:Stats/Storage/Error", 1, 1, 255, "times", 1, 0x00, 24));
    r.push_back(stats(u"R2D:Stats/Fader/Odometer", 9, 1, 65535, "m", 1, 0x40, 25));
    r.push_back(stats(u"R2D:Stats/Motor/Odometer", 9, 1, 65535, "m", 1, 0x40, 26));
    r.push_back(stats(u"R2D:Stats/Encoder/Odometer", 1, 1, kU32Max, "times", 1, 0x40, 27));
    r.push_back(stats(u"R2D:Stats/Switch/Odometer", 43, 1, kU32Max, "times", 1, 0x40, 28));
    r.push_back(stats(u"R2D:Stats/Display/Odometer", 1, 1, kU32Max, "sec", 1, 0x40, 29));
    r.push_back(stats(u"R2D.DANTE:Stats/Muted", 1, 1, 255, "times", 1, 0x40, 30));
    r.push_back(stats(u"R2D.DANTE:Stats/FreqOffset", 1, 9, 65535, "times", 1, 0x40, 31));
    r.push_back(stats(u"R2D.AMP:Stats/Amp/Temp", 1, 10, 65535, "times", 1, 0x00, 32));
    r.push_back(stats(u"R2D.AMP:Stats/Amp/OutVolt", 1, 8, 65535, "", 1, 0x00, 33));
    r.push_back(stats(u"R2D.AMP:Stats/Amp/OutCurrent", 1, 4, 65535, "", 1, 0x00, 34));
    r.push_back(stats(u"R2D.AMP:Stats/Amp/DC", 1, 1, 255, "", 1, 0x00, 35));
    r.push_back(stats(u"R2D.AMP:Stats/Amp/OverTemp", 1, 1, 255, "", 1, 0x00, 36));
    r.push_back(stats(u"R2D.AMP:Stats/Amp/OverCurr", 1, 1, 255, "times", 1, 0x00, 37));
    return r;
}

// Ids run per category from its base; the reserved Stats row has none.
uint32_t idOf(uint32_t index, uint32_t category)
{
    // Each case subtracts the index of the category's first row: index 18 gives 10001, index 64
    // gives 20001 + 37 = 20038.
    switch (category) {
    case R2dCategoryProfile: return 1 + index;
    case R2dCategoryDevStatus: return 10001 + (index - 18);
    case R2dCategoryMon: return 20001 + (index - 27);
    case R2dCategoryFault: return 30001 + (index - 65);
    default: break;
    }
    // Must come before the formula, which would give the reserved row 40005, the id that belongs
    // to index 126.
    if (index == 125)
        return 0;
    // Rows after the gap step back by one: index 124 gives 40004, index 126 gives 40001 + 5 - 1 =
    // 40005, and index 160 ends at 40039.
    return 40001 + (index - 121) - (index > 125 ? 1 : 0);
}

R2dItemInfo makeItem(const Row& row, uint32_t index)
{
    const bool text = row.type == T;
    const uint32_t format = (text || isSyncExpression(row.expr)) ? 3 : 0;
    // Limits of a text item are byte sizes, so they are stored as unsigned numbers.
    const uint32_t limitType = text ? U : row.type;
    // A text row must set defaultText, since it is passed on without a null check; the numeric
    // branch does not touch it.
    KVariant defaultValue = text ? KVariant(row.defaultText, KVariant::kMaxStringSize) : number(row.type, row.defaultNumber);
    return R2dItemInfo{row.name, idOf(index, row.category), row.rows, row.columns, expressionOf(row.expr), row.latch,
                       row.type, number(limitType, row.minimum), number(limitType, row.maximum), defaultValue,
                       row.unit, {format, 0, 1, row.scale}, index, row.category, row.flags, row.slot,
                       row.sensorColumns};
}

std::vector<R2dItemInfo> buildTable()
{
    const std::vector<Row> source = rows();
    std::vector<R2dItemInfo> table;
    table.reserve(source.size());
    // The position becomes the index field, so table[i].index == i holds for each entry.
    for (uint32_t index = 0; index < source.size(); ++index)
        table.push_back(makeItem(source[index], index));
    return table;
}

} // namespace

const R2dItemInfo* r2dItemTable()
{
    // A function-local static is built once, even when several threads make the first call
    // together. The vector does not change afterwards, so pointers to its items stay valid.
    static const std::vector<R2dItemInfo> table = buildTable();
    return table.data();
}

const R2dItemInfo* findR2dItem(uint32_t index)
{
    const R2dItemInfo* table = r2dItemTable();
    // The bound is the constant, not the vector's size, so rows() has to deliver exactly
    // kR2dItemCount entries. kR2dNoItem, 161, matches none of them and ends in null.
    for (uint32_t position = 0; position < kR2dItemCount; ++position) {
        if (table[position].index == index)
            return &table[position];
    }
    return nullptr;
}

} // namespace R2D
