/*
 * Encodes and decodes the commands about storage, connections, volume names, directories and
 * files, and keeps the directory cache in RecPlayData in step with the module. Commands that
 * change something remember their names in encode, and decode applies the change to the cache
 * after the module has accepted it. One command object therefore handles one request at a time:
 * encode, then the matching decode. File list replies bring one entry each, and an empty one ends
 * the busy state unless the storage is latched as busy. A storage connection that changes to 0
 * drops the cache, the storage data and the transport state.
 */
#include "RecPlay/Core/RecPlayCommandSupport.h"
#include "RecPlay/Core/RecPlayCommands.h"
#include "RecPlay/Core/RecPlayData.h"

#include <cstring>

namespace RecPlay {
namespace {

constexpr uint32_t kVolumeNameSize = 11;
// Result byte that the volume name and storage info decoders treat as an expected outcome: they
// hand failWithCode NotifyNothing instead of NotifyFailed.
constexpr uint8_t kNoStorage = 0x81;

// UTF-16 code units to UTF-8: pairs combine, a lone low surrogate ends the name, a high
// surrogate without its low half fails (empty name); an odd last byte is ignored.
std::string utf8OfUtf16(const uint8_t* bytes, uint32_t count, bool bigEndian)
{
    std::string name;
    // Integer division drops an odd last byte, so unitAt never reads past count: 5 bytes give 2
    // units.
    const uint32_t units = count / 2;
    auto unitAt = [&](uint32_t index) {
        const uint8_t first = bytes[index * 2];
        const uint8_t second = bytes[index * 2 + 1];
        return bigEndian ? uint32_t(first << 8 | second) : uint32_t(second << 8 | first);
    };
    for (uint32_t index = 0; index < units; ++index) {
        uint32_t point = unitAt(index);
        if (point >= 0xDC00 && point <= 0xDFFF)
            break;
        if (point >= 0xD800 && point <= 0xDBFF) {
            if (index + 1 >= units)
                return std::string();
            // Advancing the index consumes the low half here; otherwise the next round would see
            // it as a lone low surrogate and end the name.
            const uint32_t low = unitAt(++index);
            if (low < 0xDC00 || low > 0xDFFF)
                return std::string();
            // Each half supplies 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
        }
        // The size of the code point selects one to four UTF-8 bytes. For example 0xE9 takes the
        // two-byte branch and becomes C3 A9, and 0x20AC takes the three-byte branch and becomes E2
        // 82 AC.
        if (point < 0x80) {
            name += char(point);
        } else if (point < 0x800) {
            name += char(0xC0 | point >> 6);
            name += char(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            name += char(0xE0 | point >> 12);
            name += char(0x80 | (point >> 6 & 0x3F));
            name += char(0x80 | (point & 0x3F));
        } else {
            name += char(0xF0 | point >> 18);
            name += char(0x80 | (point >> 12 & 0x3F));
            name += char(0x80 | (point >> 6 & 0x3F));
            name += char(0x80 | (point & 0x3F));
        }
    }
    return name;
}

// Turns the raw name into text by its encoding byte: 0 and 3 are copied unchanged, 1 and 2 are
// converted from UTF-16, and any other value yields an empty name instead of an error.
std::string nameOfEncoding(uint8_t encoding, const uint8_t* bytes, uint32_t count)
{
    switch (encoding) {
    case 0:
    case 3: return std::string(reinterpret_cast<const char*>(bytes), count);
    case 1:
        // A byte order mark selects the byte order and is not part of the name: FF FE 41 00 gives
        // "A". Without a mark, encoding 1 is read as big-endian.
        if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
            return utf8OfUtf16(bytes + 2, count - 2, true);
        if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
            return utf8OfUtf16(bytes + 2, count - 2, false);
        return utf8OfUtf16(bytes, count, true);
    case 2: return utf8OfUtf16(bytes, count, true);
    default: return std::string();
    }
}

// Length, an unused encoding byte and the bytes; non-printable texts become empty.
int32_t readTagText(PayloadReader& reader, std::string& text)
{
    uint8_t length = 0;
    uint8_t encoding = 0;
    // The length is a single byte, so 255 is the largest possible text and the buffer cannot
    // overflow.
    uint8_t bytes[255];
    if (reader.getByte(length) != 0 || reader.getByte(encoding) != 0 || reader.getBytes(bytes, length) != 0)
        return kRecPlayFailure;
    text.assign(reinterpret_cast<const char*>(bytes), length);
    if (!isPrintableText(text))
        text.clear();
    return 0;
}

// Fills the entry field by field, so a short payload leaves it partly set and the caller has to
// discard it.
int32_t readDate(PayloadReader& reader, FileEntry& entry)
{
    uint16_t year = 0;
    if (reader.get16(year) != 0 || reader.getByte(entry.month) != 0 || reader.getByte(entry.day) != 0 ||
        reader.getByte(entry.hour) != 0 || reader.getByte(entry.minute) != 0 || reader.getByte(entry.second) != 0)
        return kRecPlayFailure;
    entry.year = year;
    return 0;
}

// Expects entry.kind to be set already, since it decides whether the audio fields follow the date.
// On failure the entry may be partly filled and must not be cached.
int32_t readFileEntry(PayloadReader& reader, FileEntry& entry)
{
    uint8_t length = 0;
    uint8_t encoding = 0;
    uint8_t name[255];
    if (reader.getByte(length) != 0 || reader.getByte(encoding) != 0 || reader.getBytes(name, length) != 0)
        return kRecPlayFailure;
    entry.longName = nameOfEncoding(encoding, name, length);
    // Twelve bytes between the name and the date are not used. They must still be skipped, or the
    // date would be read from them.
    if (reader.skip(12) != 0 || readDate(reader, entry) != 0)
        return kRecPlayFailure;
    // Kinds other than Wav and Mp3 end here and keep the default audio fields; for these kinds
    // anything left in the payload is ignored.
    if (entry.kind != FileEntry::Wav && entry.kind != FileEntry::Mp3)
        return 0;
    uint8_t channels = 0;
    uint8_t bits = 0;
    uint8_t bitRateCode = 0;
    // The reads follow the payload order, title before artist, and || stops at the first one that
    // fails. Reordering the operands would shift all later fields.
    if (readTagText(reader, entry.title) != 0 || readTagText(reader, entry.artist) != 0 ||
        reader.get32(entry.playTime) != 0 || reader.getByte(channels) != 0 || reader.get32(entry.sampleRate) != 0 ||
        reader.getByte(bits) != 0 || reader.getByte(bitRateCode) != 0)
        return kRecPlayFailure;
    // Runs after readTagText, which also empties unprintable titles, so both missing and
    // unreadable titles fall back to the file name.
    if (entry.title.empty())
        entry.title = entry.longName;
    entry.channels = channels;
    entry.bits = bits;
    entry.bitRate = recPlayBitRate(bitRateCode);
    return 0;
}

// The cache record of a directory entry of the current directory.
int32_t ensureChildDirectory(RecPlayData* data, const std::string& name)
{
    std::string path = data->currentDirectory();
    if (path.empty())
        return kRecPlayFailure;
    // Only the root already ends in a slash: "/" and "A" give "/A", while "/A" and "B" give
    // "/A/B".
    if (path.back() != '/')
        path += '/';
    return data->ensureDirectory(path + name) == 0 ? 0 : kRecPlayFailure;
}

// Writes count names and then hands copies back through names, which must have room for count
// strings. The copies are made in a second loop so that a failed encode leaves the remembered
// names untouched.
int32_t encodeNames(uint8_t* buffer, uint32_t capacity, uint32_t& written, const SendParameterList& parameters,
                    size_t count, std::string* names)
{
    PayloadWriter writer(buffer, capacity, written);
    for (size_t index = 0; index < count; ++index) {
        const SendParameter* name = parameterAt(parameters, index);
        if (name == nullptr || writer.putText(name->data, name->size) != 0)
            return kRecPlayFailure;
    }
    for (size_t index = 0; index < count; ++index)
        names[index] = textOf(parameters[index]);
    return 0;
}

// One connection state of the module: how it is read and stored, and the code of a change.
struct ConnectionState {
    int32_t (RecPlayData::*get)();
    void (RecPlayData::*set)(int32_t);
    int32_t changedCode;
};

// Storage: 1, 2 and 0xFF are states 1 to 3; iOS: 1 to 5 keep their value; anything else is 0.
int32_t connectionOfByte(int32_t changedCode, uint8_t byte)
{
    // The code of the change notice also tells which mapping applies. A byte of 3 is kept for iOS
    // but becomes 0 for storage, and 0xFF becomes 3 for storage but 0 for iOS.
    if (changedCode == NotifyiOSConnection)
        return byte >= 1 && byte <= 5 ? byte : 0;
    return byte == 1 ? 1 : byte == 2 ? 2 : byte == 0xFF ? 3 : 0;
}

// Shared by both connection decoders. The code moves from NotifyFailed to NotifyNothing once the
// byte was read, and to the change code only if the state differs from the stored one. state is
// written only on success.
int32_t decodeConnection(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload, uint32_t length,
                         const ConnectionState& connection, int32_t& state)
{
    code = NotifyFailed;
    uint8_t byte = 0;
    PayloadReader reader(payload, length);
    if (result != 0 || data == nullptr || reader.getByte(byte) != 0)
        return kRecPlayFailure;
    state = connectionOfByte(connection.changedCode, byte);
    code = NotifyNothing;
    if (state == (data->*connection.get)())
        return 0;
    (data->*connection.set)(state);
    code = connection.changedCode;
    return 0;
}

} // namespace

int32_t RecPlayVolumeNameCommand::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                         const SendParameterList& parameters)
{
    const SendParameter* name = parameterAt(parameters, 0);
    // The payload is always a full 11 bytes, so the remaining space is checked against that and
    // not against the name's own size. The subtraction is unsigned and relies on written not
    // exceeding capacity.
    if (buffer == nullptr || name == nullptr || name->size > kVolumeNameSize || capacity - written < kVolumeNameSize)
        return kRecPlayFailure;
    // Zero-filled first, so a shorter name is padded: 6 characters are followed by 5 zero bytes.
    uint8_t padded[kVolumeNameSize] = {};
    std::memcpy(padded, name->data, name->size);
    PayloadWriter writer(buffer, capacity, written);
    if (writer.putBytes(padded, kVolumeNameSize) != 0)
        return kRecPlayFailure;
    // Keeps the name without the padding, because decode stores it as the volume name when the
    // module accepts it.
    m_name = textOf(*name);
    return 0;
}

int32_t RecPlayVolumeNameCommand::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t*, uint32_t)
{
    code = NotifyFailed;
    if (result != 0 || data == nullptr) {
        // The m_clearOnFailure setting decides whether the remembered name survives a refused
        // request or is forgotten.
        if (m_clearOnFailure)
            m_name.clear();
        return kRecPlayFailure;
    }
    data->setVolumeName(m_name);
    m_name.clear();
    code = NotifyInformation;
    return 0;
}

