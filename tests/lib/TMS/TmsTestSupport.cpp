/*
 * Brings the thread system up once for the whole test program and lets tests watch threads that
 * run beside them. After init, the overrides in TestThread and TestRoot record what arrives and
 * call the test's hooks; the test reads the records through locking accessors or sends code to a
 * TestThread with runOnThread. Gate holds a hook at a chosen point, and Journal puts the status
 * changes of several threads in one order.
 */
#include "TmsTestSupport.h"

#include "TMS/TMSResult.h"
#include "TMS/tms.h"
#include "os/os.h"

#include <algorithm>
#include <thread>

namespace TmsTest {

namespace {

    class TmsEnvironment : public ::testing::Environment {
    public:
        void SetUp() override { ASSERT_EQ(tmsInitialize(), 0); }
        void TearDown() override { EXPECT_EQ(tmsFinalize(), 0); }
    };

    // Registered during static initialisation, before RUN_ALL_TESTS can start. GoogleTest owns the
    // environment, so nothing here may delete it.
    const auto* const g_Environment = ::testing::AddGlobalTestEnvironment(new TmsEnvironment);

} // namespace

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Tested before the clock, so the condition is evaluated at least once, even with a timeout of
    // 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The count is read once and lines whose getLine result is not 0 are left out, so positions here
// can differ from the logger's own indexes.
std::vector<std::string> logLines(TMS::AbstractThread& thread)
{
    std::vector<std::string> lines;
    TMS::ThreadLogger& logger = thread.getLogger();
    const uint32_t count = logger.getCount();
    for (uint32_t i = 0; i < count; ++i) {
        char line[TMS::ThreadLogger::kLineSize];
        if (logger.getLine(i, line, sizeof line) == 0)
            lines.emplace_back(line);
    }
    return lines;
}

int logIndexOf(TMS::AbstractThread& thread, const std::string& text)
{
    const std::vector<std::string> lines = logLines(thread);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::string::npos)
            return static_cast<int>(i);
    }
    return -1;
}

bool logContains(TMS::AbstractThread& thread, const std::string& text)
{
    return logIndexOf(thread, text) >= 0;
}

// Nothing sets m_Open back: one call frees every waiter, and later waits return at once.
void Gate::open()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Open = true;
    m_Changed.notify_all();
}

void Gate::wait()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Waiting = true;
    // The lock is released while waiting, so isWaiting can see the flag and open can get in. The
    // result is dropped: to the hook, a timeout looks like an opened gate.
    m_Changed.wait_for(lock, kGatePatience, [this] { return m_Open; });
    m_Waiting = false;
}

bool Gate::isWaiting() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Waiting;
}

void Journal::add(const std::string& entry)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Entries.push_back(entry);
}

std::vector<std::string> Journal::entries() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Entries;
}

int Journal::indexOf(const std::string& entry) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto it = std::find(m_Entries.begin(), m_Entries.end(), entry);
    return it == m_Entries.end() ? -1 : static_cast<int>(it - m_Entries.begin());
}

// ---- TestThread ---------------------------------------------------------------------------

TestThread::TestThread(uint32_t ringLength, Journal* journal)
    : TMS::AbstractThread(ringLength)
    , m_Journal(journal)
{
}

TestThread::~TestThread()
{
    // Released here, while the hooks still exist.
    if (getTaskId() != kNoId)
        release();
}

int32_t TestThread::init(const char* name, uint8_t startStage, uint32_t tickMs)
{
    return initialize(name, 0, startStage, 20000, 20000, 100, tickMs, TMS::AbstractMessage::emptyParameters());
}

// On false after the thread reached STOP, the code may still be queued and run later, so what it
// captures must outlive this call.
bool TestThread::runOnThread(std::function<void()> code)
{
    // User messages are taken from STOP on.
    if (!eventually([this] { return getStatus() >= STOP; }))
        return false;
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Queue.push_back(std::move(code));
        // m_Done counts finished code. On an idle thread with 4 done and nothing queued, the push
        // makes the size 1 and the ticket 5, which m_Done reaches when this code has returned.
        ticket = m_Done + m_Queue.size();
    }
    TMS::AbstractMessage message;
    message.prepare(TMS::AbstractMessage::KIND_USER, kRunId);
    if (sendMessageWithWaiting(message) != 0)
        return false;
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Ran.wait_for(lock, kPatience, [&] { return m_Done >= ticket; });
}

