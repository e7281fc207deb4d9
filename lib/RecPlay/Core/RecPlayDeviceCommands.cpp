/*
 * Encodes request payloads and decodes replies and unsolicited messages for the recorder's device
 * side: firmware, mode, iOS data, power, failures and debugging. An encoder checks its parameters
 * and appends them through a PayloadWriter; a decoder reads the payload through a PayloadReader,
 * stores the values in RecPlayData and sets a notification code for the caller. Reply decoders
 * mostly start from NotifyFailed, so an early return reports a failure, while message decoders
 * start from NotifyNothing and ignore the result byte. The set-mode command keeps the sent byte
 * between encode and decode, so its reply must be decoded before the same object encodes again.
 */
#include "RecPlay/Core/RecPlayCommandSupport.h"
#include "RecPlay/Core/RecPlayCommands.h"
#include "RecPlay/Core/RecPlayData.h"
#include "klib/DebugConsole.h"

#include <cstring>

namespace RecPlay {
namespace {

// Compared with <=, so the firmware encoders need a capacity of at least 12.
constexpr uint32_t kFirmwareCapacity = 11;
constexpr uint8_t kDebugOverrun = 16;
constexpr uint8_t kDebugUnderrun = 17;
constexpr uint8_t kDebugStartMeasure = 32;
constexpr uint8_t kDebugStopMeasure = 33;
constexpr uint8_t kFailureBitCount = 6;

// A copy of the first count bytes of a parameter that has at least that many.
int32_t leadingBytes(const SendParameter* parameter, uint32_t count, void* out)
{
    // Longer parameters are accepted and their tail is ignored; only a null or too short one
    // fails.
    if (parameter == nullptr || parameter->size < count)
        return kRecPlayFailure;
    std::memcpy(out, parameter->data, count);
    return 0;
}

// Writes one debug parameter in the width of its own size: size 1 goes out as one byte, size 2 as
// 16 bits, and any other size that numberOf accepts as 32 bits. The receiver gets no width marker,
// so the caller's parameter sizes define the layout.
int32_t encodeDebugParameter(PayloadWriter& writer, const SendParameter* parameter)
{
    if (parameter == nullptr) {
        dbgc_printf("RecPlayCommand::encode : invalid data\n");
        return kRecPlayFailure;
    }
    uint32_t value = 0;
    if (numberOf(parameter, parameter->size, value) != 0) {
        dbgc_printf("RecPlayCommand::encode : invalid data size [%d]\n", int(parameter->size));
        return kRecPlayFailure;
    }
    dbgc_printf("RecPlayCommand::encode : data size = %d\n", int(parameter->size));
    dbgc_printf("RecPlayCommand::encode : data = %d\n", int(value));
    if (parameter->size == 1)
        return writer.putByte(uint8_t(value));
    return parameter->size == 2 ? writer.put16(uint16_t(value)) : writer.put32(value);
}

// The count must be exactly 3. A short payload can leave the array partly filled, so callers store
// it only after a 0 return, and RecPlayData never receives a half-read set.
int32_t decodeDebugCounters(PayloadReader& reader, uint8_t count, uint32_t* counters)
{
    if (count != 3) {
        dbgc_printf("RecPlayCommand::decode : invalid number of paramters\n");
        return kRecPlayFailure;
    }
    for (uint32_t index = 0; index < 3; ++index) {
        if (reader.get32(counters[index]) != 0) {
            dbgc_printf("RecPlayCommand::decode : fail to get error count\n");
            return kRecPlayFailure;
        }
    }
    return 0;
}

int32_t decodeMeasureStop(RecPlayData* data, PayloadReader& reader, uint8_t count)
{
    dbgc_printf("RecPlayCommand::decode : Rx stop measurement\n");
    // The count includes the target byte, so 2 to 5 means one to four results. The upper bound
    // also keeps the loop below inside results[4].
    if (count < 2 || count > 5) {
        dbgc_printf("RecPlayCommand::decode : invalid number of paramters\n");
        return kRecPlayFailure;
    }
    uint8_t target = 0;
    if (reader.getByte(target) != 0) {
        dbgc_printf("RecPlayCommand::decode : fail to get targetID\n");
        return kRecPlayFailure;
    }
    dbgc_printf("RecPlayCommand::decode : targetID = %d\n", int(target));
    uint32_t results[4] = {};
    // Comparing index + 1 leaves out the target: a count of 3 reads results[0] and results[1].
    // Slots that are not read stay 0.
    for (uint32_t index = 0; index + 1 < count; ++index) {
        if (reader.get32(results[index]) != 0) {
            dbgc_printf("RecPlayCommand::decode : fail to get measurement results\n");
            return kRecPlayFailure;
        }
        dbgc_printf("RecPlayCommand::decode : result[%d] = %d\n", int(index), int(results[index]));
    }
    if (data->setMeasureResult(target, uint8_t(count - 1), results) != 0)
        return kRecPlayFailure;
    dbgc_printf("RecPlayCommand::decode : the measurement has been stopped [%d]\n", int(target));
    return 0;
}

} // namespace

int32_t RecPlayCommandGetFirmwareVersion::decode(int32_t& code, RecPlayData* data, uint8_t result,
                                                 const uint8_t* payload, uint32_t length)
{
    // Set before any check so that each early return below already carries the failure code.
    code = NotifyFailed;
    uint32_t boot = 0;
    uint32_t program = 0;
    PayloadReader reader(payload, length);
    // The || chain fixes the read order: boot takes the first four bytes and program the next
    // four. Nothing is stored unless both were read.
    if (result != 0 || data == nullptr || reader.get32(boot) != 0 || reader.get32(program) != 0)
        return kRecPlayFailure;
    data->setFirmwareVersion(boot, program);
    code = NotifyNothing;
    return 0;
}

// For commands whose reply carries nothing but a result: the payload is not looked at and
// RecPlayData is not touched, so a null data pointer does no harm.
int32_t RecPlayAcknowledgedCommand::decode(int32_t& code, RecPlayData*, uint8_t result, const uint8_t*, uint32_t)
{
    code = NotifyFailed;
    if (result != 0)
        return kRecPlayFailure;
    code = NotifyNothing;
    return 0;
}

int32_t RecPlayCommandStartFirmUpdate::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                              const SendParameterList& parameters)
{
    uint8_t first = 0;
    uint32_t second = 0;
    PayloadWriter writer(buffer, capacity, written);
    // Both parameters are fetched before the first put, so a missing or short one fails without
    // writing any of this payload. The payload is one byte followed by a 32-bit value.
    if (capacity <= kFirmwareCapacity || leadingBytes(parameterAt(parameters, 0), 1, &first) != 0 ||
        leadingBytes(parameterAt(parameters, 1), 4, &second) != 0 || writer.putByte(first) != 0)
        return kRecPlayFailure;
    return writer.put32(second);
}

