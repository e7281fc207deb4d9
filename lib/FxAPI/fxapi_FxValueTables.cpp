/*
 * Builds the tables that turn a stored effect value into a text and a number. Builders push rows
 * in stored-value order, so a row's position is the value it stands for, and inserting or dropping
 * one shifts the meaning of those after it. An accessor made by FXAPI_TABLE runs its builder on
 * the first call, keeps the rows in a static BuiltTable and answers the lookup object pointing at
 * them. The number may be a quantity, an index or a signed position, depending on the table.
 */
#include "FxAPI/fxapi_FxValueTables.h"

#include "FxAPI/fxapi_GetFxValueInfo_Table.h"
#include "expression/CLocaleText.h"

#include <cmath>
#include <utility>
#include <vector>

namespace FXAPI {

namespace {

    using Entries = std::vector<FxValueTableEntry>;

    // Number and shown value are separate because a table may print a scaled value, such as number
    // 1000 with text "1.00k". The format must take exactly one double; the compiler's warning
    // about non-literal formats is off here.
    FxValueTableEntry makeEntry(double number, const char* format, double shown)
    {
        FxValueTableEntry entry {};
        entry.number = number;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        Expression::formatCut(entry.text, FxValueTableEntry::kTextSize, format, shown);
#pragma GCC diagnostic pop
        return entry;
    }

    FxValueTableEntry numberEntry(double number, const char* format)
    {
        return makeEntry(number, format, number);
    }

    // Passing the text through "%s" keeps a percent sign in it from being read as a conversion.
    FxValueTableEntry textEntry(double number, const char* text)
    {
        FxValueTableEntry entry {};
        entry.number = number;
        Expression::formatCut(entry.text, FxValueTableEntry::kTextSize, "%s", text);
        return entry;
    }

    // The value is an int, so the format needs an integer conversion such as "%d"; a
    // floating-point one would be undefined behaviour.
    FxValueTableEntry labelEntry(double number, const char* format, int value)
    {
        FxValueTableEntry entry {};
        entry.number = number;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        Expression::formatCut(entry.text, FxValueTableEntry::kTextSize, format, value);
#pragma GCC diagnostic pop
        return entry;
    }

    // Adds a half and rounds down: 0.2567 becomes floor(3.067) / 10 = 0.3.
    double roundToTenth(double value)
    {
        return std::floor(value * 10.0 + 0.5) / 10.0;
    }

    // first + k x span / 127 rounded to one decimal, k = 0 .. 127.
    Entries spreadOver128(double first, double span, const char* format)
    {
        // The span is the distance to the last value, not that value itself: 0.1 with span 19.9
        // ends at 20.0 for k = 127.
        Entries entries;
        for (int k = 0; k < 128; ++k)
            entries.push_back(numberEntry(roundToTenth(first + k * span / 127.0), format));
        return entries;
    }

    template <size_t N> Entries fromNumbers(const double (&numbers)[N], const char* format)
    {
        Entries entries;
        for (double number : numbers)
            entries.push_back(numberEntry(number, format));
        return entries;
    }

    // Each row's number is its own index, so "OFF" has 0 and "ON" has 1.
    template <size_t N> Entries fromTexts(const char* const (&texts)[N])
    {
        Entries entries;
        for (size_t i = 0; i < N; ++i)
            entries.push_back(textEntry(static_cast<double>(i), texts[i]));
        return entries;
    }

    // Holds a built table for the rest of the run.
    struct BuiltTable {
        explicit BuiltTable(Entries built)
            : entries(std::move(built))
            , table(entries.data(), static_cast<uint32_t>(entries.size()))
        {
        }
        // Must stay declared before table: members are initialised in declaration order, and table
        // takes its pointer and count from the finished vector. A copy's table would still point
        // at the rows of the object it was copied from, so the object is built in place.
        const Entries entries;
        const GetFxValueInfo_Table table;
    };

    // Tenths run to 5.0, halves to 10.0 and whole seconds to 20.0, giving 48 + 10 + 10 rows before
    // the last two. Stored 47 reads "5.0s" and 48 reads "5.5s".
    Entries buildReverbTimes()
    {
        Entries entries;
        for (int tenths = 3; tenths <= 50; ++tenths)
            entries.push_back(numberEntry(tenths / 10.0, "%.1fs"));
        for (int halves = 11; halves <= 20; ++halves)
            entries.push_back(numberEntry(halves / 2.0, "%.1fs"));
        for (int seconds = 11; seconds <= 20; ++seconds)
            entries.push_back(numberEntry(seconds, "%.1fs"));
        entries.push_back(numberEntry(25.0, "%.1fs"));
        entries.push_back(numberEntry(30.0, "%.1fs"));
        return entries;
    }

