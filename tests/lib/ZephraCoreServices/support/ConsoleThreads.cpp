/*
 * Runs real console threads under test control and turns what they receive into plain text. The
 * test thread and the recording thread share the message list and the code to run, both guarded by
 * m_Mutex. Waiting is done by polling that state, so a hang ends in a failed wait and not in a
 * blocked test. A ThreadLayer must be up before a RecordingThread is started.
 */
#include "ConsoleThreads.h"

#include "TMS/AbstractMessage.h"
#include "TMS/SystemInfoDeclaration.h"
#include "TMS/SystemInfoLocalData.h"
#include "TMS/ThreadLogSink.h"
#include "TMS/ThreadRepository.h"
#include "klib/KVariant.h"

#include <chrono>
#include <thread>

namespace ConsoleThreadsTest {

namespace {

    // Sets apart the message that runs code: a user message with this id is never recorded.
    constexpr int32_t kRunId = 0x7FFF;
    const ::SystemInfoDeclaration kEditorState[] = {
        { "EditorState", 1, 0, ::SystemInfoDeclaration::TYPE_UNSIGNED, "0", "6", "0" },
    };

    // The unsigned case is cast so that large values do not print as negative: all bits set gives
    // 4294967295, not -1. A type without a case shows up as its number in angle brackets, so a
    // comparison fails visibly.
    std::string text(const KVariant& value)
    {
        switch (value.getType()) {
        case KVariant::TypeInt32:
            return std::to_string(value.getInteger());
        case KVariant::TypeUInt32:
            return std::to_string(static_cast<uint32_t>(value.getInteger()));
        case KVariant::TypeString:
            return value.getString();
        default:
            return "<" + std::to_string(value.getType()) + ">";
        }
    }

    // Calls the condition with no lock held, so a condition on shared members takes m_Mutex
    // itself. It lets go of it before each sleep, which leaves the recording thread free to make
    // progress.
    bool eventually(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 15000; ++i) { // at least 30 s: a bound only a hang reaches
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

} // namespace

ThreadLayer::ThreadLayer()
{
    TMS::ThreadLogSink::install();
    TMS::createThreadRepository();
}

// The repository goes first, so the log sink is still installed while it is destroyed.
ThreadLayer::~ThreadLayer()
{
    TMS::destroyThreadRepository();
    TMS::ThreadLogSink::remove();
}

RecordingThread::RecordingThread()
    : TMS::AbstractThread(5)
{
}

RecordingThread::~RecordingThread()
{
    // A thread that was never started has no task id and nothing to release. The release is done
    // here because the members used by onReceiveMessage are gone by the time the base destructor
    // runs.
    if (getTaskId() != kNoId)
        release();
}

// Answers the first non-zero result of its steps, or -1 if the thread does not reach the awaited
// status in time. EditorState is added here, so setEditorState is for after a successful start.
int32_t RecordingThread::start(const char* name)
{
    const int32_t result = initialize(name, 0, 0, 20000, 20000, 100, 0, TMS::AbstractMessage::emptyParameters());
    if (result != 0)
        return result;
    const int32_t added = getOwnSystemInfo().addItems(kEditorState, 1);
    if (added != 0)
        return added;
    return eventually([this] { return getStatus() >= STOP; }) ? 0 : -1;
}

void RecordingThread::setEditorState(uint32_t state)
{
    TMS::SystemInfoLocalData changes;
    changes.set("EditorState", 0, KVariant(state));
    applySystemInfo(changes);
}

// There is one slot for code, so calls must not overlap. Code and flag are set before the message
// is posted; a flag left true by an earlier run would end the wait at once.
bool RecordingThread::runOnThread(std::function<void()> code)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Code = std::move(code);
        m_CodeDone = false;
    }
    TMS::AbstractMessage message;
    message.prepare(TMS::AbstractMessage::KIND_USER, kRunId);
    if (sendMessageWithWaiting(message) != 0)
        return false;
    return eventually([this] {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_CodeDone;
    });
}

std::vector<Message> RecordingThread::messages(size_t atLeast)
{
    // A timeout is not reported: the caller just gets fewer messages than asked for. With atLeast
    // 0 this passes immediately.
    eventually([&] {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Messages.size() >= atLeast;
    });
    // Gives surplus messages time to arrive, so a test expecting two also notices a third.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Messages;
}

void RecordingThread::clear()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Messages.clear();
}

int32_t RecordingThread::onReceiveMessage(const TMS::AbstractMessage& message)
{
    // Other kinds go to the base class, which handles the thread's own messages.
    if (message.getKind() != TMS::AbstractMessage::KIND_USER)
        return TMS::AbstractThread::onReceiveMessage(message);
    if (message.getId() == kRunId) {
        std::function<void()> code;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Copied so that the code runs without the mutex held; it may then call clear or
            // messages, which lock the same non-recursive mutex.
            code = m_Code;
        }
        code();
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_CodeDone = true;
        return 0;
    }
    Message recorded;
    for (const auto& parameter : message.getParameters())
        recorded[parameter.first] = text(parameter.second);
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Messages.push_back(recorded);
    return 0;
}

} // namespace ConsoleThreadsTest
