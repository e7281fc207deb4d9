/*
 * Runs one typed recorder command against the host that the facade hands out. recPlayModule copies
 * the arguments into a message bag, fetches the host and puts console, host and bag into a
 * Context, which is what the handlers receive. runCommand then walks kCommands for a row whose
 * word and argument count fit and calls its handler. Many handlers pass one request to the host
 * and print a line when the result is negative; others read values from the host's RecPlayData or
 * raise warnings without touching the host. On the way out negative results pass unchanged and
 * everything else becomes 0.
 */
#include "dbgc/modules/dbgc_ModuleRecPlay.h"

#include "dbgc/dbgc_ShiftJis.h"
#include "dbgc/modules/dbgc_ModuleSupport.h"

#include "RecPlay/Core/RecPlayCommands.h"
#include "RecPlay/Core/RecPlayData.h"
#include "RecPlay/Core/RecPlayHost.h"
#include "RecPlay/Core/ZephraRecPlayFacade.h"
#include "TMS/AbstractMessage.h"
#include "klib/KVariant.h"
#include "klib/Report.h"
#include "klib/VersionWord.h"
#include "wmsg/ShowWarning.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace DBGC {

namespace {

    // Only the sign bit is set, so it is negative, and the checks in this code test for below zero
    // rather than for this exact value.
    constexpr int32_t kFailure = kModuleFailure;
    constexpr int32_t kBagId = 0xffff;
    // Upper limit for stored arguments, command word included. The handlers read no index above 2,
    // so a command that needs a fifth argument has to raise this first.
    constexpr int32_t kBagArguments = 4;
    // 63 is 0x3F, the six lowest bits, so one clear request names six flags at once. A flag above
    // bit 5 would need a wider mask.
    constexpr uint32_t kAllFailureFlags = 63;
    constexpr uint8_t kModeDiag = 4;
    constexpr uint8_t kModeIdle = 0;
    // The result count is a uint8_t, at most 255, so an array of 256 covers any index the print
    // loop can reach.
    constexpr uint32_t kMeasureCapacity = 256;

    // The arguments as the recorder commands read them: the first four as numbers and texts.
    class ArgumentBag {
    public:
        // Stores every kept argument twice, as a number and as a text, because it does not know
        // which form the command will want. Results are joined with OR: once one of them is
        // negative the sign bit stays set, so the loop stops and the caller sees a negative
        // result.
        int32_t pack(int32_t argc, StringElement* argv)
        {
            int32_t result = m_bag.prepare(TMS::AbstractMessage::KIND_USER, kBagId);
            result |= m_bag.setIntParameter("argc", argc);
            for (int32_t k = 0; k < argc && k < kBagArguments && result >= 0; ++k) {
                // Declared inside the loop so that it starts at 0 for each argument. The result of
                // toUInt is not checked, since words such as "play" pass through here as well and
                // must not make the packing fail.
                uint32_t number = 0;
                argv[k].toUInt(10, number);
                result |= m_bag.setUIntParameter(numberName(k).c_str(), number);
                result |= m_bag.setStringParameter(textName(k).c_str(), argv[k].get());
            }
            // The full count is kept, not the number stored: with six arguments count() gives 6
            // while only indexes 0 to 3 have entries. Exact-count commands depend on this to
            // refuse surplus arguments.
            m_count = argc;
            return result;
        }
        int32_t count() const { return m_count; }
        // A missing text comes back as an empty string instead of null, so handlers can hand the
        // result straight to strcmp and strlen.
        const char* text(int32_t k) const
        {
            const char* value = m_bag.getParameter(textName(k).c_str()).getString();
            return value != nullptr ? value : "";
        }
        // The bag gives a signed integer back; the cast restores the unsigned value that pack
        // stored.
        uint32_t number(int32_t k) const
        {
            return static_cast<uint32_t>(m_bag.getParameter(numberName(k).c_str()).getInteger());
        }

