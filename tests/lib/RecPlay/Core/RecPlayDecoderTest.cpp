/*
 * Feeds hand-built module messages through a host and checks three things for each: the decoder's
 * return value, the notification code and the state left in the attached data object. Return value
 * and code are separate, since a message can decode well and still report nothing or a failure.
 * Some decoders also depend on the request sent before, so those tests attach a fake link and send
 * the request first. The data object starts with sample files such as song3.wav, which several
 * tests rely on and others clear away.
 */
#include "RecPlay/Core/RecPlayCommands.h"
#include "RecPlay/Core/RecPlayData.h"
#include "RecPlay/Core/RecPlayHost.h"
#include "RecPlayTestLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace RecPlay;
using RecPlayTest::Bytes;

namespace {

constexpr int32_t kFail = kRecPlayFailure;

// One file-list reply: kind, name (length, encoding, bytes), short name, date and, for WAV and
// MP3, title, artist and the audio values.
Bytes listEntry(uint8_t kind, uint8_t encoding, const Bytes& name, const std::string& title = "")
{
    // The length counts bytes, not characters, and has to fit in one byte, so 255 bytes is the
    // longest name this helper can describe.
    Bytes bytes{kind, uint8_t(name.size()), encoding};
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.insert(bytes.end(), 12, 'S');
    // The year takes two bytes, high byte first: 0x07E8 is 2024. Month, day, hour, minute and
    // second follow in one byte each.
    const Bytes date{0x07, 0xE8, 1, 2, 3, 4, 5};
    bytes.insert(bytes.end(), date.begin(), date.end());
    // Kinds outside 4 to 10 carry no title, artist or audio values, so their message ends with the
    // date.
    if (kind < 4 || kind > 10)
        return bytes;
    bytes.push_back(uint8_t(title.size()));
    bytes.push_back(0);
    bytes.insert(bytes.end(), title.begin(), title.end());
    // Begins with the artist in the same form as the title: length 2, encoding 0, then the text.
    // The sample rate further on is four bytes, high byte first: 0x0000BB80 is 48000.
    const Bytes rest{2, 0, 'a', 'r', 0, 0, 0, 60, 2, 0, 0, 0xBB, 0x80, 24, 14};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

Bytes ascii(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Shared set-up for the decoder tests: a host with a data object attached. The flag true hands the
// object over to the host, so the fixture never deletes it.
class RecPlayDecoders : public testing::Test
{
protected:
    void SetUp() override { host.attachData(data, true); }

    // Delivers one message to the host as if the module had sent it. The decoder's result is
    // returned and the notification code is left in the member, so a test can check the two apart.
    int32_t reply(uint8_t id, uint8_t result, const Bytes& payload)
    {
        return RecPlayTest::receive(host, id, result, payload, code);
    }
    // A missing name is reported as a failure but does not end the test; the caller then gets a
    // default entry, and its later checks may fail as a consequence.
    FileEntry entry(const std::string& name)
    {
        FileEntry found;
        EXPECT_EQ(data->findEntry(&found, name.c_str(), nullptr), 0) << name;
        return found;
    }

    RecPlayHost host;
    // Plain pointer to the object the host holds. A test that attaches another object has to
    // reassign it, as FileListOverTheLimit does.
    RecPlayData* data = new RecPlayData(nullptr, RecPlayData::kNoLimit);
    int32_t code = -1;
};

struct NameCase {
    const char* what;
    uint8_t encoding;
    Bytes bytes;
    std::string name;
};

class RecPlayFileListNames : public RecPlayDecoders, public testing::WithParamInterface<NameCase> {};

TEST_P(RecPlayFileListNames, ConvertsTheLongName)
{
    const NameCase& c = GetParam();
    // Removes the sample files, so that the decoded entry is the one at index 0.
    data->clearDirectoryCache();
    ASSERT_EQ(reply(0x10, 0, listEntry(1, c.encoding, c.bytes)), 0);
    EXPECT_EQ(code, NotifyEntryAdded);
    FileEntry added;
    ASSERT_EQ(data->getEntry(&added, 0, nullptr), 0);
    EXPECT_EQ(added.longName, c.name);
}

std::string repeated(const char* text, int count)
{
    std::string out;
    for (int n = 0; n < count; ++n)
        out += text;
    return out;
}

// Builds a run of equal UTF-16 units. The odd byte adds half a unit at the end, which the decoder
// has to leave out: 127 units and one byte give 255 bytes, the most a name length can state, and
// 127 characters of three UTF-8 bytes each, 381 in total.
Bytes utf16Run(uint8_t high, uint8_t low, int units, bool oddByte)
{
    Bytes bytes;
    for (int n = 0; n < units; ++n) {
        bytes.push_back(high);
        bytes.push_back(low);
    }
    if (oddByte)
        bytes.push_back(0x41);
    return bytes;
}

// Encodings 0 and 3 pass the bytes through, 1 follows a byte order mark and falls back to big
// endian, 2 is big endian, and 4 gives an empty name. The surrogate pair D83D DE00 joins to
// 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. The two broken cases differ: a low surrogate on its
// own ends the name but keeps the text before it, while a high one without its partner empties the
// whole name.
INSTANTIATE_TEST_SUITE_P(
    Encodings, RecPlayFileListNames,
    testing::Values(NameCase{"Plain", 0, ascii("a.wav"), "a.wav"}, NameCase{"PlainToo", 3, ascii("b"), "b"},
                    NameCase{"Utf16LittleEndianMark", 1, Bytes{0xFF, 0xFE, 0x41, 0x00}, "A"},
                    NameCase{"Utf16BigEndianMark", 1, Bytes{0xFE, 0xFF, 0x00, 0x41}, "A"},
                    NameCase{"Utf16NoMarkIsBigEndian", 1, Bytes{0x30, 0x42}, "\xe3\x81\x82"},
                    NameCase{"Utf16BigEndian", 2, Bytes{0x00, 0x42, 0x00, 0xE9}, "B\xc3\xa9"},
                    NameCase{"SurrogatePair", 2, Bytes{0xD8, 0x3D, 0xDE, 0x00}, "\xf0\x9f\x98\x80"},
                    NameCase{"LoneLowSurrogateEnds", 2, Bytes{0x00, 0x41, 0xDC, 0x00, 0x00, 0x42}, "A"},
                    NameCase{"HighWithoutLowIsEmpty", 2, Bytes{0x00, 0x41, 0xD8, 0x00, 0x00, 0x42}, ""},
                    NameCase{"OtherEncodingIsEmpty", 4, ascii("x"), ""},
                    NameCase{"FullLengthGrowsPastTheReplyBuffer", 2, utf16Run(0x30, 0x42, 127, true),
                             repeated("\xe3\x81\x82", 127)}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.what; });

TEST_F(RecPlayDecoders, FileListKindsTitlesAndDirectories)
{
    data->clearDirectoryCache();
    // Kinds 5, 9 and 10 are stored as kind 5, with the difference kept in the variant: 5 gives 1,
    // 9 gives 5 and 10 gives 0. Kind 11 is still added, but with stored kind 0.
    const struct {
        uint8_t kind;
        const char* name;
        uint8_t storedKind;
        uint32_t variant;
    } kinds[] = {{4, "w.wav", 4, 0}, {5, "m5", 5, 1}, {9, "m9", 5, 5}, {10, "m10", 5, 0}, {11, "x", 0, 0}};
    for (const auto& k : kinds) {
        ASSERT_EQ(reply(0x10, 0, listEntry(k.kind, 0, ascii(k.name), "")), 0) << k.name;
        const FileEntry added = entry(k.name);
        EXPECT_EQ(added.kind, k.storedKind) << k.name;
        EXPECT_EQ(added.mp3Variant, k.variant) << k.name;
    }
    EXPECT_EQ(entry("w.wav").title, "w.wav") << "an empty title takes the long name";
    EXPECT_EQ(entry("w.wav").bitRate, 320000u);
    EXPECT_EQ(entry("w.wav").sampleRate, 48000u);
    ASSERT_EQ(reply(0x10, 0, listEntry(4, 0, ascii("t.wav"), "Tit\x01")), 0);
    EXPECT_EQ(entry("t.wav").title, "t.wav") << "a non-printable title is dropped";

    // A directory entry also opens a cache record for its contents. That is why the change of
    // directory works without a further reply, and the count is 0 rather than a failure.
    ASSERT_EQ(reply(0x10, 0, listEntry(2, 0, ascii("sub"))), 0);
    EXPECT_EQ(data->changeDirectory("sub"), 0);
    EXPECT_EQ(data->currentDirectory(), "/sub");
    EXPECT_EQ(data->getDirectoryEntryCount(nullptr), 0) << "the directory has its own cache record";

    Bytes cut = listEntry(4, 0, ascii("cut.wav"), "t");
    // One byte short at the very end. The entry must be refused as a whole, with nothing of it
    // left in the cache.
    cut.pop_back();
    EXPECT_EQ(reply(0x10, 0, cut), kFail);
    EXPECT_EQ(code, NotifyFailed);
    EXPECT_EQ(data->findEntry(nullptr, "cut.wav", nullptr), kFail);
}

TEST_F(RecPlayDecoders, FileListOverTheLimit)
{
    // The host now holds a new object with a limit of 2, so the fixture's pointer has to be read
    // back before it is used again.
    host.attachData(new RecPlayData(nullptr, 2), true);
    data = host.attachedData();
    data->clearDirectoryCache();
    // The entry that crosses the limit is still stored and is the one that raises the over-limit
    // code. With a limit of 2 the cache therefore ends at 3 entries, and the fourth reply decodes
    // well but adds nothing.
    const int32_t expected[] = {NotifyEntryAdded, NotifyEntryAdded, NotifyOverLimit};
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(reply(0x10, 0, listEntry(1, 0, ascii("f" + std::to_string(n)))), 0);
        EXPECT_EQ(code, expected[n]) << n;
    }
    EXPECT_EQ(reply(0x10, 0, listEntry(1, 0, ascii("f3"))), 0);
    EXPECT_EQ(code, NotifyNothing) << "dropped once over the limit";
    EXPECT_EQ(data->getDirectoryEntryCount(nullptr), 3);
}

TEST_F(RecPlayDecoders, EndOfFileListClearsBusyUnlessLatched)
{
    data->setStorageBusy(true);
    // An empty payload ends the list. It decodes without error, yet the code handed on is
    // NotifyFailed.
    EXPECT_EQ(reply(0x10, 0, {}), 0);
    EXPECT_EQ(code, NotifyFailed);
    EXPECT_EQ(data->isStorageBusy(), 0);
    // With the latch set, the end of the list leaves the busy flag alone, so the same reply now
    // has the opposite effect.
    data->setStorageBusyLatch(true);
    data->setStorageBusy(true);
    EXPECT_EQ(reply(0x10, 0, {}), 0);
    EXPECT_EQ(data->isStorageBusy(), 1);
}

TEST_F(RecPlayDecoders, StorageDisconnectClearsCacheStorageAndTransport)
{
    // Messages 0x81 and 0x05 set the same connection state. The second one repeats the value 1 and
    // so has nothing to report.
    ASSERT_EQ(reply(0x81, 0, {1}), 0);
    EXPECT_EQ(code, NotifyStorageConnection);
    ASSERT_EQ(reply(0x05, 0, {1}), 0);
    EXPECT_EQ(code, NotifyNothing) << "unchanged";
    // Gives each piece of state a value that the disconnect has to undo; otherwise the checks
    // below could pass without any clearing.
    data->setVolumeName("VOL");
    data->setTransport(1, false);
    ASSERT_EQ(data->changeDirectory("sample_dir1"), 0);
    ASSERT_EQ(reply(0x81, 0, {0}), 0);
    EXPECT_EQ(code, NotifyStorageConnection);
    EXPECT_EQ(data->getStorageConnectStatus(), 0);
    EXPECT_EQ(data->currentDirectory(), "/");
    EXPECT_EQ(data->getDirectoryEntryCount("/"), 0);
    EXPECT_EQ(data->getDirectoryEntryCount("/sample_dir1"), 0);
    EXPECT_EQ(data->getTransport(), 0);
    // The filler shows that an empty name is really written to the buffer.
    char volume[16] = {'?'};
    ASSERT_EQ(data->getVolumeName(volume, sizeof volume), 0);
    EXPECT_STREQ(volume, "");
    ASSERT_EQ(reply(0x06, 0, {6}), 0);
    EXPECT_EQ(code, NotifyNothing) << "iOS state 6 maps to 0";
    ASSERT_EQ(reply(0x82, 0, {5}), 0);
    EXPECT_EQ(code, NotifyiOSConnection);
    EXPECT_EQ(data->getiOSConnectStatus(), 5);
}

TEST_F(RecPlayDecoders, FailureMessages)
{
    // Value 6 is refused before the failure flag is touched, while value 0 is a valid failure and
    // sets it. The reply 0x70 clears the flag again.
    EXPECT_EQ(reply(0xF0, 0, {6}), kFail);
    EXPECT_EQ(data->getFailureFlag(), 0);
    ASSERT_EQ(reply(0xF0, 0, {0}), 0);
    EXPECT_EQ(code, NotifyDeviceFailure);
    EXPECT_EQ(data->getFailureFlag(), 1);
    ASSERT_EQ(reply(0x70, 0, {}), 0);
    EXPECT_EQ(data->getFailureFlag(), 0);
    EXPECT_EQ(reply(0xF0, 0, {}), kFail);
}

TEST_F(RecPlayDecoders, TransportTable)
{
    RecPlayCommandManager& manager = host.commandManager();
    RecPlayTest::FakeLink link;
    manager.setLink(&link);
    // These gate values let both play and record requests through; GatesGuardPlayAndRecording
    // shows the other combinations.
    manager.setGates(2, 0, 1);
    const RecordFormatBlock format{2, {}, 48000, 24, {}, 0, {}};
    const RecordTags tags{"", ""};
    const DateTimeBlock date{2024, 1, 2, 3, 4, 5, 0};
    // The steps form one sequence, and each starts from the transport the step before left.
    // Expected values are 0 stopped, 1 playing, 2 recording and 3 paused. Pause gives 3 from
    // either activity, yet play afterwards returns to 2 if a recording was paused. The empty reply
    // to 0x30 leads to 1 or 3 depending on the flag in the request, so the decoder must know what
    // was sent.
    const struct {
        const char* what;
        std::function<int32_t()> request;
        uint8_t id;
        Bytes reply;
        int32_t transport;
        int32_t code;
    } steps[] = {
        {"record", [&] { return host.requestRecPcm("r.wav", &format, &tags, &date); }, 0x34, {5, 'T', '.', 'w', 'a', 'v'},
         2, NotifyTransportChanged},
        {"pause while recording", [&] { return host.requestPause(); }, 0x31, {}, 3, NotifyTransportChanged},
        {"play resumes recording", [&] { return host.requestPlay(nullptr, 1); }, 0x30, {}, 2, NotifyTransportChanged},
        {"stop", [&] { return host.requestStop(1); }, 0x32, {}, 0, NotifyTransportChanged},
        {"play", [&] { return host.requestPlay("song3.wav", 1); }, 0x30, {}, 1, NotifyTransportChanged},
        {"play again", [&] { return host.requestPlay("song3.wav", 1); }, 0x30, {}, 1, NotifyNothing},
        {"play with flag false pauses", [&] { return host.requestPlay("song3.wav", 0); }, 0x30, {}, 3, NotifyTransportChanged},
        {"pause when paused", [&] { return host.requestPause(); }, 0x31, {}, 3, NotifyNothing},
    };
    // The reply must follow its request at once: it also ends the busy state, without which the
    // next request would be refused.
    for (const auto& step : steps) {
        ASSERT_EQ(step.request(), 0) << step.what;
        ASSERT_EQ(reply(step.id, 0, step.reply), 0) << step.what;
        EXPECT_EQ(data->getTransport(), step.transport) << step.what;
        EXPECT_EQ(code, step.code) << step.what;
    }
    EXPECT_EQ(data->getStopFlag(), 0);
    EXPECT_EQ(entry("T.wav").kind, FileEntry::Wav) << "the record reply adds the module's name";
    uint32_t position = 9;
    uint32_t playTime = 0;
    ASSERT_EQ(data->getPosition(&position, &playTime), 0);
    EXPECT_EQ(playTime, 360u) << "play took the entry's play time";
}

TEST_F(RecPlayDecoders, ModuleStopAtTheEndShowsTheWholeTime)
{
    data->setTransport(1, false);
    data->setPlayTime(100);
    // One short of the play time. When the module stops here by itself, the position is moved up
    // to 100 so that the display ends on the full length.
    data->setPosition(99);
    ASSERT_EQ(reply(0xB0, 0x55, {}), 0) << "the result of a stop is ignored";
    EXPECT_EQ(code, NotifyTransportChanged);
    uint32_t position = 0;
    uint32_t playTime = 0;
    ASSERT_EQ(data->getPosition(&position, &playTime), 0);
    EXPECT_EQ(position, 100u);
    EXPECT_EQ(data->getTransport(), 0);
}

TEST_F(RecPlayDecoders, InformationAndDeviceReplies)
{
    RecPlayCommandManager& manager = host.commandManager();
    RecPlayTest::FakeLink link;
    manager.setLink(&link);
    ASSERT_EQ(host.requestGetPcmMetaData("song3.wav"), 0);
    // The reply names the file "n", but the values land in song3.wav: the entry is chosen by the
    // name in the request. 0xAC44 is 44100.
    ASSERT_EQ(reply(0x20, 0, {1, 'n', 1, 0, 0, 0xAC, 0x44, 16, 0, 90, 1, 'A', 1, 'T'}), 0);
    EXPECT_EQ(code, NotifyCompleted);
    EXPECT_EQ(entry("song3.wav").sampleRate, 44100u);
    EXPECT_EQ(entry("song3.wav").channels, 1u);
    EXPECT_EQ(entry("song3.wav").artist, "A");
    ASSERT_EQ(host.requestGetMp3MetaData("song4.mp3"), 0);
    // Result 1 reports that the module could not read the file. The reply itself still decodes
    // without error and raises no notification.
    ASSERT_EQ(reply(0x22, 1, {}), 0);
    EXPECT_EQ(code, NotifyNothing);
    EXPECT_EQ(data->findEntry(nullptr, "song4.mp3", nullptr), kFail) << "a failed query drops the file";

    // After eight bytes of text come three four-byte numbers and a flags byte. With bit 0 of the
    // flags clear the numbers are not taken over, so both space values read 0 although the message
    // holds 5, 6 and 7.
    ASSERT_EQ(reply(0x04, 0, {'F', 'A', 'T', '3', '2', 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0}), 0);
    uint32_t first = 9;
    uint32_t second = 9;
    ASSERT_EQ(data->getStorageSpace(&first, &second), 0);
    EXPECT_EQ(first + second, 0u) << "flags bit 0 clear: busy, no space";
    EXPECT_EQ(data->isStorageBusy(), 1);
    // A failed query returns an error, but it must still lift the busy state set by the reply
    // before.
    EXPECT_EQ(reply(0x04, 0x81, {}), kFail);
    EXPECT_EQ(code, NotifyNothing);
    EXPECT_EQ(data->isStorageBusy(), 0);

    // On the wire mode 4 is written as 0xFF; the mode request uses the same value.
    ASSERT_EQ(reply(0xD1, 0, {0xFF}), 0);
    EXPECT_EQ(code, NotifyModeChanged);
    EXPECT_EQ(data->getMode(), 4);
    ASSERT_EQ(reply(0xD2, 0, {0, 2, 7, 8}), 0);
    EXPECT_EQ(code, NotifyiOSData);
    // The size field announces three bytes but two follow. The block is dropped, and the one
    // stored before stays as it was.
    EXPECT_EQ(reply(0xD2, 0, {0, 3, 7, 8}), kFail);
    EXPECT_EQ(data->getiOSDataSize(), 2) << "one block of two bytes";
    ASSERT_EQ(reply(0xD3, 0, {1}), 0);
    EXPECT_EQ(data->isMute(), 1);
    // The position is two bytes, high byte first: 0x01, 0x00 is 256.
    ASSERT_EQ(reply(0xB1, 0, {0x01, 0x00}), 0);
    uint32_t position = 0;
    ASSERT_EQ(data->getPosition(&position, nullptr), 0);
    EXPECT_EQ(position, 256u);
}

TEST_F(RecPlayDecoders, DebugReplies)
{
    ASSERT_EQ(reply(0x7F, 0, {16, 3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}), 0);
    uint32_t counters[3] = {};
    ASSERT_EQ(data->getOverrunStats(counters), 0);
    EXPECT_EQ(counters[2], 3u);
    // The count of 3 includes the target byte, so two results of four bytes each remain.
    ASSERT_EQ(reply(0x7F, 0, {33, 3, 1, 0, 0, 0, 9, 0, 0, 0, 8}), 0);
    uint8_t target = 0;
    uint8_t count = 0;
    uint32_t results[4] = {};
    ASSERT_EQ(data->getMeasureResult(&target, &count, results), 0);
    EXPECT_EQ(target, 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(results[1], 8u);
    // Among these are a missing count byte (33 alone), a target without a result (33, 1, 1), an
    // unknown id (99) and counters cut short (17, 3, 0).
    const Bytes failing[] = {{16, 2, 0, 0, 0, 1}, {33, 6}, {33, 1, 1}, {32, 2, 0}, {99, 0}, {33}, {17, 3, 0}};
    for (const Bytes& payload : failing)
        EXPECT_EQ(reply(0x7F, 0, payload), kFail) << int(payload[0]);
}

} // namespace
