/*
 * Translates between the names and numeric codes of diagnosis commands and sends commands, texts
 * and results as messages to the diagnosis thread. Names are looked up first among a few control
 * codes and then in a fixed table, in both directions. The three result functions form a chain:
 * the one without a sequence number supplies a fixed one, the next turns the code into a name, and
 * the last builds the message. Nothing here changes after start-up, as both tables are constant.
 */
#include "dbgc/config/dbgc_DiagCommand.h"

#include "TMS/AbstractMessage.h"

#include <strings.h>

namespace DBGC {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    constexpr const char* DC = "DeviceControl";
    constexpr const char* GB = "GUIBridge";
    constexpr const char* HUI = "HUI";
    constexpr const char* FPGA = "FPGA";
    constexpr const char* DSP = "DSP";
    constexpr const char* DANTE = "Dante";

    // A row's first number must equal its position: diagCommandIndex returns that number, while
    // diagCommandName uses the code directly as a subscript. A row put in the middle therefore
    // means renumbering those after it. The second number does not follow row order: rows 71 and
    // 72 carry 19, rows 73 to 76 carry 16. The name lists hold at most three entries before a
    // null, and a name may come twice, as DSP does in row 30, so the order is worth keeping. The
    // closing row has a null name, which ends the search.
    const DiagCommandRow g_Table[kDiagCommandCount + 1] = {
        { 0, 0, "VER_PLATFORM", { DC, GB, nullptr, nullptr } },
        { 1, 0, "VER_MAIN", { DC, GB, nullptr, nullptr } },
        { 2, 0, "VER_PCB_DM", { DC, GB, nullptr, nullptr } },
        { 3, 0, "VER_SUB_PNFD", { DC, GB, nullptr, nullptr } },
        { 4, 0, "VER_FPGA", { DC, GB, nullptr, nullptr } },
        { 5, 0, "VER_DSP", { DC, GB, nullptr, nullptr } },
        { 6, 0, "VER_RECORDER", { DC, GB, nullptr, nullptr } },
        { 7, 0, "MAC_ADDRESS", { DC, nullptr, nullptr, nullptr } },
        { 8, 0, "PRODUCT_TYPE", { DC, GB, HUI, nullptr } },
        { 9, 1, "PNFD_CONNECT", { HUI, nullptr, nullptr, nullptr } },
        { 10, 1, "USB_CONNECT", { DC, nullptr, nullptr, nullptr } },
        { 11, 1, "USB_VBUS_OFF", { DC, nullptr, nullptr, nullptr } },
        { 12, 1, "USB_VBUS_ON", { DC, nullptr, nullptr, nullptr } },
        { 13, 1, "RTC", { DC, nullptr, nullptr, nullptr } },
        { 14, 1, "ETHER", { DC, nullptr, nullptr, nullptr } },
        { 15, 1, "BATT", { DC, nullptr, nullptr, nullptr } },
        { 16, 1, "FAN_OFF", { DC, nullptr, nullptr, nullptr } },
        { 17, 1, "FAN_ON", { DC, nullptr, nullptr, nullptr } },
        { 18, 1, "TEMP_SENSOR", { DC, nullptr, nullptr, nullptr } },
        { 19, 2, "FPGA_COMM", { FPGA, nullptr, nullptr, nullptr } },
        { 20, 2, "FPGA_CLK", { FPGA, DSP, nullptr, nullptr } },
        { 21, 2, "FPGA_GPI", { DSP, FPGA, nullptr, nullptr } },
        { 22, 2, "FPGA_MUTE", { FPGA, nullptr, nullptr, nullptr } },
        { 23, 3, "DSP_UART", { DSP, "MIDI", nullptr, nullptr } },
        { 24, 3, "DSP_GPI", { DSP, nullptr, nullptr, nullptr } },
        { 25, 3, "DSP_SDIO1", { FPGA, DSP, nullptr, nullptr } },
        { 26, 3, "DSP_SDIO2", { FPGA, DSP, nullptr, nullptr } },
        { 27, 3, "DSP_SDRAM", { DSP, nullptr, nullptr, nullptr } },
        { 28, 3, "USB_TO_HOST", { "MIDI", nullptr, nullptr, nullptr } },
        { 29, 3, "DSP_COMM", { DSP, nullptr, nullptr, nullptr } },
        { 30, 3, "DSP_REC_SDIO", { DSP, "RecPlay", DSP, nullptr } },
        { 31, 4, "AIN_AOUT", { FPGA, DSP, nullptr, nullptr } },
        { 32, 5, "LCD", { GB, nullptr, nullptr, nullptr } },
        { 33, 5, "BACKLIGHT", { HUI, nullptr, nullptr, nullptr } },
        { 34, 5, "TOUCH", { GB, nullptr, nullptr, nullptr } },
        { 35, 6, "SW_PNFD", { HUI, nullptr, nullptr, nullptr } },
        { 36, 6, "SW_PNC", { HUI, nullptr, nullptr, nullptr } },
        { 37, 6, "SW_KNOB", { HUI, nullptr, nullptr, nullptr } },
        { 38, 7, "ALL_LEDS", { HUI, nullptr, nullptr, nullptr } },
        { 39, 7, "ORANGE_LEDS", { HUI, nullptr, nullptr, nullptr } },
        { 40, 7, "GREEN_LEDS", { HUI, nullptr, nullptr, nullptr } },
        { 41, 7, "WHITE_LEDS", { HUI, nullptr, nullptr, nullptr } },
        { 42, 7, "BLUE_LEDS", { HUI, nullptr, nullptr, nullptr } },
        { 43, 8, "LED_PNFD", { HUI, nullptr, nullptr, nullptr } },
        { 44, 8, "LED_PNC", { HUI, nullptr, nullptr, nullptr } },
        { 45, 9, "ENC_PNFD", { HUI, nullptr, nullptr, nullptr } },
        { 46, 10, "FD_TOTAL", { HUI, nullptr, nullptr, nullptr } },
        { 47, 11, "HA_GAIN_1", { FPGA, DSP, nullptr, nullptr } },
        { 48, 11, "HA_GAIN_2", { FPGA, DSP, nullptr, nullptr } },
        { 49, 12, "DANTE_VER_FIRM", { DANTE, DANTE, nullptr, nullptr } },
        { 50, 12, "DANTE_VER_HARD", { DANTE, DANTE, nullptr, nullptr } },
        { 51, 12, "DANTE_VER_KORVAN", { DANTE, DANTE, nullptr, nullptr } },
        { 52, 12, "DANTE_MUTE", { FPGA, DANTE, FPGA, nullptr } },
        { 53, 12, "DANTE_UART", { DANTE, nullptr, nullptr, nullptr } },
        { 54, 12, "DANTE_API_COMM", { DANTE, nullptr, nullptr, nullptr } },
        { 55, 12, "DANTE_WDT", { DANTE, nullptr, nullptr, nullptr } },
        { 56, 12, "DANTE_GPI", { DANTE, nullptr, nullptr, nullptr } },
        { 57, 12, "DANTE_LED", { DANTE, nullptr, nullptr, nullptr } },
        { 58, 12, "DANTE_PORT", { DANTE, nullptr, nullptr, nullptr } },
        { 59, 12, "DANTE_SDIO", { DANTE, FPGA, nullptr, nullptr } },
        { 60, 12, "DANTE_INIT", { DANTE, nullptr, nullptr, nullptr } },
        { 61, 13, "HAAD1_MAX", { FPGA, nullptr, nullptr, nullptr } },
        { 62, 13, "HAAD2_MAX", { FPGA, nullptr, nullptr, nullptr } },
        { 63, 13, "HAAD1_MIN", { FPGA, nullptr, nullptr, nullptr } },
        { 64, 13, "HAAD2_MIN", { FPGA, nullptr, nullptr, nullptr } },
        { 65, 14, "HAAD_48V_ON", { FPGA, nullptr, nullptr, nullptr } },
        { 66, 14, "HAAD_48V_OFF", { FPGA, nullptr, nullptr, nullptr } },
        { 67, 15, "DA_AUDIO", { FPGA, nullptr, nullptr, nullptr } },
        { 68, 15, "DA_NOISE", { FPGA, nullptr, nullptr, nullptr } },
        { 69, 15, "DA_MAX", { FPGA, DSP, nullptr, nullptr } },
        { 70, 15, "DA_AMUTE", { FPGA, DSP, nullptr, nullptr } },
        { 71, 19, "DBG_CALIB", { HUI, nullptr, nullptr, nullptr } },
        { 72, 19, "DBG_CALIB_EXIT", { HUI, nullptr, nullptr, nullptr } },
        { 73, 16, "PRODUCT_TZ8", { HUI, nullptr, nullptr, nullptr } },
        { 74, 16, "PRODUCT_TZ8S", { HUI, nullptr, nullptr, nullptr } },
        { 75, 16, "PRODUCT_TESTER", { HUI, nullptr, nullptr, nullptr } },
        { 76, 16, "PRODUCT_UNKNOWN", { HUI, nullptr, nullptr, nullptr } },
        { 77, 17, "I2C_ENABLE", { HUI, nullptr, nullptr, nullptr } },
        { 78, 17, "I2C_DISABLE", { HUI, nullptr, nullptr, nullptr } },
        { 79, 18, "ADDA_ENABLE", { FPGA, nullptr, nullptr, nullptr } },
        { 80, 18, "ADDA_DISABLE", { FPGA, nullptr, nullptr, nullptr } },
        { kDiagNoCommand, 0, nullptr, { nullptr, nullptr, nullptr, nullptr } },
    };

