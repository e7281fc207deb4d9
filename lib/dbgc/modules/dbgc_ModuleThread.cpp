/*
 * Runs the console's thread commands: threadModule compares argv[0] with the known words and
 * passes control to one helper, which prints help, lists the threads, prints part of a log or
 * clears it. Both log commands accept a name or a task id and resolve it through findThread.
 * Listing also changes state, because it stores a loop count in each thread as the baseline for
 * the next listing.
 */
#include "dbgc/modules/dbgc_ModuleThread.h"

#include "TMS/AbstractThread.h"
#include "TMS/ThreadRepository.h"

#include <cstdint>

namespace DBGC {

namespace {

    // Returned for a missing or unparsable argument, an empty log or an empty index range.
    constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
    constexpr const char* kStateNames[] = { "UNINITIALIZED", "OPENING", "STOP", "RUN", "PAUSE", "CLOSING", "CLOSED",
        "DESTROY" };

    // The range check keeps a state from indexing outside the eight names: 3 gives RUN, while -1
    // and 8 give UNKNOWN.
    const char* stateName(int32_t state)
    {
        return state >= 0 && state < 8 ? kStateNames[state] : "UNKNOWN";
    }

    // A single ASCII letter makes the argument a name, so "12" is taken as a task id, but "T12"
    // and even "0x12" are looked up by name.
    bool hasLetter(const char* text)
    {
        for (; *text != '\0'; ++text) {
            if ((*text >= 'A' && *text <= 'Z') || (*text >= 'a' && *text <= 'z'))
                return true;
        }
        return false;
    }

    // A name or task id that matches nothing gives the null thread.
    TMS::AbstractThread* findThread(const StringElement& argument)
    {
        if (hasLetter(argument.get()))
            return TMS::ThreadRepository::findThread(argument.get());
        const uint32_t taskId = argument.toUInt();
        // An id beyond 16 bits names no thread rather than another one.
        return taskId <= UINT16_MAX ? TMS::findThreadByTaskId(static_cast<uint16_t>(taskId)) : TMS::getNullThread();
    }

    int32_t printHelp(DebugConsole& console)
    {
        console.lock();
        console.printf("Thread Command help -----------------\n");
        console.printf(" (STA_IDX:start index, END_IDX:end index)\n");
        console.printf("help | ?                                                :help\n");
        console.printf("tlist                                                   :thread list\n");
        console.printf("tlog  {ThreadName|TaskID} [STA_IDX(dec)] [END_IDX(dec)] :thread log\n");
        console.printf("tlogc {ThreadName|TaskID}                               :thread log clear\n");
        console.printf("\n");
        console.unlock();
        return 0;
    }

    int32_t listThreads(DebugConsole& console)
    {
        // The list is copied before the console is locked, so the console is not held while the
        // copy is made.
        const std::vector<TMS::AbstractThread*> threads = TMS::copyThreadList();
        console.lock();
        console.printf("  [ ThreadName ] [TaskID] [LogSize] [ElapseCount] [Status]\n");
        for (TMS::AbstractThread* thread : threads) {
            // Read once, so the printed difference and the new baseline agree, and rounds made
            // during printing count in the next listing. With 1500 rounds now and a baseline of
            // 1200, the column shows 300.
            const uint32_t rounds = thread->getLoopRoundCount();
            const char* name = thread->getName();
            console.printf("  %-16s %4d        %2d     %10d   %-s\n", name != nullptr ? name : "",
                static_cast<int32_t>(thread->getTaskId()), static_cast<int32_t>(thread->getLogger().getCount()),
                static_cast<int32_t>(rounds - thread->getListedRoundCount()), stateName(thread->getStatus()));
            thread->setListedRoundCount(rounds);
        }
        console.unlock();
        return 0;
    }

    // Both indexes are inclusive. With 20 lines in the log, a start of 5 alone prints 5 to 19, a
    // start of 5 and an end of 8 print four lines, and a start of 25 fails, because the end is cut
    // to 19.
    int32_t printThreadLog(DebugConsole& console, int32_t argc, StringElement* argv)
    {
        if (argc < 2)
            return kFailure;
        uint32_t start = 0;
        if (argc >= 3 && argv[2].toUInt(10, start) != 0)
            return kFailure;
        uint32_t end = UINT32_MAX;
        if (argc == 4 && argv[3].toUInt(10, end) != 0)
            return kFailure;
        TMS::AbstractThread* thread = findThread(argv[1]);
        TMS::ThreadLogger& logger = thread->getLogger();
        const uint32_t count = logger.getCount();
        // Has to come before the end is clamped: with a count of 0, count - 1 would wrap to the
        // largest unsigned value.
        if (count == 0)
            return kFailure;
        if (end >= count)
            end = count - 1;
        if (end < start)
            return kFailure;
        char line[TMS::ThreadLogger::kLineSize];
        console.lock();
        console.printf("[THREAD:%s]\n", thread->getName());
        for (uint32_t i = start; i <= end; ++i) {
            // A line that cannot be fetched is skipped, and the others keep their own index as
            // number.
            if (logger.getLine(i, line, sizeof(line)) == 0)
                console.printf("%02u)%s", i, line);
        }
        console.unlock();
        return 0;
    }

    int32_t clearThreadLog(DebugConsole& console, int32_t argc, StringElement* argv)
    {
        if (argc < 2)
            return kFailure;
        TMS::AbstractThread* thread = findThread(argv[1]);
        console.printf("[THREAD:%s] logs clear\n", thread->getName());
        thread->getLogger().clear();
        return 0;
    }

} // namespace

int32_t threadModule(DebugConsole& console, int32_t argc, StringElement* argv)
{
    if (argc < 1)
        return kFailure;
    const StringElement& command = argv[0];
    if (command.equals("help") || command.equals("?"))
        return printHelp(console);
    if (command.equals("tlist"))
        return listThreads(console);
    if (command.equals("tlog"))
        return printThreadLog(console, argc, argv);
    if (command.equals("tlogc"))
        return clearThreadLog(console, argc, argv);
    // An unknown command word prints nothing and counts as success.
    return 0;
}

} // namespace DBGC
