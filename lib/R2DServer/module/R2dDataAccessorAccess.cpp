/*
 * Hands out the registered diagnostics accessor or a null set, and writes stamped fault records
 * through it. Recording reads the two counter items first, then the date source, and stores the
 * record last, so a failed read leaves nothing recorded. Accessor and date source sit in atomics
 * and can be exchanged at run time.
 */
#include "R2DServer/module/R2dDataAccessorAccess.h"

#include "R2DServer/module/NullR2dDataAccessor.h"
#include "R2DServer/module/R2dItemInfo.h"
#include "klib/KVariant.h"
#include "ossupport/CalendarTime.h"

#include <atomic>

namespace R2D {
namespace {

constexpr uint32_t kOnCountItem = 121;
constexpr uint32_t kUpTimeTotalItem = 122;

std::atomic<R2dDataAccessor*> g_registered{nullptr};
std::atomic<R2dDateSource> g_dateSource{&OSSUPPORT::getLocalTime};

uint8_t inRangeOr(int32_t value, int32_t highest, uint8_t fallback)
{
    return value >= 0 && value <= highest ? static_cast<uint8_t>(value) : fallback;
}

} // namespace

R2dDataAccessor* getR2dDataAccessor()
{
    if (R2dDataAccessor* registered = g_registered.load())
        return registered;
    static NullR2dDataAccessor nullSet;
    return &nullSet;
}

R2dDataAccessor* registerR2dDataAccessor(R2dDataAccessor* accessor)
{
    return g_registered.exchange(accessor);
}

R2dDateSource setR2dDateSource(R2dDateSource source)
{
    // Null is swapped for the host clock here, so the slot never holds null and
    // recordR2dFaultEvent can call it untested.
    return g_dateSource.exchange(source != nullptr ? source : &OSSUPPORT::getLocalTime);
}

int32_t recordR2dFaultEvent(uint32_t item, uint32_t row, uint32_t column, const KVariant& value)
{
    // Zeroed as a whole, because supplement and word are not filled in below.
    R2dFaultStamp stamp = {};
    stamp.kind = 1;
    IR2dParameterAccess* parameters = getR2dDataAccessor()->parameters();
    KVariant onCount;
    KVariant upTime;
    if (parameters->getValue(IR2dParameterAccess::kBothCopies, kOnCountItem, 0, 0, onCount) < 0
        || parameters->getValue(IR2dParameterAccess::kBothCopies, kUpTimeTotalItem, 0, 0, upTime) < 0)
        return kR2dFailure;
    int32_t year = 1900, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    g_dateSource.load()(&year, &month, &day, nullptr, &hour, &minute, &second);
    stamp.powerOnCount = static_cast<uint16_t>(onCount.getInteger());
    stamp.upTimeSeconds = static_cast<uint32_t>(upTime.getInteger());
    // 2024 is stored as 124; only the low 8 bits are kept, so 2156 would wrap to 0.
    stamp.year = static_cast<uint8_t>(year - 1900);
    // Months are kept 1 to 12 as the clock gives them; like the day, a value beyond falls back to 1.
    stamp.month = month > 12 ? 1 : inRangeOr(month, 12, 0);
    // Day 32 becomes 1, whereas -1 fails the range test and becomes 0.
    stamp.day = day > 31 ? 1 : inRangeOr(day, 31, 0);
    stamp.hour = inRangeOr(hour, 23, 0);
    stamp.minute = inRangeOr(minute, 59, 0);
    stamp.second = inRangeOr(second, 59, 0);
    if (parameters->recordFault(IR2dParameterAccess::kBothCopies, item, row, column, value, stamp) < 0)
        return kR2dFailure;
    return 0;
}

} // namespace R2D
