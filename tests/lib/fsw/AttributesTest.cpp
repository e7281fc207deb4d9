/*
 * Checks how the file layer reports and changes attributes, file times and local time, by calling
 * its C functions on entries made in a test directory. In the table suites each row supplies the
 * input, the status code and the value expected afterwards, while plain tests cover missing
 * entries, deletion and the time stamps of a file. The date operators at the top serve the
 * equality checks on FswDateTime and their failure messages. The local time tests depend on the TZ
 * variable, which their suite sets before its first test and puts back after its last.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "TempDirFixture.h"
#include "fsw/fsw_api.h"

// Found by argument lookup: the record lives in the global namespace.
static bool operator==(const FswDateTime& a, const FswDateTime& b)
{
    // A field added to the record has to be added here too, or tests would accept dates that
    // differ in it.
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute
        && a.second == b.second;
}

// gtest uses this when a comparison of two dates fails; without it the message would show the raw
// bytes of the record.
static std::ostream& operator<<(std::ostream& out, const FswDateTime& value)
{
    // The casts make a byte-sized field print as a number and not as a character. Nothing is
    // padded, so 2021-06-15 appears as 2021-6-15.
    return out << value.year << '-' << int(value.month) << '-' << int(value.day) << ' ' << int(value.hour) << ':'
               << int(value.minute) << ':' << int(value.second);
}

namespace {

// ---- Reading attributes -----------------------------------------------------

struct AttributeCase {
    const char* name;
    // The name that is created. It differs from the asked path where a row adds a trailing slash
    // or "/." to a directory.
    const char* entry;
    bool isDirectory;
    bool readOnly;
    const char* asked; // the path given to the layer, below the test directory
    uint32_t expected;

    // gtest finds this by argument lookup and prints the row's name in place of its bytes.
    friend void PrintTo(const AttributeCase& row, std::ostream* out) { *out << row.name; }
};

class GetAttributesTest : public TempDirFixture, public testing::WithParamInterface<AttributeCase> { };

TEST_P(GetAttributesTest, ComeFromTypeWriteBitsAndName)
{
    const AttributeCase& row = GetParam();
    if (row.isDirectory)
        std::filesystem::create_directory(path(row.entry));
    else
        writeFile(row.entry, "x");
    // Comes last, because the content has to be written while the file is still writable.
    if (row.readOnly)
        makeReadOnly(row.entry);
    uint32_t attributes = 0;
    EXPECT_EQ(fsw_getAttributes(&attributes, path(row.asked).c_str()), FSW_OK);
    EXPECT_EQ(attributes, row.expected);
}

// "folder/." ends in a component that starts with a dot but means the folder itself, so the hidden
// bit must stay off. FSW_ATTR_NORMAL is expected only where no other bit applies: a writable
// ".file" gives FSW_ATTR_HIDDEN alone.
INSTANTIATE_TEST_SUITE_P(Table, GetAttributesTest,
    testing::Values(AttributeCase { "PlainFile", "file", false, false, "file", FSW_ATTR_NORMAL },
        AttributeCase { "Directory", "folder", true, false, "folder", FSW_ATTR_DIRECTORY },
        AttributeCase { "DirectoryWithSlash", "folder", true, false, "folder/", FSW_ATTR_DIRECTORY },
        AttributeCase { "HiddenFile", ".file", false, false, ".file", FSW_ATTR_HIDDEN },
        AttributeCase { "HiddenDirectory", ".folder", true, false, ".folder/", FSW_ATTR_DIRECTORY | FSW_ATTR_HIDDEN },
        AttributeCase { "DotIsNotHidden", "folder", true, false, "folder/.", FSW_ATTR_DIRECTORY },
        AttributeCase { "ReadOnlyFile", "file", false, true, "file", FSW_ATTR_READONLY },
        AttributeCase { "ReadOnlyHiddenFile", ".file", false, true, ".file", FSW_ATTR_READONLY | FSW_ATTR_HIDDEN }),
    [](const auto& info) { return std::string(info.param.name); });

using AttributesTest = TempDirFixture;

TEST_F(AttributesTest, MissingEntryIsNotFound)
{
    uint32_t attributes = 0;
    EXPECT_EQ(fsw_getAttributes(&attributes, path("missing").c_str()), FSW_E_NOT_FOUND);
    EXPECT_EQ(fsw_setAttributes(FSW_ATTR_READONLY, path("missing").c_str()), FSW_E_NOT_FOUND);
}

// ---- Setting attributes -----------------------------------------------------

struct SetCase {
    const char* name;
    const char* entry;
    uint32_t set;
    int32_t expected;
    // What reading the attributes gives after the call, also when the call was refused.
    uint32_t after;

    friend void PrintTo(const SetCase& row, std::ostream* out) { *out << row.name; }
};

class SetAttributesTest : public TempDirFixture, public testing::WithParamInterface<SetCase> { };

TEST_P(SetAttributesTest, ChangesReadOnlyOnly)
{
    const SetCase& row = GetParam();
    writeFile(row.entry, "x");
    EXPECT_EQ(fsw_setAttributes(row.set, path(row.entry).c_str()), row.expected);
    uint32_t attributes = 0;
    EXPECT_EQ(fsw_getAttributes(&attributes, path(row.entry).c_str()), FSW_OK);
    EXPECT_EQ(attributes, row.after);
}

// Whether a file is hidden follows from its name, so the bits passed must agree with it:
// FSW_ATTR_HIDDEN on "file" is refused, and so is leaving it out on ".file". A refusal changes
// nothing: "file" still reads as normal although the read-only bit was passed along. The archive,
// system, temporary and directory bits are accepted and have no effect.
INSTANTIATE_TEST_SUITE_P(Table, SetAttributesTest,
    testing::Values(SetCase { "ReadOnly", "file", FSW_ATTR_READONLY, FSW_OK, FSW_ATTR_READONLY },
        SetCase { "ReadOnlyWithIgnoredBits", "file",
            FSW_ATTR_READONLY | FSW_ATTR_ARCHIVE | FSW_ATTR_SYSTEM | FSW_ATTR_TEMPORARY | FSW_ATTR_DIRECTORY, FSW_OK,
            FSW_ATTR_READONLY },
        SetCase {
            "NormalWithReadOnlyBitIsNormal", "file", FSW_ATTR_NORMAL | FSW_ATTR_READONLY, FSW_OK, FSW_ATTR_READONLY },
        SetCase {
            "HiddenOnAPlainName", "file", FSW_ATTR_HIDDEN | FSW_ATTR_READONLY, FSW_E_ACCESS_DENIED, FSW_ATTR_NORMAL },
        SetCase { "HiddenOnADotName", ".file", FSW_ATTR_HIDDEN | FSW_ATTR_READONLY, FSW_OK,
            FSW_ATTR_HIDDEN | FSW_ATTR_READONLY },
        SetCase { "NormalOnADotName", ".file", FSW_ATTR_NORMAL, FSW_E_ACCESS_DENIED, FSW_ATTR_HIDDEN }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttributesTest, ClearingReadOnlyMakesTheFileWritableAgain)
{
    writeFile("file", "x");
    ASSERT_EQ(fsw_setAttributes(FSW_ATTR_READONLY, path("file").c_str()), FSW_OK);
    // unlink looks at the permissions of the folder and not of the file, so this refusal has to
    // come from the layer itself.
    EXPECT_EQ(fsw_deleteFile(path("file").c_str()), FSW_E_ACCESS_DENIED);
    ASSERT_EQ(fsw_setAttributes(FSW_ATTR_NORMAL, path("file").c_str()), FSW_OK);
    uint32_t attributes = 0;
    EXPECT_EQ(fsw_getAttributes(&attributes, path("file").c_str()), FSW_OK);
    EXPECT_EQ(attributes, FSW_ATTR_NORMAL);
    EXPECT_EQ(fsw_deleteFile(path("file").c_str()), FSW_OK);
}

// ---- File times ---------------------------------------------------------------

TEST_F(AttributesTest, FileTimesAreUniversalDateTimes)
{
    writeFile("file", "x");
    // 2021-06-15 12:34:56 and 2022-01-02 03:04:05 UTC
    const struct timespec times[2] = { { 1641092645, 0 }, { 1623760496, 0 } };
    // utimensat takes the access time first and the write time second, so the 2022 moment is the
    // access. The two moments differ in every field, which makes a swap or a mixed-up field
    // visible.
    ASSERT_EQ(::utimensat(AT_FDCWD, path("file").c_str(), times, 0), 0);

    FswDateTime creation {}, lastAccess {}, lastWrite {};
    ASSERT_EQ(fsw_getFileTimes(&creation, &lastAccess, &lastWrite, path("file").c_str()), FSW_OK);
    EXPECT_EQ(lastWrite, (FswDateTime { 2021, 6, 15, 12, 34, 56 }));
    EXPECT_EQ(lastAccess, (FswDateTime { 2022, 1, 2, 3, 4, 5 }));
    // utimensat cannot set a creation time, so only a lower bound is checked.
    EXPECT_GE(creation.year, 2021);

    // Callers may pass null for the times they do not want.
    FswDateTime onlyWrite {};
    EXPECT_EQ(fsw_getFileTimes(nullptr, nullptr, &onlyWrite, path("file").c_str()), FSW_OK);
    EXPECT_EQ(onlyWrite, lastWrite);
    EXPECT_EQ(fsw_getFileTimes(nullptr, nullptr, &onlyWrite, path("missing").c_str()), FSW_E_NOT_FOUND);
}

// ---- Local time -------------------------------------------------------------

// A fixed zone two hours east of UTC for the suite; the previous TZ comes back.
class FixedZoneTest : public testing::Test {
protected:
    // Runs once before each suite built on this class, LocalTimeTest included. In a POSIX zone
    // string the offset counts westwards, so "-2" means two hours ahead of UTC, and no daylight
    // saving rule is given.
    static void SetUpTestSuite()
    {
        const char* previous = std::getenv("TZ");
        // Copied into a string, because the pointer from getenv may become invalid at the setenv
        // that follows.
        s_previousZone = previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
        ::setenv("TZ", "XYZ-2", 1);
    }
    static void TearDownTestSuite()
    {
        // An unset TZ must be unset again and not made empty: an empty value selects UTC instead
        // of the system's zone.
        if (s_previousZone)
            ::setenv("TZ", s_previousZone->c_str(), 1);
        else
            ::unsetenv("TZ");
    }

    static std::optional<std::string> s_previousZone;
};

std::optional<std::string> FixedZoneTest::s_previousZone;

class LocalTimeTest : public FixedZoneTest,
                      public testing::WithParamInterface<std::tuple<FswDateTime, int32_t, FswDateTime>> { };

TEST_P(LocalTimeTest, ConvertsOrFallsBackTo2000)
{
    const auto& [universal, expected, local] = GetParam();
    // Filled with odd values so that a failing call which leaves the record untouched does not
    // pass for one that wrote the fallback.
    FswDateTime out { 1, 2, 3, 4, 5, 6 };
    EXPECT_EQ(fsw_toLocalTime(&out, &universal), expected);
    EXPECT_EQ(out, local);
}

constexpr FswDateTime kFallback { 2000, 1, 1, 0, 0, 0 };

// 23:30 plus two hours is 01:30 on the next day, and 22:00 on 31 December lands exactly on
// midnight of the new year. 29 February is accepted in 2024 and refused in 2023, which is no leap
// year. The other refused rows put a single field out of range, such as hour 24 or second 60, and
// the last one has a year that is too early.
INSTANTIATE_TEST_SUITE_P(Table, LocalTimeTest,
    testing::Values(
        std::make_tuple(FswDateTime { 2024, 3, 1, 23, 30, 0 }, FSW_OK, FswDateTime { 2024, 3, 2, 1, 30, 0 }),
        std::make_tuple(FswDateTime { 2024, 2, 29, 12, 0, 59 }, FSW_OK, FswDateTime { 2024, 2, 29, 14, 0, 59 }),
        std::make_tuple(FswDateTime { 2023, 12, 31, 22, 0, 0 }, FSW_OK, FswDateTime { 2024, 1, 1, 0, 0, 0 }),
        std::make_tuple(FswDateTime { 2023, 2, 29, 0, 0, 0 }, FSW_E_FAILED, kFallback),
        std::make_tuple(FswDateTime { 2024, 13, 1, 0, 0, 0 }, FSW_E_FAILED, kFallback),
        std::make_tuple(FswDateTime { 2024, 0, 1, 0, 0, 0 }, FSW_E_FAILED, kFallback),
        std::make_tuple(FswDateTime { 2024, 4, 31, 0, 0, 0 }, FSW_E_FAILED, kFallback),
        std::make_tuple(FswDateTime { 2024, 1, 0, 0, 0, 0 }, FSW_E_FAILED, kFallback),
        std::make_tuple(FswDateTime { 2024, 1, 1, 24, 0, 0 }, FSW_E_FAILED, kFallback),
        std::make_tuple(FswDateTime { 2024, 1, 1, 0, 60, 0 }, FSW_E_FAILED, kFallback),
        std::make_tuple(FswDateTime { 2024, 1, 1, 0, 0, 60 }, FSW_E_FAILED, kFallback),
        std::make_tuple(FswDateTime { 1600, 1, 1, 0, 0, 0 }, FSW_E_FAILED, kFallback)));

TEST_F(FixedZoneTest, ConvertsInPlace)
{
    // Input and output are the same record, so the layer must have read all fields before it
    // writes the first.
    FswDateTime value { 2024, 6, 30, 23, 0, 0 };
    EXPECT_EQ(fsw_toLocalTime(&value, &value), FSW_OK);
    EXPECT_EQ(value, (FswDateTime { 2024, 7, 1, 1, 0, 0 }));
}

} // namespace
