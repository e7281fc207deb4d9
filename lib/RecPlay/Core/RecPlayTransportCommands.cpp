/*
 * Encodes play, stop, position and record requests into payloads and applies the recorder's
 * answers for these and for pause to the state object. An encode() keeps in its command object
 * what the answer will not repeat, such as the name, the flag or the file entry, and decode() on
 * the same object uses it later. Each decode() also sets the notification code that says what
 * changed. Stop commands additionally share two file-wide flags, because a stop may be answered by
 * one object while another sent the request.
 */
#include "RecPlay/Core/RecPlayCommandSupport.h"
#include "RecPlay/Core/RecPlayCommands.h"
#include "RecPlay/Core/RecPlayData.h"

#include <cstring>

namespace RecPlay {
namespace {

constexpr int32_t kStopped = 0;
constexpr int32_t kPlaying = 1;
constexpr int32_t kRecording = 2;
constexpr int32_t kPaused = 3;
constexpr uint32_t kMaxBitRateCode = 14;
constexpr uint32_t kMp3BitsPerSample = 16;

// Shared by every stop object: the flag of the last stop request and whether one is on its way.
bool g_pendingStopFlag = false;
// Set when a stop is encoded and cleared by the object that sent it, so a decode() can tell a
// requested stop from one the module made itself.
bool g_stopRequested = false;

// Leaves the storage busy while the latch is set, so leaving play or record does not end a busy
// state held for another reason.
void releaseBusy(RecPlayData* data)
{
    if (!data->isStorageBusyLatch())
        data->setStorageBusy(false);
}

// A tag text: its length, then (when not empty) the plain-text mark 0x00 and the bytes.
int32_t putTag(PayloadWriter& writer, const std::string& text)
{
    // The length has to fit one byte, so it is checked before the cast; 256 would otherwise be
    // written as 0.
    if (text.size() > 255 || writer.putByte(uint8_t(text.size())) != 0)
        return kRecPlayFailure;
    if (text.empty())
        return 0;
    // The mark is not part of the length: "Ab" becomes 2, 0, 'A', 'b', four bytes for a length of
    // 2.
    return writer.putByte(0) == 0 && writer.putBytes(text.data(), uint32_t(text.size())) == 0 ? 0 : kRecPlayFailure;
}

} // namespace

int32_t RecPlayCommandPlay::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                   const SendParameterList& parameters)
{
    const SendParameter* name = parameterAt(parameters, 0);
    uint32_t flag = 0;
    PayloadWriter writer(buffer, capacity, written);
    if (name == nullptr || numberOf(parameterAt(parameters, 1), 1, flag) != 0 ||
        writer.putText(name->data, name->size) != 0 || writer.putByte(uint8_t(flag)) != 0)
        return kRecPlayFailure;
    // Kept only after the whole payload was written, so a failed encode leaves the earlier name
    // and flag in place.
    m_name = textOf(*name);
    m_flag = flag != 0;
    return 0;
}

int32_t RecPlayCommandPlay::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t*, uint32_t)
{
    code = NotifyFailed;
    if (result != 0 || data == nullptr)
        return kRecPlayFailure;
    code = NotifyNothing;
    const int32_t transport = data->getTransport();
    // Coming out of pause keeps the position and play time. From any other state the count
    // restarts at 0, with the play time from the file's entry, or 0 when the name is not found.
    if (transport != kPaused) {
        FileEntry entry;
        data->setPosition(0);
        data->setPlayTime(data->findEntry(&entry, m_name.c_str(), nullptr) == 0 ? entry.playTime : 0);
    }
    // A cleared flag means paused. With the flag set, isRecording() decides, so a play answer can
    // also carry on a recording.
    const int32_t next = !m_flag ? kPaused : data->isRecording() ? kRecording : kPlaying;
    if (next != transport) {
        data->setTransport(next, false);
        code = NotifyTransportChanged;
    }
    // Done even when the transport did not change.
    if (m_flag)
        data->setStorageBusy(true);
    return 0;
}

int32_t RecPlayCommandPause::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t*, uint32_t)
{
    code = NotifyFailed;
    if (result != 0 || data == nullptr)
        return kRecPlayFailure;
    code = NotifyNothing;
    if (data->getTransport() == kPaused)
        return 0;
    data->setTransport(kPaused, false);
    code = NotifyTransportChanged;
    releaseBusy(data);
    return 0;
}

// A stop has no payload, so written is 0 and the flag never leaves this side; it waits for
// decode() to hand it to setTransport().
int32_t RecPlayCommandStop::encode(uint8_t*, uint32_t, uint32_t& written, const SendParameterList& parameters)
{
    const SendParameter* flag = parameterAt(parameters, 0);
    if (flag == nullptr || flag->size < 1)
        return kRecPlayFailure;
    written = 0;
    g_pendingStopFlag = *static_cast<const uint8_t*>(flag->data) != 0;
    g_stopRequested = true;
    m_sent = true;
    return 0;
}

int32_t RecPlayCommandStop::decode(int32_t& code, RecPlayData* data, uint8_t, const uint8_t*, uint32_t)
{
    // The result byte is not looked at, so the state becomes stopped whatever the recorder
    // answered.
    if (data == nullptr)
        return failWithCode(code, NotifyFailed);
    code = NotifyNothing;
    if (data->getTransport() != kStopped) {
        data->setTransport(kStopped, g_pendingStopFlag);
        code = NotifyTransportChanged;
        // With a play time of 180, a module that ends by itself at position 179 is shown at 180.
        // After a requested stop the position stays at 179.
        uint32_t position = 0;
        uint32_t playTime = 0;
        // The module stopped at the end on its own: show the whole time played.
        if (!g_stopRequested && data->getPosition(&position, &playTime) == 0 && position + 1 == playTime)
            data->setPosition(playTime);
        releaseBusy(data);
    } else {
        // Already stopped: the transport is set again with the last flag, and only then is the
        // flag cleared. The branch above keeps it for a following stop answer.
        data->setTransport(kStopped, g_pendingStopFlag);
        g_pendingStopFlag = false;
    }
    // Only the object that encoded the request clears the mark. A stop handled by another object
    // in the meantime leaves it for the awaited answer.
    if (m_sent)
        g_stopRequested = false;
    m_sent = false;
    return 0;
}

