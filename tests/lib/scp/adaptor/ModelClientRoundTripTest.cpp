/*
 * Runs a real client decoder against a real server dispatcher over the shipped model, once in raw
 * text and once in JSON. Each exchange writes a request line, lets the server fill its output
 * ring, empties the ring into a string and feeds that to the client. The tests then look at three
 * places: the reply text, the value stored in the model and the calls that reached the client's
 * fake services. The requests of the test build on one another, since the get reads what the set
 * stored.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ScpServiceFakes.h"
#include "ShippedModel.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "devctrl/IFacade.h"
#include "klib/HeapTable.h"
#include "scp/ScpOutputRing.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpServerDispatcher.h"
#include "scp/adaptor/ScpModelParameterService.h"

namespace {

using ScpTest::ClientOverFakes;
using ScpTest::clientRequestLine;

constexpr int32_t kMixing = 0;
constexpr int32_t kSetup = 3;
constexpr int32_t kUndecodable = static_cast<int32_t>(0x80000003);
const std::string kLevel = "MIXER:Current/InCh/Fader/Level";

// A client and an SCP server over the shipped model, in process: the client writes its request
// line, the server answers it from the model, the client reads the answer.
class ModelClientRoundTripTest : public testing::TestWithParam<bool>
{
protected:
    // Runs before the fixture object is built, so the mixer type is already 6 when the m_model
    // member is constructed.
    static void SetUpTestSuite() { ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6), 0); }

    void SetUp() override
    {
        ASSERT_TRUE(m_model.ready());
        ASSERT_EQ(ZEPHRA::ZephraChInfo::getMixerType(), 6);
        m_service = std::make_unique<SCPMMS::ScpModelParameterService>("ScpRoundTrip/", 0x61);
        ASSERT_EQ(m_output.allocate(KLIB::kProcessHeapId, 16 * 1024), 0);
        SCP::ScpServerContext context;
        // The context takes a plain pointer, so the service must outlive the server. The member
        // order below sees to that, because members are destroyed in reverse.
        context.m_pParameter = m_service.get();
        m_server = std::make_unique<SCP::ScpServerDispatcher>(0, context, m_output, 16);
        // A session starts in raw format, so both ends have to be switched together or neither
        // could read the other's lines.
        if (json()) {
            m_server->session().setFormat(SCP::ScpSessionData::kFormatJson);
            m_client.session().setFormat(SCP::ScpSessionData::kFormatJson);
        }
    }

    bool json() const { return GetParam(); }

    // The server's reply to the client's request; the client has read it (its result in m_result).
    std::string exchange(const char* word, const std::vector<std::string>& values)
    {
        // Without this the deliveries would still hold the calls of the previous request.
        m_client.clearCalls();
        const std::string request = clientRequestLine(word, values, json());
        m_server->receive(reinterpret_cast<const uint8_t*>(request.data()), static_cast<uint32_t>(request.size()));
        std::string reply;
        for (uint32_t i = 0; i < m_output.count(); ++i)
            reply.push_back(static_cast<char>(*m_output.at(i)));
        // The ring is emptied after copying, so the next reply starts at offset 0 and holds
        // nothing of this one.
        m_output.makeEmpty();
        m_result = m_client.receive(reply);
        return reply;
    }

    // Reads the level straight from the model, past the server, so that a set is checked against
    // what was stored and not against its own reply. The channel is the index of the first level
    // and the others stay 0.
    int32_t storedLevel(uint32_t channel)
    {
        DeviceControl::IFacade* facade = m_model.facade(kMixing);
        const char* path = "InputChannel/Fader/Level";
        uint32_t ids[5] = {};
        uint32_t depth = 0;
        uint32_t indexes[5] = {channel};
        KVariant value;
        uint8_t status = 0;
        // The length includes the terminating zero. The value is read only if the path resolves;
        // otherwise the variant keeps its initial state.
        if (facade->resolvePath(ids, &depth, 5, nullptr, path, static_cast<uint32_t>(std::strlen(path) + 1)) >= 0)
            facade->getValue(&value, &status, nullptr, ids, indexes, depth, 0);
        return value.getInteger();
    }

    // Declared first, so it is built before the service, server and client and destroyed after
    // them.
    ComctrlTest::ShippedModel m_model{"ScpRoundTrip/", 0x60, {kMixing, 1, kSetup, 7}};
    std::unique_ptr<SCPMMS::ScpModelParameterService> m_service;
    SCP::ScpOutputRing m_output;
    std::unique_ptr<SCP::ScpServerDispatcher> m_server;
    ClientOverFakes m_client;
    int32_t m_result = 0;
};

TEST_P(ModelClientRoundTripTest, RequestsAnsweredFromTheModelReachTheClientsServices)
{
    EXPECT_EQ(clientRequestLine("get", {kLevel, "0", "0"}, false), "get " + kLevel + " 0 0\n");

    std::string reply = exchange("scpmode", {"keepalive", "1000"});
    EXPECT_NE(reply.find("keepalive"), std::string::npos) << reply;
    EXPECT_EQ(m_result, 0) << reply;

    reply = exchange("set", {kLevel, "0", "0", "-1000"});
    // The raw reply goes on after the value, so the expected text ends at the space that follows
    // it.
    EXPECT_NE(reply.find(json() ? "\"param\":-1000" : "OK set " + kLevel + " 0 0 -1000 "), std::string::npos) << reply;
    EXPECT_EQ(storedLevel(0), -1000);
    EXPECT_EQ(m_result, 0) << reply;
    // The client's service sees 2 as the first argument for a set and 34 for a get; the other
    // arguments are the same.
    EXPECT_EQ(m_client.deliveries(), std::vector<std::string>{"setValue(2,0,0,0,-1000)"}) << reply;

    // A read answers its values as a JSON array, which the JSON decoder does not store.
    reply = exchange("get", {kLevel, "0", "0"});
    EXPECT_EQ(m_result, json() ? kUndecodable : 0) << reply;
    EXPECT_EQ(m_client.deliveries(),
              json() ? std::vector<std::string>{} : std::vector<std::string>{"setValue(34,0,0,0,-1000)"})
        << reply;

    reply = exchange("prmnum", {});
    EXPECT_EQ(m_client.deliveries(), std::vector<std::string>{"setParameterCount(154)"}) << reply;

    // Index 0 is the fader level, and its description arrives with the same range and unit in both
    // formats.
    reply = exchange("prminfo", {"0"});
    EXPECT_EQ(m_client.deliveries(),
              std::vector<std::string>{"setParameterInfo(0," + kLevel + ",16,1,-32768,1000,-32768,dB,0,0,0,100)"})
        << reply;

    // An error reply is still read by the client, but it must not lead to a service call.
    reply = exchange("get", {"MIXER:Current/InCh/Fader/Nowhere", "0", "0"});
    EXPECT_NE(reply.find("UnknownAddress"), std::string::npos) << reply;
    EXPECT_TRUE(m_client.deliveries().empty()) << reply;

    reply = exchange("get", {"MIXER:Setup/Brellum/Password", "0", "0"});
    EXPECT_NE(reply.find("AccessDenied"), std::string::npos) << reply;
    EXPECT_TRUE(m_client.deliveries().empty()) << reply;
}

// The parameter chooses the format, and the generator names the runs Raw and Json instead of 0 and
// 1.
INSTANTIATE_TEST_SUITE_P(Formats, ModelClientRoundTripTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Json" : "Raw"; });

} // namespace
