#pragma once

#include <cstdint>

namespace DBGC {

class IDebugConsoleLowIO;

// What a console channel calls back (the console that uses it).
class IDebugConsoleLowIOCallback {
public:
    virtual ~IDebugConsoleLowIOCallback() = default;
    // The channel has something to deliver and asks to be processed on the user's own thread.
    virtual int32_t requestService(IDebugConsoleLowIO* channel) = 0;
    // A user has arrived (window attached, TCP client accepted).
    virtual int32_t onConnect(IDebugConsoleLowIO* channel) = 0;
    // Input bytes are waiting to be read.
    virtual int32_t onReceive(IDebugConsoleLowIO* channel) = 0;
};

// One console channel: the byte stream between a console and its user.
class IDebugConsoleLowIO {
public:
    virtual ~IDebugConsoleLowIO() = default;
    // Attaches the user and starts serving it.
    virtual int32_t open(IDebugConsoleLowIOCallback* user) = 0;
    // Detaches the user and stops serving.
    virtual int32_t close() = 0;
    virtual int32_t read(char* buffer, uint32_t length, uint32_t* count) = 0;
    // count receives the bytes taken, which may be fewer than length.
    virtual int32_t write(const char* data, uint32_t length, uint32_t* count) = 0;
    // Checked after every write.
    virtual int32_t lastError() = 0;
    // Polls the channel and delivers its pending events to the user.
    virtual int32_t process() = 0;
};

// Writes the whole text, continuing after partial writes; a negative write or status result
// ends the text for this channel. The OR of the last write and status results.
int32_t writeWhole(IDebugConsoleLowIO& channel, const char* text, uint32_t length);

} // namespace DBGC