    // The R40 preferred numbers of one decade.
    constexpr double kR40[] = { 1.00, 1.06, 1.12, 1.18, 1.25, 1.32, 1.40, 1.50, 1.60, 1.70, 1.80, 1.90, 2.00, 2.12,
        2.24, 2.36, 2.50, 2.65, 2.80, 3.00, 3.15, 3.35, 3.55, 3.75, 4.00, 4.25, 4.50, 4.75, 5.00, 5.30, 5.60, 6.00,
        6.30, 6.70, 7.10, 7.50, 8.00, 8.50, 9.00, 9.50 };

    // Number in the unit it is printed in: "21.2Hz", "100Hz", "1.00kHz", "10.0kHz".
    FxValueTableEntry frequencyEntry(double hertz)
    {
        if (hertz < 100.0)
            return numberEntry(hertz, "%.1fHz");
        if (hertz < 1000.0)
            return numberEntry(hertz, "%.0fHz");
        // From here on the number is in kHz, so numbers do not rise throughout the table: 950 Hz
        // has number 950 and the next row, 1000 Hz, has number 1.
        if (hertz < 10000.0)
            return numberEntry(hertz / 1000.0, "%.2fkHz");
        return numberEntry(hertz / 1000.0, "%.1fkHz");
    }

    // The first decade keeps 27 of its 40 numbers, the next two keep all and the last keeps 9.
    // With "Thru" at both ends that makes 118 rows, stored values 0 to 117.
    Entries buildFilterFrequencies()
    {
        constexpr double kLowest = 21.2;
        constexpr double kHighest = 16000.0;
        Entries entries;
        entries.push_back(textEntry(0.0, "Thru"));
        for (double decade = 10.0; decade <= 10000.0; decade *= 10.0) {
            for (double mantissa : kR40) {
                // Rounded to the printed precision, so 10 x 2.12 compares as 21.2 exactly.
                const double hertz = std::round(mantissa * decade * 100.0) / 100.0;
                if (hertz >= kLowest && hertz <= kHighest)
                    entries.push_back(frequencyEntry(hertz));
            }
        }
        entries.push_back(textEntry(0.0, "Thru"));
        return entries;
    }

    constexpr double kModulationFrequencies[] = { 0.00, 0.04, 0.08, 0.13, 0.17, 0.21, 0.25, 0.29, 0.34, 0.38, 0.42,
        0.46, 0.51, 0.55, 0.59, 0.63, 0.67, 0.72, 0.76, 0.80, 0.84, 0.88, 0.93, 0.97, 1.01, 1.05, 1.09, 1.14, 1.18,
        1.22, 1.26, 1.30, 1.35, 1.39, 1.43, 1.47, 1.51, 1.56, 1.60, 1.64, 1.68, 1.72, 1.77, 1.81, 1.85, 1.89, 1.94,
        1.98, 2.02, 2.06, 2.10, 2.15, 2.19, 2.23, 2.27, 2.31, 2.36, 2.40, 2.44, 2.48, 2.52, 2.57, 2.61, 2.65, 2.69,
        2.78, 2.86, 2.94, 3.03, 3.11, 3.20, 3.28, 3.37, 3.45, 3.53, 3.62, 3.70, 3.87, 4.04, 4.21, 4.37, 4.54, 4.71,
        4.88, 5.05, 5.22, 5.38, 5.55, 5.72, 6.06, 6.39, 6.73, 7.07, 7.40, 7.74, 8.08, 8.41, 8.75, 9.08, 9.42, 9.76,
        10.10, 10.80, 11.40, 12.10, 12.80, 13.50, 14.10, 14.80, 15.50, 16.20, 16.80, 17.50, 18.20, 19.50, 20.90, 22.20,
        23.60, 24.90, 26.20, 27.60, 28.90, 30.30, 31.60, 33.00, 34.30, 37.00, 39.70 };
    // Gives a row to each stored value 0 to 127; a dropped or added number stops the build.
    static_assert(sizeof kModulationFrequencies / sizeof kModulationFrequencies[0] == 128, "128 frequencies");

    constexpr double kModulationDelaysAbove10[] = { 11.1, 12.2, 13.3, 14.4, 15.5, 17.1, 18.6, 20.2, 21.8, 23.3, 24.9,
        26.5, 28.0, 29.6, 31.2, 32.8, 34.3, 35.9, 37.5, 39.0, 40.6, 42.2, 43.7, 45.3, 46.9, 48.4, 50.0 };

    // Stored 0 to 100 are tenths, ending at 10.0; the 27 listed delays fill 101 to 127.
    Entries buildModulationDelays()
    {
        Entries entries;
        for (int tenths = 0; tenths <= 100; ++tenths)
            entries.push_back(numberEntry(tenths / 10.0, "%.1fms"));
        for (double delay : kModulationDelaysAbove10)
            entries.push_back(numberEntry(delay, "%.1fms"));
        return entries;
    }

