/*
 * Checks the two conversions applied to imported data: one clamps head amp gains inside a raw
 * image, the other adjusts a live mixing field. The gain tests take a root image from a shipped
 * definition, write known gains into it, convert it and read the gains back through the same path.
 * Input that is refused must come out byte for byte as it went in. The mixing tests set values
 * through the field, convert it and read the field again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "MMSFunc/config/mmsf_MixingDataConverterForTROV.h"
#include "ShippedTemporaryField.h"
#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/ByteOrderConverter.h"
#include "mms/IField.h"
#include "mms/ImageFunctions.h"
#include "mms/ImageLayout.h"

using MMSFuncImportTest::ShippedTemporaryField;

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
constexpr uint32_t kInputCount = 16;
constexpr char kGainPath[] = "BuiltIn/InputPort/HeadAmp/Gain";
// First and last index for each level of the path; the second level runs from 0 to 15, which gives
// the kInputCount values moved at once.
constexpr uint32_t kFirst[] = { 0, 0, 0, 0 };
constexpr uint32_t kLast[] = { 0, 15, 0, 0 };
using Gains = std::vector<int32_t>;
using Bytes = std::vector<uint8_t>;

// The whole root image of a field, as a "#MMS FIELD" block carries it.
Bytes rootImageOf(MMS::IField* field)
{
    // The first call asks for the size alone; the image is then written into a buffer of that
    // size.
    uint32_t size = 0;
    EXPECT_GE(field->getNodeImageSize(&size, nullptr, nullptr, 0, 1), 0);
    Bytes image(size);
    EXPECT_GE(field->writeNodeImage(
                  image.data(), &size, size, nullptr, nullptr, nullptr, 0, 1, 0, MMS::Image::kHostOrder, 0, 0, nullptr),
        0);
    // The write call may change size, so the buffer is cut to what it reports.
    image.resize(size);
    return image;
}

// Expects one gain per input, as gains is read up to kInputCount unchecked. A failed ASSERT leaves
// this helper but not the calling test.
void writeGains(Bytes& image, const Gains& gains)
{
    // The element type and size must match the int32_t values that are set and read through it.
    KVariantArray values(KVariant::TypeInt32, sizeof(int32_t), kInputCount);
    for (uint32_t i = 0; i < kInputCount; ++i)
        values.setAt(i, KVariant(gains[i]));
    ASSERT_EQ(0,
        mmsImageSetArray(image.data(), static_cast<uint32_t>(image.size()), nullptr, kGainPath, sizeof kGainPath,
            kFirst, kLast, 4, &values, false, 0));
}

Gains readGains(const Bytes& image)
{
    KVariantArray values(KVariant::TypeInt32, sizeof(int32_t), kInputCount);
    EXPECT_EQ(0,
        mmsImageGetArray(image.data(), static_cast<uint32_t>(image.size()), nullptr, kGainPath, sizeof kGainPath,
            kFirst, kLast, 4, &values));
    Gains gains;
    for (uint32_t i = 0; i < kInputCount; ++i) {
        KVariant value;
        values.getAt(&value, i);
        gains.push_back(value.getInteger());
    }
    return gains;
}

// Imported gains with every edge of 0 .. 6400, and what the clamp makes of them.
const Gains kImported = { -100, 7000, 0, 6400, -1, 6401, 3200, INT32_MIN, INT32_MAX, 1, 6399, -600, 6600, 0, 0, 5 };
// Pairs with kImported by position: -1 becomes 0 and 6401 becomes 6400, while 1, 6399 and both
// limits stay as they are.
const Gains kClamped = { 0, 6400, 0, 6400, 0, 6400, 3200, 0, 6400, 1, 6399, 0, 6400, 0, 0, 5 };

class HeadAmpGainClampTest : public ::testing::Test {
protected:
    ShippedTemporaryField processing { "Processing", "mms_Processing.xml" };
    // Taken from processing, which therefore has to be declared first.
    Bytes image = rootImageOf(processing.get());
};

TEST_F(HeadAmpGainClampTest, ClampsTheBuiltInGainsIntoTheirRange)
{
    writeGains(image, kImported);
    ASSERT_EQ(0, headAmpGainClampForTROV(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(kClamped, readGains(image));
}

TEST_F(HeadAmpGainClampTest, ClampsTheGainsOfAnImageInTheOtherByteOrder)
{
    writeGains(image, kImported);
    const uint32_t size = static_cast<uint32_t>(image.size());
    // The gains are written in host order and the whole image is then turned to big-endian, so on
    // a little-endian host the clamp meets swapped bytes. Read without swapping, the gains would
    // be clamped by wrong values. Turning the image back lets readGains read it.
    ASSERT_EQ(0, MMS::Image::ByteOrderConverter::imageFromHost(image.data(), size, MMS::Image::kBigEndian));
    ASSERT_EQ(0, headAmpGainClampForTROV(image.data(), size));
    ASSERT_EQ(0, MMS::Image::ByteOrderConverter::imageToHost(image.data(), size, nullptr));
    EXPECT_EQ(kClamped, readGains(image));
}

TEST_F(HeadAmpGainClampTest, RefusesWhatIsNoProcessingImageAndLeavesItAsItWas)
{
    writeGains(image, kImported);
    EXPECT_EQ(kFailed, headAmpGainClampForTROV(nullptr, 100));
    EXPECT_EQ(kFailed, headAmpGainClampForTROV(image.data(), 0));

    // Half an image has valid beginnings but lacks its end; the copy shows that nothing was
    // changed before the refusal.
    Bytes truncated(image.begin(), image.begin() + static_cast<long>(image.size() / 2));
    const Bytes truncatedBefore = truncated;
    EXPECT_EQ(kFailed, headAmpGainClampForTROV(truncated.data(), static_cast<uint32_t>(truncated.size())));
    EXPECT_EQ(truncatedBefore, truncated);

    // A complete and valid image, but of another definition, so it is the missing gains and not
    // damage that must be noticed.
    ShippedTemporaryField fx("FX", "mms_FX.xml");
    Bytes other = rootImageOf(fx.get());
    const Bytes otherBefore = other;
    EXPECT_EQ(kFailed, headAmpGainClampForTROV(other.data(), static_cast<uint32_t>(other.size())));
    EXPECT_EQ(otherBefore, other);
}

class MixingDataConverterTest : public ::testing::Test {
protected:
    ShippedTemporaryField mixing { "Mixing", "mms_Mixing.xml" };
};

TEST_F(MixingDataConverterTest, RefusesANullFieldAndAFieldOfAnotherDefinition)
{
    EXPECT_EQ(kFailed, mixingDataConverterForTROV(nullptr));
    ShippedTemporaryField fx("FX", "mms_FX.xml");
    EXPECT_EQ(kFailed, mixingDataConverterForTROV(fx.get()));
}

TEST_F(MixingDataConverterTest, ClearsTheStereoRelationsOfEveryInputChannel)
{
    // Gives 1, 2, 3, 1 and so on, never 0, so a 0 afterwards can come only from the converter.
    for (int32_t channel = 0; channel < static_cast<int32_t>(kInputCount); ++channel)
        mixing.set("InputChannel/Signal/Relation", { channel }, KVariant(static_cast<uint8_t>(channel % 3 + 1)));
    ASSERT_EQ(0, mixingDataConverterForTROV(mixing.get()));
    for (int32_t channel = 0; channel < static_cast<int32_t>(kInputCount); ++channel)
        EXPECT_EQ(0, mixing.integer("InputChannel/Signal/Relation", { channel })) << channel;
}

TEST_F(MixingDataConverterTest, GivesEachEffectBusLabelToTheFirstChannelOfItsReturnPair)
{
    const char* const names[] = { "Hall", "Delay" };
    const char* const icons[] = { "Reverb", "Echo" };
    const char* const colours[] = { "Blue", "Pink" };
    for (int32_t bus = 0; bus < 2; ++bus) {
        mixing.setText("FxBus/Label/Name", { bus }, names[bus]);
        mixing.setText("FxBus/Label/Icon", { bus }, icons[bus]);
        mixing.setText("FxBus/Label/Color", { bus }, colours[bus]);
    }
    // Every return channel starts with the same name, which shows afterwards which ones were
    // overwritten.
    for (int32_t channel = 0; channel < 4; ++channel)
        mixing.setText("FxRtnChannel/Label/Name", { channel }, "Imported");

    ASSERT_EQ(0, mixingDataConverterForTROV(mixing.get()));
    for (int32_t bus = 0; bus < 2; ++bus) {
        // Bus 0 goes to channel 0 and bus 1 to channel 2; channels 1 and 3 are the second of their
        // pairs and keep the imported name.
        EXPECT_EQ(names[bus], mixing.text("FxRtnChannel/Label/Name", { 2 * bus }));
        EXPECT_EQ(icons[bus], mixing.text("FxRtnChannel/Label/Icon", { 2 * bus }));
        EXPECT_EQ(colours[bus], mixing.text("FxRtnChannel/Label/Color", { 2 * bus }));
        EXPECT_EQ("Imported", mixing.text("FxRtnChannel/Label/Name", { 2 * bus + 1 }));
    }
}

} // namespace
