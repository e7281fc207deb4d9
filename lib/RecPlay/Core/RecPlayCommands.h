/*
 * Declares the command classes and the blocks that record and directory requests carry. A request
 * goes out through encode and its answer comes in through decode; a class that overrides just one
 * of them inherits the empty version of the other. The holder keeps one object per id and reuses
 * it, so members persist from one request to the next and can link a reply to what was asked.
 * Commands that differ by one setting share a base class that takes it in its constructor.
 */
#pragma once

#include "RecPlay/Core/FileEntry.h"
#include "RecPlay/Core/RecPlayCommand.h"

#include <cstdint>
#include <memory>
#include <string>

namespace RecPlay {

// The 16-byte format block of a record request.
struct RecordFormatBlock {
    uint8_t channels;
    // Spelled out so that sampleRate sits at offset 4 without hidden padding; code then falls at 8
    // and value at 12.
    uint8_t reserved1[3];
    uint32_t sampleRate;
    uint8_t code;  // bits per sample (PCM) or MP3 bit-rate code
    uint8_t reserved2[3];
    uint16_t value;
    uint8_t reserved3[2];
};
static_assert(sizeof(RecordFormatBlock) == 16, "format block is 16 bytes");

// The tags of a record request, passed by pointer with this record's size.
struct RecordTags {
    // The strings own memory outside the struct, so a RecordTags must be copied as an object and
    // never bytewise. The manager recognises it by its place in the list and by its size.
    std::string artist;
    std::string title;
};

// Date and time of a request; the last byte is not sent.
struct DateTimeBlock {
    // Two bytes here and six single bytes after it make up the 8 bytes asserted below, with no
    // padding.
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t unused;
};
static_assert(sizeof(DateTimeBlock) == 8, "date and time block is 8 bytes");

// The command object of an id, or null for an id without a class.
std::unique_ptr<IRecPlayCommand> createRecPlayCommand(uint8_t id);

// 0x01 and 0x03: the volume name as exactly 11 bytes.
class RecPlayVolumeNameCommand : public RecPlayCommand
{
public:
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;

protected:
    // Protected, so only the two derived commands can choose the setting.
    explicit RecPlayVolumeNameCommand(bool clearOnFailure)
        : m_clearOnFailure(clearOnFailure)
    {
    }

private:
    bool m_clearOnFailure;
    // decode receives no request parameters, so a name from the request has to be held in the
    // object until the reply arrives.
    std::string m_name;
};

// Differs from the format command only in the flag passed to the base; a change to the shared
// encode or decode affects both.
class RecPlayCommandSetVolumeName : public RecPlayVolumeNameCommand
{
public:
    RecPlayCommandSetVolumeName()
        : RecPlayVolumeNameCommand(true)
    {
    }
};

class RecPlayCommandFormatStorage : public RecPlayVolumeNameCommand
{
public:
    RecPlayCommandFormatStorage()
        : RecPlayVolumeNameCommand(false)
    {
    }
};

// With no encode of its own, the request is a bare header.
class RecPlayCommandGetVolumeName : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

class RecPlayCommandGetStorageInfo : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

// Created for both 0x05 and 0x81, so this decode has to suit both payloads. The holder has a
// separate object for each id, so a member added here would not be shared between them.
class RecPlayCommandGetStorageConnect : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

// Serves 0x06 and 0x82 in the same way, with one object for each.
class RecPlayCommandGetiOSConnect : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

// Has no members, so anything that must last from one decode to the next has to be kept elsewhere,
// such as in the RecPlayData passed in.
class RecPlayCommandGetFileList : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

// 0x11 and 0x15: two length-prefixed names.
class RecPlayCommandRenameFile : public RecPlayCommand
{
public:
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;

private:
    // Both names belong to the latest encoded request and must change together.
    std::string m_oldName;
    std::string m_newName;
};

// Adds nothing but its own type. As 0x15 has its own object, the names of a directory rename do
// not overwrite those of a file rename.
class RecPlayCommandRenameDir : public RecPlayCommandRenameFile
{
};

// 0x12 and 0x14: one length-prefixed name.
class RecPlayCommandDeleteFile : public RecPlayCommand
{
public:
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;

private:
    std::string m_name;
};

// Inherits the file version whole, so a change to the encoding or reply handling of 0x12 also
// changes 0x14.
class RecPlayCommandDeleteDir : public RecPlayCommandDeleteFile
{
};

class RecPlayCommandMakeDir : public RecPlayCommand
{
public:
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;

private:
    std::string m_name;
    // The braces zero the block, so it never holds indeterminate bytes before a request fills it.
    DateTimeBlock m_date{};
};

class RecPlayCommandSetCurrentDir : public RecPlayCommand
{
public:
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;

private:
    // Lives in the command object because the reply handler is not given the name that was
    // requested.
    std::string m_name;
};

// 0x20 and 0x22: a file's information by name.
class RecPlayInfoCommand : public RecPlayCommand
{
public:
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;

protected:
    explicit RecPlayInfoCommand(bool pcm)
        : m_pcm(pcm)
    {
    }

private:
    // Fixed at construction: true for 0x20 and false for 0x22. It is the one thing that tells the
    // two commands apart in the shared code.
    bool m_pcm;
    std::string m_name;
};

class RecPlayCommandGetPcmInfo : public RecPlayInfoCommand
{
public:
    RecPlayCommandGetPcmInfo()
        : RecPlayInfoCommand(true)
    {
    }
};

class RecPlayCommandGetMp3Info : public RecPlayInfoCommand
{
public:
    RecPlayCommandGetMp3Info()
        : RecPlayInfoCommand(false)
    {
    }
};

// The manager sends this only when its gates allow it. While another request is outstanding, play
// is refused and not parked, unlike the record commands.
class RecPlayCommandPlay : public RecPlayCommand
{
public:
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;

private:
    std::string m_name;
    bool m_flag = false;
};

// Has no request payload and is not subject to the gates that hold back play.
class RecPlayCommandPause : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

// 0x32 and the module's stop message 0xB0. The pending stop flag and the stop-requested mark are
// shared by every stop object of the process.
class RecPlayCommandStop : public RecPlayCommand
{
public:
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;

private:
    // Belongs to one object, unlike the marks shared by the process: the objects for 0x32 and 0xB0
    // each have their own.
    bool m_sent = false;
};

// Keeps no member, so the requested position is not remembered here for the reply.
class RecPlayCommandSetPlayPosition : public RecPlayCommand
{
public:
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

// 0x34 and 0x35: start a recording; the prepared entry joins the cache on the reply.
class RecPlayRecordCommand : public RecPlayCommand
{
public:
    // May be called with an empty parameter list or with name, format, tags and date in that
    // order; the host offers a request for each form.
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
    // Gives a reference to the member, not a copy, so what it shows can change with the next
    // request.
    const FileEntry& preparedEntry() const { return m_entry; }

protected:
    explicit RecPlayRecordCommand(bool pcm)
        : m_pcm(pcm)
    {
    }

private:
    int32_t encodeFull(PayloadWriter& writer, const SendParameterList& parameters);

