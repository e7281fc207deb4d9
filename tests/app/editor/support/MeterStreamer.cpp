/*
 * Streams meter datagrams over UDP from a thread of its own, started by the constructor and joined
 * by the destructor. The thread sleeps until a request sets an interval and an end time, then
 * builds a round each interval: sendRound picks the meter points, addBlock packs them and flush
 * sends a full or final datagram. One mutex guards the interval, the end time, the level function
 * and the stop flag. The thread lets go of it only while waiting, so new levels or requests take
 * effect between rounds, and a level function must not call setLevels or request.
 */
#include "MeterStreamer.h"

#include "ZephraCore/ZephraMeterCategories.h"
#include "comctrl/Core/comctrl_EventText.h"
#include "meterpool/MeterGroup.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <map>

namespace SyncTest {

namespace {

    constexpr size_t kLargestDatagram = 1400;
    constexpr size_t kBlockHeader = 8;
    // Set in the type byte of a block that another block follows in the same datagram.
    constexpr uint8_t kMoreBit = 0x80;
    constexpr uint8_t kLevels = 0;
    constexpr uint8_t kPeaks = 1;
    constexpr uint8_t kOtherLevels = 2;
    constexpr int32_t kCategories = 91;

    // High byte first, low 16 bits only: 300 becomes 0x01 0x2C.
    void putWord(uint8_t* at, uint32_t value)
    {
        at[0] = static_cast<uint8_t>(value >> 8);
        at[1] = static_cast<uint8_t>(value);
    }

    // Items with an empty value, or one that does not unescape into 64 bytes, are left out; of a
    // repeated key the last one stays.
    std::map<std::string, std::string> eventItems(const std::string& text)
    {
        std::map<std::string, std::string> items;
        const char* at = text.c_str();
        const char* const end = at + text.size();
        while (at < end) {
            const char* key = nullptr;
            const char* value = nullptr;
            uint32_t keyLength = 0;
            uint32_t valueLength = 0;
            const char* next = end;
            // A parse that does not move forward ends the loop too, or it would never end.
            if (ComControl::eventParse(at, end, &key, &keyLength, &value, &valueLength, &next) < 0 || next <= at)
                break;
            char unescaped[64] = {};
            uint32_t length = 0;
            if (valueLength > 0
                && ComControl::eventGetArgument(unescaped, sizeof unescaped, value, valueLength, &length) >= 0)
                items[std::string(key, keyLength)] = std::string(unescaped, length);
            at = next;
        }
        return items;
    }

} // namespace

MeterStreamer::MeterStreamer(const std::string& consoleAddress, const std::string& target, uint16_t port)
    : m_levels(&MeterStreamer::movingLevel)
{
    in_addr console {};
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    // With either address unreadable the socket stays -1: rounds are still built and counted, but
    // flush sends nothing.
    if (inet_pton(AF_INET, consoleAddress.c_str(), &console) == 1 && inet_pton(AF_INET, target.c_str(), &to.sin_addr) == 1)
        m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Four bytes in network order; the other four of the field stay zero.
    std::memcpy(m_consoleAddress.data(), &console.s_addr, 4);
    m_target.resize(sizeof to);
    std::memcpy(m_target.data(), &to, sizeof to);
    m_datagram.reserve(kLargestDatagram);
    // Last, since run uses the members set above.
    m_task = std::thread([this] { run(); });
}

// The flag changes under the mutex so that run cannot miss it between testing its condition and
// going to sleep. The join comes before the close because the thread may still be sending.
MeterStreamer::~MeterStreamer()
{
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_task.join();
    if (m_socket >= 0)
        ::close(m_socket);
}

uint8_t MeterStreamer::movingLevel(uint32_t point, uint32_t element, uint32_t round)
{
    // A triangle between 40 and 120, a step a round, each meter a phase of its own.
    const uint32_t phase = (round + point * 7 + element * 13) % 160;
    // Phase 0 gives 40, 80 gives 120 and 159 gives 41. Point 1, element 2 in round 0 has phase 7 +
    // 26 = 33, so 73.
    return static_cast<uint8_t>(40 + (phase < 80 ? phase : 160 - phase));
}

// Waits for a round being sent. The function must be callable, as an empty one throws in the
// streaming thread.
void MeterStreamer::setLevels(Levels levels)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    m_levels = std::move(levels);
}

// An interval of 0 becomes 1 ms so that the schedule moves on; a duration of 0 ends the streaming.
// While streaming, the round already planned keeps its time and the new interval counts from
// there.
void MeterStreamer::request(uint32_t intervalMs, uint32_t durationMs)
{
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_interval = std::chrono::milliseconds(intervalMs == 0 ? 1 : intervalMs);
        m_until = Clock::now() + std::chrono::milliseconds(durationMs);
    }
    m_wake.notify_all();
}

