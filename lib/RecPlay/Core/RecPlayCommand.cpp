/*
 * Supplies the ground the command classes stand on: default encode and decode, the factory that
 * turns an id into a command object, and small helpers for both directions. On the way out, an
 * encoder picks a parameter with parameterAt and reads it with numberOf or textOf. On the way in,
 * a decoder can cut texts with textBeforeNul and fail with a notification code through
 * failWithCode. Nothing here keeps state between calls.
 */
#include "RecPlay/Core/RecPlayCommand.h"

#include "RecPlay/Core/RecPlayCommandSupport.h"
#include "RecPlay/Core/RecPlayCommands.h"

#include <cstring>

namespace RecPlay {

// A command that needs no request payload inherits this. The manager accepts a written count of 0
// and then frames the header alone.
int32_t RecPlayCommand::encode(uint8_t*, uint32_t, uint32_t& written, const SendParameterList&)
{
    written = 0;
    return 0;
}

// The notification code is left untouched, so the caller must set it to a known value before the
// call.
int32_t RecPlayCommand::decode(int32_t&, RecPlayData*, uint8_t, const uint8_t*, uint32_t)
{
    return 0;
}

// The result 0 marks an unknown byte, which is why the known modes start at 1.
int32_t recPlayModeOfByte(uint8_t byte)
{
    switch (byte) {
    case 0x00: return 1;
    case 0x01: return 2;
    case 0x02: return 3;
    case 0xFF: return 4;
    default: return 0;
    }
}

// Not a full inverse: mode 1 and any unknown mode both give 0x00. Byte 0x07, for example, becomes
// mode 0, then byte 0x00, which reads back as mode 1.
uint8_t recPlayByteOfMode(int32_t mode)
{
    switch (mode) {
    case 2: return 0x01;
    case 3: return 0x02;
    case 4: return 0xFF;
    default: return 0x00;
    }
}

// The range is tested before 1 is subtracted, because code 0 would wrap to a huge index. Code 9
// reads kRates[8] and gives 128000, code 14 gives 320000, and code 15 gives 0.
uint32_t recPlayBitRate(uint32_t code)
{
    static constexpr uint32_t kRates[] = {32000,  40000,  48000,  56000,  64000,  80000,  96000,
                                          112000, 128000, 160000, 192000, 224000, 256000, 320000};
    return code >= 1 && code <= 14 ? kRates[code - 1] : 0;
}

// The index is checked before the element is touched. A list that is too short and a null data
// pointer look the same to the caller. The result points into the list, so it holds only while the
// list is alive and unchanged.
const SendParameter* parameterAt(const SendParameterList& parameters, size_t index)
{
    if (index >= parameters.size() || parameters[index].data == nullptr)
        return nullptr;
    return &parameters[index];
}

// The output is cleared first, so a failure leaves 0 and not an old value. The data pointer is not
// tested here; parameterAt has already turned a null one into a null parameter.
int32_t numberOf(const SendParameter* parameter, uint32_t size, uint32_t& out)
{
    out = 0;
    if (parameter == nullptr || parameter->size != size)
        return kRecPlayFailure;
    if (size == 1) {
        out = *static_cast<const uint8_t*>(parameter->data);
    } else if (size == 2) {
        // Copied bytewise because the data may be unaligned: a parked request packs its parameters
        // back to back, so a number after a 5-byte name starts at an odd offset.
        uint16_t value = 0;
        std::memcpy(&value, parameter->data, 2);
        out = value;
    } else if (size == 4) {
        std::memcpy(&out, parameter->data, 4);
    } else {
        return kRecPlayFailure;
    }
    return 0;
}

// The length comes from the parameter and not from a terminator, so NUL bytes inside the range are
// kept.
std::string textOf(const SendParameter& parameter)
{
    if (parameter.data == nullptr)
        return std::string();
    return std::string(static_cast<const char*>(parameter.data), parameter.size);
}

// Returning the failure value lets a decoder set its code and leave in one return statement.
int32_t failWithCode(int32_t& code, int32_t value)
{
    code = value;
    return kRecPlayFailure;
}

// An empty text passes. Any non-ASCII character fails, since its UTF-8 bytes are all 0x80 or
// above.
bool isPrintableText(const std::string& text)
{
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x20 || byte > 0x7E)
            return false;
    }
    return true;
}