    // True for 0x34 and false for 0x35; the two share all other code.
    bool m_pcm;
    // PCM and MP3 requests have separate objects in the holder, so preparing one does not disturb
    // the entry of the other.
    FileEntry m_entry;
};

class RecPlayCommandRecPCM : public RecPlayRecordCommand
{
public:
    RecPlayCommandRecPCM()
        : RecPlayRecordCommand(true)
    {
    }
};

class RecPlayCommandRecMp3 : public RecPlayRecordCommand
{
public:
    RecPlayCommandRecMp3()
        : RecPlayRecordCommand(false)
    {
    }
};

class RecPlayCommandGetFirmwareVersion : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

// Requests whose reply only acknowledges (code 12, then 0 on success).
class RecPlayAcknowledgedCommand : public RecPlayCommand
{
public:
    // Code 12 is NotifyFailed and 0 is NotifyNothing. Setting the failure first means that an
    // early exit is reported without further steps.
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

// Supplies the request payload only; the reply is handled by the acknowledging base.
class RecPlayCommandStartFirmUpdate : public RecPlayAcknowledgedCommand
{
public:
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
};

class RecPlayCommandSendFirmBlock : public RecPlayAcknowledgedCommand
{
public:
    // The block has to fit into kRecPlayMaxPayload together with whatever is encoded beside it, or
    // the manager refuses the request.
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
};

class RecPlayCommandGetMfiVersion : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

class RecPlayCommandSetMode : public RecPlayCommand
{
public:
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;

private:
    // The initial 0 is not an "unset" mark, since byte 0x00 stands for mode 1 in
    // recPlayModeOfByte.
    uint8_t m_modeByte = 0;
};

class RecPlayCommandGetMaxPacketLen : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

class RecPlayCommandSendToiOS : public RecPlayAcknowledgedCommand
{
public:
    // The same payload limit applies to each request, so longer data has to be divided by the
    // caller.
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
};

class RecPlayCommandSetVBUS : public RecPlayAcknowledgedCommand
{
public:
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
};

// Requests of one byte (the first byte of the parameter) whose replies change nothing.
class RecPlayByteCommand : public RecPlayCommand
{
public:
    // decode is not overridden, so the base version answers 0 and leaves the code as it was,
    // whatever result the reply carries.
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
};

// This class and the two after it are empty; the id under which the factory creates them, 0x54,
// 0x55 or 0x60, is what sets them apart.
class RecPlayCommandSetMuteMFI : public RecPlayByteCommand
{
};

class RecPlayCommandSetIrqMFI : public RecPlayByteCommand
{
};

class RecPlayCommandSetDiag : public RecPlayByteCommand
{
};

// Asks for the mode with an empty request, while 0xD1 has a class of its own below; a change in
// mode handling may concern both.
class RecPlayCommandGetMode : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

class RecPlayCommandResumeOverCurrent : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

// One id covers all debug requests. As the class has no members, decode must tell the replies
// apart by the payload or by state held elsewhere.
class RecPlayCommandDebug : public RecPlayCommand
{
public:
    int32_t encode(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters) override;
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

// Message classes such as this one are looked up by id like any request, but they have no encode
// of their own.
class RecPlayCommandNotifyPosition : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

class RecPlayCommandNotifyMode : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

class RecPlayCommandNotifyiOSData : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

// 0xD3 to 0xD5: one on/off state of the module, stored when it differs.
class RecPlayFlagMessage : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;

protected:
    using Getter = int32_t (RecPlayData::*)();
    using Setter = void (RecPlayData::*)(bool);
    // Takes pointers to RecPlayData member functions, so one decode can serve several states; the
    // derived class only names the pair to read and write.
    RecPlayFlagMessage(Getter getter, Setter setter)
        : m_getter(getter), m_setter(setter)
    {
    }

private:
    // Neither pointer is tested or defaulted here, so every derived constructor has to supply
    // both.
    Getter m_getter;
    Setter m_setter;
};

class RecPlayCommandNotifyMute : public RecPlayFlagMessage
{
public:
    // Declared without a body because RecPlayData is only forward declared in this header. Its
    // members can be named only where the full class is known.
    RecPlayCommandNotifyMute();
};

class RecPlayCommandNotifyUVLO : public RecPlayFlagMessage
{
public:
    RecPlayCommandNotifyUVLO();
};

class RecPlayCommandNotifyVBUS : public RecPlayFlagMessage
{
public:
    RecPlayCommandNotifyVBUS();
};

// Handles 0xF0 and keeps nothing itself; what it records has to go into the RecPlayData it is
// given.
class RecPlayCommandNotifyFailure : public RecPlayCommand
{
public:
    int32_t decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length) override;
};

} // namespace RecPlay
