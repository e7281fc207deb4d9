#pragma once

#include "TMS/AbstractThread.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Named threads of the console core that record what reaches them, for tests whose code posts
// messages by thread name. The thread layer comes up in a suite set-up (after the program's
// environment brought up the operating-system layer).
namespace ConsoleThreadsTest {

// Starts the thread repository and its tick timer; stops them when it goes.
class ThreadLayer {
public:
    ThreadLayer();
    ~ThreadLayer();
    ThreadLayer(const ThreadLayer&) = delete;
    ThreadLayer& operator=(const ThreadLayer&) = delete;
};

// One received user message: its parameters as text ("CommandName" -> "Scene", numbers decimal).
using Message = std::map<std::string, std::string>;

// A started thread of a given name that keeps every user message it receives and can run code
// on itself; its own system information holds "EditorState".
class RecordingThread : public TMS::AbstractThread {
public:
    RecordingThread();
    ~RecordingThread() override;

    // Initialises the thread under that name and waits until it runs; the request to run
    // (start with parameters) stays available beside it.
    using TMS::AbstractThread::start;
    int32_t start(const char* name);
    void setEditorState(uint32_t state);
    // Runs the code on the thread and waits for it.
    bool runOnThread(std::function<void()> code);
    // Waits until at least that many messages arrived (at most 10 s) and a little longer for any
    // still on their way, then answers them all.
    std::vector<Message> messages(size_t atLeast = 0);
    void clear();

protected:
    int32_t onReceiveMessage(const TMS::AbstractMessage& message) override;

private:
    std::mutex m_Mutex;
    std::vector<Message> m_Messages;
    std::function<void()> m_Code;
    bool m_CodeDone = false;
};

} // namespace ConsoleThreadsTest
