/*
 * Turns the commands of four console modules into messages or requests for other parts of the
 * system. The handlers answer help words themselves. Three of them pack any other command word
 * with up to three parameters into a user message and send it by thread name, without checking
 * that the receiver knows the word; they differ in how they treat a full receiver, absent
 * parameters and error codes. initializeModule instead matches the words here and calls the
 * request that belongs to them.
 */
#include "dbgc/modules/dbgc_ModuleForward.h"

#include "dbgc/modules/dbgc_ModuleSupport.h"

#include "TMS/AbstractMessage.h"
#include "TMS/TMSResult.h"
#include "ZephraCoreServices/ZephraCoreRequests.h"
#include "os/os.h"

namespace DBGC {

namespace {

    constexpr int32_t kFailure = kModuleFailure;
    constexpr int32_t kDspMessageId = 0x68838000;
    constexpr int32_t kHuiMessageId = 0x20000000;
    constexpr int32_t kSlotMessageId = 0x53434442; // "SCDB"
    constexpr int32_t kDspTries = 3;
    constexpr uint32_t kDspRetryMs = 100;
    const char* const kParameterNames[] = { "Parameter1", "Parameter2", "Parameter3" };

    // The text is passed as an argument to "%s", so a percent sign in it is printed as it stands
    // and not read as a format.
    void printLines(DebugConsole& console, const char* const* lines, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            console.printf("%s", lines[i]);
    }

    // The command word and the parameters given (at most three); absent ones as "" when asked.
    int32_t buildMessage(TMS::AbstractMessage& message, int32_t id, int32_t argc, StringElement* argv, bool fillAbsent)
    {
        // The results are joined with OR, so a negative code from one step keeps the total
        // negative while the later steps still run. Two different codes can merge into a third
        // value, which is why callers test for below 0 and do not compare with a certain code.
        int32_t result = message.prepare(TMS::AbstractMessage::KIND_USER, id);
        result |= message.setStringParameter("CommandName", argv[0].get());
        // argv[0] is the command word, so parameter i comes from argv[i + 1]. With argc 3,
        // Parameter1 and Parameter2 come from argv[1] and argv[2], and Parameter3 is left out or
        // set to "" as fillAbsent says. Arguments from argv[4] on are not sent.
        for (int32_t i = 0; i < 3; ++i) {
            if (i + 1 < argc)
                result |= message.setStringParameter(kParameterNames[i], argv[i + 1].get());
            else if (fillAbsent)
                result |= message.setStringParameter(kParameterNames[i], "");
        }
        return result;
    }

    // This list only informs. dspModule sends whatever word it gets, apart from the help words, so
    // a line added here does not add a command and a word missing here is still sent.
    const char* const kDspHelp[] = { "help | ?       : This help\n", "mtrig          : MUTE ON => MUTE OFF automatic\n",
        "ha_min         : All HA - 6dB\n", "ha_max         : All HA +66dB\n",
        "clk_44         : Master Clock => INT44.1kHz\n", "clk_48         : Master Clock => INT48.0kHz\n",
        "clk_sl         : Master Clock => SLOT\n", "pll            : Check PLL Lock/Unlock Detection\n",
        "dump_pllpt     : Dump PLLPT all regsiter value\n", "pic1           : (SRC On)\n",
        "pic2           : (SRC Bypass)\n", "cpld_mute_on   : Mute on\n", "cpld_mute_off  : Mute off\n",
        "dsp_spi        : DSP SPI communication error log check\n",
        "dsp_port       : ERR_COM and HALT_COM force activate\n", "dsp_sdram      : DSP SDRAM R/W Check\n",
        "dsp_i2c        : DSP <-> HACPU  I2C Communication\n", "dsp_load(ld)   : Get DSP1-5 load\n",
        "prm            : Get DSP1-5 prm Info\n", "test_comm_load : Test SPI Communication load\n",
        "fx0            : Test fx type change to 0\n", "fx1            : Test fx type change to 1\n",
        "haad12_min     : Audio bypass INPUT 1-16 -> OMNI 1-16, HA - 6dB\n",
        "haad34_min     : Audio bypass INPUT17-32 -> OMNI 1-16, HA - 6dB\n",
        "haad12_max     : Audio bypass INPUT 1-16 -> OMNI 1-16, HA +66dB\n",
        "haad34_max     : Audio bypass INPUT17-32 -> OMNI 1-16, HA +66dB\n",
        "stin           : Audio bypass STIN1/2    -> OMNI 1-4\n",
        "da_audio       : OMNI 1-16 and PHONES are all INPUT1/2\n",
        "da_noise       : OMNI 1-16 and PHONES are all minimized\n",
        "da_max         : Test tone send to OMNI 1-16 and PHONES\n",
        "da_amute       : Test tone send to OMNI 1-16 and PHONES, DA Mute set\n" };

