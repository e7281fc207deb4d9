/*
 * Holds the fixed data behind the meter types: for each type, a table from level to bar length in
 * pixels, plus size, lamp and peak settings. The tables are built at compile time from short lists
 * that begin at the first level drawing anything, and a list of the wrong length stops the build.
 * The style records point into these tables, and several types may share one. A lookup by type
 * number hands out a reference to a record, with a plain default for numbers outside the range.
 */
#include "ZephraGUI/Common/widget_Meter.h"

#include <array>
#include <cstddef>

namespace ZEPHRA {

namespace {

    // Levels 0 to 126, both included, so full scale is the last index.
    constexpr size_t kLevels = 127;
    using LevelTable = std::array<uint16_t, kLevels>;

    // Every level below `firstLit` draws nothing; `lengths` run from `firstLit` to level 126.
    template <size_t N> constexpr LevelTable makeTable(size_t firstLit, const uint16_t (&lengths)[N])
    {
        // The braces set each entry to zero, which is what leaves the levels below the first lit
        // one without a bar; a constexpr function before C++20 also requires the initialiser.
        LevelTable table {};
        for (size_t i = 0; i < N; ++i)
            table[firstLit + i] = lengths[i];
        return table;
    }

    // Only the length of the list matters, and it is deduced from the array type, so the parameter
    // needs no name. Table D starts at 111 and has 16 lengths: 111 + 16 = 127.
    template <size_t N> constexpr bool reachesFullScale(size_t firstLit, const uint16_t (&)[N])
    {
        return firstLit + N == kLevels;
    }

// Each use defines the raw list, checks it and expands it into a full table. The check matters
// because one number lost or added would shift the lengths against their levels without any other
// sign; it cannot notice a wrong value. In table C, which starts at 87, level 86 gives 0, level 87
// gives 1 and level 126 gives 69.
#define TZ8_LEVEL_TABLE(name, firstLit, ...)                                                                           \
    constexpr uint16_t name##Lengths[] = { __VA_ARGS__ };                                                              \
    static_assert(reachesFullScale(firstLit, name##Lengths), #name " must run to level 126");                          \
    constexpr LevelTable name = makeTable(firstLit, name##Lengths);

    // A (32 px)
    TZ8_LEVEL_TABLE(kTableA, 66, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 7, 7, 7, 7, 7, 8, 8, 8, 8,
        9, 10, 10, 10, 11, 12, 13, 13, 13, 13, 14, 14, 15, 16, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
        30, 31, 31, 32)
    // B (44 px)
    TZ8_LEVEL_TABLE(kTableB, 66, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 9, 9, 9, 10, 10, 10, 11,
        11, 11, 12, 13, 14, 14, 15, 16, 17, 17, 18, 18, 19, 19, 20, 21, 23, 24, 25, 27, 28, 29, 31, 32, 33, 35, 36, 37,
        39, 40, 41, 42, 43, 44)
    // C (69 px)
    TZ8_LEVEL_TABLE(kTableC, 87, 1, 2, 2, 3, 4, 5, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 17, 18, 19, 20, 22, 23, 26, 28,
        31, 33, 36, 38, 41, 43, 46, 49, 51, 54, 56, 59, 61, 64, 66, 69)
    // D (69 px)
    TZ8_LEVEL_TABLE(kTableD, 111, 5, 9, 14, 18, 23, 28, 32, 37, 41, 46, 51, 55, 59, 62, 66, 69)
    // E (58 px)
    TZ8_LEVEL_TABLE(kTableE, 66, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 11, 12, 12, 12, 13, 13, 14,
        14, 15, 15, 16, 17, 18, 19, 20, 21, 22, 23, 23, 24, 25, 25, 26, 28, 30, 32, 33, 35, 37, 39, 40, 42, 44, 46, 47,
        49, 51, 53, 54, 55, 57, 58)
    // F (198 px)
    TZ8_LEVEL_TABLE(kTableF, 66, 2, 4, 5, 7, 9, 11, 13, 14, 16, 18, 20, 22, 23, 25, 27, 29, 31, 32, 34, 36, 38, 40, 41,
        43, 45, 47, 49, 50, 52, 54, 58, 61, 65, 68, 72, 75, 77, 80, 82, 85, 87, 90, 96, 102, 108, 114, 120, 126, 132,
        138, 144, 150, 156, 162, 168, 174, 180, 184, 189, 193, 198)
    // G (215 px)
    TZ8_LEVEL_TABLE(kTableG, 66, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45,
        47, 49, 51, 53, 55, 57, 59, 62, 65, 68, 72, 75, 78, 81, 85, 88, 91, 94, 98, 104, 111, 117, 124, 130, 137, 143,
        150, 156, 163, 169, 176, 182, 189, 195, 200, 205, 210, 215)
    // H (225 px)
    TZ8_LEVEL_TABLE(kTableH, 87, 3, 5, 8, 10, 13, 15, 18, 20, 23, 25, 29, 33, 38, 42, 46, 50, 54, 58, 63, 67, 71, 75,
        83, 92, 100, 108, 117, 125, 133, 142, 150, 158, 167, 175, 183, 192, 200, 208, 217, 225)
    // I (206 px)
    TZ8_LEVEL_TABLE(kTableI, 66, 2, 4, 6, 7, 9, 11, 13, 15, 17, 19, 21, 22, 24, 26, 28, 30, 32, 34, 36, 37, 39, 41, 43,
        45, 47, 49, 51, 52, 54, 56, 60, 64, 67, 71, 75, 78, 80, 83, 86, 88, 91, 94, 100, 106, 112, 119, 125, 131, 137,
        144, 150, 156, 162, 169, 175, 181, 187, 192, 197, 201, 206)
    // J (155 px)
    TZ8_LEVEL_TABLE(kTableJ, 66, 1, 3, 4, 6, 7, 8, 10, 11, 13, 14, 15, 17, 18, 20, 21, 23, 24, 25, 27, 28, 30, 31, 32,
        34, 35, 37, 38, 39, 41, 42, 45, 48, 51, 54, 56, 58, 60, 62, 64, 66, 68, 70, 75, 80, 85, 89, 94, 99, 103, 108,
        113, 117, 122, 127, 132, 136, 141, 144, 148, 151, 155)
    // K (46 px)
    TZ8_LEVEL_TABLE(kTableK, 66, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 10, 10, 10, 11, 11, 11, 12,
        12, 12, 13, 14, 15, 15, 16, 17, 18, 19, 19, 20, 21, 22, 23, 23, 24, 25, 26, 28, 29, 30, 32, 33, 34, 36, 37, 38,
        40, 41, 42, 43, 44, 46)
    // L (132 px)
    TZ8_LEVEL_TABLE(kTableL, 66, 1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 28,
        29, 30, 31, 32, 34, 35, 36, 38, 41, 43, 46, 48, 50, 51, 53, 55, 57, 58, 60, 64, 68, 72, 76, 80, 84, 88, 92, 96,
        100, 104, 108, 112, 116, 120, 123, 126, 129, 132)
    // M (111 px)
    TZ8_LEVEL_TABLE(kTableM, 111, 7, 15, 22, 30, 37, 44, 52, 59, 67, 74, 81, 89, 94, 100, 105, 111)
    // N (144 px)
    TZ8_LEVEL_TABLE(kTableN, 87, 2, 3, 5, 6, 8, 10, 11, 13, 14, 16, 19, 21, 24, 27, 29, 32, 35, 37, 40, 43, 45, 48, 53,
        59, 64, 69, 75, 80, 85, 91, 96, 101, 107, 112, 117, 123, 128, 133, 139, 144)

#undef TZ8_LEVEL_TABLE

    constexpr MeterStyle kDefaultStyle { nullptr, 0, false, false, 0, 0, 0, 0 };

    // The record keeps a pointer into the table, so the table must live as long as the record;
    // those above are constants at namespace scope and do. The height is that of the bar alone,
    // without the lamp. A negative overY is the number of rows the lamp adds above it, and the
    // horizontal offset is zero for each style made here.
    constexpr MeterStyle style(const LevelTable& table, bool over, bool peakHold, int32_t w, int32_t h, int32_t overY)
    {
        return MeterStyle { table.data(), kLevels, over, peakHold, w, h, 0, overY };
    }

    // The position in the array is the type number, so a record inserted in the middle would
    // renumber those after it. Where a size is given, the last length of the table equals the side
    // the bar grows along: the height for type 3 (44), the width for type 4 (69). Types 13 to 18
    // give no size and so take the caller's, and with a lamp offset of 0 their widget is not
    // extended. Entries left off the end would be zero-filled, the same as the default record, so
    // the compiler would not report them.
    const MeterStyle kStyles[Widget_Meter::kTypeCount] = {
        kDefaultStyle, // 0
        style(kTableA, true, false, 5, 32, -13), // 1 tool bar
        style(kTableA, true, false, 4, 32, -13), // 2 tool bar
        style(kTableB, true, false, 5, 44, -8), // 3 head amp
        style(kTableC, false, false, 69, 8, 0), // 4 key-in, horizontal
        style(kTableC, false, false, 69, 8, 0), // 5 gain reduction, horizontal, reversed
        kDefaultStyle, // 6
        style(kTableD, false, false, 12, 69, 0), // 7 automixer thumbnail
        style(kTableE, true, false, 7, 58, -11), // 8
        style(kTableF, true, false, 8, 198, -14), // 9
        style(kTableG, true, false, 8, 215, -13), // 10 selected-channel input, key-in, output
        style(kTableH, false, false, 8, 225, 0), // 11 selected-channel gain reduction, reversed
        style(kTableI, true, false, 8, 206, -14), // 12
        style(kTableJ, true, true, 0, 0, 0), // 13
        style(kTableJ, true, true, 0, 0, 0), // 14
        style(kTableJ, true, true, 0, 0, 0), // 15
        style(kTableJ, true, true, 0, 0, 0), // 16
        style(kTableJ, true, true, 0, 0, 0), // 17
        style(kTableJ, true, true, 0, 0, 0), // 18
        kDefaultStyle, // 19
        style(kTableK, false, false, 5, 46, 0), // 20
        style(kTableL, true, false, 6, 132, -11), // 21 fader thumbnail
        style(kTableM, false, false, 14, 111, 0), // 22 automixer service
        style(kTableN, false, false, 6, 144, 0), // 23 dynamics panel gain reduction, reversed
        style(kTableC, false, false, 69, 6, 0), // 24
    };

} // namespace

// The reference is to a constant that lasts for the whole program, so callers may keep it.
const MeterStyle& Widget_Meter::meterStyle(int32_t type)
{
    // Checked before indexing, as a negative or too large type would read outside the array. The
    // caller gets a usable record without table, lamp or size instead of an error, whereas
    // setMeterType refuses such a type before it asks.
    if (type < 0 || type >= kTypeCount)
        return kDefaultStyle;
    return kStyles[type];
}

} // namespace ZEPHRA