int32_t RecPlayCommandSendFirmBlock::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                            const SendParameterList& parameters)
{
    uint32_t values[3] = {};
    const SendParameter* bytes = parameterAt(parameters, 3);
    PayloadWriter writer(buffer, capacity, written);
    if (capacity <= kFirmwareCapacity || bytes == nullptr)
        return kRecPlayFailure;
    // Writes three 16-bit numbers ahead of the data block. A failure on the second or third leaves
    // the earlier ones in the buffer, so the caller must drop the buffer when encode fails.
    for (uint32_t index = 0; index < 3; ++index) {
        if (numberOf(parameterAt(parameters, index), 2, values[index]) != 0 || writer.put16(uint16_t(values[index])))
            return kRecPlayFailure;
    }
    // The third number announces the length of the block and has to match it: 128 needs exactly
    // 128 bytes, otherwise the receiver would misjudge where the data ends.
    if (bytes->size != values[2])
        return kRecPlayFailure;
    return writer.putBytes(bytes->data, bytes->size);
}

int32_t RecPlayCommandGetMfiVersion::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload,
                                            uint32_t length)
{
    code = NotifyFailed;
    uint8_t bytes[4];
    PayloadReader reader(payload, length);
    if (result != 0 || data == nullptr || reader.getBytes(bytes, sizeof bytes) != 0)
        return kRecPlayFailure;
    uint32_t version = 0;
    // Copies the bytes unchanged into the integer, so the value follows the host's byte order: 01
    // 02 03 04 becomes 0x04030201 on a little-endian CPU.
    std::memcpy(&version, bytes, sizeof version);
    data->setMfiVersion(version);
    code = NotifyInformation;
    return 0;
}

