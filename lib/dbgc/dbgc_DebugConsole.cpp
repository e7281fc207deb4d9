/*
 * Runs a line-based command console over a byte channel. The channel calls onConnect(), which
 * prints the banner and prompt, and onReceive(), which reads blocks and feeds them byte by byte to
 * editByte(). A line end passes the line to executeLine(), which handles the built-in words itself
 * and dispatches the rest to a module handler. Apart from the echo, output is formatted by
 * printf() into one member buffer and written to the channel. A handler may finalise the console,
 * so the channel pointer is tested again after a command.
 */
#include "dbgc/dbgc_DebugConsole.h"

#include "TMS/AbstractThread.h"
#include "TMS/ThreadRepository.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "dbgc/dbgc_ShiftJis.h"
#include "dbgc/dbgc_stdapi.h"
#include "klib/DataLogger.h"
#include "klib/Format.h"
#include "klib/Report.h"

#include <cstdarg>
#include <cstring>
#include <string>

namespace DBGC {

namespace {

    constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
    constexpr char kBackspace = 8;
    constexpr char kLineFeed = 10;
    constexpr char kCarriageReturn = 13;
    constexpr char kDelete = 127;
    constexpr const char* kMakerName = "KORVAN";

    bool isBlankOrTab(char c)
    {
        return c == ' ' || c == '\t';
    }

    bool isCommentStart(char c)
    {
        return c == '#' || c == ';' || c == ':';
    }

    // Read before the lock: the product settings may report, and a report takes the lock.
    struct Banner {
        std::string mixerType;
        std::string versions[3];  // program, boot loader, kernel
    };

    Banner readBanner()
    {
        ZEPHRA::ZephraProductInfo& product = ZEPHRA::ZephraProductInfo::getInstance();
        Banner banner;
        banner.mixerType = product.getMixerTypeName(ZEPHRA::ZephraProductInfo::kCurrentType);
        for (int32_t i = 0; i < 3; ++i)
            product.getVersionString(i, banner.versions[i]);
        return banner;
    }

    struct HelpLine {
        const char* command;
        const char* description;
    };
    constexpr HelpLine kCommonHelp[] = {
        { "?", "ヘルプを表示します" },
        { "moduleName", "そのサブモジュールへ移動します" },
        { "/moduleName ...", "絶対パスでコマンドを実行します" },
        { "..", "標準モジュールへ戻ります" },
        { "log", "デバッグ出力の制御" },
        { "logm", "デバッグ出力の一括制御" },
        { "; or : or #", "コメント（右側は実行しません）" },
    };

