/*
 * Compares the payload bytes of each recorder command with a table and follows one record command
 * through to its reply. A table row gives a command id, raw parameters as pointer and size, and
 * either the exact bytes or a refusal; createRecPlayCommand supplies the object and encode writes
 * into a full-size buffer. Further tests cover short buffers and ids without a command. The last
 * one shows that encode and decode belong together: encode prepares a file entry, and decode adds
 * it to a RecPlayData under the name the device replied.
 */
#include "RecPlay/Core/RecPlayCommands.h"
#include "RecPlay/Core/RecPlayData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace RecPlay;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr int32_t kFail = kRecPlayFailure;

const uint8_t kOne = 1;
const uint8_t kZero = 0;
const uint8_t kMode3 = 3;
// Its two bytes differ, so the table can show that numbers go out high byte first: 0x12, then
// 0x34.
const uint16_t kPosition = 0x1234;
// The third number is the length of the data block and has to match the size of the fourth
// parameter: 3 passes with three bytes of kData and fails with two.
const uint16_t kBlockValues[3] = {0x0102, 0x0304, 3};
const uint32_t kWord = 0x0A0B0C0D;
const uint8_t kData[3] = {0xC0, 0x11, 0x22};
// The year 2024 is 0x07E8 and goes out as 0x07, 0xE8. The final 0xEE is part of the required 8
// bytes but must not turn up in the payload, which has 7.
const DateTimeBlock kDate{2024, 5, 6, 7, 8, 9, 0xEE};
const RecordTags kTags{"Ann", "Song"};
const RecordFormatBlock kPcmFormat{2, {}, 48000, 24, {}, 0x0102, {}};
const RecordFormatBlock kMp3Format{2, {}, 48000, 14, {}, 0x0102, {}};
const RecordFormatBlock kMp3BadCode{2, {}, 48000, 15, {}, 0x0102, {}};
// One character more than a one-byte length can express. It has to be defined above kEncodeCases,
// because the table takes its data pointer during initialisation, which runs in order of
// definition.
const std::string kLong(256, 'x');
const uint8_t kDebugOverrun = 16;
const uint8_t kDebugStop = 33;
const uint8_t kTwoBytes[2] = {1, 2};

// The length leaves out the terminator, as the payloads do not carry one. The text must not be
// null; rows that need a null pointer write the pair out themselves.
SendParameter text(const char* value)
{
    return {value, uint32_t(std::char_traits<char>::length(value))};
}

// The payload counts only when ok is true; for a refused row the test returns before comparing
// bytes.
struct EncodeCase {
    const char* what;
    uint8_t id;
    SendParameterList parameters;
    bool ok;
    Bytes payload;
};