    // As shown: the percent signs already single.
    const char* const kHuiHelp[] = { "HELP | ?              : This help\n",
        "START                 : Debug mode start.\n", "END                   : Debug mode end.\n",
        "LED xxxx nnnn [color] : LED (LED Name 'xxxx') Brightness Value(nnnn<4096) Setting. \n",
        "                      : color [RED][GREEN][BLUE][ORANGE][YELLOW][WHITE]\n",
        "                      : It will light up all LED that you set to 'ALLON' on xxxx.\n",
        "                      : It will light off all LED that you set to 'ALLOFF' on xxxx.\n",
        "FADER [pos][duty%]    : Set motor drive duty and moving fader.\n",
        "                      : pos: [ 0 ~ 1023 ] , duty% : [ 0 ~ 100 ].\n",
        "FADER_MAX_SPD [speed] : Set max speed common parameter.\n",
        "MOTOR                 : Display now setting motor drive duty(%).\n",
        "AGING [count]         : Fader aging ( default 20count ) count: [ 1 ~ 100 ].\n",
        "DUMP [func]           : Fader calibration data dump.\n",
        "                      : func 'init': initialize , 'duty': ad and pwm duty dump\n",
        "STRESS                : HUI IO Communication Stress check.\n",
        "UPDATE [cpuname][path]: SubCPU Update Check.\n",
        "                      : cpuname [PNCOM] [PNFD8_1] [PNFD8_2] [PNFD8_3] [PNFD8_4]\n",
        "                      : path    File path of SubCPU binary file.\n",
        "                      :         Specify \"1\" or \"2\" at this filed, something occurs...?\n",
        "LIGHTUP               : ALLLED ON / ALL OLED Bit ON/ LCD MAX PWM \n",
        "VERSION               : Display SubCPU version. \n",
        "PRODUCT [model]       : Write to force the model name. \n",
        "                      : You don't specify the model name, or, it is invalid, it will be to UNKNOWN.\n",
        "                      : model   [PZ6][PZ4][PZ2][UNKNOWN]\n",
        "PACKET                : Display packet that HUI send/receive to/from HardPanel. \n", "\n" };

    const char* const kSlotHelp[] = { "scp_sever_list      : Show SCP Server (IO) List found by KSDP\n", "\n",
        "help | ?            : This help\n", "\n" };

    // These words are matched in this file: a new command needs a line here and a branch in
    // initializeModule.
    const char* const kInitializeHelp[]
        = { "help | ?      : This help\n", "init all      : Initialize All Memories. (except system memories)\n",
              "init current  : Initialize Current Memories.\n", "init system   : Initialize System Memories.\n",
              "backup system : Backup System Memories.\n", "\n" };

} // namespace

int32_t dspModule(DebugConsole& console, int32_t argc, StringElement* argv)
{
    // The command word is checked for null before it is compared with the help words or put into a
    // message.
    if (argc < 1 || argv[0].isNull())
        return kFailure;
    if (isHelpWord(argv[0])) {
        printLockedLines(console, kDspHelp);
        return 0;
    }
    TMS::AbstractMessage message;
    // Parameters that were not given are left out of the message, unlike in huiModule.
    if (buildMessage(message, kDspMessageId, argc, argv, false) < 0)
        return kFailure;
    // The message is built once and sent again as it is. Tries come at about 0, 100 and 200 ms, so
    // a receiver that stays full holds up the console for some 200 ms before the busy text is
    // printed.
    for (int32_t attempt = 0; attempt < kDspTries; ++attempt) {
        if (attempt > 0)
            osSleep(kDspRetryMs);
        const int32_t result = message.sendTo("DSP");
        // Only TMS_E_FULL leads to another try. The send's own code is not passed on: a negative
        // one becomes kFailure and the rest become 0.
        if (result != TMS::TMS_E_FULL)
            return result < 0 ? kFailure : 0;
    }
    console.printf("\tDSP Thread is BUSY, command aborted\n");
    return kFailure;
}

int32_t huiModule(DebugConsole& console, int32_t argc, StringElement* argv)
{
    // A missing command word is told to the user here, while the other modules just return a
    // failure.
    if (argc < 1) {
        console.printf("Invalid Parameter\n");
        return kFailure;
    }
    if (isHelpWord(argv[0])) {
        printLockedLines(console, kHuiHelp);
        return 0;
    }
    TMS::AbstractMessage message;
    // Absent parameters are sent as empty texts, so a message that goes out names all three: "LED
    // ALLON 4000" gives Parameter1 "ALLON", Parameter2 "4000" and Parameter3 "".
    const int32_t built = buildMessage(message, kHuiMessageId, argc, argv, true);
    if (built < 0)
        return built;
    // There is no retry loop here as there is in dspModule; the result of the waiting send goes
    // back unchanged.
    return message.sendWithWaitingTo("HUI");
}

int32_t slotCtrlModule(DebugConsole& console, int32_t argc, StringElement* argv)
{
    if (argc < 1)
        return kFailure;
    if (isHelpWord(argv[0])) {
        printLines(console, kSlotHelp, sizeof kSlotHelp / sizeof kSlotHelp[0]);
        return 0;
    }
    TMS::AbstractMessage message;
    const int32_t built = buildMessage(message, kSlotMessageId, argc, argv, false);
    // The OR makes the result negative when either building or sending failed.
    return built | message.sendTo("SlotControl");
}

int32_t initializeModule(DebugConsole& console, int32_t argc, StringElement* argv)
{
    if (argc < 1)
        return kFailure;
    if (isHelpWord(argv[0])) {
        printLockedLines(console, kInitializeHelp);
        return 0;
    }
    // Help needs one word but the commands need two, so the count is tested again once help is
    // ruled out. This also keeps argv[1] within the given arguments.
    if (argc < 2)
        return kFailure;
    const StringElement& what = argv[1];
    // equals ignores ASCII case, so "INIT All" works too. An unknown second word matches no branch
    // and ends in the failure below; nothing is initialised by default.
    if (argv[0].equals("init")) {
        if (what.equals("all"))
            return ZEPHRA::requestInitializeAll();
        if (what.equals("current"))
            return ZEPHRA::requestInitializeCurrent();
        if (what.equals("system"))
            return ZEPHRA::requestInitializeSystem();
    } else if (argv[0].equals("backup") && what.equals("system")) {
        return ZEPHRA::requestBackup(nullptr);
    }
    return kFailure;
}

} // namespace DBGC
