// Several clients exchange bounded traffic of random sizes with one echo server
// over 127.0.0.1, each owner on its own thread; every byte must come back in
// order and no descriptor may stay open.
#include "VComTestOwner.h"
#include "VsockTestSupport.h"

#include "vcom/VComResult.h"
#include "vcom/VComSocketAddress.h"
#include "vcom/VComTcpClientSocket.h"
#include "vcom/VComTcpServerSocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace {

using VsockTest::VComTestOwner;

constexpr int kClients = 6;
constexpr uint32_t kBytesPerClient = 1024 * 1024;
constexpr uint32_t kLargestChunk = 12000;
// A bound only a hang reaches (the exchange takes about a second alone), inside ctest's 300 s.
constexpr std::chrono::seconds kTimeLimit { 240 };

// The byte stream client n sends: the same for the sender and the checker.
uint8_t streamByte(int client, uint32_t offset)
{
    // The product wraps modulo 2^32 before the shift, and the cast keeps the low eight bits of the
    // sum. Offset 0 gives client 0 the byte 0 and client 5 the byte 85; offset 1 gives client 0
    // the byte 187 (2654435761 >> 13 is 324027). The result depends on nothing but client and
    // offset, so the checker needs no copy of what was sent.
    return static_cast<uint8_t>((offset * 2654435761u >> 13) + client * 17);
}

// Echoes every connection's bytes, as far as its send ring has room.
void echo(VCOM::IVCom* connection)
{
    uint8_t chunk[VCOM::VComAbstractTcpSocket::kBufferSize];
    for (;;) {
        // Room is asked for before reading, so that no more is taken from the connection than can
        // be sent on at once. Bytes beyond that stay unread until a later callback calls echo
        // again; reading them now would leave them without a place to go.
        const int32_t room = connection->getSendSpace();
        if (room <= 0)
            return;
        uint32_t read = 0;
        connection->receive(chunk, std::min<uint32_t>(sizeof(chunk), static_cast<uint32_t>(room)), &read);
        if (read == 0)
            return;
        uint32_t taken = 0;
        connection->send(chunk, read, &taken);
        if (taken != read)
            ADD_FAILURE() << "the echo lost bytes";
    }
}

// Each client thread writes its own result, and the test reads it after joining that thread, so
// the fields need no lock. inOrder starts true and stays false after the first wrong byte.
struct ClientResult {
    bool connected = false;
    bool finished = false;
    bool inOrder = true;
    uint32_t sent = 0;
    uint32_t received = 0;
};

