/*
 * Sends scene, device, session and file commands to a server over fake services and compares each
 * reply with the calls the fakes recorded. An empty call list in a row means that the command was
 * refused before it reached a service. The session tests check the options that scpmode leaves
 * behind, including a change of format in the middle of a read. Tables build a new server for each
 * row, so one row's options and calls cannot affect the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ScpServiceFakes.h"
#include "ScpTestSupport.h"

namespace {

using namespace ScpTest;

constexpr int32_t kNoData = static_cast<int32_t>(0x80000008);

// Three bytes form one 24-bit number that is cut into four groups of six bits. Bytes missing at
// the end count as zero and their characters become "=": 0x41 0x42 0x43 gives "QUJD", and 0x41
// alone gives "QQ==".
std::string base64Of(const std::vector<uint8_t>& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = (bytes[i] << 16) | ((i + 1 < bytes.size() ? bytes[i + 1] : 0) << 8) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        text += alphabet[(n >> 18) & 63];
        text += alphabet[(n >> 12) & 63];
        text += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return text;
}

TEST(ScpServerScenes, QueriesRecallsAndStores)
{
    struct Case
    {
        const char* request;
        std::string reply;
        std::vector<std::string> calls;
    };
    const std::string comment(64, 'c');
    // The _ex words name a scene list, and the plain words pass an empty one. An update without a
    // number asks for the current scene first and stores to that, here 7; with the number 9 it
    // stores at once and asks nothing. Negative numbers are refused before any call.
    const Case cases[] = {
        {"ssnum\n", "OK ssnum 300\n", {"getSceneCount()"}},
        {"ssnum_ex scene_b\n", "OK ssnum_ex scene_b 300\n", {"getSceneCount(scene_b)"}},
        {"ssinfo 12\n", "OK ssinfo 12 \"12\" \"Opening\" \"" + comment + "\" user\n", {"getSceneInfo(,12)"}},
        {"ssinfo -1\n", "ERROR ssinfo InvalidArgument\n", {}},
        {"sscurrent\n", "OK sscurrent 7 unmodified\n", {"getCurrentScene()"}},
        {"ssrecall 3\n", "OK ssrecall 3\n", {"recallScene(2,,3)"}},
        {"ssrecall_ex scene_a 4\n", "OK ssrecall_ex scene_a 4\n", {"recallScene(2,scene_a,4)"}},
        {"ssrecall -1\n", "ERROR ssrecall InvalidArgument\n", {}},
        {"ssupdate\n", "OK ssupdate 7\n", {"getCurrentScene()", "storeScene(2,,7)"}},
        {"ssupdate_ex scene_a\n", "OK ssupdate_ex scene_a 7\n", {"getCurrentScene(scene_a)", "storeScene(2,scene_a,7)"}},
        {"ssupdate_ex scene_a 9\n", "OK ssupdate_ex scene_a 9\n", {"storeScene(2,scene_a,9)"}},
        {"ssupdate_ex scene_a -2\n", "ERROR ssupdate_ex InvalidArgument\n", {}},
        {"ssupdate_ex\n", "ERROR ssupdate_ex WrongFormat\n", {}},
    };
    for (const Case& c : cases) {
        ServerOverFakes server;
        server.parameters.currentModified = 0;
        EXPECT_EQ(server.send(c.request), c.reply) << c.request;
        EXPECT_EQ(server.parameters.calls, c.calls) << c.request;
    }
}

// Without a number the store goes to whatever scene the service reports, so a bad report must not
// lead to a write. Three ways are tried: the query fails, it succeeds but writes no scene, or it
// reports a negative one.
TEST(ScpServerScenes, AnUpdateStoresOnlyToAReportedScene)
{
    struct Case
    {
        int32_t currentResult;
        bool writesCurrent;
        int32_t currentScene;
        const char* reply;
    };
    const Case cases[] = {
        {kNoData, true, 7, "ERROR ssupdate Failed\n"},
        {0, false, 7, "ERROR ssupdate UnknownAddress\n"},  // the query wrote nothing
        {0, true, -3, "ERROR ssupdate UnknownAddress\n"},
    };
    for (const Case& c : cases) {
        ServerOverFakes server;
        server.parameters.currentResult = c.currentResult;
        server.parameters.writesCurrent = c.writesCurrent;
        server.parameters.currentScene = c.currentScene;
        EXPECT_EQ(server.send("ssupdate\n"), c.reply);
        EXPECT_EQ(server.parameters.count("storeScene"), 0);
    }
    ServerOverFakes server;
    // A count other than zero reads as "modified", not only 1.
    server.parameters.currentModified = 3;
    EXPECT_EQ(server.send("sscurrent_ex scene_a\n"), "OK sscurrent_ex scene_a 7 modified\n");
    server.parameters.sceneResult = kNoData;
    EXPECT_EQ(server.send("ssinfo 2\n"), "ERROR ssinfo Failed\n");
}

TEST(ScpServerDevice, DeviceCommandsForwardTheirArguments)
{
    struct Case
    {
        const char* request;
        int32_t result;
        uint8_t flag;
        const char* reply;
        const char* call;
    };
    // Arguments are passed on unchecked, even the -1 of identify. A failure of devstatus or
    // devmode is answered as InvalidArgument whatever its code, while listitem and identify answer
    // Failed. The flag turns OK into OKm for listitem, but a failed call ignores it.
    const Case cases[] = {
        {"devinfo productname\n", 0, 0, "OK devinfo productname \"TZ8-48\"\n", "getDeviceInfo(productname)"},
        {"devstatus runmode\n", kNoData, 0, "ERROR devstatus InvalidArgument\n", "getDeviceStatus(runmode)"},
        {"devmode normal\n", static_cast<int32_t>(0x80000009), 0, "ERROR devmode InvalidArgument\n",
         "setDeviceMode(normal)"},
        {"event scene_recalled\n", 0, 0, "OK event scene_recalled\n", "notifyEvent(2,scene_recalled)"},
        {"listitemnum scenes\n", 0, 0, "OK listitemnum scenes 12 1 12\n", "getListItemCount(scenes)"},
        {"listitem scenes 3\n", 0, 1, "OKm listitem scenes 3 \"TZ8-48\"\n", "getListItem(scenes,3)"},
        {"listitem scenes 3\n", kNoData, 1, "ERROR listitem Failed\n", "getListItem(scenes,3)"},
        {"timesync 2026 12 15 4 30 -1\n", 0, 0, "OK timesync 2026 12 15 4 30 -1\n", "syncTime(2026,12,15,4,30,-1)"},
        {"reboot 5\n", 0, 0, "OK reboot 5\n", "reboot(5)"},
        {"initialize all 0\n", 0, 0, "OK initialize all 0\n", "initialize(all,0)"},
        {"identify -1\n", kNoData, 0, "ERROR identify Failed\n", "identify(-1)"},
        {"applyupdate now 10\n", 0, 0, "OK applyupdate now 10\n", "applyUpdate(now,10)"},
    };
    for (const Case& c : cases) {
        ServerOverFakes server;
        server.device.result = c.result;
        server.device.flag = c.flag;
        EXPECT_EQ(server.send(c.request), c.reply) << c.request;
        // Comparing the whole list also shows that the service was called exactly once.
        EXPECT_EQ(server.device.calls, std::vector<std::string>{c.call}) << c.request;
    }
}

TEST(ScpServerDevice, EchoedWordsCannotBreakTheReplyLine)
{
    ServerOverFakes server;
    // In a raw reply each control character is replaced by "?", so 0x1b and 0x7f give two of them.
    EXPECT_EQ(server.send("listitem \"a\x1b\x7f b\" 1\n"), "OK listitem a?? b 1 \"TZ8-48\"\n");
    ASSERT_EQ(server.session().setFormat(SCP::ScpSessionData::kFormatJson), 0);
    // The line break inside the value comes back as the two characters of its JSON escape. The
    // reply therefore stays one line, and "OK forged" cannot pass for a reply of its own.
    EXPECT_EQ(server.send("{\"command\":\"listitem\",\"category\":\"a\nOK forged\",\"index\":1}"),
              "{\"result\":\"OK\",\"command\":\"listitem\",\"category\":\"a\\nOK forged\",\"index\":1,"
              "\"data\":\"TZ8-48\"}\n");
}

// The reply repeats all 40 characters, but the service gets only the first 32. Too many data words
// refuse the whole event instead of dropping the surplus.
TEST(ScpServerDevice, EventDataIsCutAndBounded)
{
    ServerOverFakes server;
    const std::string text(40, 't');
    EXPECT_EQ(server.send("event id " + text + " \"two words\" x\n"),
              "OK event id \"" + text + "\" \"two words\" \"x\"\n");
    EXPECT_EQ(server.device.calls.back(), "notifyEvent(2,id," + std::string(32, 't') + ",two words,x)");
    // Emptied so that the check below speaks only for the line that follows.
    server.device.calls.clear();
    EXPECT_EQ(server.send("event id 1 2 3 4 5 6 7 8 9 10\n"), "ERROR event WrongFormat\n");
    EXPECT_TRUE(server.device.calls.empty());
}

TEST(ScpServerSession, ScpModeSetsTheSessionsOptions)
{
    struct Case
    {
        const char* request;
        const char* reply;
    };
    // Tags and values are matched with their case, unlike command words, so "Format" and "JSON"
    // are refused. Numbers must consist of digits to the end and reach a lower limit: 1000 passes
    // and 999 does not for keepalive, 100 passes and 99 does not for resolution. Leading zeros are
    // dropped in the answer. A number of 15 digits answers Failed, one of 11 digits
    // InvalidArgument.
    const Case cases[] = {
        {"scpmode keepalive 1000\n", "OK scpmode keepalive 1000\n"},
        {"scpmode keepalive 999\n", "ERROR scpmode InvalidArgument\n"},
        {"scpmode resolution 0100\n", "OK scpmode resolution 100\n"},
        {"scpmode resolution 99\n", "ERROR scpmode InvalidArgument\n"},
        {"scpmode resolution 123456789012345\n", "ERROR scpmode Failed\n"},
        {"scpmode resolution 99999999999\n", "ERROR scpmode InvalidArgument\n"},
        {"scpmode resolution 12abc\n", "ERROR scpmode InvalidArgument\n"},
        {"scpmode Format json\n", "ERROR scpmode InvalidArgument\n"},
        {"scpmode format JSON\n", "ERROR scpmode InvalidArgument\n"},
        {"scpmode encoding utf8\n", "OK scpmode encoding utf8\n"},
        {"scpmode valuetype normalized\n", "OK scpmode valuetype normalized\n"},
        {"scpmode colour red\n", "ERROR scpmode InvalidArgument\n"},
    };
    for (const Case& c : cases) {
        ServerOverFakes server;
        EXPECT_EQ(server.send(c.request), c.reply) << c.request;
        // No row may change the format, least of all the refused attempts to set it.
        EXPECT_EQ(server.session().getFormat(), SCP::ScpSessionData::kFormatRaw) << c.request;
    }
    ServerOverFakes server;
    server.send("scpmode keepalive 1000\nscpmode resolution 0100\nscpmode encoding utf8\n");
    // The timeout is twice the keepalive time: 1000 gives 2000. The refused 999 further down
    // leaves it alone.
    EXPECT_EQ(server.session().getTimeout(), 2000u);
    EXPECT_EQ(server.session().getResolution(), 100u);
    EXPECT_EQ(server.session().getEncoding(), 1);
    server.send("scpmode keepalive 999\n");
    EXPECT_EQ(server.session().getTimeout(), 2000u);
}

TEST(ScpServerSession, AFormatSwitchAnswersInTheNewFormatAndReadsWithTheNewDecoder)
{
    ServerOverFakes server;
    // The request is still read as raw text, but its answer is already JSON, so a client has to
    // expect the new format from this very reply on.
    EXPECT_EQ(server.send("scpmode format json\n"),
              "{\"result\":\"OK\",\"command\":\"scpmode\",\"tag\":\"format\",\"data\":\"json\"}\n");
    EXPECT_EQ(server.session().getFormat(), SCP::ScpSessionData::kFormatJson);
    EXPECT_EQ(server.send("{\"command\":\"mtrnum\"}\n"), "{\"result\":\"OK\",\"command\":\"mtrnum\",\"number\":2}\n");
    // Switched within one read: the rest of the bytes go to the new decoder.
    EXPECT_EQ(server.send("{\"command\":\"scpmode\",\"tag\":\"format\",\"data\":\"raw\"}prmnum\n"),
              "OK scpmode format raw\nOK prmnum 3\n");
}

TEST(ScpServerFiles, FileCommandsForwardWithinTheirBounds)
{
    struct Case
    {
        std::string request;
        std::string reply;
        std::vector<std::string> calls;
    };
    // The last number of fopenw and fwrite reaches the service in 16 bits: 70000 - 65536 = 4464,
    // and 70001 gives 4465. Negative offsets and lengths are refused, and so is a block of 600
    // bytes, where the test below shows 512 accepted. An fread that returns no data still writes
    // the space before the empty field.
    const Case cases[] = {
        {"fopenr \"show/a.tz8s\"\n", "OK fopenr \"show/a.tz8s\" 0 0 0\n", {"openRead(2,show/a.tz8s)"}},
        {"fopenw \"a\" 1024 70000\n", "OK fopenw \"a\" 0\n", {"openWrite(2,a,1024,4464)"}},
        {"fclose \"a\"\n", "OK fclose \"a\"\n", {"close(2,a)"}},
        {"fabort \"a\"\n", "OK fabort \"a\"\n", {"abort(2,a)"}},
        {"fread \"a\" 512 512\n", "OK fread \"a\" 512 512 0 0 \n", {"read(2,a,512,512)"}},
        {"fread \"a\" -1 512\n", "ERROR fread InvalidArgument\n", {}},
        {"fread \"a\" 0 -512\n", "ERROR fread InvalidArgument\n", {}},
        {"fwrite \"a\" 0 600 800 1 QUJD\n", "ERROR fwrite InvalidArgument\n", {}},
        {"fwrite \"a\" -4 6 8 1 QUJD\n", "ERROR fwrite InvalidArgument\n", {}},
        {"fwrite \"a\" 0 3 4 70001 QUJD\n", "OK fwrite \"a\" 0 3\n", {"write(2,a,0,3,4465)"}},
    };
    for (const Case& c : cases) {
        ServerOverFakes server;
        EXPECT_EQ(server.send(c.request), c.reply) << c.request;
        EXPECT_EQ(server.files.calls, c.calls) << c.request;
    }
}

// The text holds 700 bytes, 936 characters in base64, while the command announces 512. The surplus
// must be cut off and neither reach the service nor run past the block.
TEST(ScpServerFiles, AWriteBlockHoldsTheFirst512Bytes)
{
    std::vector<uint8_t> bytes(700);
    // The factor 7 is odd, so 256 bytes in a row are all different and a block shifted by a few
    // bytes would not match.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    const std::string encoded = base64Of(bytes);
    ServerOverFakes server;
    EXPECT_EQ(server.send("fwrite \"a\" 0 512 " + std::to_string(encoded.size()) + " 0 " + encoded + "\n"),
              "OK fwrite \"a\" 0 512\n");
    // Checked first, since the comparison below means something only if a block was handed over.
    ASSERT_TRUE(server.files.hadBlock);
    EXPECT_EQ(server.files.block, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 512));
}

} // namespace