int32_t RecPlayCommandSetPlayPosition::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                              const SendParameterList& parameters)
{
    uint32_t position = 0;
    PayloadWriter writer(buffer, capacity, written);
    if (numberOf(parameterAt(parameters, 0), 2, position) != 0)
        return kRecPlayFailure;
    return writer.put16(uint16_t(position));
}

// Touches no state: the position is not updated from this answer, observers are only told that
// information arrived.
int32_t RecPlayCommandSetPlayPosition::decode(int32_t& code, RecPlayData*, uint8_t result, const uint8_t*, uint32_t)
{
    code = NotifyFailed;
    if (result != 0)
        return kRecPlayFailure;
    code = NotifyInformation;
    return 0;
}

int32_t RecPlayRecordCommand::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                     const SendParameterList& parameters)
{
    PayloadWriter writer(buffer, capacity, written);
    // A single parameter means no description: one zero byte is sent and the entry keeps only its
    // kind until the answer supplies the name.
    if (parameters.size() == 1) {
        m_entry = FileEntry();
        m_entry.kind = m_pcm ? FileEntry::Wav : FileEntry::Mp3;
        return writer.putByte(0);
    }
    return encodeFull(writer, parameters);
}

int32_t RecPlayRecordCommand::encodeFull(PayloadWriter& writer, const SendParameterList& parameters)
{
    const SendParameter* name = parameterAt(parameters, 0);
    const SendParameter* format = parameterAt(parameters, 1);
    const SendParameter* tags = parameterAt(parameters, 2);
    const SendParameter* date = parameterAt(parameters, 3);
    // The sizes must match exactly because the whole blocks are copied below.
    if (name == nullptr || format == nullptr || format->size != sizeof(RecordFormatBlock) || tags == nullptr ||
        tags->size != sizeof(RecordTags) || date == nullptr || date->size != sizeof(DateTimeBlock))
        return kRecPlayFailure;
    RecordFormatBlock block;
    DateTimeBlock when;
    std::memcpy(&block, format->data, sizeof block);
    std::memcpy(&when, date->data, sizeof when);
    // Read in place, not copied, so the parameter must point at a live RecordTags object.
    const auto& tag = *static_cast<const RecordTags*>(tags->data);
    if (!m_pcm && block.code > kMaxBitRateCode)
        return kRecPlayFailure;
    // The order of these writes is the payload layout. With both tags empty, MP3 puts 16 bytes
    // after the name: 4 + 1 + 2, two empty tags and 7 for the date. PCM has 17, because the
    // channel byte comes first.
    if (writer.putText(name->data, name->size) != 0 || (m_pcm && writer.putByte(block.channels) != 0) ||
        writer.put32(block.sampleRate) != 0 || writer.putByte(block.code) != 0 || writer.put16(block.value) != 0 ||
        putTag(writer, tag.title) != 0 || putTag(writer, tag.artist) != 0 || writer.put16(when.year) != 0 ||
        writer.putByte(when.month) != 0 || writer.putByte(when.day) != 0 || writer.putByte(when.hour) != 0 ||
        writer.putByte(when.minute) != 0 || writer.putByte(when.second) != 0)
        return kRecPlayFailure;
    m_entry = FileEntry();
    m_entry.kind = m_pcm ? FileEntry::Wav : FileEntry::Mp3;
    m_entry.longName = textOf(*name);
    m_entry.year = when.year;
    m_entry.month = when.month;
    m_entry.day = when.day;
    m_entry.hour = when.hour;
    m_entry.minute = when.minute;
    m_entry.second = when.second;
    m_entry.sampleRate = block.sampleRate;
    m_entry.playTime = block.value;
    // The same code byte means bits per sample for PCM but an index for MP3, which
    // recPlayBitRate() turns into a rate.
    if (m_pcm) {
        m_entry.channels = block.channels;
        m_entry.bits = block.code;
    } else {
        m_entry.bits = kMp3BitsPerSample;
        m_entry.bitRate = recPlayBitRate(block.code);
    }
    return 0;
}

int32_t RecPlayRecordCommand::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload,
                                     uint32_t length)
{
    code = NotifyFailed;
    if (result != 0 || data == nullptr)
        return kRecPlayFailure;
    code = NotifyNothing;
    if (data->getTransport() != kRecording) {
        data->setTransport(kRecording, false);
        code = NotifyTransportChanged;
    }
    // Reset even when the state was already recording, since the answer stands for a new file.
    data->setPosition(0);
    data->setPlayTime(0);
    std::string name;
    PayloadReader reader(payload, length);
    // The transport has been set by now, so an unreadable name returns failure while code still
    // reports any change, and no entry is added.
    if (reader.getText(name) != 0)
        return kRecPlayFailure;
    // The name in the answer replaces the requested one, so the entry and the recording name both
    // follow the recorder.
    m_entry.longName = name;
    data->addEntry(m_entry, nullptr, nullptr);
    data->setRecordingFileName(name);
    return 0;
}

} // namespace RecPlay
