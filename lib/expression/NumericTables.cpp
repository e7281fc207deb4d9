/*
 * Defines the sorted value tables that the table-driven expressions step and search through.
 * Evenly spaced tables are assembled by a compile-time builder, irregular ones are written out,
 * and the frequency table is generated from one decade of preferred numbers. All are
 * constant-initialized, so an expression constructed during static start-up can already take their
 * addresses. Including the header first matters: its extern declarations give these constexpr
 * arrays external linkage, and without them each array would be local to this translation unit.
 */
#include "expression/NumericTables.h"

#include <cstddef>

namespace Expression {

namespace {

    // Fills a table from single entries and evenly stepped runs at compile time.
    template <class T, size_t N> class TableBuilder {
    public:
        // Returns the builder itself so calls can be chained. Entries land in call order and
        // nothing sorts them, so the calls must be made in ascending order.
        constexpr TableBuilder& add(T value)
        {
            // One entry too many indexes past the array, which is not allowed in a constant
            // expression, so the build stops instead of memory being overwritten.
            m_values[m_size++] = value;
            return *this;
        }
        // first, first + step, ... up to and including last.
        constexpr TableBuilder& run(T first, T last, T step)
        {
            // The counter is wider than T, so the step beyond last ends the loop instead of
            // wrapping round. The step must be positive, and last is stored only if the steps land
            // on it: -60 to 60 by 5 gives 25 entries.
            for (auto value = static_cast<long long>(first); value <= last; value += step)
                add(static_cast<T>(value));
            return *this;
        }
        // Reaching the throw during constant evaluation is a compile error, so a table with too
        // few entries cannot be built with zeros left at its end.
        constexpr std::array<T, N> table() const { return m_size == N ? m_values : throw "wrong entry count"; }

    private:
        // The initializer is needed for constant evaluation, and the zeros are overwritten as
        // entries are added.
        std::array<T, N> m_values {};
        size_t m_size = 0;
    };

    // ISO 3 preferred numbers R40 of one decade, in hundredths.
    constexpr std::array<uint32_t, 40> kR40
        = { 100, 106, 112, 118, 125, 132, 140, 150, 160, 170, 180, 190, 200, 212, 224, 236, 250, 265, 280, 300, 315,
              335, 355, 375, 400, 425, 450, 475, 500, 530, 560, 600, 630, 670, 710, 750, 800, 850, 900, 950 };

