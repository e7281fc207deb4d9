/*
 * Joins the print functions to the registered console channels and to standard output.
 * dbgc_initialize sets up the shared ConsoleChannels if needed and adds one fan-out object as an
 * output; printed text then passes through that object's write. dbgc_finalize takes this apart and
 * sets g_closed, after which initialisation is refused until dbgc_reopenForTests. g_stateMutex
 * serialises set-up and finalisation, while the "DBGC" lock guards changes to the channel
 * registry.
 */
#include "dbgc/dbgc_stdapi.h"

#include "dbgc/dbgc_LowIO.h"
#include "klib/Report.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);

// The one output the print channels know of: the console channels, then standard output.
// Its registry changes only under the "DBGC" lock, so a print never sees it half made.
class ChannelFanOut : public DBGC::IConsoleOutput {
public:
    static constexpr uint32_t kCapacity = 2;

    int32_t write(const char* text, uint32_t length) override
    {
        // A channel that fails loses the text; reporting it would come back here.
        for (uint32_t i = 0; i < m_count; ++i)
            DBGC::writeWhole(*m_channels[i], text, length);
        writeStandardOutput(text, length);
        return 0;
    }

    static void writeStandardOutput(const char* text, uint32_t length)
    {
        std::fwrite(text, 1, length, stdout);
        // Flushed after each text, so that output already printed is not left in the buffer if the
        // process dies.
        std::fflush(stdout);
    }

    // The caller holds the "DBGC" lock. Duplicates are not looked for: a channel added twice fills
    // both places and gets each text twice.
    bool add(DBGC::IDebugConsoleLowIO* channel)
    {
        if (m_count == kCapacity)
            return false;
        m_channels[m_count++] = channel;
        return true;
    }
    void clear() { m_count = 0; }

private:
    DBGC::IDebugConsoleLowIO* m_channels[kCapacity] = {};
    uint32_t m_count = 0;
};

ChannelFanOut g_fanOut;
std::mutex g_stateMutex;  // set-up and finalisation
std::atomic<bool> g_initialized { false };
std::atomic<bool> g_closed { false };
// True while dbgc_initialize is the one that set the channels up, which obliges dbgc_finalize to
// tear them down. Used under g_stateMutex.
bool g_ownsChannels = false;

} // namespace

namespace DBGC {

// Repeats the write from where the last one stopped: with length 10 and a first count of 6, the
// second call starts at offset 6 and asks for 4. Length 0 returns 0 without calling the channel.
int32_t writeWhole(IDebugConsoleLowIO& channel, const char* text, uint32_t length)
{
    int32_t result = 0;
    uint32_t done = 0;
    while (done < length) {
        uint32_t count = 0;
        const int32_t written = channel.write(text + done, length - done, &count);
        const int32_t status = channel.lastError();
        // Failure codes are negative, so the OR keeps the sign bit when either the write or the
        // channel's last error failed.
        result = written | status;
        // A channel that takes nothing would be asked for ever.
        if (written < 0 || status < 0 || count == 0)
            break;
        done += count;
    }
    return result;
}

} // namespace DBGC

bool dbgc_initialize()
{
    std::lock_guard<std::mutex> guard(g_stateMutex);
    if (g_closed.load())
        return false;
    DBGC::ConsoleChannels& channels = DBGC::ConsoleChannels::getInstance();
    // The flag alone is not enough: if the channels are no longer set up, set-up and registration
    // run again.
    if (g_initialized.load() && channels.isSetUp())
        return true;
    if (!channels.isSetUp()) {
        if (channels.setUp() != 0) {
            K_DBGBRK();
            return false;
        }
        g_ownsChannels = true;
    }
    if (channels.addOutput(&g_fanOut) != 0) {
        K_DBGBRK();
        return false;
    }
    g_initialized.store(true);
    return true;
}

int32_t dbgc_addLowIO(DBGC::IDebugConsoleLowIO* channel)
{
    if (!dbgc_initialize())
        return 0;
    // The null test comes first, so a null channel returns without having taken the lock.
    if (channel == nullptr || dbgc_lock() != 0)
        return kFailure;
    const bool added = g_fanOut.add(channel);
    dbgc_unlock();
    return added ? 0 : kFailure;
}

int32_t dbgc_puts(const char* text)
{
    if (text == nullptr)
        return 0;
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    // Before set-up and after dbgc_finalize the text still reaches standard output, but no
    // channel.
    if (g_initialized.load())
        DBGC::ConsoleChannels::getInstance().write(text, length);
    else
        ChannelFanOut::writeStandardOutput(text, length);
    return static_cast<int32_t>(length);
}

int32_t dbgc_finalize()
{
    std::lock_guard<std::mutex> guard(g_stateMutex);
    if (!g_initialized.load() || g_closed.load())
        return kFailure;
    DBGC::ConsoleChannels& channels = DBGC::ConsoleChannels::getInstance();
    if (channels.lock() != 0)
        return kFailure;
    g_fanOut.clear();
    g_closed.store(true);
    channels.setOutputOn(false);
    channels.unlock();
    channels.removeOutput(&g_fanOut);
    g_initialized.store(false);
    if (!g_ownsChannels)
        return 0;
    g_ownsChannels = false;
    return channels.tearDown() == 0 ? 0 : kFailure;
}

void dbgc_reopenForTests()
{
    std::lock_guard<std::mutex> guard(g_stateMutex);
    g_closed.store(false);
    DBGC::ConsoleChannels& channels = DBGC::ConsoleChannels::getInstance();
    // Channels set up by someone else outlive dbgc_finalize but stay switched off, so they are
    // switched on here. g_initialized is left false, which makes the next dbgc_initialize add the
    // fan-out again.
    if (channels.isSetUp())
        channels.setOutputOn(true);
}