    private:
        // Index 1 gives "argv1" for the number and "argv1_str" for the text. Both pack and the
        // readers build their keys here, so a change of the pattern stays consistent.
        static std::string numberName(int32_t k) { return "argv" + std::to_string(k); }
        static std::string textName(int32_t k) { return numberName(k) + "_str"; }

        TMS::AbstractMessage m_bag;
        int32_t m_count = 0;
    };

    // Holds references only. It is built on the stack of recPlayModule and is valid for that one
    // call, so a handler must not keep it for later work.
    struct Context {
        DebugConsole& console;
        RecPlay::ExclusiveRecPlayHost& host;
        const ArgumentBag& bag;
    };

    // The request's result; its failure line when it fails.
    int32_t reported(Context& c, int32_t result, const char* failureLine)
    {
        // The line is printed through "%s", so a percent sign in it is harmless. Handlers that
        // want a name or number in their message print it themselves instead of coming here. The
        // result goes back unchanged.
        if (result < 0)
            c.console.printf("%s", failureLine);
        return result;
    }

    // Local wall-clock time in the recorder's date layout, used for new directories and
    // recordings.
    RecPlay::DateTimeBlock now()
    {
        const std::time_t seconds = std::time(nullptr);
        // The caller-supplied buffer is what makes localtime_r independent of the static storage
        // that localtime shares between threads.
        std::tm local {};
        localtime_r(&seconds, &local);
        RecPlay::DateTimeBlock date {};
        // The C library counts years from 1900 and months from 0, so March 2024 arrives as 124 and
        // 2 and leaves as 2024 and 3. Days, hours, minutes and seconds need no shift.
        date.year = static_cast<uint16_t>(local.tm_year + 1900);
        date.month = static_cast<uint8_t>(local.tm_mon + 1);
        date.day = static_cast<uint8_t>(local.tm_mday);
        date.hour = static_cast<uint8_t>(local.tm_hour);
        date.minute = static_cast<uint8_t>(local.tm_min);
        date.second = static_cast<uint8_t>(local.tm_sec);
        return date;
    }

    // Common base of both recording commands: two channels at 48000, with the code from the
    // caller. The empty braces zero the remaining fields, so a caller only sets what differs, as
    // recordMp3 does with value.
    RecPlay::RecordFormatBlock recordFormat(uint8_t code)
    {
        RecPlay::RecordFormatBlock format {};
        format.channels = 2;
        format.sampleRate = 48000;
        format.code = code;
        return format;
    }

    int32_t play(Context& c)
    {
        // A bare "play" passes a null name, which the help text lists as starting a paused file.
        // With a name given, that text is passed on as typed.
        const char* name = c.bag.count() >= 2 ? c.bag.text(1) : nullptr;
        // Without a third argument the flag is 1. Otherwise any nonzero number is reduced to 1, so
        // "play x 5" equals "play x 1", and only a number of 0 clears it.
        const uint8_t flag = c.bag.count() >= 3 ? (c.bag.number(2) != 0 ? 1 : 0) : 1;
        return reported(c, c.host.requestPlay(name, flag), "[dbg] requestPlay failed\n");
    }

    int32_t setPosition(Context& c)
    {
        // 65535 is the largest position that gets through. Without the range check below, 65536
        // would be narrowed to 0 and jump to the start.
        const uint32_t position = c.bag.number(1);
        // The recorder takes 16 bits: a larger position is refused, not cut.
        const int32_t result
            = position <= UINT16_MAX ? c.host.requestSetPlayPosition(static_cast<uint16_t>(position)) : kFailure;
        // Covers both cases, the refusal here and a negative answer from the host, and prints the
        // position as typed so that a value out of range can be recognised.
        if (result < 0)
            c.console.printf("[dbg] requestSetPlayPosition %u failed\n", position);
        return result;
    }

    // Takes no arguments: file name, format and empty tags are fixed, and only the date changes
    // from call to call.
    int32_t recordPcm(Context& c)
    {
        const RecPlay::RecordFormatBlock format = recordFormat(24);
        const RecPlay::RecordTags tags;
        const RecPlay::DateTimeBlock date = now();
        return reported(c, c.host.requestRecPcm("a.wav", &format, &tags, &date), "[dbg] requestRecPcm failed\n");
    }