void runClient(int index, const VCOM::VComSocketAddress& loopback, uint16_t port,
    std::chrono::steady_clock::time_point deadline, ClientResult* result)
{
    // The owner is declared before the client, which is given its address, and is therefore
    // destroyed after it.
    VComTestOwner owner;
    VCOM::VComTcpClientSocket client;
    client.attach(100 + index, &owner);
    if (client.connect(loopback, loopback, port) < 0)
        return;
    // The seed depends on the index alone, so each client draws its own sequence of chunk sizes
    // and draws the same one in the next run.
    std::mt19937 random(static_cast<uint32_t>(index) * 7919u + 1u);
    std::uniform_int_distribution<uint32_t> chunkSize(1, kLargestChunk);
    std::vector<uint8_t> outgoing(kLargestChunk);
    uint8_t incoming[4096];

    auto sendSome = [&] {
        while (result->sent < kBytesPerClient && client.getSendSpace() > 0) {
            // All three limits are at least 1 here, so size is never 0. With 1048000 bytes sent,
            // at most 576 remain of the 1048576, whatever the random size is.
            const uint32_t size = std::min(
                { chunkSize(random), kBytesPerClient - result->sent, static_cast<uint32_t>(client.getSendSpace()) });
            // The bytes are built from the count already taken, so after a partly accepted chunk
            // the next call begins with the first byte that was not taken.
            for (uint32_t i = 0; i < size; ++i)
                outgoing[i] = streamByte(index, result->sent + i);
            uint32_t taken = 0;
            client.send(outgoing.data(), size, &taken);
            result->sent += taken;
            if (taken < size)
                return;
        }
    };
    owner.onReceivedAction = [&](int32_t, int32_t) {
        uint32_t read = 0;
        do {
            client.receive(incoming, sizeof(incoming), &read);
            // received is the stream offset of incoming[0], so it may advance only after the whole
            // block has been compared.
            for (uint32_t i = 0; i < read; ++i)
                result->inOrder = result->inOrder && incoming[i] == streamByte(index, result->received + i);
            result->received += read;
        } while (read > 0);
        sendSome();
    };
    owner.onSentAction = [&](int32_t, int32_t) { sendSome(); };

    // Both long waits take what is left until the common deadline, so a slow connection shortens
    // the exchange instead of extending the test.
    const auto patience
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    result->connected = owner.pumpUntil(
        { &client }, [&] { return owner.count("connected") == 1; }, patience);
    if (!result->connected)
        return;
    // The first bytes must go out from here: without them no echo comes back to drive the
    // callbacks.
    sendSome();
    // A disconnect ends the wait as well, so finished alone does not prove that all bytes arrived;
    // the test compares the counts separately.
    result->finished = owner.pumpUntil(
        { &client }, [&] { return result->received >= kBytesPerClient || owner.count("disconnected") > 0; },
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
    client.disconnect();
    owner.pumpUntil(
        { &client }, [&] { return owner.count("disconnected") > 0; }, std::chrono::milliseconds(2000));
}

class VComStressTest : public VsockTest::ServiceFixture { };

TEST_F(VComStressTest, LoopbackEchoKeepsEveryByteInOrderAndLeaksNoDescriptor)
{
    const int descriptorsBefore = VsockTest::openDescriptorCount();
    ASSERT_GT(descriptorsBefore, 0);
    const uint16_t port = VsockTest::freeLoopbackPort(SOCK_STREAM);
    VCOM::VComSocketAddress loopback;
    ASSERT_EQ(loopback.setAddress(VSOCK_FAMILY_IPV4, "127.0.0.1"), 0);
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;

    std::atomic<bool> clientsDone { false };
    std::atomic<bool> listening { false };
    int accepted = 0;
    int disconnected = 0;
    std::thread serverThread([&] {
        VComTestOwner owner;
        auto server = std::make_unique<VCOM::VComTcpServerSocket>(kClients);
        server->attach(1, &owner);
        listening = server->listen(loopback, port) == VCOM::VCOM_STARTED;
        owner.onReceivedAction = [&](int32_t, int32_t index) { echo(server->getSocket(index)); };
        owner.onSentAction = [&](int32_t, int32_t index) {
            if (index > 0)
                echo(server->getSocket(index));
        };
        // Setting clientsDone does not wake this owner; the pump notices it because it checks the
        // condition again at least every 10 ms. The limit is five seconds beyond that of the
        // clients, so they give up first.
        owner.pumpUntil(
            { server.get() }, [&] { return clientsDone.load() && owner.count("disconnected") >= kClients; },
            kTimeLimit + std::chrono::seconds(5));
        accepted = owner.count("accepted");
        disconnected = owner.count("disconnected");
        // The server goes on the thread that used it, while its owner still exists and before the
        // descriptors are counted again.
        server.reset();
    });
    while (!listening && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(listening);

    std::vector<ClientResult> results(kClients);
    std::vector<std::thread> clients;
    // The vector of results has its full size already, so the pointers handed to the threads stay
    // valid. The address is passed by reference and outlives the joins below.
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back(runClient, i, std::cref(loopback), port, deadline, &results[i]);
    for (std::thread& client : clients)
        client.join();
    clientsDone = true;
    serverThread.join();

    for (int i = 0; i < kClients; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(results[i].connected);
        EXPECT_TRUE(results[i].finished);
        EXPECT_EQ(results[i].sent, kBytesPerClient);
        EXPECT_EQ(results[i].received, kBytesPerClient);
        EXPECT_TRUE(results[i].inOrder);
    }
    EXPECT_EQ(accepted, kClients);
    EXPECT_GE(disconnected, kClients);
    EXPECT_EQ(VsockTest::openDescriptorCount(), descriptorsBefore);
}

} // namespace
