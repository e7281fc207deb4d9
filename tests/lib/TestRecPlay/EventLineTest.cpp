/*
 * Checks the text form of one recorded event, in which time, address, value type number and value
 * are joined by commas. Formatting and parsing are each driven by a table of cases, and a further
 * test sends a formatted line back through the parser. The last test covers the conversion of a
 * value to the QVariant that a view displays.
 */
#include "TestRecPlay/MMSEvent.h"

#include "RecPlayTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using UI::MMSEvent;

using RecPlayTest::eventOf;

struct FormatCase {
    const char* name;
    KVariant value;
    const char* line; // nullptr: no line form
};

TEST(EventLine, FormatsEachValueType)
{
    // The field before the value is the type number: 0 signed, 1 unsigned, 2 text, 3 float. Floats
    // are expected with six significant digits, so 1234567 becomes 1.23457e+06 and the last digit
    // is lost. Text with a CR or LF is refused, as the break would end the line inside the value.
    const FormatCase cases[] = {
        { "signed", KVariant(int32_t(-42)), "1000,/Mixing/Ch:1/Level:0,0,-42" },
        { "unsigned", KVariant(uint32_t(4294967295u)), "1000,/Mixing/Ch:1/Level:0,1,4294967295" },
        { "text with commas", KVariant("a,b", 16), "1000,/Mixing/Ch:1/Level:0,2,a,b" },
        { "float 0.1", KVariant(0.1f), "1000,/Mixing/Ch:1/Level:0,3,0.1" },
        { "float 100000", KVariant(100000.0f), "1000,/Mixing/Ch:1/Level:0,3,100000" },
        { "float 1000000", KVariant(1000000.0f), "1000,/Mixing/Ch:1/Level:0,3,1e+06" },
        { "float 1234567", KVariant(1234567.0f), "1000,/Mixing/Ch:1/Level:0,3,1.23457e+06" },
        { "text with LF", KVariant("a\nb", 16), nullptr },
        { "text with CR", KVariant("a\rb", 16), nullptr },
        { "empty value", KVariant(), nullptr },
        { "block", KVariant(static_cast<const void*>("xy"), 2u), nullptr },
    };
    for (const FormatCase& c : cases) {
        bool ok = false;
        const QString line = UI::formatMMSEventLine(eventOf(1000, "/Mixing/Ch:1/Level:0", c.value), &ok);
        EXPECT_EQ(ok, c.line != nullptr) << c.name;
        // A refused value must give an empty line along with ok == false. A null QString passes
        // too, because Qt compares null and empty strings as equal.
        EXPECT_EQ(line, QString::fromUtf8(c.line == nullptr ? "" : c.line)) << c.name;
    }
}

// In the failing rows, time 0, an empty address and type 5 are what the event must hold after the
// call. A line refused only at its value, such as "17,/A/B:0,0,2147483648", must therefore not
// leave the 17 behind in the event.
struct ParseCase {
    const char* name;
    const char* line;
    int32_t result;
    int64_t time;
    const char* address;
    uint32_t type;
    const char* valueText; // the value as its line field
    bool isMark;
};

