/*
 * Pins the text that the debug command writes to the console while it encodes a request and
 * decodes a reply. One command object serves both directions, and a capture object collects its
 * output. The capture is cleared between steps, so each comparison sees the trace of one call. No
 * host or link takes part, so a failure here points at the command or its trace.
 */
#include "RecPlay/Core/RecPlayCommands.h"
#include "RecPlay/Core/RecPlayData.h"
#include "klib/ConsoleCapture.h"
#include "lib/os/OsLayerFixture.h"

#include <vector>

namespace {

using namespace RecPlay;

class RecPlayDebugLines : public OsLayerFixture {};

TEST_F(RecPlayDebugLines, RequestAndReplyAreTracedOnTheConsole)
{
    DBGC::ConsoleCapture capture;
    // Without a working capture the text comparisons below would say nothing about the command.
    ASSERT_TRUE(capture.isActive());
    RecPlayCommandDebug debug;
    const uint8_t id = 33;
    const uint8_t count = 1;
    const uint8_t target = 1;
    uint8_t buffer[16];
    uint32_t written = 0;
    ASSERT_EQ(debug.encode(buffer, sizeof buffer, written, {{&id, 1}, {&count, 1}, {&target, 1}}), 0);
    EXPECT_EQ(capture.text(), "RecPlayCommand::encode : Tx debug request\n"
                              "RecPlayCommand::encode : dbgCommnadID = 33\n"
                              "RecPlayCommand::encode : number of parameters = 1\n"
                              "RecPlayCommand::encode : data size = 1\n"
                              "RecPlayCommand::encode : data = 1\n");
    capture.clear();
    RecPlayData data(nullptr, RecPlayData::kNoLimit);
    int32_t code = 0;
    // Id 33 with two parameters: the target in one byte, then one result in four bytes, high byte
    // first, so 0, 0, 0, 42 is traced as 42.
    const std::vector<uint8_t> reply{33, 2, 1, 0, 0, 0, 42};
    ASSERT_EQ(debug.decode(code, &data, 0, reply.data(), uint32_t(reply.size())), 0);
    EXPECT_EQ(capture.text(), "RecPlayCommand::decode : Rx debug response\n"
                              "RecPlayCommand::decode : dbgCommandID = 33\n"
                              "RecPlayCommand::decode : numOfParam = 2\n"
                              "RecPlayCommand::decode : Rx stop measurement\n"
                              "RecPlayCommand::decode : targetID = 1\n"
                              "RecPlayCommand::decode : result[0] = 42\n"
                              "RecPlayCommand::decode : the measurement has been stopped [1]\n");
    capture.clear();
    const std::vector<uint8_t> unknown{99, 0};
    EXPECT_EQ(debug.decode(code, &data, 0, unknown.data(), uint32_t(unknown.size())), kRecPlayFailure);
    EXPECT_NE(capture.text().find("RecPlayCommand::decode : invalid commandID [99]\n"), std::string::npos);
    capture.clear();
    // Three bytes would fit the 16-byte buffer with room to spare, so it is the parameter's size
    // itself that is refused.
    const uint8_t three[3] = {};
    written = 0;
    EXPECT_EQ(debug.encode(buffer, sizeof buffer, written, {{&id, 1}, {&count, 1}, {three, 3}}), kRecPlayFailure);
    EXPECT_NE(capture.text().find("RecPlayCommand::encode : invalid data size [3]\n"), std::string::npos);
}

} // namespace
