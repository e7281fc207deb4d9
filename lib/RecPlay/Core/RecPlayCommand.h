#pragma once

#include "RecPlay/Core/FileEntry.h"
#include "RecPlay/Core/RecPlayWire.h"

#include <cstdint>
#include <string>

namespace RecPlay {

class RecPlayData;

// Notification codes a decoder leaves for the host's observers.
enum RecPlayNotification : int32_t {
    NotifyNothing = 0,
    NotifyModeChanged = 2,
    NotifyTransportChanged = 3,
    NotifyStorageConnection = 4,
    NotifyiOSConnection = 5,
    NotifyiOSData = 6,
    NotifyDirectoryChanged = 7,
    NotifyInformation = 8,
    NotifyEntryAdded = 9,
    NotifyCompleted = 10,
    NotifyOverLimit = 11,
    NotifyFailed = 12,
    NotifyDeviceFailure = 13,
};

class IRecPlayCommand
{
public:
    virtual ~IRecPlayCommand() = default;
    // Writes the request payload; written starts at 0.
    virtual int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) = 0;
    // Applies a reply or message payload to the state and leaves a notification code.
    virtual int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload,
                           uint32_t length) = 0;
};

// Base versions: no payload, no effect.
class RecPlayCommand : public IRecPlayCommand
{
public:
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

// Device-mode byte and device mode (0x00 -> 1, 0x01 -> 2, 0x02 -> 3, 0xFF -> 4, else 0) and back.
int32_t recPlayModeOfByte(uint8_t byte);
uint8_t recPlayByteOfMode(int32_t mode);
// MPEG-1 Layer III bit rate of codes 1 to 14; 0 otherwise.
uint32_t recPlayBitRate(uint32_t code);

} // namespace RecPlay