// Only text takes the rest of the line with its commas; for a number a fifth field is dropped, so
// "1,7,extra" gives 7. A type field that is not a number counts as 0, so "x,12" gives a signed 12,
// while the unknown number 4 is an error.
TEST(EventLine, ParsesTheFirstFourFields)
{
    const int32_t failed = static_cast<int32_t>(0x80000000);
    const ParseCase cases[] = {
        { "signed", "17,/A/B:0,0,-5", 0, 17, "/A/B:0", 0, "-5", false },
        { "five fields", "17,/A/B:0,1,7,extra", 0, 17, "/A/B:0", 1, "7", false },
        { "type not a number", "17,/A/B:0,x,12", 0, 17, "/A/B:0", 0, "12", false },
        { "text keeps its commas", "17,/A/B:0,2,a,b,c", 0, 17, "/A/B:0", 2, "a,b,c", false },
        { "empty text", "17,/A/B:0,2,", 0, 17, "/A/B:0", 2, "", false },
        { "float", "17,/A/B:0,3,1e+06", 0, 17, "/A/B:0", 3, "1e+06", false },
        { "mark anywhere", "5,/ConsoleSetup/TestRecPlayMark:0,0,1", 0, 5, "/ConsoleSetup/TestRecPlayMark:0", 0, "1", true },
        { "mark is case-sensitive", "5,/x/testrecplay:0,0,1", 0, 5, "/x/testrecplay:0", 0, "1", false },
        { "empty time", ",/A/B:0,0,1", failed, 0, "", 5, nullptr, false },
        { "time not a number", "t,/A/B:0,0,1", failed, 0, "", 5, nullptr, false },
        { "three fields", "17,/A/B:0,0", failed, 0, "", 5, nullptr, false },
        { "signed out of range", "17,/A/B:0,0,2147483648", failed, 0, "", 5, nullptr, false },
        { "unsigned not a number", "17,/A/B:0,1,x", failed, 0, "", 5, nullptr, false },
        { "float not a number", "17,/A/B:0,3,", failed, 0, "", 5, nullptr, false },
        { "unknown type", "17,/A/B:0,4,1", failed, 0, "", 5, nullptr, false },
    };
    for (const ParseCase& c : cases) {
        // A fresh event for each row, so that no field can carry over from the row before.
        MMSEvent event;
        EXPECT_EQ(UI::parseMMSEventLine(QString::fromUtf8(c.line), &event), c.result) << c.name;
        EXPECT_EQ(event.time, c.time) << c.name;
        EXPECT_EQ(event.address, QString::fromUtf8(c.address)) << c.name;
        EXPECT_EQ(event.value.getType(), c.type) << c.name;
        EXPECT_EQ(event.isMark, c.isMark) << c.name;
        EXPECT_FALSE(event.isError) << c.name;
        if (c.valueText != nullptr) {
            bool ok = false;
            // The value is compared through the formatter. The comma in front makes the whole
            // field match: an expected 7 would not be satisfied by a value of 17.
            EXPECT_TRUE(UI::formatMMSEventLine(event, &ok).endsWith(QLatin1Char(',') + QString::fromUtf8(c.valueText))) << c.name;
            EXPECT_TRUE(ok) << c.name;
        }
    }
}

TEST(EventLine, TextWithCommasRoundTrips)
{
    bool ok = false;
    const QString line = UI::formatMMSEventLine(eventOf(9, "/A/Name:0", KVariant("Kick, Snare", 64)), &ok);
    ASSERT_TRUE(ok);
    MMSEvent back;
    ASSERT_EQ(UI::parseMMSEventLine(line, &back), 0);
    EXPECT_STREQ(back.value.getString(), "Kick, Snare");
}

TEST(EventLine, DisplayValueFollowsTheType)
{
    EXPECT_EQ(UI::toDisplayValue(KVariant(int32_t(-3))), QVariant(qint32(-3)));
    EXPECT_EQ(UI::toDisplayValue(KVariant(uint32_t(3000000000u))), QVariant(quint32(3000000000u)));
    // These five bytes are three characters in UTF-8; a byte-by-byte conversion would give five.
    EXPECT_EQ(UI::toDisplayValue(KVariant("\xC3\xA9t\xC3\xA9", 16)), QVariant(QString::fromUtf8("\xC3\xA9t\xC3\xA9")));
    EXPECT_EQ(UI::toDisplayValue(KVariant(0.5f)), QVariant(0.5f));
    EXPECT_FALSE(UI::toDisplayValue(KVariant()).isValid());
    EXPECT_FALSE(UI::toDisplayValue(KVariant(static_cast<const void*>("xy"), 2u)).isValid());
}

} // namespace