    // Splits the line in place: quotes toggle quoting and end an argument, blanks and tabs
    // outside quotes separate, empty arguments are skipped, an argument beginning with '#', ';'
    // or ':' ends the line. The argument count, or -1 once the 20th argument is reached.
    int32_t splitArguments(char* text, StringElement* argv)
    {
        int32_t argc = 0;
        bool quoted = false;
        bool inArgument = false;
        // The line: set "a b" 5 ; note gives three arguments, set, a b and 5: the blank inside the
        // quotes is kept, and the semicolon stops the scan. A comment character inside a word, as
        // in a#b, stays part of it.
        for (char* p = text; *p != '\0'; ++p) {
            if (*p == '"') {
                *p = '\0';
                quoted = !quoted;
                inArgument = false;
            } else if (!quoted && isBlankOrTab(*p)) {
                *p = '\0';
                inArgument = false;
            } else if (!inArgument) {
                if (isCommentStart(*p))
                    break;
                if (argc + 1 == DebugConsole::kArgumentLimit)
                    return -1;
                argv[argc++].set(p);
                inArgument = true;
            }
        }
        // argc is at most 19 here, so the closing null element fits into the caller's array of 21.
        argv[argc].set(nullptr);
        return argc;
    }

} // namespace

int32_t topModule(DebugConsole& console, int32_t argc, StringElement* argv)
{
    // argc is 0 when the module is called by absolute path without a command, as in "/name";
    // dispatch() then prints the failure.
    if (argc < 1)
        return kFailure;
    if (!argv[0].equals("help") && !argv[0].equals("?"))
        return 0;
    console.lock();
    console.printf("Top Command help -----------------\n");
    console.printf("%s\n", toShiftJis("＜共通コマンドヘルプ＞").constData());
    for (const HelpLine& line : kCommonHelp)
        console.printf("%-20s:%s\n", line.command, toShiftJis(line.description).constData());
    console.printf("\n");
    console.printf("%s\n", toShiftJis("＜モジュール一覧＞").constData());
    for (uint32_t i = 0; i < console.moduleCount(); ++i) {
        const ModuleEntry& entry = console.modules()[i];
        console.printf("%-12s%s\n", entry.name, toShiftJis(entry.description).constData());
    }
    console.printf("\n");
    console.unlock();
    return 0;
}

int32_t DebugConsole::initialize(
    IDebugConsoleCallback* owner, IDebugConsoleLowIO* channel, const ModuleEntry* modules, uint32_t moduleCount)
{
    if (m_channel != nullptr || channel == nullptr || modules == nullptr || moduleCount == 0)
        return kFailure;
    // Everything is set before open(), which receives this console as its user: a callback from
    // inside open() would need the channel to print and the module table for the prompt.
    m_owner = owner;
    m_channel = channel;
    m_modules = modules;
    m_moduleCount = moduleCount;
    if (channel->open(this) != 0) {
        reportErrorAt(__FILE__, __LINE__, "[E] DebugConsole::initialize - Cannot initialize 'Low-level I/O'!\n");
        // Detached again, so a later start works without a stop.
        m_channel = nullptr;
        return kFailure;
    }
    return 0;
}

int32_t DebugConsole::finalize()
{
    if (m_channel == nullptr)
        return kFailure;
    m_channel->close();
    m_channel = nullptr;
    m_currentModule = 0;
    resetLines();
    // Unedited bytes are dropped too, otherwise they would run into the first line after a restart
    // of the console.
    m_receivedCount = 0;
    m_receivedNext = 0;
    return 0;
}

void DebugConsole::resetLines()
{
    m_line[0] = '\0';
    m_lineLength = 0;
    m_lastLine[0] = '\0';
    m_lastLineLength = 0;
    m_output[0] = '\0';
}

int32_t DebugConsole::process()
{
    if (m_channel == nullptr)
        return kFailure;
    return m_channel->process() < 0 ? kFailure : 0;
}

int32_t DebugConsole::requestService(IDebugConsoleLowIO*)
{
    // Nothing is processed here; the owner is expected to call process() later on its own thread.
    if (m_owner != nullptr)
        m_owner->requestService(this);
    return 0;
}

int32_t DebugConsole::onConnect(IDebugConsoleLowIO*)
{
    // The warning about an overlong line is logged once per connection, so a new user can trigger
    // it again.
    m_cutReported = false;
    printBanner();
    printPrompt();
    return 0;
}

int32_t DebugConsole::onReceive(IDebugConsoleLowIO*)
{
    if (m_channel == nullptr)
        return kFailure;
    for (;;) {
        while (m_receivedNext < m_receivedCount) {
            // With an empty line and the block CR a b c, the CR prints a prompt and stops the
            // loop; m_receivedNext stays at 1, and the next call edits a b c before it reads
            // anything new.
            if (!editByte(m_received[m_receivedNext++]))
                return 0;
            if (m_channel == nullptr)  // a command finalised this console
                return 0;
        }
        m_receivedCount = 0;
        m_receivedNext = 0;
        uint32_t count = 0;
        if (m_channel->read(m_received, sizeof(m_received), &count) != 0 || count == 0)
            return 0;
        // The reported count is capped at the block size, so the loop above cannot index past
        // m_received.
        m_receivedCount = count > sizeof(m_received) ? sizeof(m_received) : count;
    }
}

void DebugConsole::echo(char byte)
{
    uint32_t count = 0;
    if (byte == kBackspace || byte == kDelete) {
        // On an empty line nothing is sent, so that the prompt is not erased.
        if (m_lineLength == 0)
            return;
        // Backspace alone usually just moves a terminal's cursor; the blank overwrites the
        // character and the second backspace returns to its place.
        const char erase[] = { kBackspace, ' ', kBackspace };
        m_channel->write(erase, sizeof(erase), &count);
    } else if (byte == kCarriageReturn) {
        m_channel->write("\r\n", 2, &count);
    } else {
        m_channel->write(&byte, 1, &count);
    }
    m_channel->lastError();
}

bool DebugConsole::editByte(char byte)
{
    // The echo comes before the edit because echo() needs the line length from before a deletion.
    echo(byte);
    if (byte == kCarriageReturn)
        byte = kLineFeed;
    // The test works for signed and unsigned char alike: byte 0x82 is -126 or 130, and both fall
    // outside the range. Such bytes are echoed but never enter the line.
    if (byte >= 32 && byte <= 126) {
        // The 80th character goes to index 79 and its terminator to index 80, the last element of
        // m_line.
        if (m_lineLength < kLineSize) {
            m_line[m_lineLength++] = byte;
            m_line[m_lineLength] = '\0';
        } else if (!m_cutReported) {
            m_cutReported = true;
            TMS::getCurrentThread()->log("[W] DebugConsole - input line longer than %u characters, the rest dropped\n",
                kLineSize);
        }
        return true;
    }
    if (byte == kBackspace || byte == kDelete) {
        if (m_lineLength > 0)
            m_line[--m_lineLength] = '\0';
        return true;
    }
    if (byte != kLineFeed)
        return true;
    if (m_lineLength == 0) {
        printPrompt();
        return false;
    }
    // The recalled line is not run yet. It becomes the current line, shown behind a new prompt,
    // and can be edited until the next Enter executes it; text and length are restored together so
    // that editing continues at its end.
    if (std::strcmp(m_line, "!!") == 0) {
        std::memcpy(m_line, m_lastLine, sizeof(m_line));
        m_lineLength = m_lastLineLength;
        printPrompt();
        printf("%s", m_line);
        return false;
    }
    std::memcpy(m_lastLine, m_line, sizeof(m_lastLine));
    m_lastLineLength = m_lineLength;
    executeLine();
    if (m_channel == nullptr)
        return false;
    printPrompt();
    m_line[0] = '\0';
    m_lineLength = 0;
    return true;
}

void DebugConsole::executeLine()
{
    char text[kLineSize + 1];
    // Works on a copy because splitArguments() writes terminators into the text, and a handler
    // that finalises the console clears m_line while its arguments are still in use.
    std::memcpy(text, m_line, sizeof(text));
    StringElement argv[kArgumentLimit + 1];
    const int32_t argc = splitArguments(text, argv);
    if (argc < 0) {
        printf("Error: too many parameters\n");
        return;
    }
    if (argc == 0)
        return;
    // The built-in words are tested first and hide a module command of the same name; "/name log"
    // still passes "log" to that module.
    if (argv[0].equals("..")) {
        m_currentModule = 0;
    } else if (argv[0].equals("restart")) {
        m_currentModule = 0;
        // This also clears the last line, which editByte() has just set to "restart", so a
        // following "!!" recalls an empty line.
        resetLines();
    } else if (argv[0].equals("log")) {
        printLog(argc);
    } else if (argv[0].get()[0] == '/') {
        // For "/name help" the handler gets argc 1 with "help" as argument 0, and the current
        // module does not change. A lone "/" does nothing.
        if (argv[0].get()[1] != '\0')
            dispatch(argv[0].get() + 1, argc - 1, argv + 1);
    } else {
        // A bare module name only switches the current module, and further words on the line are
        // ignored. Anything else goes to the current module as a whole.
        const int32_t module = findModule(argv[0].get());
        if (module >= 0)
            m_currentModule = static_cast<uint32_t>(module);
        else
            dispatch(m_modules[m_currentModule].name, argc, argv);
    }
}

int32_t DebugConsole::findModule(const char* name) const
{
    const StringElement wanted(name);
    for (uint32_t i = 0; i < m_moduleCount; ++i) {
        if (wanted.equals(m_modules[i].name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

void DebugConsole::dispatch(const char* moduleName, int32_t argc, StringElement* argv)
{
    const int32_t module = findModule(moduleName);
    if (module < 0) {
        printf("Error: command not found!\n");
        return;
    }
    const int32_t result = m_modules[module].handler(*this, argc, argv);
    // A result of 0x80000000 prints as -2147483648(0x80000000). If the handler finalised the
    // console, printf() finds no channel and writes nothing.
    if (result < 0)
        printf("Error: Module=%s, ResultCode=%d(0x%08X)\n", moduleName, result, static_cast<uint32_t>(result));
}

void DebugConsole::printLog(int32_t argc)
{
    if (argc > 1) {
        printf("Error: argument\n");
        return;
    }
    DataLogger& logger = DataLogger::getInstance();
    // The count is taken once, so records logged during the listing cannot prolong it. No line
    // feed is added below; a message has to bring its own.
    const uint32_t count = logger.getCount(DataLogger::kDebugLog);
    LogRecord record;
    for (uint32_t i = 0; i < count; ++i) {
        if (logger.getRecord(DataLogger::kDebugLog, i, record) == 0)
            printf("%04u) %s", i, record.message.c_str());
    }
}

void DebugConsole::printPrompt()
{
    printf("%s>", currentModuleName());
}

const char* DebugConsole::currentModuleName() const
{
    return m_modules != nullptr ? m_modules[m_currentModule].name : "";
}

void DebugConsole::printBanner()
{
    const Banner banner = readBanner();
    lock();
    printf("\n");
    printf("== %s %s Debug Monitor\n", kMakerName, banner.mixerType.c_str());
    printf("==\n");
    printf("== Boot Loader Version : %s\n", banner.versions[1].c_str());
    printf("== Kernel Version      : %s\n", banner.versions[2].c_str());
    printf("== Program Version     : %s\n", banner.versions[0].c_str());
    printf("==\n");
    printf("== [?]  Help Display\n");
    printf("\n");
    unlock();
}

int32_t DebugConsole::printf(const char* format, ...)
{
    if (m_channel == nullptr || format == nullptr)
        return kFailure;
    va_list args;
    va_start(args, format);
    uint32_t length = 0;
    const int32_t formatted = formatTextV(m_output, sizeof(m_output), &length, format, args);
    va_end(args);
    // On a formatter failure nothing is written. The arguments must not point into m_output, which
    // the formatting overwrites.
    if (formatted != 0)
        return formatted;
    return writeWhole(*m_channel, m_output, length);
}

int32_t DebugConsole::lock()
{
    return dbgc_lock();
}

int32_t DebugConsole::unlock()
{
    return dbgc_unlock();
}

} // namespace DBGC