    int32_t recordMp3(Context& c)
    {
        RecPlay::RecordFormatBlock format = recordFormat(0);
        format.value = 14;
        RecPlay::RecordTags tags;
        // The source literals are converted to Shift-JIS before they go into the tags and the file
        // name, so the recorder gets those bytes and not the encoding of this source.
        tags.artist = toShiftJis("アーティスト").toStdString();
        tags.title = toShiftJis("曲").toStdString();
        // Kept in a named string because c_str() below points into it; the bytes have to stay
        // alive until the request returns.
        const std::string name = toShiftJis("デバッグ.mp3").toStdString();
        const RecPlay::DateTimeBlock date = now();
        return reported(c, c.host.requestRecMp3(name.c_str(), &format, &tags, &date), "[dbg] requestRecMp3 failed\n");
    }

    // Shared by get_pcm_info and get_mp3_info; pcm selects the request, and the file name is the
    // second word of the command.
    int32_t fileMetaData(Context& c, bool pcm)
    {
        const char* name = c.bag.text(1);
        const int32_t result = pcm ? c.host.requestGetPcmMetaData(name) : c.host.requestGetMp3MetaData(name);
        if (result < 0)
            c.console.printf("[dbg] requestGetPcmMetaData %s failed\n", name);
        return result;
    }

    int32_t changeDirectory(Context& c)
    {
        const char* name = c.bag.text(1);
        const int32_t result = c.host.requestChangeCurrentDirectory(name);
        if (result < 0)
            c.console.printf("[dbg] requestChangeCurrentDirectory %s failed\n", name);
        return result;
    }

