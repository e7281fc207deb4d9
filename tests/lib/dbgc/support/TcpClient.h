#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// A plain TCP client of the tests, every wait bounded.
namespace DbgcTest {

class TcpClient {
public:
    TcpClient() = default;
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // False when the connection is refused.
    bool connectTo(const char* address, uint16_t port);
    bool send(const std::string& text);
    // Reads until the text has arrived (true) or the time is up.
    bool readUntil(const std::string& text, std::chrono::milliseconds patience = std::chrono::seconds(10));
    // True once the peer has closed the connection within the time.
    bool waitForClose(std::chrono::milliseconds patience = std::chrono::seconds(10));
    const std::string& received() const { return m_received; }
    void clearReceived() { m_received.clear(); }

private:
    // Waits up to the time for bytes; -1 on close, 0 on time-out, else the bytes read.
    int readSome(std::chrono::milliseconds patience);

    int m_fd = -1;
    std::string m_received;
};

// A port of 127.0.0.1 that nothing listens on right now.
uint16_t freeLoopbackPort();
// An IPv4 address of this host other than loopback; empty when there is none.
std::string nonLoopbackAddress();

} // namespace DbgcTest
