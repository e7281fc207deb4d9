/*
 * Holds the constant tables that decide which statistics items a source value feeds and which
 * class of a histogram it falls into. A rule row names one target item per action, and a histogram
 * row joins its item to a value type, a class count and a class set. The class sets share one
 * template that tests a value against a single range. A caller picks a rule by slot number, finds
 * the histogram by the rule's item, then tries class numbers from 0 upwards until one accepts.
 * Rule rows are found by position, so each must stay at the index its first column gives.
 */
#include "R2DServer/module/R2dStatisticsRules.h"

#include "R2DServer/module/R2dItemInfo.h"
#include "klib/KVariant.h"

#include <cstddef>

namespace R2D {
namespace {

// Fills the target columns of actions a row does not set. applyStatisticsRule reads a target only
// when its action bit is set, so a row's bits and its targets have to be changed together.
constexpr uint32_t N = kR2dNoItem;
// Action bits can be combined in one row. Slot 10 sets maximum, minimum and histogram, so one
// write may raise item 132 in column 1, lower the same item in column 0 and count a class of item
// 133.
constexpr uint32_t kAccumulate = R2dActionAccumulate;
constexpr uint32_t kMaximum = R2dActionMaximum;
constexpr uint32_t kMinimum = R2dActionMinimum;
constexpr uint32_t kCopy = R2dActionCopy;
constexpr uint32_t kHistogram = R2dActionHistogram;
constexpr uint32_t kCount = R2dActionCount;

// slot, actions, accumulate, maximum, minimum, copy, histogram, count, maximum column, minimum column
constexpr R2dStatisticsSlot kSlots[kR2dStatisticsSlotCount] = {
    {0, kCopy, N, N, N, 121, N, N, 3, 3},
    {1, kCopy, N, N, N, 122, N, N, 3, 3},
    {2, kMaximum | kCopy, N, 124, N, 123, N, N, 0, 3},
    {3, kMaximum, N, 124, N, N, N, N, 0, 3},
    {4, kHistogram, N, N, N, N, 126, N, 3, 3},
    {5, kCopy, N, N, N, 127, N, N, 3, 3},
    {6, kHistogram, N, N, N, N, 128, N, 3, 3},
    {7, kHistogram, N, N, N, N, 129, N, 3, 3},
    {8, kHistogram, N, N, N, N, 130, N, 3, 3},
    {9, kHistogram, N, N, N, N, 131, N, 3, 3},
    {10, kMaximum | kMinimum | kHistogram, N, 132, 132, N, 133, N, 1, 0},
    {11, kCount, N, N, N, N, N, 134, 3, 3},
    {12, kMaximum | kMinimum, N, 135, 135, N, N, N, 1, 0},
    {13, kCount, N, N, N, N, N, 136, 3, 3},
    {14, kCount, N, N, N, N, N, 137, 3, 3},
    {15, kCount, N, N, N, N, N, 138, 3, 3},
    {16, kAccumulate, 139, N, N, N, N, N, 3, 3},
    {17, kHistogram, N, N, N, N, 140, N, 3, 3},
    {18, kCount, N, N, N, N, N, 141, 3, 3},
    {19, kHistogram, N, N, N, N, 142, N, 3, 3},
    {20, kCopy, N, N, N, 143, N, N, 3, 3},
    {21, kCopy | kCount, N, N, N, 145, N, 144, 3, 3},
    {22, kCount, N, N, N, N, N, 144, 3, 3},
    {23, kCount, N, N, N, N, N, 146, 3, 3},
    {24, kCount, N, N, N, N, N, 147, 3, 3},
    {25, kAccumulate, 148, N, N, N, N, N, 3, 3},
    {26, kAccumulate, 149, N, N, N, N, N, 3, 3},
    {27, kAccumulate, 150, N, N, N, N, N, 3, 3},
    {28, kAccumulate, 151, N, N, N, N, N, 3, 3},
    {29, kCopy, N, N, N, 152, N, N, 3, 3},
    {30, kCount, N, N, N, N, N, 153, 3, 3},
    {31, kHistogram, N, N, N, N, 154, N, 3, 3},
    {32, kHistogram, N, N, N, N, 155, N, 3, 3},
    {33, kHistogram, N, N, N, N, 156, N, 3, 3},
    {34, kHistogram, N, N, N, N, 157, N, 3, 3},
    {35, kCount, N, N, N, N, N, 158, 3, 3},
    {36, kCount, N, N, N, N, N, 159, 3, 3},
    {37, kCount, N, N, N, N, N, 160, 3, 3},
};

// Both ends belong to the class. The 64-bit ends hold signed and unsigned 32-bit limits alike, so
// one comparison serves both value types. Neighbouring ranges meet without overlap, which gives an
// integer at most one class.
struct ClassRange {
    int64_t lower;
    int64_t upper;
};

// Ends the last class of an unsigned set that has no upper limit of its own.
constexpr int64_t kU32Max = 4294967295LL;

// The position in the array is the class number and, in histogramInto, the column counted: 43200
// is class 0 and 43201 is class 1.
constexpr ClassRange kUptime[] = {{0, 43200}, {43201, 86400}, {86401, 604800}, {604801, kU32Max}};
// Used by two class sets, so an edit changes both histograms. 2500 falls into class 3; values
// below -5000 or above 20000 have no class.
constexpr ClassRange kTemperature[] = {{-5000, 0},   {1, 1000},    {1001, 2000}, {2001, 3000},
                                       {3001, 4000}, {4001, 5000}, {5001, 6000}, {6001, 20000}};
constexpr ClassRange kPercent[] = {{0, 25}, {26, 50}, {51, 75}, {76, 100}};
// Agrees with kTemperature up to 6000 and divides the rest more finely: 9000 is class 7 there and
// class 9 here.
constexpr ClassRange kUnitTemperature[] = {{-5000, 0},   {1, 1000},    {1001, 2000}, {2001, 3000}, {3001, 4000},
                                           {4001, 5000}, {5001, 6000}, {6001, 7000}, {7001, 8000}, {8001, 20000}};
// Class 5 is wider than its neighbours, so 13001 and 20000 count together.
constexpr ClassRange kPSInVolt[] = {{0, 9000},      {9001, 10000},  {10001, 11000}, {11001, 12000},
                                    {12001, 13000}, {13001, 20000}, {20001, 21000}, {21001, 22000},
                                    {22001, 23000}, {23001, 24000}, {24001, 25000}, {25001, kU32Max}};
// The classes mirror each other around class 4, which takes -4 to 4. Thus -35 is in class 0 and 35
// in class 7.
constexpr ClassRange kDanteFreqOffset[] = {{-2147483647, -35}, {-34, -25}, {-24, -15}, {-14, -5},         {-4, 5},
                                           {6, 15},            {16, 25},   {26, 35},   {36, 2147483647}};
constexpr ClassRange kAmpOutVolt[] = {{0, 2000},     {2001, 4000},   {4001, 6000},   {6001, 8000},
                                      {8001, 10000}, {10001, 12000}, {12001, 14000}, {14001, kU32Max}};
// Unlike kAmpOutVolt, this set ends at a fixed limit: 4001 has no class, and histogramInto reports
// failure for it unless the value was clamped before.
constexpr ClassRange kAmpOutCurr[] = {{0, 1000}, {1001, 2000}, {2001, 3000}, {3001, 4000}};

// Count is deduced from the range array, so the limit on classNumber follows the table when ranges
// are added or removed.
template <size_t Count>
bool inClass(const ClassRange (&classes)[Count], uint32_t valueType, const KVariant& value, uint32_t classNumber)
{
    if (classNumber >= Count)
        return false;
    const ClassRange& range = classes[classNumber];
    bool ok = false;
    if (valueType == R2dValueSigned || valueType == R2dValueUnsigned) {
        const uint32_t type = value.getType();
        if (type != KVariant::TypeInt32 && type != KVariant::TypeUInt32)
            return false;
        const int32_t bits = value.getInteger(&ok);
        // getInteger delivers the 32 bits as signed. An unsigned 3000000000 arrives as
        // -1294967296, and the cast to uint32_t restores it before it is widened for the
        // comparison.
        const int64_t number = valueType == R2dValueSigned ? int64_t(bits) : int64_t(uint32_t(bits));
        return ok && range.lower <= number && number <= range.upper;
    }
    // Ranges are written for whole numbers, so a fraction between two of them has no class: 50.5
    // lies in neither 26 to 50 nor 51 to 75.
    if (valueType == KVariant::TypeFloat) {
        const float number = value.toFloat(&ok);
        return ok && float(range.lower) <= number && number <= float(range.upper);
    }
    return false;
}

// These objects hold no data of their own. They live as long as the program because kHistograms
// keeps their addresses.
const FreqDistClassInfo_Uptime kUptimeClasses;
const FreqDistClassInfo_IntTemp kIntTempClasses;
const FreqDistClassInfo_EnvTemp kEnvTempClasses;
const FreqDistClassInfo_EnvHumidity kEnvHumidityClasses;
const FreqDistClassInfo_PSTemp kPSTempClasses;
const FreqDistClassInfo_PSInVolt kPSInVoltClasses;
const FreqDistClassInfo_FanSpeed kFanSpeedClasses;
const FreqDistClassInfo_CPULoad kCPULoadClasses;
const FreqDistClassInfo_DanteFreqOffset kDanteFreqOffsetClasses;
const FreqDistClassInfo_AmpTemp kAmpTempClasses;
const FreqDistClassInfo_AmpOutVolt kAmpOutVoltClasses;
const FreqDistClassInfo_AmpOutCurr kAmpOutCurrClasses;

// Each class count must equal the length of the range table behind its class set. A smaller count
// would leave the upper classes untried; a larger one would only add class numbers that inClass
// refuses. The item indices match the histogram column of kSlots.
const R2dHistogramInfo kHistograms[kR2dHistogramCount] = {
    {126, R2dValueUnsigned, 4, &kUptimeClasses},        {128, R2dValueSigned, 8, &kIntTempClasses},
    {129, R2dValueSigned, 8, &kEnvTempClasses},         {130, R2dValueUnsigned, 4, &kEnvHumidityClasses},
    {131, R2dValueSigned, 10, &kPSTempClasses},         {133, R2dValueUnsigned, 12, &kPSInVoltClasses},
    {140, R2dValueUnsigned, 4, &kFanSpeedClasses},      {142, R2dValueUnsigned, 4, &kCPULoadClasses},
    {154, R2dValueSigned, 9, &kDanteFreqOffsetClasses}, {155, R2dValueSigned, 10, &kAmpTempClasses},
    {156, R2dValueUnsigned, 8, &kAmpOutVoltClasses},    {157, R2dValueUnsigned, 4, &kAmpOutCurrClasses},
};

} // namespace

// Binds a class to its range table at compile time, and passing the array itself keeps its length
// for the template.
#define R2D_DEFINE_CLASS_SET(Name, ranges)                                                                             \
    bool Name::isInClass(uint32_t valueType, const KVariant& value, uint32_t classNumber) const                       \
    {                                                                                                                  \
        return inClass(ranges, valueType, value, classNumber);                                                         \
    }
R2D_DEFINE_CLASS_SET(FreqDistClassInfo_Uptime, kUptime)
R2D_DEFINE_CLASS_SET(FreqDistClassInfo_IntTemp, kTemperature)
R2D_DEFINE_CLASS_SET(FreqDistClassInfo_EnvTemp, kTemperature)
R2D_DEFINE_CLASS_SET(FreqDistClassInfo_EnvHumidity, kPercent)
R2D_DEFINE_CLASS_SET(FreqDistClassInfo_PSTemp, kUnitTemperature)
R2D_DEFINE_CLASS_SET(FreqDistClassInfo_PSInVolt, kPSInVolt)
R2D_DEFINE_CLASS_SET(FreqDistClassInfo_FanSpeed, kPercent)
R2D_DEFINE_CLASS_SET(FreqDistClassInfo_CPULoad, kPercent)
R2D_DEFINE_CLASS_SET(FreqDistClassInfo_DanteFreqOffset, kDanteFreqOffset)
R2D_DEFINE_CLASS_SET(FreqDistClassInfo_AmpTemp, kUnitTemperature)
R2D_DEFINE_CLASS_SET(FreqDistClassInfo_AmpOutVolt, kAmpOutVolt)
R2D_DEFINE_CLASS_SET(FreqDistClassInfo_AmpOutCurr, kAmpOutCurr)
#undef R2D_DEFINE_CLASS_SET

const R2dStatisticsSlot* r2dStatisticsSlots()
{
    // The pointer carries no length, so callers must keep the slot number below
    // kR2dStatisticsSlotCount, as updateStatistics does.
    return kSlots;
}

const R2dHistogramInfo* r2dHistograms()
{
    return kHistograms;
}

// Searches by item index, not by slot: slot 4 leads to item 126 and the first row, while a copy
// target such as 121 gives null.
const R2dHistogramInfo* findR2dHistogram(uint32_t itemIndex)
{
    for (const R2dHistogramInfo& histogram : kHistograms) {
        if (histogram.itemIndex == itemIndex)
            return &histogram;
    }
    return nullptr;
}

} // namespace R2D
