/*
 * Checks which MIDI bytes go out when a scene is recalled. The settings are shared by the whole
 * program, so the fixture resets them around each test and plugs in its own lock and a recording
 * output. The parameterized test fills settings and table, sends scene "12" and compares the
 * recorded bytes in order. The remaining tests cover a missing lock or output and the limits of
 * the table search.
 */
#include "surface/surface_SceneProgramChange.h"

#include "TMS/TMSMutex.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Surface::MidiMessageRecord;
using Surface::MidiProgramChangeSettings;
using Bytes = std::vector<uint8_t>;

// Has just the top bit set, so it is negative as an int32_t and differs from the 0 of success.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

class RecordingOutput : public Surface::IMidiOutput {
public:
    int32_t send(const MidiMessageRecord& record) override
    {
        records.push_back(record);
        return 0;
    }
    // Every message's bytes in one list, after checking each record's header and padding.
    Bytes bytes() const
    {
        Bytes all;
        for (const MidiMessageRecord& record : records) {
            EXPECT_EQ(record.header[0], 0u);
            EXPECT_EQ(record.header[1], 0u);
            // A control change is a status byte with two data bytes, a program change a status
            // byte with one.
            const uint32_t expectedLength = record.header[2] == MidiMessageRecord::kControlChange ? 3u : 2u;
            EXPECT_EQ(record.header[3], expectedLength);
            // The bytes behind the message must be 0, so no leftovers travel along in a record.
            for (uint32_t i = record.header[3]; i < MidiMessageRecord::kDataSize; ++i)
                EXPECT_EQ(record.data[i], 0) << "byte " << i;
            // Takes only the used part of each record, so the expected lists contain plain MIDI
            // bytes.
            all.insert(all.end(), record.data, record.data + record.header[3]);
        }
        return all;
    }
    std::vector<MidiMessageRecord> records;
};

struct Assignment {
    // Row and program together give the place in the table. The row also serves as bank number
    // with bank select, and as channel with omni.
    uint8_t row;
    uint8_t program;
    uint8_t type;
    const char* number;
};

struct Case {
    const char* name;
    std::string mode;
    uint8_t transmit;
    // Counts from 1 to 16, while the status byte counts from 0; 0 is treated like 1.
    uint8_t channel;
    uint8_t omni;
    uint8_t bank;
    std::vector<Assignment> table;
    int32_t factor;
    Bytes sent;
};

class SceneProgramChangeTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // The reset replaces the whole structure, so lock and output have to be set after it.
        settings() = MidiProgramChangeSettings();
        settings().lock = &m_lock;
        settings().output = &m_output;
    }
    // The settings outlive the fixture. Resetting them drops the pointers to m_lock and m_output
    // before those are destroyed.
    void TearDown() override { settings() = MidiProgramChangeSettings(); }
    static MidiProgramChangeSettings& settings() { return Surface::midiProgramChangeSettings(); }

    TMS::TMSMutex m_lock { "MidiTest" };
    RecordingOutput m_output;
};

TEST_P(SceneProgramChangeTest, SendsWhatTheSettingsAndTableSay)
{
    const Case& c = GetParam();
    settings().mode = c.mode;
    settings().transmit = c.transmit;
    settings().transmitChannel = c.channel;
    settings().omni = c.omni;
    settings().bank = c.bank;
    for (const Assignment& a : c.table) {
        // The table is flat: the programs of row 0 come first, then those of row 1, and so on.
        auto& entry = settings().table[a.row * MidiProgramChangeSettings::kPrograms + a.program];
        entry.assignedType = a.type;
        entry.assignedNumber = a.number;
    }
    // The 3 covers the two digits and the terminating zero. The call returns 0 in the cases where
    // nothing is sent, too.
    EXPECT_EQ(Surface::sendSceneProgramChange(KVariant("12", 3), c.factor), 0);
    EXPECT_EQ(m_output.bytes(), c.sent);
}