int32_t RecPlayCommandGetVolumeName::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload,
                                            uint32_t length)
{
    if (result == kNoStorage)
        return failWithCode(code, NotifyNothing);
    code = NotifyFailed;
    uint8_t name[kVolumeNameSize];
    PayloadReader reader(payload, length);
    if (result != 0 || data == nullptr || reader.getBytes(name, kVolumeNameSize) != 0)
        return kRecPlayFailure;
    // A name of the full 11 characters has no terminating zero, so the size is passed along to
    // bound the search.
    data->setVolumeName(textBeforeNul(name, kVolumeNameSize));
    code = NotifyInformation;
    return 0;
}

int32_t RecPlayCommandGetStorageInfo::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload,
                                             uint32_t length)
{
    if (data == nullptr)
        return failWithCode(code, NotifyFailed);
    // Both flags are reset before the result is examined, so even a failed reply ends an earlier
    // busy state. Only a fully read reply with bit 0 of the flags clear sets them again.
    data->setStorageBusyLatch(false);
    data->setStorageBusy(false);
    if (result == kNoStorage)
        return failWithCode(code, NotifyNothing);
    code = NotifyFailed;
    uint8_t type[8];
    uint32_t values[3] = {};
    uint8_t flags = 0;
    PayloadReader reader(payload, length);
    if (result != 0 || reader.getBytes(type, sizeof type) != 0 || reader.get32(values[0]) != 0 ||
        reader.get32(values[1]) != 0 || reader.get32(values[2]) != 0 || reader.getByte(flags) != 0)
        return kRecPlayFailure;
    // Bit 0 set means ready: flags of 0x02 count as busy, 0x03 does not. While busy, the two space
    // values are stored as 0, but the third value is kept as received.
    if ((flags & 1) == 0) {
        data->setStorageBusyLatch(true);
        data->setStorageBusy(true);
        values[0] = values[1] = 0;
    }
    data->setFileSystemType(textBeforeNul(type, sizeof type));
    data->setStorageSpace(values[0], values[1]);
    data->setStorageParameter(values[2]);
    code = NotifyNothing;
    return 0;
}