    // A code here must differ from the table's row numbers. diagCommandName looks through these
    // first, so a shared number would hide the row's name.
    struct ControlCode {
        const char* name;
        int32_t code;
    };

    // Matched before the table.
    const ControlCode g_ControlCodes[] = {
        { "DIAG_INIT", kDiagInit },
        { "DIAG_START", kDiagStart },
        { "ABORT", kDiagAbort },
        { "DIAG_END", kDiagEnd },
    };

    // The single exit for the messages built below; its result is what the send functions return
    // once their arguments are accepted.
    int32_t sendToDiag(const TMS::AbstractMessage& message)
    {
        return message.sendWithWaitingTo(kDiagThreadName);
    }

} // namespace

const DiagCommandRow* getDiagCommandTable()
{
    return g_Table;
}

// Case does not matter: "ver_main" gives 1 and "abort" gives kDiagAbort. A null name and an
// unknown one both give kDiagNoCommand, so the caller cannot tell them apart.
int32_t diagCommandIndex(const char* name)
{
    if (!name)
        return kDiagNoCommand;
    for (const ControlCode& control : g_ControlCodes) {
        if (strcasecmp(control.name, name) == 0)
            return control.code;
    }
    // Stops at the null name of the closing row, before strcasecmp would be given a null pointer.
    for (const DiagCommandRow* row = g_Table; row->name; ++row) {
        if (strcasecmp(row->name, name) == 0)
            return row->index;
    }
    return kDiagNoCommand;
}

