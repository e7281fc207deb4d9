/*
 * Sets up one meter group per category and translates a channel class and metering point into a
 * category. The constructor gives each group the number of its category, so the values in the maps
 * can be used directly as group numbers. getMeterIndex and isOver read the same point map, and
 * pointOfSetting supplies points for it.
 */
#include "ZephraCore/ZephraMeterPool.h"

#include "ZephraCore/ZephraMeterCategories.h"
#include "meterpool/MeterGroup.h"
#include "meterpool/MeterValue.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kTableClasses = 10;
    constexpr int32_t kLastClass = 23;
    constexpr int32_t X = ZephraMeterPool::kNoCategory;

    // Rows: metering point; columns: channel class 0..9.
    constexpr int32_t kPointMap[ZephraMeterPool::kPointCount][kTableClasses] = {
        { 0, 11, 22, 33, 41, 48, 50, 66, 67, 68 },
        { 75, 77, 79, X, X, X, X, X, X, X },
        { 1, 12, 23, 33, 41, 48, 50, 66, 67, 68 },
        { 76, 78, 80, X, X, X, X, X, X, X },
        { 1, 12, 23, 33, 41, 48, 50, 66, 67, 68 },
        { X, 78, 80, X, X, X, X, X, X, X },
        { 2, 13, 24, 34, 42, 48, 51, 66, 67, 68 },
        { 2, 13, 24, 34, 42, 48, 51, 66, 67, 68 },
        { 2, 13, 24, 35, 42, 48, 52, 66, 67, 68 },
        { 2, 13, 24, 35, 42, 48, 52, 66, 67, 68 },
        { 81, 83, 85, X, X, X, X, X, X, X },
        { 3, 14, 25, 35, 42, 48, 52, 66, 67, 68 },
        { 4, 15, 26, X, X, X, X, X, X, X },
        { 5, 16, 27, 35, 42, 48, 52, 66, 67, 68 },
        { 5, 16, 27, 35, 42, 48, 52, 66, 67, 68 },
        { 82, 84, 86, 87, 88, X, 89, X, X, X },
        { 6, 17, 28, 36, 43, 48, 53, 66, 67, 68 },
        { 7, 18, 29, 37, 44, X, 54, X, X, X },
        { 8, 19, 30, 38, 45, 48, 55, 66, 67, 68 },
        { 9, 20, 31, 39, 46, 48, 56, 66, 67, 68 },
        { 10, 21, 32, 40, 47, 49, 57, X, 67, 68 },
    };

    // Classes 10..23: rack meters 1..4, rack input L/R and output L/R, recorder in and out,
    // local, USB and audio-network inputs, DAW.
    constexpr int32_t kFixedClassCategories[kLastClass - kTableClasses + 1] = {
        58,
        59,
        60,
        61,
        62,
        63,
        64,
        65,
        69,
        70,
        72,
        73,
        74,
        90,
    };

} // namespace

ZephraMeterPool& ZephraMeterPool::getInstance()
{
    // Built on the first call, which also defines all groups before anyone can use the pool.
    static ZephraMeterPool pool;
    return pool;
}

ZephraMeterPool::ZephraMeterPool()
{
    for (int32_t id = 0; id < kCategoryCount; ++id) {
        const MeterCategory category = meterCategory(id);
        defineGroup(static_cast<uint32_t>(id), category.name, category.kind, category.points, category.falloff,
            category.holdTimeMs);
    }
}

int32_t ZephraMeterPool::getMeterIndex(int32_t channelClass, int32_t point)
{
    if (channelClass < 0 || channelClass > kLastClass)
        return kNoCategory;
    // These classes have one category whatever the point, so point is not even checked: class 23
    // takes element 13, category 90.
    if (channelClass >= kTableClasses)
        return kFixedClassCategories[channelClass - kTableClasses];
    if (point < 0 || point >= kPointCount)
        return kNoCategory;
    // Class 0 at point 19 gives category 9, METERCAT_IN_PRE_FADER. Some points have no meter for a
    // class and give kNoCategory.
    return kPointMap[point][channelClass];
}

int32_t ZephraMeterPool::pointOfSetting(bool outputSide, int32_t setting)
{
    constexpr int32_t kInputPoints[] = { 2, 19, 20 };
    constexpr int32_t kOutputPoints[] = { 4, 19, 20 };
    // The two sides differ only in setting 0, which is point 2 for inputs and 4 for outputs. The
    // -1 for other settings makes getMeterIndex return kNoCategory for classes 0 to 9.
    if (setting < 0 || setting > 2)
        return -1;
    return outputSide ? kOutputPoints[setting] : kInputPoints[setting];
}

bool ZephraMeterPool::isOver(int32_t channelClass, int32_t position) const
{
    // Classes from 10 up have no column in the map and are never reported as over. A negative
    // position must stop here, before the cast to unsigned below.
    if (channelClass < 0 || channelClass >= kTableClasses || position < 0)
        return false;
    // One over at any metering point of the channel is enough. Several points can share a
    // category, which is then just looked at again.
    for (int32_t point = 0; point < kPointCount; ++point) {
        const int32_t category = kPointMap[point][channelClass];
        if (category == kNoCategory)
            continue;
        const METERPOOL::MeterGroup* meters = group(static_cast<uint32_t>(category));
        // The order matters: the group must exist, have levels and reach the position before
        // level() is asked. A position beyond one group's count may still be valid in another, so
        // the search goes on.
        if (meters && meters->hasLevels() && static_cast<uint32_t>(position) < meters->count()
            && meters->level(static_cast<uint32_t>(position)) == METERPOOL::kMeterOver)
            return true;
    }
    return false;
}

} // namespace ZEPHRA