bool MeterStreamer::requestFromEvent(const std::string& text)
{
    std::map<std::string, std::string> items = eventItems(text);
    // Missing items read as empty texts, so an absent duration becomes 0 and nothing more is
    // streamed, though the result is true.
    if (items["metertype"] != "unicast" || items["operation"] != "start")
        return false;
    const unsigned long interval = std::strtoul(items["interval"].c_str(), nullptr, 10);
    const unsigned long duration = std::strtoul(items["duration"].c_str(), nullptr, 10);
    request(static_cast<uint32_t>(interval), static_cast<uint32_t>(duration));
    return true;
}

void MeterStreamer::run()
{
    std::unique_lock<std::mutex> hold(m_mutex);
    Clock::time_point next = Clock::now();
    while (!m_stop) {
        const Clock::time_point now = Clock::now();
        // Also true at the start, as m_until is then the clock's epoch. Resetting next sends the
        // first round right after a request.
        if (now >= m_until) {
            m_wake.wait(hold, [this] { return m_stop || Clock::now() < m_until; });
            next = Clock::now();
            continue;
        }
        if (now < next) {
            m_wake.wait_until(hold, next);
            continue;
        }
        const uint32_t round = m_rounds;
        sendRound(round);
        m_rounds = round + 1;
        // Counted from the planned time, not from now, so that small delays do not add up: due at
        // 100 with 30 ms and woken at 104, the next round is due at 130.
        next += m_interval;
        // Behind by more than a round (a busy machine): start counting again from now.
        if (next < now)
            next = now + m_interval;
    }
}

void MeterStreamer::sendRound(uint32_t round)
{
    m_datagram.clear();
    m_lastBlock = 0;
    for (int32_t point = 0; point < kCategories; ++point) {
        const ZEPHRA::MeterCategory category = ZEPHRA::meterCategory(point);
        if (category.points == 0)
            continue;
        const uint32_t index = static_cast<uint32_t>(point);
        // Level points get a second block of peaks when they have a hold time; gain reduction has
        // a type of its own, and other kinds send nothing.
        if (category.kind == METERPOOL::MeterGroup::kLevel || category.kind == METERPOOL::MeterGroup::kLevelMinus18) {
            addBlock(kLevels, index, category.points, round);
            if (category.holdTimeMs != 0)
                addBlock(kPeaks, index, category.points, round);
        } else if (category.kind == METERPOOL::MeterGroup::kGainReduction) {
            addBlock(kOtherLevels, index, category.points, round);
        }
    }
    flush();
}

// A block is never split, so count must stay within 1372: 1400 less the 20 bytes that open a
// datagram and the 8 of the block header. At 1300 bytes, 92 elements still fit and 93 start a new
// datagram.
void MeterStreamer::addBlock(uint8_t type, uint32_t point, uint32_t count, uint32_t round)
{
    if (m_datagram.size() + kBlockHeader + count > kLargestDatagram)
        flush();
    if (m_datagram.empty()) {
        m_datagram.insert(m_datagram.end(), { 'K', 'M', 'D', 'P' });
        m_datagram.insert(m_datagram.end(), m_consoleAddress.begin(), m_consoleAddress.end());
        m_datagram.insert(m_datagram.end(), { 'T', 'Z', '8', 0, 0, 0, 0, 0 });
    }
    // These 20 opening bytes put the first block at offset 20, which leaves 0 free to mean "no
    // block yet".
    if (m_lastBlock != 0)
        m_datagram[m_lastBlock] |= kMoreBit;
    m_lastBlock = m_datagram.size();
    uint8_t header[kBlockHeader] = { type, static_cast<uint8_t>(point), 0, 0, 0, 0, 0, 0 };
    putWord(header + 6, count);
    m_datagram.insert(m_datagram.end(), header, header + kBlockHeader);
    for (uint32_t element = 0; element < count; ++element)
        m_datagram.push_back(m_levels(point, element, round));
}

// Resets the datagram even when nothing could be sent, so addBlock starts afresh with the opening
// bytes.
void MeterStreamer::flush()
{
    if (!m_datagram.empty() && m_socket >= 0)
        ::sendto(m_socket, m_datagram.data(), m_datagram.size(), 0, reinterpret_cast<const sockaddr*>(m_target.data()),
            static_cast<socklen_t>(m_target.size()));
    m_datagram.clear();
    m_lastBlock = 0;
}

} // namespace SyncTest