// Expected bytes of the two record commands. Only the PCM form has the extra 2 after the name.
// "Song" precedes "Ann" although kTags holds them the other way round, and each of their lengths
// is followed by a zero byte.
Bytes recordPayload(bool pcm)
{
    Bytes bytes{3, 'r', 'e', 'c'};
    if (pcm)
        bytes.push_back(2);
    // 48000 is 0x0000BB80, sent as four bytes; then come the byte that differs between the
    // formats, 24 or 14, and 0x0102 with its high byte first.
    const Bytes rest{0x00, 0x00, 0xBB, 0x80, uint8_t(pcm ? 24 : 14), 0x01, 0x02, 4, 0x00, 'S', 'o', 'n', 'g',
                     3,    0x00, 'A',  'n',  'n', 0x07, 0xE8, 5, 6, 7, 8, 9};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// Volume names fill 11 bytes, padded with zeros, while file names carry a one-byte length. Some
// rows are easy to misread: SetCurrentDir puts a 0 before the length, SetMode turns 3 into 0x02,
// Stop demands its flag but sends nothing, and RecPcm with one parameter sends just an empty name.
// The last debug parameter may have one or four bytes, but not three.
const EncodeCase kEncodeCases[] = {
    {"VolumeName11", 0x01, {text("ABCDEFGHIJK")}, true, Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K'}},
    {"VolumeName3Padded", 0x01, {text("USB")}, true, Bytes{'U', 'S', 'B', 0, 0, 0, 0, 0, 0, 0, 0}},
    {"VolumeName12Fails", 0x01, {text("ABCDEFGHIJKL")}, false, {}},
    {"VolumeNameNullFails", 0x01, {{nullptr, 0}}, false, {}},
    {"FormatStorage", 0x03, {text("V")}, true, Bytes{'V', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"GetVolumeNameEmpty", 0x02, {}, true, {}},
    {"GetFileListEmpty", 0x10, {}, true, {}},
    {"RenameFile", 0x11, {text("a"), text("bc")}, true, Bytes{1, 'a', 2, 'b', 'c'}},
    {"RenameFileOneNameFails", 0x11, {text("a")}, false, {}},
    {"RenameLongNameFails", 0x15, {text("a"), {kLong.data(), 256}}, false, {}},
    {"DeleteFile", 0x12, {text("f")}, true, Bytes{1, 'f'}},
    {"DeleteDir", 0x14, {text("d")}, true, Bytes{1, 'd'}},
    {"MakeDir", 0x13, {text("d"), {&kDate, 8}}, true, Bytes{1, 'd', 0x07, 0xE8, 5, 6, 7, 8, 9}},
    {"MakeDirShortDateFails", 0x13, {text("d"), {&kDate, 7}}, false, {}},
    {"MakeDirNullDateFails", 0x13, {text("d"), {nullptr, 8}}, false, {}},
    {"SetCurrentDir", 0x16, {text("..")}, true, Bytes{0, 2, '.', '.'}},
    {"PcmInfo", 0x20, {text("s")}, true, Bytes{1, 's'}},
    {"Mp3Info", 0x22, {text("m")}, true, Bytes{1, 'm'}},
    {"Play", 0x30, {text("a"), {&kOne, 1}}, true, Bytes{1, 'a', 1}},
    {"PlayEmptyName", 0x30, {text(""), {&kZero, 1}}, true, Bytes{0, 0}},
    {"PlayWithoutFlagFails", 0x30, {text("a")}, false, {}},
    {"PauseEmpty", 0x31, {}, true, {}},
    {"StopSendsNothing", 0x32, {{&kOne, 1}}, true, {}},
    {"StopWithoutFlagFails", 0x32, {}, false, {}},
    {"Position", 0x33, {{&kPosition, 2}}, true, Bytes{0x12, 0x34}},
    {"PositionWrongSizeFails", 0x33, {{&kPosition, 1}}, false, {}},
    {"RecPcmOneParameter", 0x34, {{nullptr, 0}}, true, Bytes{0}},
    {"RecPcm", 0x34, {text("rec"), {&kPcmFormat, 16}, {&kTags, sizeof kTags}, {&kDate, 8}}, true, recordPayload(true)},
    {"RecMp3", 0x35, {text("rec"), {&kMp3Format, 16}, {&kTags, sizeof kTags}, {&kDate, 8}}, true, recordPayload(false)},
    {"RecFormat15BytesFails", 0x34, {text("rec"), {&kPcmFormat, 15}, {&kTags, sizeof kTags}, {&kDate, 8}}, false, {}},
    {"RecTags48BytesFails", 0x34, {text("rec"), {&kPcmFormat, 16}, {&kTags, 48}, {&kDate, 8}}, false, {}},
    {"RecThreeParametersFails", 0x35, {text("rec"), {&kMp3Format, 16}, {&kTags, sizeof kTags}}, false, {}},
    {"RecMp3Code15Fails", 0x35, {text("rec"), {&kMp3BadCode, 16}, {&kTags, sizeof kTags}, {&kDate, 8}}, false, {}},
    {"StartFirmUpdate", 0x41, {{&kOne, 1}, {&kWord, 4}}, true, Bytes{1, 0x0A, 0x0B, 0x0C, 0x0D}},
    {"SendFirmBlock", 0x42, {{&kBlockValues[0], 2}, {&kBlockValues[1], 2}, {&kBlockValues[2], 2}, {kData, 3}}, true,
     Bytes{1, 2, 3, 4, 0, 3, 0xC0, 0x11, 0x22}},
    {"SendFirmBlockCountMismatchFails", 0x42,
     {{&kBlockValues[0], 2}, {&kBlockValues[1], 2}, {&kBlockValues[2], 2}, {kData, 2}}, false, {}},
    {"SetMode3", 0x50, {{&kMode3, 1}}, true, Bytes{0x02}},
    {"SendToiOS", 0x52, {{kData, 3}}, true, Bytes{0, 3, 0xC0, 0x11, 0x22}},
    {"SetVBUS", 0x53, {{&kOne, 1}}, true, Bytes{1}},
    {"SetMuteMFIFirstByte", 0x54, {{kTwoBytes, 2}}, true, Bytes{1}},
    {"SetDiag", 0x60, {{&kOne, 1}}, true, Bytes{1}},
    {"DebugOverrun", 0x7F, {{&kDebugOverrun, 1}, {&kZero, 1}}, true, Bytes{16, 0}},
    {"DebugStopMeasure", 0x7F, {{&kDebugStop, 1}, {&kOne, 1}, {&kOne, 1}}, true, Bytes{33, 1, 1}},
    {"DebugWordParameter", 0x7F, {{&kDebugStop, 1}, {&kOne, 1}, {&kWord, 4}}, true,
     Bytes{33, 1, 0x0A, 0x0B, 0x0C, 0x0D}},
    {"DebugThreeByteParameterFails", 0x7F, {{&kDebugStop, 1}, {&kOne, 1}, {kData, 3}}, false, {}},
    {"DebugMissingParameterFails", 0x7F, {{&kDebugStop, 1}, {&kOne, 1}}, false, {}},
    {"DebugTwoByteIdFails", 0x7F, {{kTwoBytes, 2}, {&kZero, 1}}, false, {}},
};

class RecPlayEncoding : public testing::TestWithParam<EncodeCase> {};

TEST_P(RecPlayEncoding, WritesThePayloadOrFails)
{
    const EncodeCase& c = GetParam();
    const auto command = createRecPlayCommand(c.id);
    ASSERT_NE(command, nullptr);
    // The filler makes padding visible: a byte that encode failed to write would read 0xAA and not
    // pass for an expected zero.
    Bytes buffer(kRecPlayMaxPayload, 0xAA);
    uint32_t written = 0;
    const int32_t result = command->encode(buffer.data(), kRecPlayMaxPayload, written, c.parameters);
    if (!c.ok) {
        EXPECT_EQ(result, kFail);
        return;
    }
    ASSERT_EQ(result, 0);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + written), c.payload);
}

INSTANTIATE_TEST_SUITE_P(Commands, RecPlayEncoding, testing::ValuesIn(kEncodeCases),
                         [](const testing::TestParamInfo<EncodeCase>& info) { return info.param.what; });

// Room is measured against the payload, not the text: "A" still needs the full 11 bytes, so 10 are
// too few. Deleting "abc" needs a length byte and three characters, 4 in all, and gets 3.
TEST(RecPlayEncodingLimits, TooLittleRoomOrNoBufferFails)
{
    const auto volume = createRecPlayCommand(0x01);
    uint8_t buffer[16];
    uint32_t written = 0;
    EXPECT_EQ(volume->encode(buffer, 10, written, {text("A")}), kFail);
    EXPECT_EQ(volume->encode(nullptr, 16, written, {text("A")}), kFail);
    const auto deleteFile = createRecPlayCommand(0x12);
    written = 0;
    EXPECT_EQ(deleteFile->encode(buffer, 3, written, {text("abc")}), kFail);
}

// The factory answers null for an unknown id, so callers have to check before use. All ids but the
// last are decimal: 33 and 35 are 0x21 and 0x23, not the existing commands 0x33 and 0x35.
TEST(RecPlayCommandFactory, HasNoClassForTheUnusedIds)
{
    for (const uint8_t id : {23, 24, 25, 26, 33, 35, 208, 0, 0x99})
        EXPECT_EQ(createRecPlayCommand(id), nullptr) << int(id);
}

TEST(RecPlayRecord, PreparesTheEntryTheReplyAdds)
{
    RecPlayCommandRecMp3 mp3;
    uint8_t buffer[kRecPlayMaxPayload];
    uint32_t written = 0;
    ASSERT_EQ(mp3.encode(buffer, kRecPlayMaxPayload, written,
                         {text("rec"), {&kMp3Format, 16}, {&kTags, sizeof kTags}, {&kDate, 8}}),
              0);
    // The format byte 14 is a code that becomes 320000 bits per second; it is not the sample size,
    // which is set to 16.
    EXPECT_EQ(mp3.preparedEntry().bitRate, 320000u);
    EXPECT_EQ(mp3.preparedEntry().bits, 16u);
    EXPECT_EQ(mp3.preparedEntry().playTime, 0x0102u);
    EXPECT_EQ(mp3.preparedEntry().kind, FileEntry::Mp3);

    RecPlayData data(nullptr, RecPlayData::kNoLimit);
    int32_t code = 0;
    // The 7 is the length of "TAKE.MP". The reply brings nothing but this name, which replaces the
    // requested "rec"; bit rate and year of the added entry come from the earlier encode, so
    // decode has to run on the same object.
    const Bytes reply{7, 'T', 'A', 'K', 'E', '.', 'M', 'P'};
    ASSERT_EQ(mp3.decode(code, &data, 0, reply.data(), uint32_t(reply.size())), 0);
    EXPECT_EQ(code, NotifyTransportChanged);
    EXPECT_EQ(data.getTransport(), 2);
    EXPECT_EQ(data.recordingFileName(), "TAKE.MP");
    FileEntry entry;
    ASSERT_EQ(data.findEntry(&entry, "TAKE.MP", nullptr), 0);
    EXPECT_EQ(entry.bitRate, 320000u);
    EXPECT_EQ(entry.year, 2024);
}

} // namespace