// The reverse of diagCommandIndex, giving the table's own spelling: "rtc" leads to 13, and 13 back
// to "RTC". The text is a constant that the caller must not free.
const char* diagCommandName(int32_t code)
{
    // Keeps negative codes away from the subscript below, where the upper limit alone would let
    // them through.
    if (code < 0)
        return nullptr;
    for (const ControlCode& control : g_ControlCodes) {
        if (control.code == code)
            return control.name;
    }
    // Code 19 gives "FPGA_COMM"; a code from kDiagCommandCount upwards that is no control code
    // gives null.
    return code < kDiagCommandCount ? g_Table[code].name : nullptr;
}

// The name is not looked up here, so an unknown command is sent as well and its spelling reaches
// the receiver unchanged. A null name is refused before a message is built.
int32_t sendDiagCommand(const char* commandName)
{
    if (!commandName)
        return kFailed;
    TMS::AbstractMessage message;
    message.prepare(TMS::AbstractMessage::KIND_USER, kDiagCommandMessageId);
    message.setStringParameter("CommandName", commandName);
    // A command goes out with sequence number 0, whereas results carry the number their caller
    // passes.
    message.setIntParameter("SequenceNo", 0);
    return sendToDiag(message);
}

// Free text travels under its own message id and has neither a command name nor a sequence number.
int32_t sendDiagMessage(const char* text)
{
    if (!text)
        return kFailed;
    TMS::AbstractMessage message;
    message.prepare(TMS::AbstractMessage::KIND_USER, kDiagMessageMessageId);
    message.setStringParameter("Message", text);
    return sendToDiag(message);
}

// Takes the name as it stands, so a result can also be reported for a command that is in neither
// table. The result is stored as a signed number, which lets negative codes through, and the
// sequence number as an unsigned one.
int32_t sendDiagResultByName(const char* commandName, uint32_t sequenceNo, int32_t result, const char* text)
{
    if (!commandName)
        return kFailed;
    TMS::AbstractMessage message;
    message.prepare(TMS::AbstractMessage::KIND_USER, kDiagResultMessageId);
    message.setStringParameter("CommandName", commandName);
    message.setUIntParameter("SequenceNo", sequenceNo);
    message.setIntParameter("Result", result);
    message.setStringParameter("Message", text);
    return sendToDiag(message);
}

int32_t sendDiagResult(int32_t code, uint32_t sequenceNo, int32_t result, const char* text)
{
    // A code without a name needs no check here: for -1 diagCommandName gives null, and the called
    // function answers that with kFailed and sends nothing.
    return sendDiagResultByName(diagCommandName(code), sequenceNo, result, text);
}

int32_t sendDiagResultWithoutSequence(int32_t code, int32_t result, const char* text)
{
    // The message still has its SequenceNo parameter, filled with kDiagNoSequence, so its layout
    // is the same as for a numbered result.
    return sendDiagResult(code, kDiagNoSequence, result, text);
}

} // namespace DBGC
