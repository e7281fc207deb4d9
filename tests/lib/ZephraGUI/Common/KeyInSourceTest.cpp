/*
 * Checks how a channel's kind and number select a list of key-in sources, and how a packed value
 * selects an entry of that list. The tests build values with value(), ask Util_keyInSource for a
 * name, class, count or index, and compare the answers with tables. The two tables depend on each
 * other: a class's count in the second marks where names run out in the first. The last test
 * stands apart and checks that the two maps of Util_ChoiceMaps mirror each other.
 */
#include "CommonTestSupport.h"

#include "ZephraGUI/Common/util_ChoiceMaps.h"
#include "ZephraGUI/Common/util_keyInSource.h"

#include "ZephraCore/ZephraChInfo.h"

#include <vector>

using ZEPHRA::Util_keyInSource;
using ZEPHRA::ZephraChInfo;

namespace {

using KeyInSourceTest = CommonFixture;

// Packs the source from bit 24, the tap from bit 16 and the channel below them, so value(1, 5, 15)
// is 0x0105000F. Nothing is masked: a channel above 0xFFFF would run into the tap.
uint32_t value(uint32_t source, uint32_t tap, uint32_t channel)
{
    return source << 24 | tap << 16 | channel;
}

TEST_F(KeyInSourceTest, ValuesNameTheirSourcesByTheEditedChannelsClass)
{
    struct Row {
        int32_t kind;
        int32_t number;
        uint32_t value;
        const char* name;
    };
    // For kind 5 another channel's entry sits at its channel plus 2: 38 gives index 40, the last
    // of 41, and 39 gives no name. Kind 3 takes channels 0 to 15 at number 3, but 16 to 31 at
    // number 16.
    const std::vector<Row> rows = {
        { 3, 3, value(0, 5, 0), "SELF POST EQ" },
        { 3, 3, value(0, 4, 0), "SELF PRE EQ" },
        { 3, 3, value(1, 5, 2), "CH3  POST EQ" },
        { 3, 3, value(1, 5, 15), "CH16 POST EQ" },
        { 3, 3, value(1, 5, 16), "" }, // past the first range's list
        { 3, 3, value(0, 5, 1), "" },
        { 3, 3, value(1, 4, 3), "" }, // another channel before its EQ
        { 3, 3, value(2, 5, 0), "" },
        { 3, 3, value(0, 6, 0), "" },
        { 3, 16, value(1, 5, 31), "CH32 POST EQ" },
        { 3, 16, value(1, 5, 16), "CH17 POST EQ" },
        { 3, 16, value(1, 5, 15), "" },
        { 3, 16, value(0, 4, 0), "SELF PRE EQ" },
        { 5, 0, value(1, 5, 0), "CH3" },
        { 5, 0, value(0, 4, 0), "CH1" },
        { 5, 1, value(1, 5, 37), "CH40" },
        { 5, 1, value(1, 5, 38), "AUX8" },
        { 5, 1, value(1, 5, 39), "" },
        { 9, 2, value(1, 5, 7), "AUX8 POST EQ" },
        { 9, 2, value(1, 5, 8), "" },
        { 10, 0, value(1, 5, 0), "AUX9  POST EQ" },
        { 10, 0, value(1, 5, 11), "AUX20 POST EQ" },
        { 10, 0, value(1, 5, 12), "" }, // index 14 is past the list
        { 12, 0, value(1, 5, 8), "STEREO L" },
        { 13, 1, value(1, 5, 10), "SUB" },
        { 13, 1, value(1, 5, 16), "" },
        { 13, 1, value(0, 5, 0), "SELF POST EQ" },
        { 11, 0, value(0, 5, 0), "" }, // the monitor has no list
        { 11, 0, value(1, 5, 0), "" },
        { 14, 0, value(0, 5, 0), "" },
        { 15, 1, value(1, 5, 1), "" },
    };
    for (const Row& row : rows) {
        const ZephraChInfo channel(row.kind, row.number);
        // An empty expected name also matches a null QString, since Qt's == treats the two as
        // equal.
        EXPECT_EQ(Util_keyInSource::name(channel, row.value), QString::fromLatin1(row.name))
            << "kind " << row.kind << " number " << row.number << " value " << std::hex << row.value;
    }
}

TEST_F(KeyInSourceTest, ClassesAndTheirCounts)
{
    struct Row {
        int32_t kind;
        int32_t number;
        int32_t sourceClass;
        int32_t count;
    };
    const std::vector<Row> rows = {
        { 3, 0, 1, 18 },
        { 3, 15, 1, 18 },
        { 3, 16, 2, 18 },
        { 3, 31, 2, 18 },
        { 3, 32, 0, 0 },
        { 3, -1, 0, 0 },
        { 5, 0, 3, 41 },
        { 9, 0, 5, 10 },
        { 10, 0, 6, 14 },
        { 12, 0, 7, 13 },
        { 13, 0, 7, 13 },
        { 11, 0, 8, 0 },
        { 4, 0, 0, 0 },
        { 6, 0, 0, 0 },
        { 15, 0, 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " number " << row.number);
        // A channel of number -1 or beyond the kind's range is only a kind and a number here.
        ZephraChInfo channel(row.kind, 0);
        if (row.number != 0)
            (void)channel.setNumber(row.number);
        // A row counts only if the channel took its number; otherwise the class would be that of
        // another channel.
        if (channel.getNumber() != row.number)
            continue;
        EXPECT_EQ(Util_keyInSource::sourceClass(channel), row.sourceClass);
        EXPECT_EQ(Util_keyInSource::sourceCount(row.sourceClass), row.count);
    }
    // No row above yields class 4, 9 or -1, so their counts are asked for directly.
    EXPECT_EQ(Util_keyInSource::sourceCount(4), 18);
    EXPECT_EQ(Util_keyInSource::sourceCount(9), 0);
    EXPECT_EQ(Util_keyInSource::sourceCount(-1), 0);
    // Each index function serves its own classes.
    EXPECT_EQ(Util_keyInSource::channelSourceIndex(5, value(0, 5, 0)), -1);
    EXPECT_EQ(Util_keyInSource::busSourceIndex(1, value(0, 5, 0)), -1);
    // Channel 15 lands at 15 + 2 = 17, the last index of the 18 entries.
    EXPECT_EQ(Util_keyInSource::busSourceIndex(4, value(1, 5, 15)), 17);
}

TEST(ChoiceMapsTest, DynamicsTypesBothWays)
{
    const ZEPHRA::Util_ChoiceMaps maps;
    const std::vector<std::pair<const char*, int32_t>> rows = { { "COMP", 0 }, { "EXPANDER", 1 }, { "DE-ESSER", 2 } };
    EXPECT_EQ(maps.numbers().size(), 3);
    EXPECT_EQ(maps.names().size(), 3);
    for (const auto& [name, number] : rows) {
        // The default of -1 keeps a missing name from reading as 0, which is COMP's number.
        EXPECT_EQ(maps.numbers().value(QString::fromLatin1(name), -1), number);
        EXPECT_EQ(maps.names().value(number), QString::fromLatin1(name));
    }
}

} // namespace