int32_t RecPlayCommandGetStorageConnect::decode(int32_t& code, RecPlayData* data, uint8_t result,
                                                const uint8_t* payload, uint32_t length)
{
    const ConnectionState storage{&RecPlayData::getStorageConnectStatus, &RecPlayData::setStorageConnectStatus,
                                  NotifyStorageConnection};
    int32_t state = 0;
    const int32_t decoded = decodeConnection(code, data, result, payload, length, storage, state);
    // The code equals NotifyStorageConnection only when the state changed, so the cleanup runs
    // once on the change to 0 and not on each further reply that reports 0.
    if (decoded == 0 && code == NotifyStorageConnection && state == 0) {
        data->clearDirectoryCache();
        data->clearStorageInfo();
        data->clearTransportState();
    }
    return decoded;
}

int32_t RecPlayCommandGetiOSConnect::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload,
                                            uint32_t length)
{
    // Uses the same helper as storage but without any cleanup: losing the iOS connection leaves
    // the directory cache alone.
    const ConnectionState iOS{&RecPlayData::getiOSConnectStatus, &RecPlayData::setiOSConnectStatus,
                              NotifyiOSConnection};
    int32_t state = 0;
    return decodeConnection(code, data, result, payload, length, iOS, state);
}

// Handles one step of a directory listing: a payload holds a single entry, and an empty payload
// clears the busy flag. The entry goes into the record selected by a null dir, and a subdirectory
// also gets a cache record of its own.
int32_t RecPlayCommandGetFileList::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload,
                                          uint32_t length)
{
    code = NotifyFailed;
    if (payload == nullptr || result != 0 || data == nullptr)
        return kRecPlayFailure;
    if (length == 0) {
        // If the storage info reply latched the busy state, the end of a listing must not cancel
        // it.
        if (!data->isStorageBusyLatch())
            data->setStorageBusy(false);
        return 0;
    }
    data->setStorageBusy(true);
    PayloadReader reader(payload, length);
    FileEntry entry;
    uint8_t kind = 0;
    if (reader.getByte(kind) != 0)
        return kRecPlayFailure;
    // Kinds 1 to 4 are kept and 5 to 10 are folded into Mp3; others become 0. The variant
    // preserves the difference for 5 to 9 as 1 to 5, so 7 becomes Mp3 with variant 3, while 10 has
    // variant 0.
    entry.kind = kind >= 1 && kind <= 4 ? kind : kind >= 5 && kind <= 10 ? uint8_t(FileEntry::Mp3) : 0;
    entry.mp3Variant = kind >= 5 && kind <= 9 ? kind - 4 : 0;
    // Once the listing is over the limit, further entries are dropped unparsed and without a
    // notice. NotifyOverLimit comes from the addEntry call below that first reports state 2.
    if (data->getLimitState(nullptr) == 2) {
        code = NotifyNothing;
        return 0;
    }
    if (readFileEntry(reader, entry) != 0)
        return kRecPlayFailure;
    int32_t limitState = 0;
    if (data->addEntry(entry, nullptr, &limitState) != 0)
        return kRecPlayFailure;
    code = limitState == 2 ? NotifyOverLimit : NotifyEntryAdded;
    // The directory needs its own record in addition to its entry in the parent. Its path is built
    // from the current directory, so that must not change while the listing runs.
    if (entry.kind == FileEntry::Directory)
        return ensureChildDirectory(data, entry.longName);
    return 0;
}