void TestThread::runQueued()
{
    for (;;) {
        std::function<void()> code;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Queue.empty())
                return;
            code = std::move(m_Queue.front());
            m_Queue.pop_front();
        }
        // Called without the lock, since the code may use accessors that take the same
        // non-recursive mutex.
        code();
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++m_Done;
        m_Ran.notify_all();
    }
}

std::vector<uint32_t> TestThread::userEvents() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_UserEvents;
}

std::vector<int32_t> TestThread::userMessageIds() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_MessageIds;
}

std::vector<std::pair<int32_t, uint32_t>> TestThread::timerCalls() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_TimerCalls;
}

int TestThread::systemInfoChanges() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_SystemInfoChanges;
}

int32_t TestThread::onInitialize(const TMS::ParameterMap& parameters)
{
    const int32_t result = TMS::AbstractThread::onInitialize(parameters);
    if (onInitializeHook)
        onInitializeHook();
    return result;
}

// The entry has the form status:name and is made before the hook and the base call, so the journal
// shows the order in which changes began.
int32_t TestThread::onChangeStatus(int32_t newState, const TMS::ParameterMap& parameters)
{
    if (m_Journal)
        m_Journal->add(std::string(statusName(newState)) + ":" + getName());
    if (onChangeStatusHook)
        onChangeStatusHook(newState);
    return TMS::AbstractThread::onChangeStatus(newState, parameters);
}

int32_t TestThread::onChangeSystemInfo()
{
    const int32_t result = TMS::AbstractThread::onChangeSystemInfo();
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_SystemInfoChanges;
    return result;
}

int32_t TestThread::onUserEvent(uint32_t bit)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_UserEvents.push_back(bit);
    return 0;
}

int32_t TestThread::onReceiveMessage(const TMS::AbstractMessage& message)
{
    // User messages of id kRunId only trigger the queue and reach neither the base class, the
    // record nor onMessageHook. Other messages are recorded whatever their kind.
    if (message.getKind() == TMS::AbstractMessage::KIND_USER && message.getId() == kRunId) {
        runQueued();
        return 0;
    }
    const int32_t result = TMS::AbstractThread::onReceiveMessage(message);
    {
        // The lock ends before the hook runs, so a hook can block at a Gate while the test still
        // reads the records.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_MessageIds.push_back(message.getId());
    }
    if (onMessageHook)
        onMessageHook(message);
    return result;
}

int32_t TestThread::onTimer(int32_t timerId, uint32_t count)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_TimerCalls.emplace_back(timerId, count);
    }
    if (onTimerHook)
        onTimerHook(timerId, count);
    return 0;
}

// ---- TestRoot -----------------------------------------------------------------------------

TestRoot::TestRoot(uint32_t ringLength, Journal* journal)
    : TMS::SystemThread(ringLength)
    , m_Journal(journal)
{
}

TestRoot::~TestRoot()
{
    if (getTaskId() != kNoId)
        release();
}

int32_t TestRoot::init(const char* name, uint32_t tickMs)
{
    return initialize(name, 0, 0, 20000, 20000, 100, tickMs, TMS::AbstractMessage::emptyParameters());
}

int TestRoot::systemInfoChanges() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_SystemInfoChanges;
}

// The hook runs after the base initialisation, whatever its result, and gets the root itself so
// that a test can add children from inside it.
int32_t TestRoot::onInitialize(const TMS::ParameterMap& parameters)
{
    const int32_t result = TMS::SystemThread::onInitialize(parameters);
    if (onInitializeHook)
        onInitializeHook(*this);
    return result;
}

int32_t TestRoot::onChangeStatus(int32_t newState, const TMS::ParameterMap& parameters)
{
    if (m_Journal)
        m_Journal->add(std::string(statusName(newState)) + ":" + getName());
    return TMS::SystemThread::onChangeStatus(newState, parameters);
}

int32_t TestRoot::onChangeSystemInfo()
{
    // Counted after the base call, so a test that sees the new count knows the base handling has
    // returned.
    const int32_t result = TMS::SystemThread::onChangeSystemInfo();
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_SystemInfoChanges;
    return result;
}

} // namespace TmsTest