int32_t RecPlayCommandSetMode::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                      const SendParameterList& parameters)
{
    uint32_t mode = 0;
    PayloadWriter writer(buffer, capacity, written);
    if (numberOf(parameterAt(parameters, 0), 1, mode) != 0)
        return kRecPlayFailure;
    const uint8_t byte = recPlayByteOfMode(int32_t(mode));
    if (writer.putByte(byte) != 0)
        return kRecPlayFailure;
    // Remembered only once the byte is in the buffer, because the reply does not repeat the mode
    // and decode needs this value.
    m_modeByte = byte;
    return 0;
}

int32_t RecPlayCommandSetMode::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t*, uint32_t)
{
    code = NotifyFailed;
    if (result != 0 || data == nullptr)
        return kRecPlayFailure;
    // The mode is applied only after the module accepted it. Converting the sent byte back keeps
    // the stored mode in step with what actually went out.
    data->setMode(recPlayModeOfByte(m_modeByte));
    code = NotifyInformation;
    return 0;
}

int32_t RecPlayCommandGetMaxPacketLen::decode(int32_t& code, RecPlayData* data, uint8_t result,
                                              const uint8_t* payload, uint32_t length)
{
    // Starting from NotifyNothing means a failed reply is reported through the return value alone,
    // unlike in the decoders that start from NotifyFailed.
    code = NotifyNothing;
    uint16_t maximum = 0;
    PayloadReader reader(payload, length);
    if (result != 0 || data == nullptr || reader.get16(maximum) != 0)
        return kRecPlayFailure;
    data->setMaxPacketLen(maximum);
    return 0;
}

int32_t RecPlayCommandSendToiOS::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                        const SendParameterList& parameters)
{
    const SendParameter* bytes = parameterAt(parameters, 0);
    PayloadWriter writer(buffer, capacity, written);
    // The length prefix has 16 bits. Without the size check, 0x10000 bytes would be announced as
    // 0.
    if (bytes == nullptr || bytes->size > 0xFFFF || writer.put16(uint16_t(bytes->size)) != 0)
        return kRecPlayFailure;
    return writer.putBytes(bytes->data, bytes->size);
}

int32_t RecPlayCommandSetVBUS::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                      const SendParameterList& parameters)
{
    uint32_t value = 0;
    PayloadWriter writer(buffer, capacity, written);
    if (numberOf(parameterAt(parameters, 0), 1, value) != 0)
        return kRecPlayFailure;
    return writer.putByte(uint8_t(value));
}

// Shared encoder for commands with a one-byte payload. It goes through leadingBytes, so a
// parameter longer than one byte is accepted and its first byte is sent.
int32_t RecPlayByteCommand::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                   const SendParameterList& parameters)
{
    uint8_t value = 0;
    PayloadWriter writer(buffer, capacity, written);
    if (leadingBytes(parameterAt(parameters, 0), 1, &value) != 0)
        return kRecPlayFailure;
    return writer.putByte(value);
}

int32_t RecPlayCommandGetMode::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload,
                                      uint32_t length)
{
    code = NotifyFailed;
    uint8_t byte = 0;
    PayloadReader reader(payload, length);
    if (result != 0 || data == nullptr || reader.getByte(byte) != 0)
        return kRecPlayFailure;
    const int32_t mode = recPlayModeOfByte(byte);
    code = NotifyNothing;
    // The mode is stored and announced only when it differs from the known one, so repeated
    // queries do not raise repeated change notices.
    if (mode != data->getMode()) {
        data->setMode(mode);
        code = NotifyModeChanged;
    }
    return 0;
}

int32_t RecPlayCommandResumeOverCurrent::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t*,
                                                uint32_t)
{
    code = NotifyFailed;
    if (result != 0 || data == nullptr)
        return kRecPlayFailure;
    // The argument is a mask, not an index: 1 clears bit 0, the bit that a failure message with
    // index 0 sets. Other failure bits stay as they are.
    data->clearFailureFlag(1);
    data->setVBUS(true);
    code = NotifyNothing;
    return 0;
}

