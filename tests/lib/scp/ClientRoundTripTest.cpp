/*
 * Sends requests through a server session over fakes, hands each reply to a client session over
 * fakes, and compares the service calls the client recorded with the expected ones. The expected
 * calls in the request table quote values that prepareServer loads, so the two must be changed
 * together. Both sessions have to be in the same format before a reply is received, which is why
 * the tests set it on the client first. Further tests switch the format in mid-session and check
 * that refused requests cause no client call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <strings.h>
#include <vector>

#include "ScpServiceFakes.h"
#include "ScpTestSupport.h"
#include "scp/ScpClientCommandTable.h"
#include "scp/ScpServerCommandTable.h"

namespace {

using namespace ScpTest;

// The literal is too large for a positive int32_t, so the cast yields a negative code; the
// client's receive returns it for a reply it cannot decode.
constexpr int32_t kUndecodable = static_cast<int32_t>(0x80000003);

struct RoundTrip
{
    const char* word;
    std::string raw;  // the request line, RAW
    std::string json;  // the same request, JSON
    // Calls recorded by the client fakes, in order. With an empty list receive must still return 0
    // for a readable reply; setr, sett and scpmode are such rows.
    std::vector<std::string> delivered;
    // A reply whose value the server writes as a JSON array: the JSON decoder stores no token
    // for array members, so the client cannot read that reply.
    bool valueInJsonArray = false;
};

const std::string kLevel = "MIXER:Current/InCh/Fader/Level";

// Rows that leave out the last member get valueInJsonArray false. Expected arguments come from the
// request or from the server's fakes: getn's 17 is storedStep, while setn's 42 is the number sent.
// The event row expects lower case and no quotes, so "Scene A" arrives as scene a.
std::vector<RoundTrip> roundTrips()
{
    const std::string address = "\"address\":\"" + kLevel + "\"";
    return {
        {"set",
         "set " + kLevel + " 3 0 -1000",
         "{\"command\":\"set\"," + address + ",\"x\":3,\"y\":0,\"param\":-1000}",
         {"setValue(2,0,3,0,3)"}},
        {"setn",
         "setn " + kLevel + " 3 0 42",
         "{\"command\":\"setn\"," + address + ",\"x\":3,\"y\":0,\"nparam\":42}",
         {"setNormalizedValue(2,0,3,0,42,100)"}},
        {"setr",
         "setr " + kLevel + " 3 0 2",
         "{\"command\":\"setr\"," + address + ",\"x\":3,\"y\":0,\"relative\":2}",
         {}},
        {"sett",
         "sett " + kLevel + " 3 0 \"-10.00\"",
         "{\"command\":\"sett\"," + address + ",\"x\":3,\"y\":0,\"text\":\"-10.00\"}",
         {}},
        {"get",
         "get " + kLevel + " 3 0",
         "{\"command\":\"get\"," + address + ",\"x\":3,\"y\":0}",
         {"setValue(34,0,3,0,3)"},
         true},
        {"getn",
         "getn " + kLevel + " 3 0",
         "{\"command\":\"getn\"," + address + ",\"x\":3,\"y\":0}",
         {"setNormalizedValue(2,0,3,0,17,100)"},
         true},
        {"gett",
         "gett " + kLevel + " 3 0",
         "{\"command\":\"gett\"," + address + ",\"x\":3,\"y\":0}",
         {"setTextValue(2,0,3,0,-10.00 dB)"},
         true},
        {"prminfo",
         "prminfo 1",
         "{\"command\":\"prminfo\",\"index\":1}",
         {"setParameterInfo(1,MIXER:Current/InCh/EQ/Type,72,1,0,2,\"Bell\",dB,3,4,1,1)"}},
        {"prmnum", "prmnum", "{\"command\":\"prmnum\"}", {"setParameterCount(4)"}},
        {"mtrstart",
         "mtrstart Meter:Mix 100",
         "{\"command\":\"mtrstart\",\"address\":\"Meter:Mix\",\"interval\":100}",
         {"startMeter(2,1)"}},
        {"mtrstop", "mtrstop Meter:Mix", "{\"command\":\"mtrstop\",\"address\":\"Meter:Mix\"}", {"stopMeter(2,1)"}},
        {"mtrinfo", "mtrinfo 1", "{\"command\":\"mtrinfo\",\"index\":1}", {"setMeterInfo(2,1,Meter/InCh,24,2)"}},
        {"mtrnum", "mtrnum", "{\"command\":\"mtrnum\"}", {"setMeterCount(2,2)"}},
        {"sscurrent", "sscurrent", "{\"command\":\"sscurrent\"}", {"setCurrentScene(7,modified,2,)"}},
        {"sscurrent_ex",
         "sscurrent_ex scene_a",
         "{\"command\":\"sscurrent_ex\",\"category\":\"scene_a\"}",
         {"setCurrentScene(7,modified,2,scene_a)"}},
        {"ssinfo_ex",
         "ssinfo_ex scene_a 12",
         "{\"command\":\"ssinfo_ex\",\"category\":\"scene_a\",\"index\":12}",
         {"setSceneInfo(scene_a,12,2,12,Opening,64,1)"}},
        {"ssnum_ex",
         "ssnum_ex scene_a",
         "{\"command\":\"ssnum_ex\",\"category\":\"scene_a\"}",
         {"setSceneCount(scene_a,300)"}},
        {"ssrecall_ex",
         "ssrecall_ex scene_a 4",
         "{\"command\":\"ssrecall_ex\",\"category\":\"scene_a\",\"index\":4}",
         {"recallScene(2,scene_a,4)"}},
        {"ssupdate_ex",
         "ssupdate_ex scene_a 4",
         "{\"command\":\"ssupdate_ex\",\"category\":\"scene_a\",\"index\":4}",
         {"storeScene(2,scene_a,4)"}},
        {"event",
         "event SceneRecalled \"Scene A\"",
         "{\"command\":\"event\",\"eventid\":\"SceneRecalled\",\"data\":\"Scene A\"}",
         {"onEvent(2,scenerecalled,scene a)"},
         true},
        {"devstatus",
         "devstatus clock",
         "{\"command\":\"devstatus\",\"tag\":\"clock\"}",
         {"onDeviceStatus(2,TZ8-48,clock)"}},
        {"devinfo",
         "devinfo version",
         "{\"command\":\"devinfo\",\"tag\":\"version\"}",
         {"onDeviceInfo(2,TZ8-48,version)"}},
        {"devmode", "devmode standby", "{\"command\":\"devmode\",\"mode\":\"standby\"}", {"onDeviceMode(2,standby)"}},
        {"scpmode",
         "scpmode keepalive 10000",
         "{\"command\":\"scpmode\",\"tag\":\"keepalive\",\"data\":\"10000\"}",
         {}},
        {"listitemnum",
         "listitemnum Scene",
         "{\"command\":\"listitemnum\",\"category\":\"Scene\"}",
         {"onListItemCount(Scene,12,1,12)"}},
        {"listitem",
         "listitem Scene 3",
         "{\"command\":\"listitem\",\"category\":\"Scene\",\"index\":3}",
         {"onListItem(Scene,3,\"TZ8-48\")"}},
    };
}

// A server over fakes that answer the values above.
void prepareServer(ServerOverFakes& server)
{
    // Added behind the entries the fake already holds, which is why the prmnum row expects 4 while
    // a server without this step answers 3.
    server.parameters.parameters.push_back({"MIXER:Current/InCh/EQ/Type", 72, 1});
    server.parameters.storedStep = 17;
    server.parameters.displayText = "-10.00 dB";
    // A reference, so the assignments below change the fake itself. They supply the prminfo row,
    // where 0, 2, "Bell", dB, 3, 4, 1 and 1 appear in this order.
    SCP::ScpParameterInfo& info = server.parameters.info;
    info.address.copyFromAscii("MIXER:Current/InCh/EQ/Type");
    info.minimum = 0;
    info.maximum = 2;
    info.defaultValue.setString("Bell", 64);
    info.unit = "dB";
    info.type = 3;
    info.ui = 4;
    info.access = 1;
    info.scaling = 1;
    server.parameters.currentModified = 1;
    server.meters.infoNum = 24;
    server.meters.infoType = 2;
}

TEST(ScpClientRoundTrip, EveryWordBothTablesShareIsAnsweredAndDelivered)
{
    const std::vector<RoundTrip> trips = roundTrips();
    // The table covers every word of the client table but the meter notification, which no
    // request asks for.
    size_t covered = 0;
    for (SCP::IScpClientCommandFactory* const* entry = SCP::kScpClientCommandTable; *entry != nullptr; ++entry) {
        const bool shared = SCP::findServerCommandFactory((*entry)->name()) != nullptr;
        // Checks both directions: mtr must be missing from the server table, and each other client
        // word must be found there.
        EXPECT_EQ(shared, std::string((*entry)->name()) != "mtr") << (*entry)->name();
        for (const RoundTrip& trip : trips)
            covered += strcasecmp(trip.word, (*entry)->name()) == 0 ? 1 : 0;
    }
    // Each pair of row and table entry with the same word adds one, ignoring case, so a row whose
    // word the client table lacks leaves the sum short.
    EXPECT_EQ(covered, trips.size());
    // The sum above shrinks along with the rows, so a deleted row would pass unnoticed without
    // this fixed count; a new row means raising it.
    EXPECT_EQ(trips.size(), 26u);

    for (const bool json : {false, true}) {
        for (const RoundTrip& trip : trips) {
            // New sessions for each row and format keep recorded calls, started meters and the
            // changed timeout from leaking into the next exchange.
            ServerOverFakes server;
            prepareServer(server);
            ClientOverFakes client;
            client.parameters.parameters.push_back({"MIXER:Current/InCh/EQ/Type", 72, 1});
            if (json) {
                server.session().setFormat(SCP::ScpSessionData::kFormatJson);
                client.session().setFormat(SCP::ScpSessionData::kFormatJson);
            }
            const std::string reply = server.send((json ? trip.json : trip.raw) + "\n");
            ASSERT_EQ(reply.find("ERROR"), std::string::npos) << reply;
            // The get row shows both cases: in RAW the client returns 0 and records
            // setValue(34,0,3,0,3), in JSON it returns kUndecodable and must record nothing.
            const bool readable = !(json && trip.valueInJsonArray);
            EXPECT_EQ(client.receive(reply), readable ? 0 : kUndecodable) << reply;
            EXPECT_EQ(client.deliveries(), readable ? trip.delivered : std::vector<std::string>{}) << reply;
            // This word changes the session instead of calling a service: the request's 10000
            // leaves the client with a timeout of 5000, half the value.
            if (std::string(trip.word) == "scpmode") {
                EXPECT_EQ(client.session().getTimeout(), 5000u) << reply;
            }
            if (std::string(trip.word) == "mtrstart") {
                EXPECT_NE(client.session().findMeter(1), nullptr) << reply;
            }
        }
    }
}

// The server answers a format switch in the new format, so the client's session switches as it
// sends the request; the confirmation then reads in the new format and leaves it in force.
TEST(ScpClientRoundTrip, AFormatSwitchIsFollowedByBothSides)
{
    ServerOverFakes server;
    ClientOverFakes client;
    // The last argument picks the written form, false for RAW and true for JSON; it has to match
    // the server's format at the time of sending.
    const std::string request = clientRequestLine("scpmode", {"format", "json"}, false);
    EXPECT_EQ(request, "scpmode format json\n");
    client.session().setFormat(SCP::ScpSessionData::kFormatJson);
    EXPECT_EQ(client.receive(server.send(request)), 0);
    EXPECT_EQ(client.session().getFormat(), SCP::ScpSessionData::kFormatJson);
    EXPECT_EQ(client.receive(server.send(clientRequestLine("prmnum", {}, true))), 0);
    EXPECT_EQ(client.deliveries(), std::vector<std::string>{"setParameterCount(3)"});

    // Back to RAW the same way.
    client.session().setFormat(SCP::ScpSessionData::kFormatRaw);
    // The request is still JSON because the server has not switched yet, while the client must
    // already read RAW for the confirmation.
    EXPECT_EQ(client.receive(server.send(clientRequestLine("scpmode", {"format", "raw"}, true))), 0);
    EXPECT_EQ(client.receive(server.send(clientRequestLine("mtrnum", {}, false))), 0);
    EXPECT_EQ(client.deliveries(), (std::vector<std::string>{"setParameterCount(3)", "setMeterCount(2,2)"}));
}

TEST(ScpClientRoundTrip, RefusalsOfTheServerReachNoClientService)
{
    const std::string requests[] = {"get MIXER:Nowhere 0 0", "set " + kLevel + " 0 0 \"x\"", "bogus 1", "prminfo -1",
                                    "ssrecall_ex scene_a -1"};
    for (const std::string& request : requests) {
        ServerOverFakes server;
        server.parameters.writeResult = static_cast<int32_t>(0x80000009);
        ClientOverFakes client;
        const std::string reply = server.send(request + "\n");
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        ASSERT_EQ(reply.rfind("ERROR ", 0), 0u) << reply;
        // The result is left unchecked; what counts here is that no service gets called.
        client.receive(reply);
        EXPECT_TRUE(client.deliveries().empty()) << reply;
    }
}

} // namespace