// With bank select, row 2 and program 5 on channel 1 give controller 0 with 0, controller 0x20
// with 2, then the program change 0xC0 5. Without it, the channel chooses the row: channel 16
// looks in row 15 and sends 0xCF. Omni goes through the rows and sends each match on its row's
// channel, so row 3 sends 0xC3. The type must be 1 and the number equal character for character.
INSTANTIATE_TEST_SUITE_P(Cases, SceneProgramChangeTest,
    testing::Values(Case { "InitialSettings", "", 0, 0, 0, 0, {}, 0, {} },
        Case { "FactorC0", "", 1, 1, 0, 0, { { 0, 4, 1, "12" } }, 0xC0, {} },
        Case { "ModeOff", "Off", 1, 1, 0, 0, { { 0, 4, 1, "12" } }, 0, {} },
        Case { "TransmitOff", "", 0, 1, 0, 0, { { 0, 4, 1, "12" } }, 0, {} },
        Case {
            "BankSelect", "", 1, 1, 0, 1, { { 2, 5, 1, "12" } }, 0, { 0xB0, 0x00, 0x00, 0xB0, 0x20, 0x02, 0xC0, 5 } },
        Case { "BankSelectFirstRowWins", "", 1, 3, 0, 1, { { 4, 9, 1, "12" }, { 7, 1, 1, "12" } }, 0,
            { 0xB2, 0x00, 0x00, 0xB2, 0x20, 0x04, 0xC2, 9 } },
        Case {
            "OmniEveryMatchingRow", "", 1, 1, 1, 1, { { 0, 7, 1, "12" }, { 3, 8, 1, "12" } }, 0, { 0xC0, 7, 0xC3, 8 } },
        Case { "Channel16", "", 1, 16, 0, 0, { { 15, 3, 1, "12" } }, 0, { 0xCF, 3 } },
        Case { "ChannelZeroCountsAsOne", "", 1, 0, 0, 0, { { 0, 6, 1, "12" } }, 0, { 0xC0, 6 } },
        Case { "ChannelAbove16SendsNothing", "", 1, 17, 0, 0, { { 0, 6, 1, "12" } }, 0, {} },
        Case { "LowerProgramOfARow", "", 1, 1, 0, 0, { { 0, 40, 1, "12" }, { 0, 20, 1, "12" } }, 0, { 0xC0, 20 } },
        Case { "OnlyTypeOneAndTheExactNumber", "", 1, 1, 0, 0,
            { { 0, 1, 2, "12" }, { 0, 2, 1, "012" }, { 0, 3, 1, "12 " } }, 0, {} }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(SceneProgramChangeTest, WithoutLockOrOutputNothingIsSent)
{
    // Transmission is on and the table has a match, so the missing lock or output is the one thing
    // that can stop the message.
    settings().transmit = 1;
    settings().table[5].assignedType = 1;
    settings().table[5].assignedNumber = "A1";
    // The first value of a pair says that the lock is missing, the second that the output is; one
    // is missing at a time.
    for (const auto& missing : { std::make_pair(true, false), std::make_pair(false, true) }) {
        settings().lock = missing.first ? nullptr : &m_lock;
        settings().output = missing.second ? nullptr : &m_output;
        EXPECT_EQ(Surface::sendMidiProgramChange(0, 255, 5), kFailed);
        EXPECT_EQ(Surface::sendSceneProgramChange(KVariant("A1", 3), 0), kFailed);
    }
    EXPECT_TRUE(m_output.records.empty());
    settings().lock = &m_lock;
    EXPECT_EQ(Surface::sendMidiProgramChange(16, 255, 5), kFailed) << "no seventeenth channel";
    EXPECT_TRUE(m_output.records.empty());
}

TEST_F(SceneProgramChangeTest, FindSceneProgramStaysInsideTheTable)
{
    settings().table[15 * MidiProgramChangeSettings::kPrograms + 127] = { 1, "Z" };
    // The entry in row 15 at program 127 has to be found, so the search must include the end of
    // the row.
    EXPECT_EQ(Surface::findSceneProgram(15, 1, "Z"), 127);
    // 255 means not found; it cannot be confused with a program, as those end at 127. Row 16 and
    // row 255 must give it without reading behind the table.
    EXPECT_EQ(Surface::findSceneProgram(16, 1, "Z"), 255);
    EXPECT_EQ(Surface::findSceneProgram(255, 1, "Z"), 255);
    EXPECT_EQ(Surface::findSceneProgram(15, 0, "Z"), 255);
    // A null number matches nothing, although the type and the row would fit.
    EXPECT_EQ(Surface::findSceneProgram(15, 1, nullptr), 255);
}

} // namespace
