/*
 * Checks how the manager brings the recording format and the word clock setting into agreement.
 * Each case writes both settings into a field collection, runs the adjustment and reads both back,
 * because the adjustment may change either one. The manager needs no link for this.
 */
#include "ConsoleTestSupport.h"

#include "MMSFunc/mmsf_MMSAddress.h"
#include "RecPlay/Core/RecPlayCommandManager.h"
#include "RecPlay/Core/RecPlayData.h"
#include "ZephraCore/ZephraChInfo.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using MMSFUNC::FieldCollectionForPZ;
using MMSFUNC::MMSAddress;

class RecordFormatCheck : public testing::Test
{
protected:
    MMSAddress address(const char* path) { return MMSAddress(&m_fields, FieldCollectionForPZ::kSetupRow, "Setup", path); }
    // A failed assertion leaves this helper but not the calling test, so the test goes on with the
    // old setting.
    void set(const char* path, const char* text) { ASSERT_EQ(address(path).setStringValue(text, 0), 0) << path; }
    std::string text(const char* path)
    {
        KVariant value;
        EXPECT_EQ(address(path).getValue(value), 0) << path;
        const char* read = value.getString();
        return read != nullptr ? read : "";
    }

    ConsoleTest::ShippedFields m_fields{FieldCollectionForPZ::kSetupRow};
    RecPlay::RecPlayData m_data{nullptr, RecPlay::RecPlayData::kNoLimit};
    RecPlay::RecPlayCommandManager m_manager;
};

TEST_F(RecordFormatCheck, KeepsTheFormatConsistentWithTheClock)
{
    // The console family of these tests is mixer type 6: its fallback clock is the network one.
    ASSERT_EQ(ZEPHRA::ZephraChInfo::getMixerType(), 6);
    // An empty or unknown clock is replaced by DANTE96000. A format may be slower than the clock
    // but not faster: INT48000 turns 96 kHz into 48 kHz, while INT96000 leaves 48 kHz alone. An
    // empty format takes the rate of the clock. The unknown clock OTHER also brings the format
    // down to 48 kHz.
    const struct {
        const char* clock;
        const char* format;
        const char* clockAfter;
        const char* formatAfter;
    } cases[] = {
        {"", "", "DANTE96000", "WAV 96kHz/24bit"},
        {"INT48000", "", "INT48000", "WAV 48kHz/24bit"},
        {"INT48000", "WAV 96kHz/24bit", "INT48000", "WAV 48kHz/24bit"},
        {"INT96000", "WAV 48kHz/24bit", "INT96000", "WAV 48kHz/24bit"},
        {"DANTE96000", "WAV 96kHz/24bit", "DANTE96000", "WAV 96kHz/24bit"},
        {"OTHER", "WAV 96kHz/24bit", "DANTE96000", "WAV 48kHz/24bit"},
    };
    for (const auto& c : cases) {
        set("WordClock/Source", c.clock);
        set("Recorder/Record/Format", c.format);
        EXPECT_EQ(m_manager.adjustRecordFormat(&m_data, m_fields), 0);
        EXPECT_EQ(text("WordClock/Source"), c.clockAfter) << c.clock << " / " << c.format;
        EXPECT_EQ(text("Recorder/Record/Format"), c.formatAfter) << c.clock << " / " << c.format;
    }
    EXPECT_EQ(m_manager.adjustRecordFormat(nullptr, m_fields), static_cast<int32_t>(0x80000000));
}

} // namespace