// Builds the payload as debug id, parameter count and then the parameters. In the list, element 0
// is the id, element 1 the count and the values start at element 2. The bytes are written as they
// are checked, so a failure can leave a partial payload behind.
int32_t RecPlayCommandDebug::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                    const SendParameterList& parameters)
{
    dbgc_printf("RecPlayCommand::encode : Tx debug request\n");
    PayloadWriter writer(buffer, capacity, written);
    const SendParameter* id = parameterAt(parameters, 0);
    // The id must be exactly one byte, whereas the count parameter below may be longer and only
    // its first byte is used.
    if (id == nullptr || id->size != 1) {
        dbgc_printf("RecPlayCommand::encode : invalid data\n");
        return kRecPlayFailure;
    }
    const uint8_t debugId = *static_cast<const uint8_t*>(id->data);
    if (writer.putByte(debugId) != 0) {
        dbgc_printf("RecPlayCommand::encode : failt ot get commandID\n");
        return kRecPlayFailure;
    }
    dbgc_printf("RecPlayCommand::encode : dbgCommnadID = %d\n", int(debugId));
    if (parameters.size() < 2 || parameters[1].size == 0) {
        dbgc_printf("RecPlayCommand::encode : invalid data size\n");
        return kRecPlayFailure;
    }
    const SendParameter* countParameter = parameterAt(parameters, 1);
    if (countParameter == nullptr) {
        dbgc_printf("RecPlayCommand::encode : invalid data\n");
        return kRecPlayFailure;
    }
    const uint8_t count = *static_cast<const uint8_t*>(countParameter->data);
    if (writer.putByte(count) != 0) {
        dbgc_printf("RecPlayCommand::encode : fail to set commandID to buffer\n");
        return kRecPlayFailure;
    }
    dbgc_printf("RecPlayCommand::encode : number of parameters = %d\n", int(count));
    // The count supplied by the caller drives the loop, not the length of the list: a count of 2
    // reads elements 2 and 3, and further elements are ignored. A null parameter is refused by
    // encodeDebugParameter and ends the encode.
    for (size_t index = 0; index < count; ++index) {
        if (encodeDebugParameter(writer, parameterAt(parameters, 2 + index)) != 0)
            return kRecPlayFailure;
    }
    return 0;
}

// Reads the debug id and the parameter count, then lets the id decide how the rest is parsed. The
// code stays NotifyFailed until the switch is left normally, so the cases can simply return on an
// error.
int32_t RecPlayCommandDebug::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload,
                                    uint32_t length)
{
    dbgc_printf("RecPlayCommand::decode : Rx debug response\n");
    code = NotifyFailed;
    if (result != 0 || data == nullptr) {
        dbgc_printf("RecPlayCommand::decode : replyResult = %d\n", int(result));
        return kRecPlayFailure;
    }
    PayloadReader reader(payload, length);
    uint8_t debugId = 0;
    uint8_t count = 0;
    if (reader.getByte(debugId) != 0) {
        dbgc_printf("RecPlayCommand::decode : fail to get commandID\n");
        return kRecPlayFailure;
    }
    dbgc_printf("RecPlayCommand::decode : dbgCommandID = %d\n", int(debugId));
    if (reader.getByte(count) != 0) {
        dbgc_printf("RecPlayCommand::decode : fail to get number of paramters\n");
        return kRecPlayFailure;
    }
    dbgc_printf("RecPlayCommand::decode : numOfParam = %d\n", int(count));
    uint32_t counters[3] = {};
    switch (debugId) {
    case kDebugOverrun:
        dbgc_printf("RecPlayCommand::decode : Rx overrun error\n");
        if (decodeDebugCounters(reader, count, counters) != 0)
            return kRecPlayFailure;
        data->setOverrunStats(counters);
        break;
    case kDebugUnderrun:
        dbgc_printf("RecPlayCommand::decode : Rx underrun error\n");
        if (decodeDebugCounters(reader, count, counters) != 0)
            return kRecPlayFailure;
        data->setUnderrunStats(counters);
        break;
    // The target is read to check the answer and to log it; nothing is stored until the stop
    // answer brings the results.
    case kDebugStartMeasure: {
        dbgc_printf("RecPlayCommand::decode : Rx start measurement\n");
        uint8_t target = 0;
        if (count != 1) {
            dbgc_printf("RecPlayCommand::decode : invalid number of paramters\n");
            return kRecPlayFailure;
        }
        if (reader.getByte(target) != 0) {
            dbgc_printf("RecPlayCommand::decode : fail to get targetID\n");
            return kRecPlayFailure;
        }
        dbgc_printf("RecPlayCommand::decode : the measurement has been started [%d]\n", int(target));
        break;
    }
    case kDebugStopMeasure:
        if (decodeMeasureStop(data, reader, count) != 0)
            return kRecPlayFailure;
        break;
    // An unknown id fails because the layout of its parameters cannot be known.
    default:
        dbgc_printf("RecPlayCommand::decode : invalid commandID [%d]\n", int(debugId));
        return kRecPlayFailure;
    }
    code = NotifyNothing;
    return 0;
}