// The search stops at count, so a field filled to its last byte needs no terminator and is taken
// whole.
std::string textBeforeNul(const uint8_t* bytes, uint32_t count)
{
    const auto* end = static_cast<const uint8_t*>(std::memchr(bytes, 0, count));
    return std::string(reinterpret_cast<const char*>(bytes), end != nullptr ? uint32_t(end - bytes) : count);
}

// Each call makes a new object that the caller owns. Ids that share a case, such as 0x32 and 0xB0,
// get the same class but separate objects when created separately, so their members are not
// shared.
std::unique_ptr<IRecPlayCommand> createRecPlayCommand(uint8_t id)
{
    switch (id) {
    case 0x01: return std::make_unique<RecPlayCommandSetVolumeName>();
    case 0x02: return std::make_unique<RecPlayCommandGetVolumeName>();
    case 0x03: return std::make_unique<RecPlayCommandFormatStorage>();
    case 0x04: return std::make_unique<RecPlayCommandGetStorageInfo>();
    case 0x05:
    case 0x81: return std::make_unique<RecPlayCommandGetStorageConnect>();
    case 0x06:
    case 0x82: return std::make_unique<RecPlayCommandGetiOSConnect>();
    case 0x10: return std::make_unique<RecPlayCommandGetFileList>();
    case 0x11: return std::make_unique<RecPlayCommandRenameFile>();
    case 0x12: return std::make_unique<RecPlayCommandDeleteFile>();
    case 0x13: return std::make_unique<RecPlayCommandMakeDir>();
    case 0x14: return std::make_unique<RecPlayCommandDeleteDir>();
    case 0x15: return std::make_unique<RecPlayCommandRenameDir>();
    case 0x16: return std::make_unique<RecPlayCommandSetCurrentDir>();
    case 0x20: return std::make_unique<RecPlayCommandGetPcmInfo>();
    case 0x22: return std::make_unique<RecPlayCommandGetMp3Info>();
    case 0x30: return std::make_unique<RecPlayCommandPlay>();
    case 0x31: return std::make_unique<RecPlayCommandPause>();
    case 0x32:
    case 0xB0: return std::make_unique<RecPlayCommandStop>();
    case 0x33: return std::make_unique<RecPlayCommandSetPlayPosition>();
    case 0x34: return std::make_unique<RecPlayCommandRecPCM>();
    case 0x35: return std::make_unique<RecPlayCommandRecMp3>();
    case 0x40: return std::make_unique<RecPlayCommandGetFirmwareVersion>();
    case 0x41: return std::make_unique<RecPlayCommandStartFirmUpdate>();
    case 0x42: return std::make_unique<RecPlayCommandSendFirmBlock>();
    case 0x43: return std::make_unique<RecPlayCommandGetMfiVersion>();
    case 0x50: return std::make_unique<RecPlayCommandSetMode>();
    case 0x51: return std::make_unique<RecPlayCommandGetMaxPacketLen>();
    case 0x52: return std::make_unique<RecPlayCommandSendToiOS>();
    case 0x53: return std::make_unique<RecPlayCommandSetVBUS>();
    case 0x54: return std::make_unique<RecPlayCommandSetMuteMFI>();
    case 0x55: return std::make_unique<RecPlayCommandSetIrqMFI>();
    case 0x56: return std::make_unique<RecPlayCommandGetMode>();
    case 0x60: return std::make_unique<RecPlayCommandSetDiag>();
    case 0x70: return std::make_unique<RecPlayCommandResumeOverCurrent>();
    case 0x7F: return std::make_unique<RecPlayCommandDebug>();
    case 0xB1: return std::make_unique<RecPlayCommandNotifyPosition>();
    case 0xD1: return std::make_unique<RecPlayCommandNotifyMode>();
    case 0xD2: return std::make_unique<RecPlayCommandNotifyiOSData>();
    case 0xD3: return std::make_unique<RecPlayCommandNotifyMute>();
    case 0xD4: return std::make_unique<RecPlayCommandNotifyUVLO>();
    case 0xD5: return std::make_unique<RecPlayCommandNotifyVBUS>();
    case 0xF0: return std::make_unique<RecPlayCommandNotifyFailure>();
    default: return nullptr;
    }
}

} // namespace RecPlay