int32_t RecPlayCommandRenameFile::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                         const SendParameterList& parameters)
{
    // Collected in a local array so that both fields change together, and only after both names
    // were written.
    std::string names[2];
    if (encodeNames(buffer, capacity, written, parameters, 2, names) != 0)
        return kRecPlayFailure;
    m_oldName = names[0];
    m_newName = names[1];
    return 0;
}

int32_t RecPlayCommandRenameFile::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload,
                                         uint32_t length)
{
    code = NotifyFailed;
    std::string moduleName;
    PayloadReader reader(payload, length);
    // The reply must contain a readable text, but its content is not used: the rename in the cache
    // works with the two names remembered from encode. renameEntry comes last, so nothing changes
    // if an earlier check fails.
    if (result != 0 || data == nullptr || reader.getText(moduleName) != 0 ||
        data->renameEntry(m_oldName.c_str(), m_newName.c_str(), nullptr) != 0)
        return kRecPlayFailure;
    m_oldName.clear();
    m_newName.clear();
    code = NotifyCompleted;
    return 0;
}

int32_t RecPlayCommandDeleteFile::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                         const SendParameterList& parameters)
{
    // A single string serves as an array of one, so encodeNames writes straight into the field.
    return encodeNames(buffer, capacity, written, parameters, 1, &m_name);
}

