#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The level meters of the test console as a console streams them once the editor asked with
// "RequestMeter": every interval, the levels of every meter point (and the peaks of the points
// that hold them) in datagrams of at most 1400 bytes, from the console's address with the product
// tag "TZ8", to the editor's meter port, until the asked duration ran out.
namespace SyncTest {

class MeterStreamer {
public:
    // The meter value (0 silence .. 126 full scale, 127 over) of one meter in one round.
    using Levels = std::function<uint8_t(uint32_t point, uint32_t element, uint32_t round)>;

    // Addresses as dotted IPv4 texts: the console's own (carried in every datagram) and where
    // the editor listens.
    MeterStreamer(const std::string& consoleAddress, const std::string& target, uint16_t port);
    ~MeterStreamer();
    MeterStreamer(const MeterStreamer&) = delete;
    MeterStreamer& operator=(const MeterStreamer&) = delete;

    // Every meter moves, each with a phase of its own, unless told otherwise.
    void setLevels(Levels levels);
    // Streams every interval from now until the duration ran out; a later request takes over.
    void request(uint32_t intervalMs, uint32_t durationMs);
    // Takes the text of a "RequestMeter" event; false when it asks for no unicast start.
    bool requestFromEvent(const std::string& text);
    uint32_t rounds() const { return m_rounds; }

    static uint8_t movingLevel(uint32_t point, uint32_t element, uint32_t round);

private:
    using Clock = std::chrono::steady_clock;

    void run();
    void sendRound(uint32_t round);
    // One block of the point's elements (peaks as their levels); starts a new datagram when this
    // one is full.
    void addBlock(uint8_t type, uint32_t point, uint32_t count, uint32_t round);
    void flush();

    int m_socket = -1;
    std::array<uint8_t, 8> m_consoleAddress {};
    std::vector<uint8_t> m_target; // a sockaddr_in
    std::vector<uint8_t> m_datagram;
    size_t m_lastBlock = 0; // where the datagram's last block starts; 0 when it has none

    std::mutex m_mutex;
    std::condition_variable m_wake;
    Levels m_levels;
    Clock::duration m_interval { std::chrono::milliseconds(30) };
    Clock::time_point m_until;
    bool m_stop = false;
    std::atomic<uint32_t> m_rounds { 0 };
    std::thread m_task;
};

} // namespace SyncTest