// Handles a message the module sends on its own, so the result argument is left unnamed and
// unused. The 16-bit position is widened when it is stored.
int32_t RecPlayCommandNotifyPosition::decode(int32_t& code, RecPlayData* data, uint8_t, const uint8_t* payload,
                                             uint32_t length)
{
    code = NotifyNothing;
    uint16_t position = 0;
    PayloadReader reader(payload, length);
    if (data == nullptr || reader.get16(position) != 0)
        return kRecPlayFailure;
    data->setPosition(position);
    return 0;
}

int32_t RecPlayCommandNotifyMode::decode(int32_t& code, RecPlayData* data, uint8_t, const uint8_t* payload,
                                         uint32_t length)
{
    code = NotifyNothing;
    uint8_t byte = 0;
    PayloadReader reader(payload, length);
    if (data == nullptr || reader.getByte(byte) != 0)
        return kRecPlayFailure;
    const int32_t mode = recPlayModeOfByte(byte);
    if (mode != data->getMode()) {
        data->setMode(mode);
        code = NotifyModeChanged;
    }
    return 0;
}

int32_t RecPlayCommandNotifyiOSData::decode(int32_t& code, RecPlayData* data, uint8_t, const uint8_t* payload,
                                            uint32_t length)
{
    code = NotifyNothing;
    uint16_t size = 0;
    PayloadReader reader(payload, length);
    // The announced size is checked against what is left after the two length bytes: a size of 5
    // in a 6-byte payload leaves only 4 and fails. Bytes beyond the announced size are ignored.
    if (data == nullptr || reader.get16(size) != 0 || reader.remaining() < size ||
        data->queueiOSData(payload + 2, size) != 0)
        return kRecPlayFailure;
    code = NotifyiOSData;
    return 0;
}

// One decoder serves several on/off messages; the derived constructors supply the getter and
// setter as member pointers. Any nonzero byte counts as on, and the setter runs only on a change.
// The code stays NotifyNothing either way, so readers have to query the flag.
int32_t RecPlayFlagMessage::decode(int32_t& code, RecPlayData* data, uint8_t, const uint8_t* payload, uint32_t length)
{
    code = NotifyNothing;
    uint8_t byte = 0;
    PayloadReader reader(payload, length);
    if (data == nullptr || reader.getByte(byte) != 0)
        return kRecPlayFailure;
    const bool on = byte != 0;
    if (on != ((data->*m_getter)() != 0))
        (data->*m_setter)(on);
    return 0;
}

RecPlayCommandNotifyMute::RecPlayCommandNotifyMute()
    : RecPlayFlagMessage(&RecPlayData::isMute, &RecPlayData::setMute)
{
}

RecPlayCommandNotifyUVLO::RecPlayCommandNotifyUVLO()
    : RecPlayFlagMessage(&RecPlayData::isUVLO, &RecPlayData::setUVLO)
{
}

RecPlayCommandNotifyVBUS::RecPlayCommandNotifyVBUS()
    : RecPlayFlagMessage(&RecPlayData::isVBUS, &RecPlayData::setVBUS)
{
}

// The message carries a bit index, not a mask: 3 becomes 1 << 3 = 0x08. An index of 6 or more is
// refused before the shift, which also keeps the shift in range.
int32_t RecPlayCommandNotifyFailure::decode(int32_t& code, RecPlayData* data, uint8_t, const uint8_t* payload,
                                            uint32_t length)
{
    code = NotifyNothing;
    uint8_t bit = 0;
    PayloadReader reader(payload, length);
    if (data == nullptr || reader.getByte(bit) != 0 || bit >= kFailureBitCount)
        return kRecPlayFailure;
    // The bit is added to those already set and stays until it is cleared. The notice is raised
    // even if the bit was set before.
    data->setFailureFlag(1u << bit);
    code = NotifyDeviceFailure;
    return 0;
}

} // namespace RecPlay