int32_t RecPlayCommandDeleteFile::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t*, uint32_t)
{
    code = NotifyFailed;
    // The result is tested first, so a refused delete leaves the cached entry in place. The
    // remembered name is cleared only after success.
    if (result != 0 || data == nullptr || data->removeEntry(m_name.c_str(), nullptr, nullptr) != 0)
        return kRecPlayFailure;
    m_name.clear();
    code = NotifyCompleted;
    return 0;
}

int32_t RecPlayCommandMakeDir::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                      const SendParameterList& parameters)
{
    const SendParameter* name = parameterAt(parameters, 0);
    const SendParameter* date = parameterAt(parameters, 1);
    // The date arrives as raw bytes, so its size must match the block exactly before the copy
    // below.
    if (name == nullptr || date == nullptr || date->size != sizeof(DateTimeBlock))
        return kRecPlayFailure;
    DateTimeBlock block;
    std::memcpy(&block, date->data, sizeof block);
    PayloadWriter writer(buffer, capacity, written);
    // The date follows the name as a 16-bit year and five single bytes. The fields are written one
    // by one, so padding or the memory layout of the block cannot reach the payload.
    if (writer.putText(name->data, name->size) != 0 || writer.put16(block.year) != 0 ||
        writer.putByte(block.month) != 0 || writer.putByte(block.day) != 0 || writer.putByte(block.hour) != 0 ||
        writer.putByte(block.minute) != 0 || writer.putByte(block.second) != 0)
        return kRecPlayFailure;
    m_name = textOf(*name);
    m_date = block;
    return 0;
}

