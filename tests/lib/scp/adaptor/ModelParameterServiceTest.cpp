/*
 * Checks the SCP address table and the parameter service that answers from it over the shipped
 * model. The first tests read the table alone: how many rows and groups each mixer type has, and
 * which model paths it can reach. The others send text lines through a dispatcher and compare the
 * replies, often also reading the model directly to see what was stored. Each of these tests gets
 * its own model, service and dispatcher, while the mixer type is set once for the whole suite.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ShippedModel.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "devctrl/IFacade.h"
#include "klib/HeapTable.h"
#include "klib/KVariant.h"
#include "scp/ScpOutputRing.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpServerDispatcher.h"
#include "scp/adaptor/ScpAddressMap.h"
#include "scp/adaptor/ScpModelParameterService.h"

namespace {

using ZEPHRA::kScpAddressMap;
using ZEPHRA::kScpAddressMapRows;

// Numbers by which the shipped model hands out its facades; the fixture loads all four.
constexpr int32_t kMixing = 0;
constexpr int32_t kProcessing = 1;
constexpr int32_t kSetup = 3;
constexpr int32_t kStatus = 7;

// Counts the groups that exist on all mixer types of the mask, not on just one of them: with 0x60
// a row needs both 0x20 and 0x40. Rows without a remote address continue the group above and are
// not counted.
uint32_t groupsOn(uint32_t mask)
{
    uint32_t groups = 0;
    for (const ZEPHRA::ScpAddressMapRecord& row : kScpAddressMap)
        groups += row.remoteAddress != nullptr && (row.mixerTypes & mask) == mask ? 1 : 0;
    return groups;
}

TEST(ScpAddressMapTest, GroupsAndRowsPerMixerType)
{
    uint32_t groups = 0;
    uint32_t rowsOnThisConsole = 0;
    for (const ZEPHRA::ScpAddressMapRecord& row : kScpAddressMap) {
        groups += row.remoteAddress != nullptr ? 1 : 0;
        rowsOnThisConsole += (row.mixerTypes & 0x60) == 0x60 ? 1 : 0;
    }
    // The totals fit together: 213 rows less 174 groups leaves 39 continuation rows, and 184 less
    // 145 gives 39 again, so all the continuation rows belong to groups present on both 0x20 and
    // 0x40.
    EXPECT_EQ(kScpAddressMapRows, 213u);
    EXPECT_EQ(groups, 174u);
    EXPECT_EQ(groupsOn(0x60), 145u);
    EXPECT_EQ(rowsOnThisConsole, 184u);
    EXPECT_EQ(groupsOn(0x1e), 102u);
    // a continuation row keeps its group's words
    for (uint32_t i = 1; i < kScpAddressMapRows; ++i) {
        // Comparing with the row just above is enough, even in a long group, because equality
        // carries down from the group's first row. The loop starts at 1, as row 0 has no row above
        // it.
        if (kScpAddressMap[i].remoteAddress != nullptr)
            continue;
        EXPECT_EQ(kScpAddressMap[i].mixerTypes, kScpAddressMap[i - 1].mixerTypes) << i;
        EXPECT_EQ(kScpAddressMap[i].converter, kScpAddressMap[i - 1].converter) << i;
        EXPECT_EQ(kScpAddressMap[i].field, kScpAddressMap[i - 1].field) << i;
    }
}

// Secrets stay behind the one write-only row.
TEST(ScpAddressMapTest, OnlyThePasswordRowReachesASecret)
{
    for (const ZEPHRA::ScpAddressMapRecord& row : kScpAddressMap) {
        const std::string path = row.modelPath;
        const bool secret = path.find("Password") != std::string::npos || path.find("UserAccount") != std::string::npos;
        // The comparison works both ways: another path that contains one of the words fails, and
        // so does this path if it no longer contains one.
        EXPECT_EQ(secret, path == "CommSession/Vostrane/Password") << path;
    }
}

// The parameter index of an address on this console's mixer type 6.
int32_t indexOn6(const char* address)
{
    // Counts only rows that start a group and exist on this mixer type, which is the numbering
    // prminfo uses. Continuation rows and groups of other types take no number, so a table
    // position cannot be used as the index.
    int32_t index = 0;
    for (const ZEPHRA::ScpAddressMapRecord& row : kScpAddressMap) {
        if (row.remoteAddress == nullptr || (row.mixerTypes & 0x40) == 0)
            continue;
        if (std::strcmp(row.remoteAddress, address) == 0)
            return index;
        ++index;
    }
    // An unknown address gives -1, which would then go into the prminfo request as it stands.
    return -1;
}

// One client of an SCP server over the shipped model, in process: bytes in, reply text out.
class ModelServerTest : public testing::Test
{
protected:
    // The type has to be set before the fixture is constructed, since the model is one of its
    // members.
    static void SetUpTestSuite() { ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6), 0); }

    void SetUp() override
    {
        ASSERT_TRUE(m_model.ready());
        ASSERT_EQ(ZEPHRA::ZephraChInfo::getMixerType(), 6);
        m_service = std::make_unique<SCPMMS::ScpModelParameterService>("ScpModel/", 0x61);
        ASSERT_EQ(m_output.allocate(KLIB::kProcessHeapId, 16 * 1024), 0);
        SCP::ScpServerContext context;
        // Only a pointer is handed over; the service is declared before the dispatcher so that it
        // is destroyed after it.
        context.m_pParameter = m_service.get();
        m_dispatcher = std::make_unique<SCP::ScpServerDispatcher>(0, context, m_output, 16);
    }

    // The line must bring its own line feed. Emptying the ring after each reply keeps the next one
    // from starting with old text.
    std::string send(const std::string& line)
    {
        m_dispatcher->receive(reinterpret_cast<const uint8_t*>(line.data()), static_cast<uint32_t>(line.size()));
        std::string text;
        for (uint32_t i = 0; i < m_output.count(); ++i)
            text.push_back(static_cast<char>(*m_output.at(i)));
        m_output.makeEmpty();
        return text;
    }

    // Shorthand for elements that need only a first index, such as a channel; the deeper indexes
    // stay 0.
    KVariant stored(int32_t field, const char* path, uint32_t first) { return storedAt(field, path, {first}); }

    // The element with those indexes, level by level from the root.
    KVariant storedAt(int32_t field, const char* path, std::vector<uint32_t> levels)
    {
        DeviceControl::IFacade* facade = m_model.facade(field);
        uint32_t ids[5] = {};
        uint32_t depth = 0;
        uint32_t indexes[5] = {};
        // Levels not given stay 0, and more than five are ignored because the arrays hold five.
        for (size_t i = 0; i < levels.size() && i < 5; ++i)
            indexes[i] = levels[i];
        KVariant value;
        uint8_t status = 0;
        // A negative result means that the path did not resolve; the ids are then not used and the
        // variant is returned as it was constructed.
        if (facade->resolvePath(ids, &depth, 5, nullptr, path, static_cast<uint32_t>(std::strlen(path) + 1)) >= 0)
            facade->getValue(&value, &status, nullptr, ids, indexes, depth, 0);
        return value;
    }

    ComctrlTest::ShippedModel m_model{"ScpModel/", 0x60, {kMixing, kProcessing, kSetup, kStatus}};
    std::unique_ptr<SCPMMS::ScpModelParameterService> m_service;
    SCP::ScpOutputRing m_output;
    std::unique_ptr<SCP::ScpServerDispatcher> m_dispatcher;
};

TEST_F(ModelServerTest, FaderLevelRoundTrip)
{
    // A model that has not been written to reports -32768, the lower end of the range.
    EXPECT_EQ(send("get MIXER:Current/InCh/Fader/Level 0 0\n"), "OK get MIXER:Current/InCh/Fader/Level 0 0 -32768\n");
    const std::string set = send("set MIXER:Current/InCh/Fader/Level 1 0 -1000\n");
    // rfind with position 0 tests only for a prefix, so whatever the server adds after the value
    // is left out of the comparison.
    EXPECT_EQ(set.rfind("OK set MIXER:Current/InCh/Fader/Level 1 0 -1000 ", 0), 0u) << set;
    EXPECT_EQ(stored(kMixing, "InputChannel/Fader/Level", 1).getInteger(), -1000);
    // above the range: the maximum is stored and reported as changed
    const std::string limited = send("set MIXER:Current/InCh/Fader/Level 2 0 5000\n");
    // "OKm" instead of "OK" tells the client that the value was altered: 5000 was asked for and
    // 1000 was stored.
    EXPECT_EQ(limited.rfind("OKm set MIXER:Current/InCh/Fader/Level 2 0 1000 ", 0), 0u) << limited;
    // The x index runs from 0 to 15, so 16 is the first one refused.
    EXPECT_EQ(send("get MIXER:Current/InCh/Fader/Level 16 0\n"), "ERROR get InvalidArgument\n");
}

TEST_F(ModelServerTest, SessionOptionsAndJson)
{
    EXPECT_EQ(send("scpmode keepalive 1000\n"), "OK scpmode keepalive 1000\n");
    // the reply already goes out in the new format
    EXPECT_EQ(send("scpmode format json\n"),
              "{\"result\":\"OK\",\"command\":\"scpmode\",\"tag\":\"format\",\"data\":\"json\"}\n");
    // From here on the session reads JSON too, so the requests have to change along with the
    // replies. A get returns its value inside an array.
    EXPECT_EQ(send("{\"command\":\"get\",\"address\":\"MIXER:Current/InCh/Fader/Level\",\"x\":5,\"y\":0}\n"),
              "{\"result\":\"OK\",\"command\":\"get\",\"address\":\"MIXER:Current/InCh/Fader/Level\",\"x\":5,\"y\":0,"
              "\"param\":[-32768]}\n");
    EXPECT_EQ(send("{\"command\":\"get\",\"address\":\"MIXER:Setup/Brellum/Password\",\"x\":0,\"y\":0}\n"),
              "{\"result\":\"ERROR\",\"command\":\"get\",\"reason\":\"AccessDenied\"}\n");
}

TEST_F(ModelServerTest, CountsAndDescriptions)
{
    EXPECT_EQ(send("prmnum\n"), "OK prmnum 154\n");
    // After the address come the x and y counts, the minimum, the maximum and the default: 16 by 1
    // elements, from -32768 to 1000, starting at -32768.
    EXPECT_EQ(send("prminfo 0\n"),
              "OK prminfo 0 \"MIXER:Current/InCh/Fader/Level\" 16 1 -32768 1000 -32768 \"dB\" integer any rw 100\n");
    // the password's description: write-only, with an empty default
    const std::string password = send("prminfo " + std::to_string(indexOn6("MIXER:Setup/Brellum/Password")) + "\n");
    EXPECT_NE(password.find("\"MIXER:Setup/Brellum/Password\" 1 1 0 32 \"\" \"\" string any w "), std::string::npos)
        << password;
}

TEST_F(ModelServerTest, AddressesOfTheMixerTypeOnly)
{
    // These two are unknown on type 6, while ToSt/Pan below is found. The lower-case line shows
    // that addresses are compared with case.
    EXPECT_EQ(send("get MIXER:Current/InCh/ToMono/Level 0 0\n"), "ERROR get UnknownAddress\n");
    EXPECT_EQ(send("get MIXER:Current/InCh/ToStereo/Pan 0 0\n"), "ERROR get UnknownAddress\n");
    EXPECT_EQ(send("get mixer:current/inch/fader/level 0 0\n"), "ERROR get UnknownAddress\n");
    EXPECT_EQ(send("get MIXER:Current/InCh/ToSt/Pan 0 0\n").rfind("OK get ", 0), 0u);
}

TEST_F(ModelServerTest, ExceptionsAnswerWithoutTheModel)
{
    // x picks the side, 0 for left and 1 for right; 2 is out of range, and writing is refused even
    // at a valid index.
    EXPECT_EQ(send("get MIXER:Current/StInCh/Role 0 0\n"), "OK get MIXER:Current/StInCh/Role 0 0 \"StereoL\"\n");
    EXPECT_EQ(send("get MIXER:Current/StInCh/Role 1 0\n"), "OK get MIXER:Current/StInCh/Role 1 0 \"StereoR\"\n");
    EXPECT_EQ(send("get MIXER:Current/StInCh/Role 2 0\n"), "ERROR get InvalidArgument\n");
    EXPECT_EQ(send("set MIXER:Current/StInCh/Role 0 0 \"Mono\"\n"), "ERROR set AccessDenied\n");
}

TEST_F(ModelServerTest, EqBandsSelectTheirRow)
{
    // y chooses the band. A mix has four here, so 0 to 3 answer and 4 is an invalid argument.
    for (const char* y : {"0", "1", "2", "3"}) {
        const std::string reply = send(std::string("get MIXER:Current/Mix/PEQ/Band/Gain 0 ") + y + "\n");
        EXPECT_EQ(reply.rfind("OK get ", 0), 0u) << y << ": " << reply;
    }
    EXPECT_EQ(send("get MIXER:Current/Mix/PEQ/Band/Gain 0 4\n"), "ERROR get InvalidArgument\n");
}

TEST_F(ModelServerTest, LabelsAndCategories)
{
    EXPECT_EQ(send("get MIXER:Current/InCh/Label/Color 0 0\n"), "OK get MIXER:Current/InCh/Label/Color 0 0 \"Off\"\n");
    EXPECT_EQ(send("set MIXER:Current/InCh/Label/Category 0 0 \"Vocalist\"\n").rfind("OK set ", 0), 0u);
    EXPECT_STREQ(stored(kMixing, "InputChannel/Label/Category", 0).getString(), "Vocalist");
    // A shortened name is refused, not matched to the nearest one, and the stored category stays
    // as the earlier set left it.
    EXPECT_EQ(send("set MIXER:Current/InCh/Label/Category 0 0 \"Voc\"\n"), "ERROR set InvalidArgument\n");
    EXPECT_STREQ(stored(kMixing, "InputChannel/Label/Category", 0).getString(), "Vocalist");
}

// Requests in turn on one server, each with the reply it must begin with.
TEST_F(ModelServerTest, ConsoleAdaptors)
{
    struct Row
    {
        const char* request;
        const char* reply;
    };
    // The order of the rows matters: they share one model, so a get sees the set before it, and
    // the checks after the loop see the last value written. Colour 3, for example, goes to Red and
    // then to Off.
    const std::vector<Row> rows = {
        // a colour of "Off" is stored empty
        {"set MIXER:Current/InCh/Label/Color 3 0 \"Red\"", "OK set MIXER:Current/InCh/Label/Color 3 0 \"Red\""},
        {"get MIXER:Current/InCh/Label/Color 3 0", "OK get MIXER:Current/InCh/Label/Color 3 0 \"Red\""},
        {"set MIXER:Current/InCh/Label/Color 3 0 \"Off\"", "OK set MIXER:Current/InCh/Label/Color 3 0 \"Off\""},
        // band types by name, spelled exactly
        {"set MIXER:Current/Mix/PEQ/Band/Type 1 3 \"Shelf\"", "OK set MIXER:Current/Mix/PEQ/Band/Type 1 3 \"Shelf\""},
        {"get MIXER:Current/Mix/PEQ/Band/Type 1 3", "OK get MIXER:Current/Mix/PEQ/Band/Type 1 3 \"Shelf\""},
        {"set MIXER:Current/Mix/PEQ/Band/Type 1 3 \"shelf\"", "ERROR set InvalidArgument"},
        // link groups count from 0 remotely, from 1 in the model
        {"set MIXER:Current/InputChLink/LinkParams/Fader 0 0 1", "OK set MIXER:Current/InputChLink/LinkParams/Fader 0 0 1"},
        {"get MIXER:Current/InputChLink/LinkParams/Fader 8 0", "OK get MIXER:Current/InputChLink/LinkParams/Fader 8 0 0"},
        {"get MIXER:Current/InputChLink/LinkParams/Fader 9 0", "ERROR get InvalidArgument"},
        // head-amp gain in whole dB over a model in hundredths
        {"set IO:Current/InCh/HAGain 2 0 32", "OK set IO:Current/InCh/HAGain 2 0 32"},
        {"set IO:Current/InCh/HAGain 3 0 -6", "OK set IO:Current/InCh/HAGain 3 0 -6"},
        {"set IO:Current/InCh/HAGain 4 0 70", "OKm set IO:Current/InCh/HAGain 4 0 66"},
        // read-only addresses
        {"set MIXER:Current/Mix/Role 0 0 \"StereoL\"", "ERROR set AccessDenied"},
        {"get MIXER:Current/Mix/Role 0 0", "OK get MIXER:Current/Mix/Role 0 0 \"Mono\""},
    };
    for (const Row& row : rows) {
        // The table leaves out the line feed that ends a request, so it is added here.
        const std::string reply = send(std::string(row.request) + "\n");
        EXPECT_EQ(reply.rfind(row.reply, 0), 0u) << row.request << " -> " << reply;
    }
    // The remote name "Off" and the empty string in the model are the same state, converted in
    // both directions.
    EXPECT_STREQ(stored(kMixing, "InputChannel/Label/Color", 3).getString(), "");
    // Whole dB become hundredths: 32 is stored as 3200 and -6 as -600. The request for 70 is first
    // limited to 66 and so stored as 6600.
    EXPECT_EQ(storedAt(kProcessing, "BuiltIn/InputPort/HeadAmp/Gain", {0, 2}).getInteger(), 3200);
    EXPECT_EQ(storedAt(kProcessing, "BuiltIn/InputPort/HeadAmp/Gain", {0, 3}).getInteger(), -600);
    EXPECT_EQ(storedAt(kProcessing, "BuiltIn/InputPort/HeadAmp/Gain", {0, 4}).getInteger(), 6600);
    // Remote group 0 is element 1 in the model. Remote 0 to 8 therefore cover elements 1 to 9,
    // which is why 9 was refused above.
    EXPECT_EQ(storedAt(kMixing, "ChannelLink/Input/Fader", {0, 1}).getInteger(), 1);
    const std::string gainInfo = send("prminfo " + std::to_string(indexOn6("IO:Current/InCh/HAGain")) + "\n");
    // The description gives the range in the remote unit, -6 to 66, and not in the model's
    // hundredths.
    EXPECT_NE(gainInfo.find("\"IO:Current/InCh/HAGain\" 16 1 -6 66 0 "), std::string::npos) << gainInfo;
}

TEST_F(ModelServerTest, ThePasswordIsWrittenButNeverRead)
{
    EXPECT_EQ(send("set MIXER:Setup/Brellum/Password 0 0 \"hunter22\"\n").rfind("ERROR set ", 0), 0u);
    // The write reaches the model although its reply begins with ERROR, so only the stored value
    // shows that it took effect.
    EXPECT_STREQ(stored(kSetup, "CommSession/Vostrane/Password", 0).getString(), "hunter22");
    // All three read commands are refused alike, and each error names the command that was sent.
    EXPECT_EQ(send("get MIXER:Setup/Brellum/Password 0 0\n"), "ERROR get AccessDenied\n");
    EXPECT_EQ(send("gett MIXER:Setup/Brellum/Password 0 0\n"), "ERROR gett AccessDenied\n");
    EXPECT_EQ(send("getn MIXER:Setup/Brellum/Password 0 0\n"), "ERROR getn AccessDenied\n");
}

} // namespace