    // 20 Hz to 20 kHz in tenths of a hertz: R40 from 2.00 over three decades.
    constexpr std::array<uint32_t, 121> frequencies()
    {
        TableBuilder<uint32_t, 121> builder;
        uint32_t decade = 1;
        // The count starts at 12 because kR40[12] is 200, the 20 Hz entry. Step 40 gives 100 * 10
        // = 1000 (100 Hz), and the last step, 132, gives kR40[12] * 1000 = 200000 (20 kHz). That
        // makes 121 entries.
        for (uint32_t step = 12; step <= 12 + 120; ++step) {
            // The factor must grow before the entry is added, since a multiple of 40 is already
            // the first entry of the next decade.
            if (step % 40 == 0 && step != 0)
                decade *= 10;
            builder.add(kR40[step % 40] * decade);
        }
        return builder.table();
    }

} // namespace

constexpr std::array<int16_t, 73> kAnalogInputGainTable = TableBuilder<int16_t, 73>().run(-600, 6600, 100).table();

// One far lower entry stands below the even run: 1 + 90 entries, with a jump from -10000 to -2950
// in a single step.
constexpr std::array<int16_t, 91> kAutoMixerWeightTable
    = TableBuilder<int16_t, 91>().add(-10000).run(-2950, 1500, 50).table();

constexpr std::array<int16_t, 121> kGainTable = TableBuilder<int16_t, 121>().run(-9600, 2400, 100).table();

// Each value here also occurs in kGainTable, so a level reached by a coarse step is also a stop of
// the fine table. A written-out list with fewer values than its declared size compiles and is
// padded with zeros, which would break the ascending order; keep size and list together.
constexpr std::array<int16_t, 27> kEQInputLevelCoarseTable
    = { -9600, -9500, -9000, -8500, -8000, -7500, -7000, -6500, -6000, -5500, -5000, -4500, -4000, -3500, -3000, -2500,
          -2000, -1500, -1000, -500, 0, 100, 500, 1000, 1500, 2000, 2400 };

// The first entry is the smallest int16_t, which keeps the table ascending; the 73 even steps from
// -7200 to 0 follow it.
constexpr std::array<int16_t, 74> kDynamicsRangeTable
    = TableBuilder<int16_t, 74>().add(-32768).run(-7200, 0, 100).table();

// Three entries shorter than kDynamicsRangeTable: -7200, -7100 and -7000 are gone, and the lowest
// entry is followed directly by -6900.
constexpr std::array<int16_t, 71> kDynamicsRangeFrom69Table
    = TableBuilder<int16_t, 71>().add(-32768).run(-6900, 0, 100).table();

// The ends are added singly because 63 is not a multiple of 5; the first and last steps are
// therefore 3 wide, not 5.
constexpr std::array<int32_t, 27> kPanCoarseTable
    = TableBuilder<int32_t, 27>().add(-63).run(-60, 60, 5).add(63).table();

constexpr std::array<int32_t, 127> kPanFineTable = TableBuilder<int32_t, 127>().run(-63, 63, 1).table();

// The order and number of entries must match the names in PatchPointExpression.cpp, which are
// looked up by the same index.
constexpr std::array<uint16_t, 14> kPatchPointTable = TableBuilder<uint16_t, 14>().run(10, 140, 10).table();

constexpr std::array<uint16_t, 4> kSlopeTable = { 6, 12, 18, 24 };

constexpr std::array<uint32_t, 121> kFrequencyTable = frequencies();

// Steps widen as the ratio grows, from 10 at the low end to tens of thousands at the top. The last
// entry is the largest uint16_t. Each coarse value is also present in the fine table, so changing
// the step kind does not move a value chosen here.
constexpr std::array<uint16_t, 61> kClassicRatioCoarseTable = TableBuilder<uint16_t, 61>()
                                                                  .run(100, 400, 10)
                                                                  .run(420, 500, 20)
                                                                  .run(540, 700, 40)
                                                                  .add(800)
                                                                  .add(900)
                                                                  .add(1000)
                                                                  .run(1200, 2000, 200)
                                                                  .run(2400, 4000, 400)
                                                                  .add(5000)
                                                                  .add(6000)
                                                                  .add(7000)
                                                                  .add(9000)
                                                                  .add(15000)
                                                                  .add(30000)
                                                                  .add(65535)
                                                                  .table();

// About twice as dense as the coarse table: 61 of its 121 entries lie between 100 and 400, where
// the step is 5.
constexpr std::array<uint16_t, 121> kClassicRatioFineTable = TableBuilder<uint16_t, 121>()
                                                                 .run(100, 400, 5)
                                                                 .run(410, 500, 10)
                                                                 .run(520, 700, 20)
                                                                 .run(750, 1000, 50)
                                                                 .run(1100, 2000, 100)
                                                                 .add(2300)
                                                                 .run(2400, 4000, 200)
                                                                 .run(4500, 7000, 500)
                                                                 .add(8000)
                                                                 .add(9000)
                                                                 .add(10000)
                                                                 .add(15000)
                                                                 .add(20000)
                                                                 .add(30000)
                                                                 .add(50000)
                                                                 .add(65535)
                                                                 .table();

constexpr std::array<uint16_t, 16> kPMRatioTable
    = { 10, 11, 13, 15, 17, 20, 25, 30, 35, 40, 50, 60, 80, 100, 200, 255 };

constexpr std::array<uint16_t, 35> kDeEsserQTable = { 50, 56, 63, 70, 80, 90, 100, 110, 120, 140, 160, 180, 200, 220,
    250, 280, 320, 350, 400, 450, 500, 560, 630, 700, 800, 900, 1000, 1100, 1250, 1400, 1600, 1800, 2000, 2200, 2500 };

constexpr std::array<uint16_t, 45> kEQQTable = { 100, 110, 125, 140, 160, 180, 200, 220, 250, 280, 320, 350, 400, 450,
    500, 560, 630, 700, 800, 900, 1000, 1100, 1250, 1400, 1600, 1800, 2000, 2200, 2500, 2800, 3200, 3500, 4000, 4500,
    5000, 5600, 6300, 7000, 8000, 9000, 10000, 11000, 12500, 14000, 16000 };

// Written out because the spacing follows no single step; new values must be inserted in ascending
// order and counted in the size here and in the header.
constexpr std::array<uint32_t, 105> kDeEsserFrequencyTable
    = { 8000, 8180, 8500, 8660, 9000, 9170, 9500, 9720, 10000, 10300, 10600, 10900, 11200, 11500, 11800, 12200, 12500,
          13000, 13200, 13700, 14000, 14500, 15000, 15400, 16000, 16300, 17000, 17300, 18000, 18300, 19000, 19400,
          20000, 20500, 21200, 21800, 22400, 23000, 23600, 24400, 25000, 25900, 26500, 27400, 28000, 29000, 30000,
          30700, 31500, 32500, 33500, 34500, 35500, 36500, 37500, 38700, 40000, 41000, 42500, 43400, 45000, 46000,
          47500, 48700, 50000, 51600, 53000, 54600, 56000, 57900, 60000, 61300, 63000, 64900, 67000, 68800, 71000,
          72900, 75000, 77200, 80000, 81800, 85000, 86600, 90000, 91700, 95000, 97200, 100000, 103000, 106000, 109000,
          112000, 115000, 118000, 122000, 125000, 130000, 132000, 137000, 140000, 145000, 150000, 154000, 160000 };

} // namespace Expression
