/*
 * Verifies the application's warning records and the table class that looks them up by key. The
 * first test walks the raw record array and checks rules that hold for each record, such as unique
 * keys and bounded text length. A parameterised test then looks up a sample of keys through a
 * table built on the same array and compares the fields. The remaining tests pin down the lookup
 * itself, partly with small local arrays: exact keys, first match, and refused arguments that
 * leave a table unchanged.
 */
#include "wmsg/ApplicationWarningRecords.h"
#include "wmsg/WarningMessageRecord.h"
#include "wmsg/WarningMessageTableStatic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using WMSG::WarningMessageRecord;
using WMSG::WarningMessageTableStatic;

namespace {

// Both refused setTable calls below must return exactly this value, the smallest int32_t.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

// Gives each caller its own table object over the array and count that
// getApplicationWarningRecords reports, so the lookup tests and the raw walk see the same records.
WarningMessageTableStatic applicationTable()
{
    uint32_t count = 0;
    const WarningMessageRecord* records = WMSG::getApplicationWarningRecords(&count);
    return WarningMessageTableStatic(WMSG::kApplicationTableName, records, count);
}

TEST(ApplicationWarningRecords, HoldsTheNamedWarningsAndThosePostedByOtherCode)
{
    uint32_t count = 0;
    const WarningMessageRecord* records = WMSG::getApplicationWarningRecords(&count);
    ASSERT_NE(records, nullptr);
    // 177 named warnings and the 5 that callers post besides (busy scene operations, recall undo
    // and its failure, recorder update start, the editor's failed connection): a key without a
    // record would never be shown.
    EXPECT_EQ(count, 182u);
    // Checking the last entry ties the count to the array: a record appended after it, or a count
    // that is off by one, shows up here.
    EXPECT_STREQ(records[count - 1].name, "WMID_DEBUG_BREAK");
    EXPECT_STREQ(records[count - 1].text, "");

    // Collects the names seen so far. Lookup returns the first match, so a second record with the
    // same key could never be found.
    std::set<std::string> keys;
    uint32_t forwarded = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const WarningMessageRecord& record = records[i];
        // These two stop the test at once, because the string functions below must not be given a
        // null pointer.
        ASSERT_NE(record.name, nullptr) << i;
        ASSERT_NE(record.text, nullptr) << record.name;
        EXPECT_EQ(std::strncmp(record.name, "WMID_", 5), 0) << record.name;
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(keys.insert(record.name).second) << "duplicate " << record.name;
        // The limit applies to the stored text, with placeholders such as %1 still unfilled.
        EXPECT_LE(std::strlen(record.text), WMSG::kWarningTextLength) << record.name;
        EXPECT_GE(record.eventLogLevel, 1) << record.name;
        EXPECT_LE(record.eventLogLevel, 4) << record.name;
        // No application record brings a substitute of its own.
        EXPECT_EQ(record.substitute, nullptr) << record.name;
        // Only a mark of exactly 1 is counted; any other value adds nothing. The total is compared
        // after the loop, so moving the mark from one record to another would not be noticed here.
        forwarded += record.forwardMark == 1 ? 1 : 0;
    }
    EXPECT_EQ(forwarded, 11u);
}

// Expected fields of one record. The forward mark and the substitute pointer are left out, as the
// walk over all records covers them.
struct RecordRow {
    const char* key;
    int32_t level;
    int32_t logMode;
    int32_t code;
    uint32_t displayTimeMs;
    const char* text;
};

class ApplicationRecordSample : public ::testing::TestWithParam<RecordRow> { };

TEST_P(ApplicationRecordSample, MatchesItsKeyExactly)
{
    const RecordRow& row = GetParam();
    WarningMessageTableStatic table = applicationTable();
    // A null result has to end the test here, since the lines below read through the pointer.
    const WarningMessageRecord* record = table.find(row.key);
    ASSERT_NE(record, nullptr) << row.key;
    // Comparing the name as well shows that the record belongs to this key and not to a similar
    // one.
    EXPECT_STREQ(record->name, row.key);
    EXPECT_EQ(record->eventLogLevel, row.level);
    EXPECT_EQ(record->logMode, row.logMode);
    EXPECT_EQ(record->code, row.code);
    EXPECT_EQ(record->displayTimeMs, row.displayTimeMs);
    EXPECT_STREQ(record->text, row.text);
}

