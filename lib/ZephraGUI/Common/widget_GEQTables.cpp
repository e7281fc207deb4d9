/*
 * Holds the constant tables behind the graphic EQ's banks, frequency labels and analyser bars,
 * with the lookups over them. The mixer type picks a bank table, and coveringBank or steppedBank
 * then picks a bank in it from the visible bands. The functions keep no state, and out-of-range
 * bands, levels and bank numbers are brought into range rather than rejected.
 */
#include "ZephraGUI/Common/widget_GEQTables.h"

#include <algorithm>

namespace ZEPHRA {

namespace GEQTables {

    namespace {
        constexpr GEQBank kSingleBank[] = { { 0, 0.0, 30.0, 0 } };
        // Edges inside the strip lie half a band outside the bank's faders, so neighbouring banks
        // overlap. barX is the start band times 18: band 7 gives 126.
        constexpr GEQBank kTwoBanks[] = { { 0, 0.0, 24.5, 0 }, { 7, 6.5, 30.0, 126 } };
        constexpr GEQBank kThreeBanks[] = { { 0, 0.0, 16.5, 0 }, { 8, 7.5, 24.5, 144 }, { 15, 14.5, 30.0, 270 } };
        // The last bank starts at 23.5, not 22.5: its faders end with the strip.
        constexpr GEQBank kEightFaderBanks[] = { { 0, 0.0, 8.5, 0 }, { 4, 3.5, 12.5, 72 }, { 8, 7.5, 16.5, 144 },
            { 12, 11.5, 20.5, 216 }, { 16, 15.5, 24.5, 288 }, { 20, 19.5, 28.5, 360 }, { 23, 23.5, 30.0, 414 } };

        // bankTable picks entries by position, so their order matters. The first number must equal
        // the length of the bank array, because the pointer carries no length.
        constexpr GEQBankTable kTables[] = {
            { 1, ":/GEQ/GEQ_bar_pz6", 32, kSingleBank },
            { 2, ":/GEQ/GEQ_bar_pz4", 24, kTwoBanks },
            { 3, ":/GEQ/GEQ_bar_pz2", 16, kThreeBanks },
            { 7, ":/GEQ/GEQ_bar_trov", 8, kEightFaderBanks },
        };

        constexpr std::array<uint32_t, kBandCount> kCentres = { 200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600,
            2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000, 25000, 31500, 40000, 50000, 63000,
            80000, 100000, 125000, 160000, 200000 };

        constexpr std::array<uint32_t, kFrequencyMarks> kMarks
            = { 200, 400, 800, 1600, 3150, 6300, 12500, 25000, 50000, 100000, 200000 };

        // Bar height by level, as runs: up to and including `level`, `height` pixels.
        struct HeightRun {
            uint8_t level;
            uint8_t height;
        };
        // Levels must rise, as the first run that reaches the level wins. The last one has to be
        // 126, the highest level after clamping, so that each level finds a run.
        constexpr HeightRun kHeightRuns[] = { { 66, 0 }, { 68, 1 }, { 70, 2 }, { 72, 3 }, { 74, 4 }, { 75, 5 },
            { 76, 6 }, { 77, 7 }, { 78, 8 }, { 79, 9 }, { 80, 10 }, { 81, 11 }, { 82, 13 }, { 83, 14 }, { 84, 16 },
            { 85, 17 }, { 86, 19 }, { 87, 21 }, { 88, 23 }, { 89, 25 }, { 90, 26 }, { 91, 28 }, { 92, 29 },
            { 93, 31 }, { 94, 32 }, { 95, 33 }, { 96, 34 }, { 97, 35 }, { 98, 36 }, { 99, 37 }, { 101, 38 },
            { 103, 39 }, { 105, 40 }, { 108, 41 }, { 111, 42 }, { 115, 43 }, { 121, 44 }, { 126, 45 } };
    } // namespace

    const GEQBankTable& bankTable(int32_t mixerType)
    {
        switch (mixerType) {
        case 1:
        case 4:
            return kTables[0];
        case 2:
            return kTables[1];
        case 3:
            return kTables[2];
        default:
            return kTables[3];
        }
    }

    // For a view of 5 to 13 in the eight-fader table, bank 0 covers 3.5, bank 1 covers 7.5 and
    // bank 2 covers 5.5, so the walk stops there and gives bank 1.
    uint32_t coveringBank(const GEQBankTable& table, double left, double right)
    {
        uint32_t chosen = 0;
        // Below any cover, so the first bank is accepted even when it covers nothing.
        double previous = -1.0;
        for (uint32_t index = 0; index < table.bankCount; ++index) {
            const GEQBank& bank = table.banks[index];
            const double fromLeft = bank.left <= left && left <= bank.right ? bank.right - left : 0.0;
            const double fromRight = bank.left <= right && right <= bank.right ? right - bank.left : 0.0;
            double cover = std::max(fromLeft, fromRight);
            // With both ends of the view outside the bank the two distances are 0, although the
            // whole bank is visible.
            if (left < bank.left && right > bank.right)
                cover = bank.right - bank.left;
            // Equal covers must not stop the walk, or it would never get past leading banks with
            // 0. A view of 21 to 30 gives 0 four times, then 3.5, 7.5 and 6.5, hence bank 5.
            if (cover < previous)
                break;
            chosen = index;
            previous = cover;
        }
        return chosen;
    }

    uint32_t steppedBank(const GEQBankTable& table, uint32_t current, double left, double right)
    {
        // Because banks overlap, the result depends on where the walk starts: a view of 3.6 to 8.4
        // in the eight-fader table stays in bank 0 from bank 0 and in bank 1 from bank 1. The
        // forward loop runs last and so decides when the view is wider than a bank.
        uint32_t chosen = current < table.bankCount ? current : 0;
        while (chosen > 0 && left < table.banks[chosen].left)
            --chosen;
        while (chosen + 1 < table.bankCount && right > table.banks[chosen].right)
            ++chosen;
        return chosen;
    }

    uint32_t bandCentre(uint32_t band)
    {
        return kCentres[std::min(band, kBandCount - 1)];
    }

    uint32_t frequencyMark(uint32_t tag)
    {
        return tag >= 1 && tag <= kFrequencyMarks ? kMarks[tag - 1] : 0;
    }

    int32_t rtaHeight(uint32_t level)
    {
        // Level 100 falls in the run up to 101 and gives 38 pixels; level 200 is cut to 126 and
        // gives 45.
        const uint32_t clamped = std::min(level, kRTALevels - 1);
        for (const HeightRun& run : kHeightRuns) {
            if (clamped <= run.level)
                return run.height;
        }
        return 0;
    }

} // namespace GEQTables

} // namespace ZEPHRA