    constexpr double kHighDampFrequencies[] = { 20, 22, 25, 28, 32, 36, 40, 45, 50, 56, 63, 70, 80, 90, 100, 110, 125,
        140, 160, 180, 200, 225, 250, 280, 315, 355, 400, 450, 500, 560, 630, 700, 800, 900, 1000, 1100, 1200, 1400,
        1600, 1800, 2000, 2200, 2500, 2800, 3200, 3600, 4000, 4500, 5000, 5600, 6300, 7000, 8000, 9000, 10000, 11000,
        12000, 14000, 16000, 18000, 20000 };
    static_assert(sizeof kHighDampFrequencies / sizeof kHighDampFrequencies[0] == 61, "61 frequencies");

    // Unlike in frequencyEntry the number stays in hertz and only the text is scaled: 2500 reads
    // "2.50k".
    Entries buildHighDampFrequencies()
    {
        Entries entries;
        for (double hertz : kHighDampFrequencies) {
            if (hertz < 1000.0)
                entries.push_back(makeEntry(hertz, "%.0f", hertz));
            else if (hertz < 10000.0)
                entries.push_back(makeEntry(hertz, "%.2fk", hertz / 1000.0));
            else
                entries.push_back(makeEntry(hertz, "%.1fk", hertz / 1000.0));
        }
        return entries;
    }

    // The number is the index, not the even number shown: stored 3 has number 3 and reads "8".
    Entries buildEvenNumbers()
    {
        Entries entries;
        for (int i = 0; i < 8; ++i)
            entries.push_back(labelEntry(i, "%d", 2 * (i + 1)));
        return entries;
    }

    // The number is the stored value less 63: stored 0 is -63, "L63"; 63 is 0, "Center"; 126 is
    // 63, "R63".
    Entries buildPan()
    {
        Entries entries;
        for (int left = 63; left >= 1; --left)
            entries.push_back(labelEntry(-left, "L%02d", left));
        entries.push_back(textEntry(0, "Center"));
        for (int right = 1; right <= 63; ++right)
            entries.push_back(labelEntry(right, "R%02d", right));
        return entries;
    }

    Entries buildBalance()
    {
        Entries entries;
        for (int early = 63; early >= 1; --early)
            entries.push_back(labelEntry(0, "E%d>R", early));
        entries.push_back(textEntry(0, "E=R"));
        for (int reverb = 1; reverb <= 63; ++reverb)
            entries.push_back(labelEntry(0, "E<R%d", reverb));
        // Replaces the placeholder zeros given above with position plus one, so numbers run from 1
        // to 127 and "E=R" has 64.
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i].number = static_cast<double>(i + 1);
        return entries;
    }

    constexpr const char* kEarlyReflectionTypes[] = { "S-Hall", "L-Hall", "Random", "Reverse", "Plate", "Spring" };
    constexpr const char* kGateTypes[] = { "Type-A", "Type-B" };
    // The order must match kNoteLengths of the tempo rules, which the same note value indexes: 8
    // is "8." here and 3/16 there.
    constexpr const char* kNotes[]
        = { "----", "32-3", "16-3", "16", "8-3", "16.", "8", "4-3", "8.", "4", "4.", "2", "2.", "1", "1+1" };
    constexpr const char* kOnOff[] = { "OFF", "ON" };

} // namespace

// The builder argument becomes the initialiser of a function-local static, so that call is
// evaluated once, on first use, and not where the macro is expanded.
#define FXAPI_TABLE(function, builder)                                                                                 \
    const GetFxValueInfo_Table& function()                                                                             \
    {                                                                                                                  \
        static const BuiltTable built(builder);                                                                        \
        return built.table;                                                                                            \
    }

FXAPI_TABLE(reverbTimeTable, buildReverbTimes())
FXAPI_TABLE(filterFrequencyTable, buildFilterFrequencies())
FXAPI_TABLE(earlyReflectionTypeTable, fromTexts(kEarlyReflectionTypes))
FXAPI_TABLE(gateTypeTable, fromTexts(kGateTypes))
FXAPI_TABLE(noteTable, fromTexts(kNotes))
FXAPI_TABLE(roomSizeTable, spreadOver128(0.1, 19.9, "%.1f"))
FXAPI_TABLE(modulationFrequencyTable, fromNumbers(kModulationFrequencies, "%.2fHz"))
FXAPI_TABLE(modulationDelayTable, buildModulationDelays())
FXAPI_TABLE(initialDelayTable, spreadOver128(0.1, 199.9, "%.1fms"))
FXAPI_TABLE(pitchDelayTable, spreadOver128(0.1, 399.9, "%.1fms"))
FXAPI_TABLE(highDampFrequencyTable, buildHighDampFrequencies())
FXAPI_TABLE(onOffTable, fromTexts(kOnOff))
FXAPI_TABLE(evenNumberTable, buildEvenNumbers())
FXAPI_TABLE(panTable, buildPan())
FXAPI_TABLE(balanceTable, buildBalance())

#undef FXAPI_TABLE

} // namespace FXAPI
