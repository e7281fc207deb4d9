/*
 * Puts the recorder behind two abstract interfaces, one for issuing requests and one for hearing
 * about their effects. A caller registers an observer with addCallback, issues requests, and
 * learns of changes through notifyRecPlay. The notification carries a code and no details, so the
 * state itself is read from the object that getRecPlayData returns.
 */
#pragma once

#include <cstdint>

namespace RecPlay {

// Pointers to these types are enough here; a caller that fills in a date, format or tags block
// needs RecPlayCommands.h for the definitions.
class RecPlayData;
struct DateTimeBlock;
struct RecordFormatBlock;
struct RecordTags;

// An observer of the recorder; the type is a notification code of the commands.
class IRecPlayCallback
{
public:
    virtual ~IRecPlayCallback() = default;
    // The argument is a RecPlayNotification value, for example 3 for NotifyTransportChanged.
    virtual int32_t notifyRecPlay(int32_t type) = 0;
};

// The recorder as the rest of the system reaches it. Every operation answers 0 or 0x80000000;
// texts are NUL-terminated and sent without the terminator.
class IRecPlayHost
{
public:
    virtual ~IRecPlayHost() = default;
    virtual RecPlayData* getRecPlayData() = 0;
    virtual int32_t addCallback(IRecPlayCallback* callback) = 0;
    virtual int32_t removeCallback(IRecPlayCallback* callback) = 0;
    virtual int32_t requestSetUsbStrageVolumeName(const char* name) = 0;
    virtual int32_t requestFormatUsbStrage(const char* name) = 0;
    virtual int32_t requestRenameFile(const char* oldName, const char* newName) = 0;
    virtual int32_t requestDeleteFile(const char* name) = 0;
    virtual int32_t requestMakeDirectory(const char* name, const DateTimeBlock* date) = 0;
    virtual int32_t requestDeleteDirectory(const char* name) = 0;
    virtual int32_t requestRenameDirectory(const char* oldName, const char* newName) = 0;
    virtual int32_t requestChangeCurrentDirectory(const char* name) = 0;
    virtual int32_t requestCommand24(const char* text) = 0;
    virtual int32_t requestCommand33(const char* text1, const char* text2, const char* text3) = 0;
    virtual int32_t requestCommand35(const char* text1, const char* text2, const char* text3) = 0;
    virtual int32_t requestPlay(const char* name, uint8_t flag) = 0;
    virtual int32_t requestPause() = 0;
    virtual int32_t requestStop(uint8_t flag) = 0;
    // The 16-bit type limits the position to 65535; a larger number is reduced modulo 65536 before
    // the call is even made.
    virtual int32_t requestSetPlayPosition(uint16_t position) = 0;
    virtual int32_t requestRecPcm() = 0;
    // This form names the file and supplies format, tags and date, while the one without arguments
    // passes none of them. Both are pure virtual, so a concrete host has to implement the pair,
    // and likewise for MP3.
    virtual int32_t requestRecPcm(const char* name, const RecordFormatBlock* format, const RecordTags* tags,
                                  const DateTimeBlock* date) = 0;
    virtual int32_t requestRecMp3() = 0;
    virtual int32_t requestRecMp3(const char* name, const RecordFormatBlock* format, const RecordTags* tags,
                                  const DateTimeBlock* date) = 0;
    virtual int32_t requestGetFileList() = 0;
    virtual int32_t requestFirmwareUpdate(uint8_t value, uint32_t parameter) = 0;
    virtual int32_t requestChangeMode(uint8_t mode) = 0;
    // The explicit count allows zero bytes inside the data, unlike the NUL-terminated texts of the
    // other requests.
    virtual int32_t requestSendToiOS(const uint8_t* data, uint32_t count) = 0;
    virtual int32_t requestSetVBUS(uint8_t on) = 0;
    virtual int32_t requestDebugGetOverrunStats() = 0;
    virtual int32_t requestDebugGetUnderrunStats() = 0;
    virtual int32_t requestDebugStartMeasure(uint8_t target) = 0;
    virtual int32_t requestDebugStopMeasure(uint8_t target) = 0;
    virtual int32_t setUserFlag(const char* name, uint32_t flag) = 0;
    virtual int32_t clearFailureFlag(uint32_t bits) = 0;
    virtual int32_t adjustRecordFormat() = 0;
    virtual int32_t resetRecorderData() = 0;
};

} // namespace RecPlay