// The rows span levels 1 to 4, codes 0 to 32 and display times from 0 to 10000 ms. Texts are
// compared character by character, including line breaks, double spaces and unfilled placeholders,
// so a changed wording in the records needs the same change here. The key also serves as the test
// name, so it must be unique among the rows and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sample, ApplicationRecordSample,
    ::testing::Values(RecordRow { "WMID_DEBUG", 1, 0, 0, 3000, "" },
        RecordRow { "WMID_DANTE_SYNC_WORDCLOCK_MASTER", 1, 0, 0, 3000, "Operating as the Dante Clock Leader" },
        RecordRow { "WMID_FILE_SAVE_FINISH", 1, 0, 1, 1000, "Saving Finished" },
        RecordRow { "WMID_RECALLED_LIBRARY", 1, 0, 1, 3000, "%1 Parameters are Recalled from %2 to %3" },
        RecordRow { "WMID_PASSWORD_CHANGED", 2, 1, 1, 3000, "Password Changed" },
        RecordRow { "WMID_RECORDER_UPDATE_PROGRESS", 1, 0, 1, 10000, "PZREC UPDATING ... %1%" },
        RecordRow { "WMID_PERMISSION_DENIED", 2, 0, 3, 1000, "Permission Denied!" },
        RecordRow { "WMID_UNAVAILABLE_KNOB", 2, 1, 3, 1000, "Operation Ignored" },
        RecordRow {
            "WMID_MENU_CH_PASTE_PARTIALLY", 2, 0, 3, 3000, "CH Type is Different. Some Parameters are not Pasted." },
        RecordRow { "WMID_FILE_WRITE_ERROR", 2, 0, 3, 3000, "Couldn't Write File" },
        RecordRow { "WMID_LINKKLOCALADDRESS_ERROR", 2, 0, 3, 3000, "Link-Local IP addressing is not permitted" },
        RecordRow { "WMID_NEWPASSWORD_NOT_MATCH", 2, 1, 3, 3000, "New passwords do not match" },
        RecordRow {
            "WMID_DANTE_OVER_MAXIMUM_SESSION", 2, 0, 4, 3000, "TZ8 Controls HAs of Maximum of %1 Dante Devices" },
        RecordRow { "WMID_DANTE_STATUS_ERROR", 2, 0, 4, 3000, "Invalid Address Configuration : Subnet mismatched." },
        RecordRow { "WMID_DSP_COMMAND_ERROR_DATA", 3, 0, 5, 1000, "DSP Meter Illigal Rx Date" },
        RecordRow { "WMID_RECORDER_AUTOREC_FAILED", 2, 0, 5, 3000, "Auto Rec Failed. Overed Maximum Songs 150." },
        RecordRow { "WMID_RECORDER_CODEC_ERROR", 3, 0, 5, 3000, "RECORDER: CODEC Error [0x%1]!" },
        RecordRow {
            "WMID_DANTE_MODULE_ERROR_WARNING", 2, 0, 5, 5000, "Dante Module Error! Please Restart the Console." },
        RecordRow { "WMID_RECORDER_WORD_CLOCK_ERROR", 3, 0, 5, 6000, "Word Clock Error! Recorder Stopped!" },
        RecordRow { "WMID_POWERFAN_CAUTION2", 4, 0, 6, 5000, "Power Supply Fan has Malfunctioned!" },
        RecordRow { "WMID_MEMORYVERSION_ERROR", 3, 0, 7, 5000, "Version Changed. All Memories were Initialized" },
        RecordRow { "WMID_RECORDER_UPDATE_FINISH", 1, 0, 10, 3000, "PZREC UPDATE FINISH" },
        RecordRow { "WMID_RECORDER_UNSUPORTED_DEVICE", 2, 0, 20, 0, "Illegal Storage Format!" },
        RecordRow { "WMID_DANTE_CHANGE96K_AES67MODE", 2, 0, 20, 3000,
            "Cannot Select 96k - AES67 Mode Enabled.\nTo select 96k, disable AES67 Mode "
            "using Dante Controller." },
        RecordRow { "WMID_AIO_TYPE_ERROR", 4, 0, 30, 0,
            "Local I/O Error! -  Audio is muted.\nPlease contact Korvan Service or your "
            "Korvan Dealer." },
        RecordRow { "WMID_STARTUP_FAILED", 4, 0, 30, 0, "Startup Failed! \nPlease restart the console." },
        RecordRow {
            "WMID_DANTE_EXECMODE_BROWSING", 2, 0, 30, 3000, "Dante Setting Error! Please Restart the Console." },
        RecordRow { "WMID_DEBUG_BREAK", 3, 0, 30, 0, "" },
        RecordRow { "WMID_MEMORYCHECKSUM_ERROR", 3, 0, 31, 0, "Console Initialized Due to Memory Mismatch." },
        RecordRow { "WMID_MACADDRESS_ERROR", 3, 0, 32, 0, "Illegal MAC Address! Cannot Use Ethernet." },
        RecordRow { "WMID_USE_IPADDRES_ERROR", 2, 0, 32, 3000, "Same IP address range in use\nwith another network" },
        // Posted by other code; their records were added beside their neighbours.
        RecordRow { "WMID_OPERATION_BUSY", 2, 0, 3, 3000, "System Busy! Operation Refused." },
        RecordRow { "WMID_CANNOT_RECALLUNDO", 2, 0, 3, 3000, "Cannot Undo Recall!" },
        RecordRow { "WMID_UNDORECALLED_SCENE", 1, 0, 1, 3000, "SCENE Recall Undone" },
        RecordRow { "WMID_RECORDER_UPDATE_START", 1, 0, 1, 10000, "PZREC UPDATE START" },
        RecordRow { "WMID_EDITOR_CONNECT_FAILED", 2, 0, 3, 3000, "Connection Failed!" }),
    [](const ::testing::TestParamInfo<RecordRow>& info) { return std::string(info.param.key); });