int32_t RecPlayCommandMakeDir::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload,
                                      uint32_t length)
{
    code = NotifyFailed;
    std::string moduleName;
    PayloadReader reader(payload, length);
    if (result != 0 || data == nullptr || reader.getText(moduleName) != 0)
        return kRecPlayFailure;
    // The reply brings no date, so the cache entry is built from the name and date remembered in
    // encode. The reply's own name is only checked for being readable.
    FileEntry entry;
    entry.kind = FileEntry::Directory;
    entry.longName = m_name;
    entry.year = m_date.year;
    entry.month = m_date.month;
    entry.day = m_date.day;
    entry.hour = m_date.hour;
    entry.minute = m_date.minute;
    entry.second = m_date.second;
    // The parent gets the entry first and then the new directory gets an empty record of its own.
    // If the second step fails, the entry stays in the parent.
    if (data->addEntry(entry, nullptr, nullptr) != 0 || ensureChildDirectory(data, m_name) != 0)
        return kRecPlayFailure;
    m_name.clear();
    m_date = DateTimeBlock{};
    code = NotifyCompleted;
    return 0;
}

int32_t RecPlayCommandSetCurrentDir::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                            const SendParameterList& parameters)
{
    const SendParameter* name = parameterAt(parameters, 0);
    PayloadWriter writer(buffer, capacity, written);
    // The length goes out as 16 bits, hence the limit of 0xFFFF; a larger size would be cut off by
    // the cast.
    if (name == nullptr || name->size > 0xFFFF || writer.put16(uint16_t(name->size)) != 0 ||
        writer.putBytes(name->data, name->size) != 0)
        return kRecPlayFailure;
    m_name = textOf(*name);
    return 0;
}

int32_t RecPlayCommandSetCurrentDir::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t*, uint32_t)
{
    code = NotifyFailed;
    if (result != 0 || data == nullptr)
        return kRecPlayFailure;
    // The reply does not carry the path, so the remembered name is used. Commands with a null dir
    // work relative to the current directory, so their decoding depends on this step coming first.
    data->changeDirectory(m_name.c_str());
    m_name.clear();
    code = NotifyDirectoryChanged;
    return 0;
}

int32_t RecPlayInfoCommand::encode(uint8_t* buffer, uint32_t capacity, uint32_t& written,
                                   const SendParameterList& parameters)
{
    return encodeNames(buffer, capacity, written, parameters, 1, &m_name);
}

int32_t RecPlayInfoCommand::decode(int32_t& code, RecPlayData* data, uint8_t result, const uint8_t* payload,
                                   uint32_t length)
{
    code = NotifyFailed;
    if (data == nullptr)
        return kRecPlayFailure;
    // A refused query is taken to mean that the file is not usable: its entry leaves the cache,
    // and the call still succeeds with NotifyNothing.
    if (result != 0) {
        data->removeEntry(m_name.c_str(), nullptr, nullptr);
        m_name.clear();
        code = NotifyNothing;
        return 0;
    }
    PayloadReader reader(payload, length);
    std::string name;
    std::string artist;
    std::string title;
    uint8_t channels = 0;
    uint32_t sampleRate = 0;
    uint8_t bits = 0;
    uint16_t playTime = 0;
    // The channel byte exists only in the PCM layout, so m_pcm guards that read; reading it for
    // MP3 would shift all fields after it. The name is read to step over it, and the lookup below
    // uses the remembered one.
    if (reader.getText(name) != 0 || (m_pcm && reader.getByte(channels) != 0) || reader.get32(sampleRate) != 0 ||
        reader.getByte(bits) != 0 || reader.get16(playTime) != 0 || reader.getText(artist) != 0 ||
        reader.getText(title) != 0)
        return kRecPlayFailure;
    if (m_pcm) {
        data->setPcmInfo(m_name, nullptr, channels, sampleRate, bits, playTime, artist, title);
    } else {
        // Matches the file list decoder, which also replaces unprintable tag texts with empty
        // ones.
        if (!isPrintableText(artist))
            artist.clear();
        if (!isPrintableText(title))
            title.clear();
        data->setMp3Info(m_name, nullptr, sampleRate, bits, playTime, artist, title);
    }
    m_name.clear();
    code = NotifyCompleted;
    return 0;
}

} // namespace RecPlay
