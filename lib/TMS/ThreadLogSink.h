#pragma once

namespace TMS {

// Routes the base library's reports (K_DBGBRK, reportError) into the log of the thread that
// makes them. A line that a thread logger copies to the console through a report is already in
// a log: Suppress keeps it from being stored a second time.
class ThreadLogSink {
public:
    static void install();
    static void remove();

    // While one lives, reports of the calling OS thread do not reach the thread logs.
    class Suppress {
    public:
        Suppress();
        ~Suppress();
        Suppress(const Suppress&) = delete;
        Suppress& operator=(const Suppress&) = delete;

    private:
        bool m_WasSuppressed;
    };

private:
    static void store(const char* line);
};

} // namespace TMS