TEST(WarningMessageTableStatic, FindsOnlyTheExactKey)
{
    WarningMessageTableStatic table = applicationTable();
    EXPECT_STREQ(table.getTableName(), "JPN");
    EXPECT_EQ(table.getRecordCount(), 182u);
    ASSERT_NE(table.find("WMID_DEBUG"), nullptr);
    // WMID_DEBUG is a prefix of WMID_DEBUG_BREAK. Finding each under its own name rules out a
    // comparison that stops at the shorter length.
    EXPECT_STREQ(table.find("WMID_DEBUG")->name, "WMID_DEBUG");
    EXPECT_STREQ(table.find("WMID_DEBUG_BREAK")->name, "WMID_DEBUG_BREAK");
    // Near misses: wrong case, one character too many, one too few, a trailing space, the empty
    // key and an unknown name.
    for (const char* miss : { "wmid_debug", "WMID_DEBUG_", "WMID_DEBU", "WMID_DEBUG ", "", "WMID_NOPE" })
        EXPECT_EQ(table.find(miss), nullptr) << '"' << miss << '"';
    EXPECT_EQ(table.find(nullptr), nullptr);
}

TEST(WarningMessageTableStatic, SkipsNamelessRecordsAndTakesTheFirstMatch)
{
    // The nameless record comes first, so the search has to get past its null name before it can
    // reach a match. The two records with equal keys differ in code and text, which tells them
    // apart.
    const WarningMessageRecord records[] = {
        { nullptr, 1, 0, 0, 0, 0, nullptr, "no name" },
        { "WMID_A", 1, 0, 1, 0, 0, nullptr, "first" },
        { "WMID_A", 1, 0, 2, 0, 0, nullptr, "second" },
    };
    WarningMessageTableStatic table("T", records, 3);
    ASSERT_NE(table.find("WMID_A"), nullptr);
    EXPECT_STREQ(table.find("WMID_A")->text, "first");
}

TEST(WarningMessageTableStatic, RefusesMissingArgumentsAndKeepsItsTable)
{
    const WarningMessageRecord records[] = { { "WMID_A", 1, 0, 1, 0, 0, nullptr, "a" } };
    // A table without records is a valid state: it counts 0 and finds nothing.
    WarningMessageTableStatic empty;
    EXPECT_EQ(empty.getRecordCount(), 0u);
    EXPECT_EQ(empty.find("WMID_A"), nullptr);

    WarningMessageTableStatic table("T", records, 1);
    // Each call lacks one argument. The second offers the new name "U", so the name check below
    // would reveal a table that stored the name before it refused the missing records.
    EXPECT_EQ(table.setTable(nullptr, records, 1), kFailed);
    EXPECT_EQ(table.setTable("U", nullptr, 1), kFailed);
    EXPECT_STREQ(table.getTableName(), "T");
    EXPECT_NE(table.find("WMID_A"), nullptr);

    // A constructor has no result to return, so the refusal shows only as a table that finds
    // nothing.
    WarningMessageTableStatic refused(nullptr, records, 1);
    EXPECT_EQ(refused.find("WMID_A"), nullptr);
}

} // namespace