    int32_t sendToiOS(Context& c)
    {
        const char* text = c.bag.text(1);
        // The bytes go out without the terminating zero: "abc" is sent with length 3. The cast
        // only changes the pointer type, not the data.
        return reported(c,
            c.host.requestSendToiOS(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text))),
            "[dbg] requestSendToiOS failed\n");
    }

    int32_t setVolumeName(Context& c)
    {
        const char* name = c.bag.text(1);
        // This handler prints on success as well, so it cannot use reported, which is silent
        // unless the result is negative.
        const int32_t result = c.host.requestSetUsbStrageVolumeName(name);
        if (result < 0)
            c.console.printf("[dbg] requestSetUsbStrageVolumeName failed\n");
        else
            c.console.printf("[dbg] requestSetUsbStrageVolumeName success: %s\n", name);
        return result;
    }

    // Reads the versions from the host's RecPlayData and sends no request itself; get_firm_version
    // is the command that asks for them.
    int32_t printVersions(Context& c)
    {
        RecPlay::RecPlayData* data = c.host.getRecPlayData();
        uint32_t boot = 0;
        uint32_t program = 0;
        // The null test has to stand first, since the short circuit is what keeps
        // getFirmwareVersion from being called through a null pointer. Both failures share one
        // message.
        if (data == nullptr || data->getFirmwareVersion(&boot, &program) < 0) {
            c.console.printf("[dbg] getFirmwareVersion failed\n");
            return kFailure;
        }
        char bootText[16];
        char programText[16];
        formatVersionWord(bootText, sizeof bootText, boot);
        formatVersionWord(programText, sizeof programText, program);
        c.console.printf("\n");
        c.console.printf("Boot : %s\n", bootText);
        c.console.printf("Prog : %s\n", programText);
        return 0;
    }

    int32_t printFailureFlags(Context& c)
    {
        RecPlay::RecPlayData* data = c.host.getRecPlayData();
        if (data == nullptr)
            return kFailure;
        c.console.printf("[dbg] getFailureFlag 0x%X\n", static_cast<uint32_t>(data->getFailureFlag()));
        return kFailure;
    }

    // Prints the flag word after a successful clear so that the user sees what the data object
    // holds at that moment. A missing data object only drops this line; the result remains that of
    // the clear request.
    int32_t clearFailureFlags(Context& c)
    {
        const int32_t result
            = reported(c, c.host.clearFailureFlag(kAllFailureFlags), "[dbg] clearFailureFlag failed\n");
        RecPlay::RecPlayData* data = c.host.getRecPlayData();
        if (result >= 0 && data != nullptr)
            c.console.printf("[dbg] getFailureFlag 0x%X\n", static_cast<uint32_t>(data->getFailureFlag()));
        return result;
    }

    int32_t setMode(Context& c)
    {
        const char* word = c.bag.text(1);
        // Starts as idle, so the word "idle" needs no assignment. The second comparison is only
        // there to turn away unknown words, which return before the host is asked and without a
        // message.
        uint8_t mode = kModeIdle;
        if (std::strcmp(word, "diag") == 0)
            mode = kModeDiag;
        else if (std::strcmp(word, "idle") != 0)
            return kFailure;
        return reported(c, c.host.requestChangeMode(mode), "[dbg] requestChangeMode failed\n");
    }

    int32_t updateProgress(Context&, const ArgumentBag& bag)
    {
        const uint32_t percent = bag.number(1);
        // Limited to 100 while still unsigned, then converted: 37 stays 37 and 250 becomes 100.
        // Since the comparison is unsigned, no lower bound is needed.
        const KVariant argument(static_cast<int32_t>(percent > 100 ? 100 : percent));
        showWarningWithArgs("WMID_RECORDER_UPDATE_PROGRESS", &argument);
        return kFailure;
    }

    // The messages for one kind of counter, chosen together so that they cannot be mixed. line is
    // used as a printf format and must keep exactly three %d fields.
    struct StatsWords {
        const char* requestFailed;
        const char* readFailed;
        const char* line;
    };

    int32_t debugStats(Context& c)
    {
        // "dbg_get" takes two words, overrun or underrun. The first is remembered as a flag that
        // later picks the texts, the request and the reading method, so the three choices always
        // agree.
        const bool overrun = std::strcmp(c.bag.text(1), "overrun") == 0;
        if (!overrun && std::strcmp(c.bag.text(1), "underrun") != 0) {
            c.console.printf("[dbg] invalid parameter\n");
            return kFailure;
        }
        const StatsWords words = overrun
            ? StatsWords { "[dbg] requestDebugGetOverrunStats failed\n", "[dbg] getOverrunStats failed\n",
                  "[dbg] overrun stats : %d - %d - %d\n" }
            : StatsWords { "[dbg] requestDebugGetUnderrunStats failed\n", "[dbg] getUnderrunStats failed\n",
                  "[dbg] underrun stats : %d - %d - %d\n" };
        const int32_t requested
            = overrun ? c.host.requestDebugGetOverrunStats() : c.host.requestDebugGetUnderrunStats();
        // The request goes first and the counters are read only when it was accepted. A refused
        // request returns its own result and leaves the data object alone.
        if (requested < 0) {
            c.console.printf("%s", words.requestFailed);
            return requested;
        }
        RecPlay::RecPlayData* data = c.host.getRecPlayData();
        uint32_t counters[3] = {};
        const int32_t read = data == nullptr
            ? kFailure
            : (overrun ? data->getOverrunStats(counters) : data->getUnderrunStats(counters));
        if (read < 0) {
            c.console.printf("%s", words.readFailed);
            return read;
        }
        // The casts match the %d fields of the format. A counter above 2147483647 would therefore
        // show as a negative number.
        c.console.printf(words.line, static_cast<int32_t>(counters[0]), static_cast<int32_t>(counters[1]),
            static_cast<int32_t>(counters[2]));
        return read;
    }

    int32_t measureControl(Context& c)
    {
        const char* control = c.bag.text(1);
        const char* target = c.bag.text(2);
        const bool start = std::strcmp(control, "start") == 0;
        const bool stop = std::strcmp(control, "stop") == 0;
        const bool write = std::strcmp(target, "wr") == 0;
        const bool read = std::strcmp(target, "rd") == 0;
        // Both words must be recognised before anything is sent. "start xx" fails on the target
        // and "go wr" on the control word, with the same message.
        if (!(start || stop) || !(write || read)) {
            c.console.printf("[dbg] invalid debug command\n");
            return kFailure;
        }
        // The host takes the target as a number: wr is 0 and rd is 1. After the check above, not
        // writing can only mean reading.
        const uint8_t which = write ? 0 : 1;
        if (start)
            return reported(c, c.host.requestDebugStartMeasure(which), "[dbg] requestDebugStartMeasure failed\n");
        return reported(c, c.host.requestDebugStopMeasure(which), "[dbg] requestDebugStopMeasure failed\n");
    }

    // The two-word form of dbg_measure. Any second word other than "show" is refused without a
    // message.
    int32_t measureResult(Context& c)
    {
        if (std::strcmp(c.bag.text(1), "show") != 0)
            return kFailure;
        RecPlay::RecPlayData* data = c.host.getRecPlayData();
        uint8_t target = 0;
        uint8_t count = 0;
        uint32_t values[kMeasureCapacity] = {};
        if (data == nullptr || data->getMeasureResult(&target, &count, values) < 0) {
            c.console.printf("[dbg] requestDebugGetMeasureResult failed\n");
            return kFailure;
        }
        // Held from the heading to the line break because the line is built by many printf calls;
        // without it, output from another thread that takes the lock could land between the
        // values.
        c.console.lock();
        c.console.printf("[dbg] measure result [%d:%d] : ", target, count);
        for (uint32_t i = 0; i < count; ++i)
            c.console.printf("0x%08X ", values[i]);
        c.console.printf("\n");
        c.console.unlock();
        return 0;
    }

    int32_t debugBreak(Context&)
    {
        K_DBGBRK();
        return kFailure;
    }

    int32_t flushOutput(Context&)
    {
        // Acts on the process's standard streams, pushing out text still buffered there. It
        // neither uses the console nor the host.
        std::fflush(stdout);
        std::fflush(stderr);
        return kFailure;
    }

    // Printed in order, one element after another, and not derived from kCommands, so a new
    // command needs an entry in both tables. The userflag text has no line break of its own; the
    // "\n" element after it ends that line instead of adding an empty one.
    const char* const kHelp[] = { "format xxx          : \n", "set_volume_name xxx : \n", "get_volume_name     : \n",
        "get_storage_info    : \n", "\n", "ls|get_file_list    : \n", "mkdir XXX           : XXX = long_file_name\n",
        "rm xxx              : xxx = short_file_name\n", "rmdir xxx           : xxx = short_name\n",
        "rename XXX YYY      : XXX, YYY = long file name\n", "rename_dir XXX YYY  : XXX, YYY = long file name\n", "\n",
        "play xxx 0|1        : xxx = short_file_name, 0|1=playFlag\n", "play                : start pause file\n",
        "pause               : \n", "stop                : \n", "pos xxx             : xxx = msec\n",
        "rec                 : \n", "recmp3              : \n", "userflag xxx flag   : xxx = short_name, flag=uint32_t",
        "\n", "get_pcm_info xxx    : xxx = short_file_name\n", "get_mp3_info xxx    : xxx = short_file_name\n", "\n",
        "cd|set_dir xxx      : xxx = short_file_name\n", "\n", "to_ios xxx          : xxx = send_data\n", "\n",
        "version             : (print version)\n", "get_firm_version    : (send get_request)\n",
        "get_max_packet_len  : \n", "set_mode (mode)     : mode: diag | idle\n", "get_mfi_version     : \n",
        "set_vbus (onoff)    : onoff: 0 | 1\n", "get_failure_flag    : \n", "clear_failure_flag  : \n", "\n",
        "firmupdate          : \n", "msg_update_start    : \n", "msg_update (per)    : per = 0-100\n",
        "msg_update_finish   : \n", "dbg_get (cnt)       : cnt : overrun | underrun\n",
        "dbg_measure (cntl) (target) :  cntl: start | stop, target: wr | rd\n", "dbg_measure show    : \n", "\n",
        "dbgbrk|debug_break  : K_DBGBRK()\n", "flush|fflush        : fflush() stdout,stderr\n",
        "help | ?            : This help\n", "\n" };

    int32_t printHelp(Context& c)
    {
        for (const char* line : kHelp)
            c.console.printf("%s", line);
        return 0;
    }

    // One accepted form of a command. When exact is not 0, only that count is compared and minimum
    // plays no part.
    struct Command {
        const char* word;
        int32_t minimum; // arguments with the command word
        int32_t exact; // 0: any count from the minimum on
        int32_t (*run)(Context& c);
    };

    // Searched from top to bottom. Aliases such as ls and get_file_list are separate rows with the
    // same action, and a word may appear twice if its exact counts differ, as dbg_measure does
    // with 3 and 2. The lambdas capture nothing, which is what lets them convert to the plain
    // function pointer in Command.
    const Command kCommands[] = {
        { "help", 1, 0, &printHelp },
        { "?", 1, 0, &printHelp },
        { "format", 2, 0,
            [](Context& c) {
                return reported(
                    c, c.host.requestFormatUsbStrage(c.bag.text(1)), "[dbg] requestFormatUsbStrage failed\n");
            } },
        { "set_volume_name", 2, 0, &setVolumeName },
        { "get_volume_name", 1, 0, [](Context& c) { return c.host.requestGetVolumeName(); } },
        { "get_storage_info", 1, 0, [](Context& c) { return c.host.requestGetStorageInfo(); } },
        { "get_file_list", 1, 0,
            [](Context& c) { return reported(c, c.host.requestGetFileList(), "[dbg] requestGetFileList failed\n"); } },
        { "ls", 1, 0,
            [](Context& c) { return reported(c, c.host.requestGetFileList(), "[dbg] requestGetFileList failed\n"); } },
        { "mkdir", 2, 0,
            [](Context& c) {
                // A named object because the request takes its address, which must remain valid
                // during the call.
                const RecPlay::DateTimeBlock date = now();
                return c.host.requestMakeDirectory(c.bag.text(1), &date);
            } },
        { "rm", 2, 0, [](Context& c) { return c.host.requestDeleteFile(c.bag.text(1)); } },
        { "rmdir", 2, 0, [](Context& c) { return c.host.requestDeleteDirectory(c.bag.text(1)); } },
        { "rename", 3, 0, [](Context& c) { return c.host.requestRenameFile(c.bag.text(1), c.bag.text(2)); } },
        { "rename_dir", 3, 0, [](Context& c) { return c.host.requestRenameDirectory(c.bag.text(1), c.bag.text(2)); } },
        { "play", 1, 0, &play },
        { "pause", 1, 0, [](Context& c) { return reported(c, c.host.requestPause(), "[dbg] requestPause failed\n"); } },
        { "stop", 1, 0, [](Context& c) { return reported(c, c.host.requestStop(0), "[dbg] requestStop failed\n"); } },
        { "pos", 2, 0, &setPosition },
        { "rec", 1, 0, &recordPcm },
        { "recmp3", 1, 0, &recordMp3 },
        { "userflag", 3, 0,
            [](Context& c) {
                return reported(c, c.host.setUserFlag(c.bag.text(1), c.bag.number(2)), "[dbg] setUserFlag failed\n");
            } },
        { "get_pcm_info", 2, 0, [](Context& c) { return fileMetaData(c, true); } },
        { "get_mp3_info", 2, 0, [](Context& c) { return fileMetaData(c, false); } },
        { "cd", 2, 0, &changeDirectory },
        { "set_dir", 2, 0, &changeDirectory },
        { "to_ios", 2, 0, &sendToiOS },
        { "version", 1, 0, &printVersions },
        { "get_firm_version", 1, 0,
            [](Context& c) {
                return reported(c, c.host.requestGetFirmwareVersion(), "[dbg] requestGetFirmwareVersion failed\n");
            } },
        { "get_max_packet_len", 1, 0,
            [](Context& c) {
                return reported(c, c.host.requestGetMaxPacketLen(), "[dbg] requestGetMaxPacketLen failed\n");
            } },
        { "set_mode", 2, 0, &setMode },
        { "get_mfi_version", 1, 0,
            [](Context& c) {
                return reported(c, c.host.requestGetMfiVersion(), "[dbg] requestGetMfiVersion failed\n");
            } },
        { "set_vbus", 2, 0,
            [](Context& c) {
                // Any nonzero number switches on: 0 gives 0, while 1 and 7 both give 1.
                return reported(
                    c, c.host.requestSetVBUS(c.bag.number(1) != 0 ? 1 : 0), "[dbg] requestSetVBUS failed\n");
            } },
        { "get_failure_flag", 1, 0, &printFailureFlags },
        { "clear_failure_flag", 1, 0, &clearFailureFlags },
        { "firmupdate", 1, 0,
            [](Context& c) {
                return reported(c, c.host.requestFirmwareUpdate(0, 0), "[dbg] requestFirmwareUpdate failed\n");
            } },
        { "msg_update_start", 1, 0,
            [](Context&) {
                showWarning("WMID_RECORDER_UPDATE_START");
                return kFailure;
            } },
        { "msg_update", 2, 0, [](Context& c) { return updateProgress(c, c.bag); } },
        { "msg_update_finish", 1, 0,
            [](Context&) {
                showWarning("WMID_RECORDER_UPDATE_FINISH");
                return kFailure;
            } },
        { "dbg_get", 2, 2, &debugStats },
        { "dbg_measure", 3, 3, &measureControl },
        { "dbg_measure", 2, 2, &measureResult },
        { "dbgbrk", 1, 0, &debugBreak },
        { "debug_break", 1, 0, &debugBreak },
        { "flush", 1, 0, &flushOutput },
        { "fflush", 1, 0, &flushOutput },
    };

    // Exact case. A known word with too few arguments: nothing, refused; with a count its form
    // does not take: unknown.
    int32_t runCommand(Context& c)
    {
        // For "dbg_measure show" the count is 2: the first dbg_measure row wants 3 and is skipped,
        // the second wants 2 and runs. "rm" alone has count 1 against a minimum of 2 and ends
        // silently, while "dbg_get" alone never sets known and prints the unknown-command line.
        const char* word = c.bag.text(0);
        bool known = false;
        for (const Command& command : kCommands) {
            if (std::strcmp(command.word, word) != 0)
                continue;
            if (command.exact != 0) {
                if (c.bag.count() == command.exact)
                    return command.run(c);
                // Goes on without setting known, so that a later row with the same word and
                // another count still gets its chance.
                continue;
            }
            known = true;
            if (c.bag.count() >= command.minimum)
                return command.run(c);
        }
        if (!known)
            c.console.printf("[dbg] unknown command\n");
        return kFailure;
    }

} // namespace

int32_t recPlayModule(DebugConsole& console, int32_t argc, StringElement* argv)
{
    // Index 0 is the command word, so at least one argument must exist before the bag is searched
    // for it.
    if (argc < 1)
        return kFailure;
    ArgumentBag bag;
    const int32_t packed = bag.pack(argc, argv);
    // A partly filled bag is never used: its gaps would read as empty texts and be sent to the
    // host as if typed.
    if (packed < 0)
        return packed;
    RecPlay::ExclusiveRecPlayHost* host = ZEPHRA::ZephraRecPlayFacade().getHost();
    if (host == nullptr)
        return kFailure;
    Context context { console, *host, bag };
    const int32_t result = runCommand(context);
    // Handlers may return positive values from the host. The caller only gets a negative failure
    // or 0.
    return result < 0 ? result : 0;
}

} // namespace DBGC
