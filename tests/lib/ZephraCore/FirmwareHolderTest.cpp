/*
 * Builds small firmware images in memory, writes them to a temporary folder and lets
 * ZephraFirmwareHolder load and judge them. An image passes when its bytes sum to 0 modulo 256 and
 * it ends with the trailer text. load() answers 0 even for a bad image; the verdict comes from
 * isLoaded(), so judging any content takes a load() first and isLoaded() after it.
 */
#include "ZephraCoreTestSupport.h"

#include "ZephraCore/ZephraFirmwareHolder.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

using ZEPHRA::ZephraFirmwareHolder;
using namespace ZephraCoreTest;

namespace {

constexpr int32_t kNothingLoaded = static_cast<int32_t>(0x80000004);
constexpr int32_t kBadChecksum = static_cast<int32_t>(0x80000001);
constexpr int32_t kBadTrailer = static_cast<int32_t>(0x80000002);
const std::string kTrailer = "Korvan TZ8 series";

// Appends the byte that brings the sum of all bytes to 0 modulo 256 (at the front, in the body).
std::string balanced(const std::string& body, const std::string& trailer)
{
    uint32_t sum = 0;
    for (unsigned char c : body + trailer)
        sum += c;
    // The outer % 256 turns an already balanced sum into byte 0 instead of 256. With an empty
    // body, kTrailer sums to 1570, which leaves 34, so the front byte is 222.
    return std::string(1, static_cast<char>((256 - sum % 256) % 256)) + body + trailer;
}

struct ImageCase {
    const char* name;
    std::string image;
    bool valid;
    int32_t result;
};

class FirmwareImage : public ::testing::TestWithParam<ImageCase> { };

TEST_P(FirmwareImage, Check)
{
    const ImageCase& c = GetParam();
    TempFolder folder;
    folder.write("TZ8V112a.bin", c.image);
    ZephraFirmwareHolder holder;
    ASSERT_EQ(holder.load(folder.path().c_str(), "TZ8", "bin"), 0);
    // The preset must vanish: a valid image gives 0 and a bad one its bare code, unlike an empty
    // holder, which ORs its code in.
    int32_t result = 0x1234;
    EXPECT_EQ(holder.isLoaded(&result), c.valid);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(holder.size(), c.image.size()) << "the content stays loaded";
    EXPECT_EQ(holder.isLoaded(nullptr), c.valid);
}

std::string withChangedBody(std::string image)
{
    // Index 0 is the balancing byte, so this raises the first body byte and the sum becomes 1
    // modulo 256. The image needs at least two bytes.
    image[1] = static_cast<char>(image[1] + 1);
    return image;
}

std::string lowerCaseTrailer()
{
    return balanced("body", "korvan tz8 series");
}

// The checksum is judged before the trailer: "abc" fails both and reports kBadChecksum, while 0x80
// + 0x80 = 256 balances and so gets as far as the trailer.
INSTANTIATE_TEST_SUITE_P(Images, FirmwareImage,
    ::testing::Values(ImageCase { "valid", balanced("firmware body", kTrailer), true, 0 },
        ImageCase { "trailer only", balanced("", kTrailer).substr(1), false, kBadChecksum },
        ImageCase { "changed body", withChangedBody(balanced("firmware body", kTrailer)), false, kBadChecksum },
        ImageCase { "small letters", lowerCaseTrailer(), false, kBadTrailer },
        ImageCase { "trailer not at the end", balanced(kTrailer, "tail"), false, kBadTrailer },
        // Shorter than the trailer: refused without reading outside the content.
        ImageCase { "short, sum 0", std::string("\x80\x80", 2), false, kBadTrailer },
        ImageCase { "short, sum not 0", "abc", false, kBadChecksum }),
    [](const ::testing::TestParamInfo<ImageCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "short, sum 0" becomes
        // short__sum_0. Names must still differ after this.
        std::string name = info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

TEST(ZephraFirmwareHolder, NothingLoaded)
{
    ZephraFirmwareHolder holder;
    int32_t result = 0x10;
    EXPECT_FALSE(holder.isLoaded(&result));
    EXPECT_EQ(result, 0x10 | kNothingLoaded) << "the reason is ORed in";

    TempFolder folder;
    // An empty file loads with 0, yet counts as nothing loaded and not as a bad trailer.
    folder.write("TZ8V100a.bin", "");
    ASSERT_EQ(holder.load(folder.path().c_str(), "TZ8", "bin"), 0);
    result = 0;
    EXPECT_FALSE(holder.isLoaded(&result));
    EXPECT_EQ(result, kNothingLoaded);
}

TEST(ZephraFirmwareHolder, ATrailerOnlyImageThatBalancesIsValid)
{
    // One balancing byte before the trailer is the whole body.
    TempFolder folder;
    folder.write("TZ8V100a.bin", balanced("", kTrailer));
    ZephraFirmwareHolder holder;
    ASSERT_EQ(holder.load(folder.path().c_str(), "TZ8", "bin"), 0);
    int32_t result = -1;
    EXPECT_TRUE(holder.isLoaded(&result));
    EXPECT_EQ(result, 0);
}

} // namespace
