/*
 * Turns recorder requests into a command id and a list of pointer-and-size parameters, which meet
 * in send() on their way to the command manager. Text requests go through sendTexts(), recordings
 * through sendRecord() and debug requests through sendDebug(), so null checks and parameter order
 * are kept in one place for each kind. The flag, format and reset methods send nothing themselves:
 * they work on the state object given to attachData() and fail while there is none. Nothing here
 * takes a lock for the callback list or the data pointer, so callers on several tasks must
 * serialise their calls.
 */
#include "RecPlay/Core/RecPlayHost.h"

#include "RecPlay/Core/RecPlayCommands.h"
#include "RecPlay/Core/RecPlayData.h"
#include "RecPlay/Core/RecPlayMutex.h"

#include <algorithm>
#include <cstring>

namespace RecPlay {
namespace {

constexpr uint8_t kSetVolumeName = 0x01;
constexpr uint8_t kGetVolumeName = 0x02;
constexpr uint8_t kFormatStorage = 0x03;
constexpr uint8_t kGetStorageInfo = 0x04;
constexpr uint8_t kGetFileList = 0x10;
constexpr uint8_t kRenameFile = 0x11;
constexpr uint8_t kDeleteFile = 0x12;
constexpr uint8_t kMakeDir = 0x13;
constexpr uint8_t kDeleteDir = 0x14;
constexpr uint8_t kRenameDir = 0x15;
constexpr uint8_t kSetCurrentDir = 0x16;
// Written in decimal, but from the same number space as the ids around it: 24 is 0x18, and 33 and
// 35 further down are 0x21 and 0x23. Check both notations before giving a new command an id.
constexpr uint8_t kCommand24 = 24;
constexpr uint8_t kGetPcmInfo = 0x20;
constexpr uint8_t kCommand33 = 33;
constexpr uint8_t kGetMp3Info = 0x22;
constexpr uint8_t kCommand35 = 35;
constexpr uint8_t kPlay = 0x30;
constexpr uint8_t kPause = 0x31;
constexpr uint8_t kStop = 0x32;
constexpr uint8_t kSetPlayPosition = 0x33;
constexpr uint8_t kRecPcm = 0x34;
constexpr uint8_t kRecMp3 = 0x35;
constexpr uint8_t kGetFirmwareVersion = 0x40;
constexpr uint8_t kStartFirmUpdate = 0x41;
constexpr uint8_t kGetMfiVersion = 0x43;
constexpr uint8_t kSetMode = 0x50;
constexpr uint8_t kGetMaxPacketLen = 0x51;
constexpr uint8_t kSendToiOS = 0x52;
constexpr uint8_t kSetVBUS = 0x53;
constexpr uint8_t kDebug = 0x7F;
// The four debug numbers are not command ids. They travel as the first parameter of kDebug, so 32
// and 33 here do not clash with kGetPcmInfo (0x20) and kCommand33.
constexpr uint8_t kDebugOverrun = 16;
constexpr uint8_t kDebugUnderrun = 17;
constexpr uint8_t kDebugStartMeasure = 32;
constexpr uint8_t kDebugStopMeasure = 33;

// Points at the caller's text without copying it, so the text must outlive the send. The size
// leaves out the terminating zero: "ABC" gives 3. The text must not be null, because strlen reads
// it at once.
SendParameter textParameter(const char* text)
{
    return {text, uint32_t(std::strlen(text))};
}

} // namespace

RecPlayHost::RecPlayHost() = default;

RecPlayHost::~RecPlayHost()
{
    if (m_ownsData)
        delete m_data;
}

void RecPlayHost::attachData(RecPlayData* data, bool ownsData)
{
    // Attaching the same object again must not delete it, hence the comparison; such a call only
    // changes who owns it. A replaced object that was not owned is left to its owner.
    if (m_ownsData && m_data != data)
        delete m_data;
    m_data = data;
    m_ownsData = ownsData;
}

void RecPlayHost::notifyCallbacks(int32_t type)
{
    // Works on a copy, so a callback may add or remove observers without invalidating the loop. An
    // observer removed during a round is still called in that round and must stay alive until it
    // ends.
    const std::vector<IRecPlayCallback*> callbacks = m_callbacks;
    for (IRecPlayCallback* callback : callbacks)
        callback->notifyRecPlay(type);
}

RecPlayData* RecPlayHost::getRecPlayData()
{
    if (m_data != nullptr)
        return m_data;
    // One fallback object is shared by every RecPlayHost in the process and is built at the first
    // call that finds nothing attached. The lock is read at that moment only; setting another one
    // later does not reach it.
    static RecPlayData simulated(m_simulatedLock.load(), RecPlayData::kNoLimit);
    return &simulated;
}

int32_t RecPlayHost::addCallback(IRecPlayCallback* callback)
{
    // An observer is registered at most once, so it hears each notification once; a second
    // registration is refused.
    if (std::find(m_callbacks.begin(), m_callbacks.end(), callback) != m_callbacks.end())
        return kRecPlayFailure;
    m_callbacks.push_back(callback);
    return 0;
}

int32_t RecPlayHost::removeCallback(IRecPlayCallback* callback)
{
    // Removing an observer that is not registered changes nothing and still returns 0.
    m_callbacks.erase(std::remove(m_callbacks.begin(), m_callbacks.end(), callback), m_callbacks.end());
    return 0;
}

int32_t RecPlayHost::send(uint8_t id, const SendParameterList& parameters)
{
    // Masking keeps only the bits of kRecPlayFailure, so callers can test for nonzero and any
    // other bits of the manager's result are dropped.
    return m_manager.send(id, parameters) & kRecPlayFailure;
}

int32_t RecPlayHost::sendText(uint8_t id, const char* text)
{
    return sendTexts(id, {text});
}

int32_t RecPlayHost::sendTexts(uint8_t id, std::initializer_list<const char*> texts)
{
    SendParameterList parameters;
    for (const char* text : texts) {
        // One null text refuses the whole request before anything is sent; textParameter() could
        // not measure it.
        if (text == nullptr)
            return kRecPlayFailure;
        parameters.push_back(textParameter(text));
    }
    return send(id, parameters);
}

int32_t RecPlayHost::requestSetUsbStrageVolumeName(const char* name)
{
    return sendText(kSetVolumeName, name);
}

int32_t RecPlayHost::requestFormatUsbStrage(const char* name)
{
    return sendText(kFormatStorage, name);
}

int32_t RecPlayHost::requestRenameFile(const char* oldName, const char* newName)
{
    return sendTexts(kRenameFile, {oldName, newName});
}

int32_t RecPlayHost::requestDeleteFile(const char* name)
{
    return sendText(kDeleteFile, name);
}

int32_t RecPlayHost::requestMakeDirectory(const char* name, const DateTimeBlock* date)
{
    if (name == nullptr)
        return kRecPlayFailure;
    return send(kMakeDir, {textParameter(name), {date, sizeof(DateTimeBlock)}});
}

int32_t RecPlayHost::requestDeleteDirectory(const char* name)
{
    return sendText(kDeleteDir, name);
}

int32_t RecPlayHost::requestRenameDirectory(const char* oldName, const char* newName)
{
    return sendTexts(kRenameDir, {oldName, newName});
}

int32_t RecPlayHost::requestChangeCurrentDirectory(const char* name)
{
    return sendText(kSetCurrentDir, name);
}

int32_t RecPlayHost::requestCommand24(const char* text)
{
    return sendText(kCommand24, text);
}

int32_t RecPlayHost::requestCommand33(const char* text1, const char* text2, const char* text3)
{
    return sendTexts(kCommand33, {text1, text2, text3});
}

int32_t RecPlayHost::requestCommand35(const char* text1, const char* text2, const char* text3)
{
    return sendTexts(kCommand35, {text1, text2, text3});
}

int32_t RecPlayHost::requestPlay(const char* name, uint8_t flag)
{
    // Unlike the other named requests, a null name is not refused here but goes out as a text of
    // length 0. The flag entry holds the address of this call's own argument, which is valid only
    // until the method returns.
    return send(kPlay, {textParameter(name != nullptr ? name : ""), {&flag, 1}});
}

int32_t RecPlayHost::requestPause()
{
    return send(kPause, {});
}

int32_t RecPlayHost::requestStop(uint8_t flag)
{
    return send(kStop, {{&flag, 1}});
}

int32_t RecPlayHost::requestSetPlayPosition(uint16_t position)
{
    // The size of 2 has to match the width that RecPlayCommandSetPlayPosition::encode asks
    // numberOf() for.
    return send(kSetPlayPosition, {{&position, 2}});
}

int32_t RecPlayHost::requestRecPcm()
{
    // The single empty parameter is needed: RecPlayRecordCommand::encode picks its short form by a
    // list of exactly one entry, so an empty list would take the path for a full description.
    return send(kRecPcm, {{nullptr, 0}});
}

int32_t RecPlayHost::sendRecord(uint8_t id, const char* name, const RecordFormatBlock* format, const RecordTags* tags,
                                const DateTimeBlock* date)
{
    if (name == nullptr)
        return kRecPlayFailure;
    // The order name, format, tags, date is the one encodeFull() reads by index, and it compares
    // the last three sizes with the same structures. Change both sides together.
    return send(id, {textParameter(name),
                     {format, sizeof(RecordFormatBlock)},
                     {tags, sizeof(RecordTags)},
                     {date, sizeof(DateTimeBlock)}});
}

int32_t RecPlayHost::requestRecPcm(const char* name, const RecordFormatBlock* format, const RecordTags* tags,
                                   const DateTimeBlock* date)
{
    return sendRecord(kRecPcm, name, format, tags, date);
}

int32_t RecPlayHost::requestRecMp3()
{
    return send(kRecMp3, {{nullptr, 0}});
}

int32_t RecPlayHost::requestRecMp3(const char* name, const RecordFormatBlock* format, const RecordTags* tags,
                                   const DateTimeBlock* date)
{
    return sendRecord(kRecMp3, name, format, tags, date);
}

int32_t RecPlayHost::requestGetFileList()
{
    return send(kGetFileList, {});
}

int32_t RecPlayHost::requestFirmwareUpdate(uint8_t value, uint32_t parameter)
{
    return send(kStartFirmUpdate, {{&value, 1}, {&parameter, 4}});
}

int32_t RecPlayHost::requestChangeMode(uint8_t mode)
{
    return send(kSetMode, {{&mode, 1}});
}

int32_t RecPlayHost::requestSendToiOS(const uint8_t* data, uint32_t count)
{
    if (data == nullptr)
        return kRecPlayFailure;
    return send(kSendToiOS, {{data, count}});
}

int32_t RecPlayHost::requestSetVBUS(uint8_t on)
{
    return send(kSetVBUS, {{&on, 1}});
}

int32_t RecPlayHost::sendDebug(uint8_t debugId, const uint8_t* target)
{
    // Parameters are the debug number, a count and, when the count is 1, the target byte. Starting
    // a measurement of target 5 gives 32, 1, 5; asking for overrun statistics gives 16, 0.
    const uint8_t count = target != nullptr ? 1 : 0;
    SendParameterList parameters{{&debugId, 1}, {&count, 1}};
    if (target != nullptr)
        parameters.push_back({target, 1});
    return send(kDebug, parameters);
}

int32_t RecPlayHost::requestDebugGetOverrunStats()
{
    return sendDebug(kDebugOverrun, nullptr);
}

int32_t RecPlayHost::requestDebugGetUnderrunStats()
{
    return sendDebug(kDebugUnderrun, nullptr);
}

int32_t RecPlayHost::requestDebugStartMeasure(uint8_t target)
{
    return sendDebug(kDebugStartMeasure, &target);
}

int32_t RecPlayHost::requestDebugStopMeasure(uint8_t target)
{
    return sendDebug(kDebugStopMeasure, &target);
}

int32_t RecPlayHost::setUserFlag(const char* name, uint32_t flag)
{
    // Tests the attached object only. The simulated one from getRecPlayData() does not count, so
    // this fails even when that one exists.
    if (m_data == nullptr)
        return kRecPlayFailure;
    return m_data->setUserFlag(name, flag, nullptr) & kRecPlayFailure;
}

int32_t RecPlayHost::clearFailureFlag(uint32_t bits)
{
    if (m_data == nullptr)
        return kRecPlayFailure;
    return m_data->clearFailureFlag(bits) & kRecPlayFailure;
}

int32_t RecPlayHost::adjustRecordFormat()
{
    if (m_data == nullptr)
        return kRecPlayFailure;
    // The manager's result is returned whole here, not masked as in send().
    return m_manager.adjustRecordFormat(m_data);
}

int32_t RecPlayHost::resetRecorderData()
{
    if (m_data == nullptr)
        return kRecPlayFailure;
    // Drops what was learned from the recorder but keeps the object attached and the observers
    // registered.
    m_data->clearDirectoryCache();
    m_data->clearStorageInfo();
    m_data->clearTransportState();
    return 0;
}

int32_t RecPlayHost::requestGetFirmwareVersion()
{
    return send(kGetFirmwareVersion, {});
}

int32_t RecPlayHost::requestGetMaxPacketLen()
{
    return send(kGetMaxPacketLen, {});
}

int32_t RecPlayHost::requestGetMfiVersion()
{
    return send(kGetMfiVersion, {});
}

int32_t RecPlayHost::requestGetMp3MetaData(const char* name)
{
    return sendText(kGetMp3Info, name);
}

int32_t RecPlayHost::requestGetPcmMetaData(const char* name)
{
    return sendText(kGetPcmInfo, name);
}

int32_t RecPlayHost::requestGetStorageInfo()
{
    return send(kGetStorageInfo, {});
}

int32_t RecPlayHost::requestGetVolumeName()
{
    return send(kGetVolumeName, {});
}

} // namespace RecPlay
