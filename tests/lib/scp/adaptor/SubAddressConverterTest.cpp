/*
 * Checks how remote x and y numbers are turned into model indexes and back, for one mixer type
 * without stereo mix buses. SetUp selects that type first, because the converters' counts and
 * valid ranges follow from it. The tests compare counts with ZephraChInfo, probe both sides of
 * each limit, and then convert pairs. A third argument, the alternative, picks which of several
 * model rows should serve a remote number, and a converter refuses the alternatives that do not
 * fit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "scp/adaptor/SubAddressConverters.h"

namespace {

using namespace ZEPHRA;
using SCPMMS::ISubAddressConverter;

// The smallest int32_t, with just the top bit set, so a refusal is negative and cannot be mistaken
// for the 0 of success.
constexpr int32_t kRefused = static_cast<int32_t>(0x80000000);

// This console's mixer type: no stereo mix buses.
class SubAddressConverterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The mixer type belongs to a shared instance, so it has to be set before any count is
        // read, and it stays set after the test.
        ASSERT_EQ(ZephraProductInfo::getInstance().setMixerType(6), 0);
        ASSERT_EQ(ZephraChInfo::getMixerType(), 6);
        m_mixes = static_cast<uint32_t>(ZephraChInfo::getMixChCount());
        ASSERT_GT(m_mixes, 0u);
        // Precondition for the tests that expect the stereo mix alternative to refuse everything.
        // With such buses present, those expectations would not hold.
        ASSERT_EQ(ZephraChInfo::getStMixChCount(false), 0);
    }

    uint32_t m_mixes = 0;
};

TEST_F(SubAddressConverterTest, CountsFollowTheMixerType)
{
    struct Row
    {
        // A reference, because the converters are used through their base interface and must not
        // be copied as such.
        const ISubAddressConverter& converter;
        int32_t xCount;
        int32_t yCount;
    };
    const std::vector<Row> rows = {
        {ScpConverters::inputChannel, ZephraChInfo::getTotalInputChCount(), 1},
        {ScpConverters::stInChannel, ZephraChInfo::getStInChCount(false), 1},
        {ScpConverters::fxRtnChannel, ZephraChInfo::getFxRtnChCount(false), 1},
        {ScpConverters::matrix, ZephraChInfo::getMatrixChCount(), 1},
        {ScpConverters::stereo, ZephraChInfo::getStereoChCount(false), 1},
        {ScpConverters::inputChLink, 9, 1},
        {ScpConverters::mixChannel, ZephraChInfo::getMixChCount(), 1},
        {ScpConverters::inChToMix, ZephraChInfo::getTotalInputChCount(), ZephraChInfo::getMixChCount()},
        {ScpConverters::inChToFx, ZephraChInfo::getTotalInputChCount(), ZephraChInfo::getFxBusChCount()},
        {ScpConverters::stToFx, ZephraChInfo::getStereoChCount(false), ZephraChInfo::getFxBusChCount()},
        {ScpConverters::inputChLinkToMatrix, 9, ZephraChInfo::getMatrixChCount()},
        {ScpConverters::peqBandParamMix, ZephraChInfo::getMixChCount(), 4},
        {ScpConverters::peqBandParamMatrix, ZephraChInfo::getMatrixChCount(), 4},
    };
    // The rows are numbered from 0 in failure messages, since a converter has no name to print.
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].converter.xCount(), static_cast<uint32_t>(rows[i].xCount)) << i;
        EXPECT_EQ(rows[i].converter.yCount(), static_cast<uint32_t>(rows[i].yCount)) << i;
    }
}

// A pair is served only when both parts accept it; the stereo-mix rows serve nothing here.
TEST_F(SubAddressConverterTest, CompositesAskBothParts)
{
    const ISubAddressConverter& toMix = ScpConverters::inChToMix;
    const uint32_t inputs = toMix.xCount();
    EXPECT_TRUE(toMix.isValid(0, 0, 0));
    // The last input with the last mix is the far corner of the valid area. The two checks after
    // it step over one limit at a time, so each part of the pair must do its own check.
    EXPECT_TRUE(toMix.isValid(inputs - 1, m_mixes - 1, 0));
    EXPECT_FALSE(toMix.isValid(inputs, 0, 0));
    EXPECT_FALSE(toMix.isValid(0, m_mixes, 0));
    // Runs up to and including m_mixes, so the first number past the mixes is covered too.
    for (uint32_t y = 0; y <= m_mixes; ++y)
        EXPECT_FALSE(toMix.isValid(0, y, 1)) << y;
    EXPECT_FALSE(toMix.isValid(0, 0, 2));
    EXPECT_FALSE(ScpConverters::mixChannel.isValid(m_mixes, 0, 1));

    // 99 is none of the expected results, so the checks show that toModel really wrote both
    // outputs.
    uint32_t first = 99;
    uint32_t second = 99;
    EXPECT_EQ(toMix.toModel(first, second, 3, 2, 0), 0);
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(ScpConverters::mixToMatrix.toModel(first, second, 1, 1, 0), 0);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 1u);
    EXPECT_EQ(ScpConverters::mixChannel.toModel(first, second, 0, 0, 2), kRefused);
}

TEST_F(SubAddressConverterTest, EqBandsMapOntoTheirRows)
{
    struct Row
    {
        uint32_t band;
        int32_t alternative;  // the row that serves it, -1 for none
        uint32_t modelBand;
    };
    // Four remote bands are spread over three rows. Row 1 holds two of them: bands 1 and 2 become
    // its model bands 0 and 1. Bands 0 and 3 have a row each and become model band 0 there. Band 4
    // is past the end.
    const std::vector<Row> rows = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 2, 0}, {4, -1, 0}};
    // The casts give both elements one pointer type, which the braced list needs.
    for (const ISubAddressConverter* converter :
         {static_cast<const ISubAddressConverter*>(&ScpConverters::peqBandParamMix),
          static_cast<const ISubAddressConverter*>(&ScpConverters::peqBandParamMatrix)}) {
        for (const Row& row : rows) {
            for (uint32_t alternative = 0; alternative < 3; ++alternative) {
                const bool serves = static_cast<int32_t>(alternative) == row.alternative;
                EXPECT_EQ(converter->isValid(1, row.band, alternative), serves) << row.band << " " << alternative;
                uint32_t first = 99;
                uint32_t second = 99;
                const int32_t result = converter->toModel(first, second, 1, row.band, alternative);
                if (!serves) {
                    EXPECT_EQ(result, kRefused) << row.band << " " << alternative;
                    // A refused pair has no model indexes, so there is nothing to convert back.
                    continue;
                }
                EXPECT_EQ(result, 0);
                EXPECT_EQ(first, 1u);
                EXPECT_EQ(second, row.modelBand);
                uint32_t x = 99;
                uint32_t y = 99;
                // The way back needs the same alternative, because the model band alone is
                // ambiguous: model band 0 is remote band 0, 1 or 3, depending on the row.
                EXPECT_EQ(converter->toRemote(x, y, first, second, alternative), 0);
                EXPECT_EQ(x, 1u);
                EXPECT_EQ(y, row.band);
            }
        }
        // a bank row past the channels is refused although the band fits
        EXPECT_FALSE(converter->isValid(converter->xCount(), 0, 0));
    }
}

} // namespace
