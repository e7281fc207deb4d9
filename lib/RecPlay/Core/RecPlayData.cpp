/*
 * Keeps an in-memory picture of a recorder and player: cached directory listings, a current
 * directory, storage and transport status, device readings and a queue of byte blocks, filled
 * through setters and read back through getters. Listings live in m_directories, one record per
 * path, and a null dir argument stands for the current directory. The public directory, storage,
 * transport and queue methods hold a guard on m_lock for their whole body, while the path and
 * lookup helpers take none and rely on their callers. Some guarded methods call others, so the
 * lock must accept being taken again by the thread that already holds it. Adding entries also
 * trims older listings, which keeps the cache bounded.
 */
#include "RecPlay/Core/RecPlayData.h"

#include "RecPlay/Core/RecPlayLockGuard.h"
#include "os/os.h"

#include <algorithm>
#include <cstring>

namespace RecPlay {
namespace {

// As a signed 32-bit value this is negative, so it cannot be confused with the 0 that marks
// success or with a count.
constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);

// The order is part of the interface: getRecFormatIndex returns the positions 0 to 3 as literals
// and kDefaultFormat names position 4. Inserting or moving a row means changing both.
constexpr RecFormat kFormats[] = {
    {"MP3 48kHz/128kbps", "mp3", 48000, 9, FileEntry::Mp3},  {"MP3 48kHz/256kbps", "mp3", 48000, 13, FileEntry::Mp3},
    {"MP3 48kHz/320kbps", "mp3", 48000, 14, FileEntry::Mp3}, {"WAV 48kHz/24bit", "wav", 48000, 24, FileEntry::Wav},
    {"WAV 96kHz/24bit", "wav", 96000, 24, FileEntry::Wav},
};
constexpr uint32_t kFormatCount = sizeof kFormats / sizeof kFormats[0];
constexpr uint32_t kDefaultFormat = 4;

bool contains(const char* text, const char* part)
{
    return std::strstr(text, part) != nullptr;
}

// The trailing defaults let directory rows stop after the date, leaving the audio fields at zero
// and the tags empty. Each sample gets the same time of day, 08:15.
FileEntry sample(uint8_t kind, const char* longName, const char* shortName, uint16_t year, uint8_t month, uint8_t day,
                 uint32_t channels = 0, uint32_t rate = 0, uint32_t bits = 0, uint32_t playTime = 0,
                 uint32_t variant = 0, const char* artist = "", const char* title = "")
{
    FileEntry entry;
    entry.kind = kind;
    entry.longName = longName;
    entry.shortName = shortName;
    entry.year = year;
    entry.month = month;
    entry.day = day;
    entry.hour = 8;
    entry.minute = 15;
    entry.channels = channels;
    entry.sampleRate = rate;
    entry.bits = bits;
    entry.playTime = playTime;
    entry.mp3Variant = variant;
    entry.artist = artist;
    entry.title = title;
    return entry;
}

} // namespace

// The root record is created before the samples are added, so the root samples join an existing
// record. The initialiser list has set m_lock and m_entryLimit by then, which the guarded calls in
// the body depend on.
RecPlayData::RecPlayData(RecPlayMutex* lock, uint32_t entryLimit)
    : m_lock(lock), m_entryLimit(entryLimit)
{
    m_iOSData.reserve(100);
    ensureDirectory("/");
    addSampleContents();
}

RecPlayData::~RecPlayData() = default;

void RecPlayData::addSampleContents()
{
    const FileEntry root[] = {
        sample(4, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab.wav",
               "SAMPLE~1.WAV", 2014, 11, 24, 2, 44100, 16, 120, 0),
        sample(5, "sample_song1.mp3", "SAMPLE~1.MP3", 2014, 10, 24, 2, 44100, 16, 120, 5, "artist1", "song1"),
        sample(5, "sample_song2.mp3", "SAMPLE~2.MP3", 2014, 10, 25, 4, 44100, 24, 240, 5, "artist2", "song2"),
        sample(5, "song3.mp3", "song3.MP3", 2014, 10, 26, 2, 48000, 32, 360, 5, "artist3", "song3"),
        sample(5, "song4.mp3", "song4.MP3", 2014, 10, 27, 4, 48000, 24, 480, 5, "artist4", "song4"),
        sample(4, "sample_song1.wav", "SAMPLE~1.WAV", 2014, 11, 24, 2, 44100, 16, 120, 0, "artist1", "song1"),
        sample(4, "sample_song2.wav", "SAMPLE~2.WAV", 2014, 11, 25, 4, 44100, 24, 240, 0, "artist2", "song2"),
        sample(4, "song3.wav", "song3.WAV", 2014, 11, 26, 2, 48000, 32, 360, 0, "artist3", "song3"),
        sample(4, "song4.wav", "song4.WAV", 2014, 11, 27, 4, 48000, 24, 480, 0, "artist4", "song4"),
        sample(2, "sample_dir1", "SAMPLE~1", 2014, 12, 24),
        sample(2, "sample_dir2", "SAMPLE~2", 2014, 12, 25),
    };
    const FileEntry sub[] = {
        sample(5, "sample_song1.mp3", "SAMPLE~1.MP3", 2014, 10, 24, 2, 44100, 16, 120, 5, "artist1", "song1"),
        sample(4, "sample_song1.wav", "SAMPLE~1.WAV", 2014, 11, 24, 2, 44100, 16, 120, 0, "artist1", "song1"),
        sample(2, "dir", "DIR", 2014, 12, 24),
    };
    // addEntry overwrites this on each call and nothing here reads it.
    int32_t limitState = 0;
    for (const FileEntry& entry : root)
        addEntry(entry, "/", &limitState);
    // Names need to be unique only within one directory, so sample_song1.mp3 can appear both here
    // and in the root.
    for (const FileEntry& entry : sub)
        addEntry(entry, "/sample_dir1", &limitState);
}

// A non-null dir is used exactly as given, with no normalising: "/a" and "/a/" are different keys.
// Reads m_currentDirectory, so call it with the guard held.
std::string RecPlayData::pathOf(const char* dir) const
{
    return dir != nullptr ? std::string(dir) : m_currentDirectory;
}

// Looks up without creating, so an unknown path gives null. The pointer refers into m_directories:
// use it only while the guard is held and not after the record is erased.
RecPlayData::DirectoryRecord* RecPlayData::recordOf(const char* dir)
{
    const auto found = m_directories.find(pathOf(dir));
    return found != m_directories.end() ? &found->second : nullptr;
}

std::string RecPlayData::childPath(const std::string& name) const
{
    return childPath(m_currentDirectory, name);
}

// Adds a separator only where one is lacking: "/" and "a" give "/a", "/a" and "b" give "/a/b". An
// empty path also yields "/a" for "a".
std::string RecPlayData::childPath(std::string path, const std::string& name)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + name;
}

// Accepts a null record so that the result of recordOf can be passed straight in. It is a linear
// search for an exact name match, and the pointer it returns is invalidated once entries are added
// to or removed from the record.
FileEntry* RecPlayData::entryOf(DirectoryRecord* record, const std::string& longName)
{
    if (record == nullptr)
        return nullptr;
    for (FileEntry& entry : record->entries) {
        if (entry.longName == longName)
            return &entry;
    }
    return nullptr;
}

// Gives 0 below the limit, 1 exactly at it and 2 above it. With a limit of 3, counts of 2, 3 and 4
// give 0, 1 and 2. An unknown directory or kNoLimit also gives 0.
int32_t RecPlayData::limitStateOf(const DirectoryRecord* record) const
{
    if (record == nullptr || m_entryLimit == kNoLimit)
        return 0;
    if (record->counted > m_entryLimit)
        return 2;
    return record->counted == m_entryLimit ? 1 : 0;
}

int32_t RecPlayData::getLimitState(const char* dir)
{
    RecPlayLockGuard guard(m_lock);
    return limitStateOf(recordOf(dir));
}

// Returns a copy, so the caller's string stays valid after the guard is released and the directory
// changes.
std::string RecPlayData::currentDirectory()
{
    RecPlayLockGuard guard(m_lock);
    return m_currentDirectory;
}

// An existing record is left as it is, including its lastUsed time. A new one starts empty but is
// stamped now, so pruning does not rank it as the oldest.
int32_t RecPlayData::ensureDirectory(const std::string& path)
{
    RecPlayLockGuard guard(m_lock);
    if (m_directories.find(path) == m_directories.end())
        m_directories[path].lastUsed = osGetMilliseconds();
    return 0;
}

// Adds the entry to the listing of dir, creating the record if needed. Entries are identified by
// longName within a directory, so adding the same name twice does not produce a second row.
int32_t RecPlayData::addEntry(const FileEntry& entry, const char* dir, int32_t* limitState)
{
    RecPlayLockGuard guard(m_lock);
    // Cleared first so that the early returns below report 0 rather than whatever the caller had
    // in the variable.
    if (limitState != nullptr)
        *limitState = 0;
    // Makes room before the new entry goes in. Passing dir protects the listing being filled, so a
    // long listing does not wipe itself while it is being read in.
    pruneDirectoryCache(kCacheEntries, dir);
    DirectoryRecord* record = recordOf(dir);
    if (record == nullptr) {
        DirectoryRecord& created = m_directories[pathOf(dir)];
        created.entries.push_back(entry);
        created.lastUsed = osGetMilliseconds();
        return 0;
    }
    // The flag stored under this name replaces the one carried by the incoming entry; a name
    // without a stored flag gets 0.
    const auto flag = record->userFlags.find(entry.longName);
    const uint32_t userFlag = flag != record->userFlags.end() ? flag->second : 0;
    // For a name already listed, only the flag is refreshed from userFlags. The other incoming
    // fields are ignored, so details filled in by setPcmInfo or setMp3Info survive a repeated
    // listing.
    if (FileEntry* existing = entryOf(record, entry.longName)) {
        existing->userFlag = userFlag;
        record->lastUsed = osGetMilliseconds();
        return 0;
    }
    const bool counted = FileEntry::isCounted(entry.kind);
    // The test is "greater than", so one counted entry beyond the limit is stored and makes the
    // overrun visible. With a limit of 3, the third gives state 1, the fourth is stored and gives
    // 2, and the fifth is dropped with the state still 2. Kinds that are not counted are stored
    // regardless.
    if (!(counted && m_entryLimit != kNoLimit && record->counted > m_entryLimit)) {
        if (counted)
            ++record->counted;
        record->entries.push_back(entry);
        record->entries.back().userFlag = userFlag;
    }
    if (limitState != nullptr)
        *limitState = limitStateOf(record);
    record->lastUsed = osGetMilliseconds();
    return 0;
}

// Empties the least recently filled listings until fewer than maximum entries remain in total. The
// listing of dir is spared, so the total can stay at or above maximum when that directory alone
// holds that many. Example: maximum 100, with 60 entries in dir, 30 in an older listing and 10 in
// a newer one; clearing the 30 leaves 70 and the loop stops.
int32_t RecPlayData::pruneDirectoryCache(uint32_t maximum, const char* dir)
{
    RecPlayLockGuard guard(m_lock);
    size_t total = 0;
    for (const auto& [path, record] : m_directories)
        total += record.entries.size();
    if (total < maximum)
        return 0;
    const std::string kept = pathOf(dir);
    std::vector<std::pair<uint32_t, DirectoryRecord*>> others;
    for (auto& [path, record] : m_directories) {
        if (path != kept)
            others.emplace_back(record.lastUsed, &record);
    }
    // lastUsed is set when a record is created and when addEntry works on it, not by the getters,
    // so reading a listing does not protect it. The stable sort keeps map order for equal times.
    std::stable_sort(others.begin(), others.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [lastUsed, record] : others) {
        if (total < maximum)
            break;
        // The total has to be reduced before the clear, while the size is still known. The record
        // itself stays in the map, so its path remains known with an empty listing.
        total -= record->entries.size();
        record->entries.clear();
        record->userFlags.clear();
        record->counted = 0;
    }
    return 0;
}

// Removes the entry together with its stored flag and its share of the count, and reports the
// resulting limit state. Fails without changes if the name is null or not listed.
int32_t RecPlayData::removeEntry(const char* longName, const char* dir, int32_t* limitState)
{
    RecPlayLockGuard guard(m_lock);
    DirectoryRecord* record = recordOf(dir);
    if (longName == nullptr || entryOf(record, longName) == nullptr)
        return kFailure;
    // Copied because the name is needed again after the erase, even if longName points into the
    // entry being removed.
    const std::string name(longName);
    auto entry = std::find_if(record->entries.begin(), record->entries.end(),
                              [&name](const FileEntry& e) { return e.longName == name; });
    // Read before the erase below, which invalidates the iterator.
    const bool directory = entry->kind == FileEntry::Directory;
    record->userFlags.erase(name);
    // The count is unsigned, so the zero check keeps it from wrapping round to a huge value that
    // would read as over the limit.
    if (FileEntry::isCounted(entry->kind) && record->counted != 0)
        --record->counted;
    record->entries.erase(entry);
    if (limitState != nullptr)
        *limitState = limitStateOf(record);
    // The removed directory's own record goes too, never the record it was listed in (a
    // directory without a name would otherwise name its parent).
    const std::string parent = pathOf(dir);
    // Removing directory "b" from "/a" erases the record keyed "/a/b".
    const std::string child = childPath(parent, name);
    if (directory && child != parent)
        m_directories.erase(child);
    return 0;
}

// Renames in place: the entry keeps its position, kind and audio details, and its user flag moves
// to the new name. Either name being null, or oldName not being listed, is a failure.
int32_t RecPlayData::renameEntry(const char* oldName, const char* newName, const char* dir)
{
    RecPlayLockGuard guard(m_lock);
    DirectoryRecord* record = recordOf(dir);
    FileEntry* entry = oldName != nullptr && newName != nullptr ? entryOf(record, oldName) : nullptr;
    if (entry == nullptr)
        return kFailure;
    const auto flag = record->userFlags.find(oldName);
    // The value is taken out first because erasing the map element invalidates the iterator it is
    // read through.
    const uint32_t word = flag != record->userFlags.end() ? flag->second : 0;
    if (flag != record->userFlags.end())
        record->userFlags.erase(flag);
    record->userFlags[newName] = word;
    entry->longName = newName;
    return 0;
}

// Accepts "..", an absolute path, or the name of one directory listed in the current one. On
// failure the current directory is unchanged.
int32_t RecPlayData::changeDirectory(const char* name)
{
    RecPlayLockGuard guard(m_lock);
    if (name == nullptr)
        return kFailure;
    const std::string target(name);
    if (target == "..") {
        const size_t slash = m_currentDirectory.rfind('/');
        if (slash == std::string::npos)
            return kFailure;
        // Cuts at the last slash: "/a/b" becomes "/a". A slash at position 0 would leave an empty
        // string, so "/a" becomes "/", and ".." at the root succeeds and stays there.
        m_currentDirectory = slash == 0 ? "/" : m_currentDirectory.substr(0, slash);
        return 0;
    }
    if (target.empty())
        return kFailure;
    // An absolute path is taken as given, without looking it up, so it may name a directory that
    // has no record yet. Lookups there find nothing until entries are added.
    if (target.front() == '/') {
        m_currentDirectory = target;
        return 0;
    }
    // The whole name is compared with longName, so a relative step goes down one level at a time.
    const FileEntry* entry = entryOf(recordOf(nullptr), target);
    if (entry == nullptr || entry->kind != FileEntry::Directory)
        return kFailure;
    m_currentDirectory = childPath(target);
    return 0;
}

int32_t RecPlayData::setUserFlag(const char* longName, uint32_t flag, const char* dir)
{
    RecPlayLockGuard guard(m_lock);
    DirectoryRecord* record = recordOf(dir);
    FileEntry* entry = longName != nullptr ? entryOf(record, longName) : nullptr;
    if (entry == nullptr)
        return kFailure;
    // Written in both places so they agree: callers see the copy in the entry, while addEntry
    // restores the flag from the map when the name is listed again.
    entry->userFlag = flag;
    record->userFlags[longName] = flag;
    return 0;
}

// Drops every listing with its flags and counts, then recreates an empty root record. The sample
// contents are not added again, and the current directory is not changed.
int32_t RecPlayData::clearDirectoryCache()
{
    RecPlayLockGuard guard(m_lock);
    m_directories.clear();
    return ensureDirectory("/");
}

int32_t RecPlayData::clearStorageInfo()
{
    RecPlayLockGuard guard(m_lock);
    m_volumeName.clear();
    m_fileSystemType.clear();
    std::fill(std::begin(m_storage), std::end(m_storage), 0);
    m_storageBusyLatch = m_storageBusy = false;
    m_storageConnection = 0;
    return 0;
}

// Besides the transport fields, this moves the current directory back to the root, so later calls
// with a null dir refer to "/".
int32_t RecPlayData::clearTransportState()
{
    RecPlayLockGuard guard(m_lock);
    m_currentDirectory = "/";
    m_transport = 0;
    m_stopFlag = m_recording = false;
    m_position = m_playTime = 0;
    m_recordingFileName.clear();
    return 0;
}

// Clears the given bits and leaves the others set: with flags 6 and bits 2, the result is 4,
// provided kFailureBits covers them. The mask also drops anything outside the supported set.
int32_t RecPlayData::clearFailureFlag(uint32_t bits)
{
    RecPlayLockGuard guard(m_lock);
    m_failure = m_failure & ~bits & kFailureBits;
    return 0;
}

int32_t RecPlayData::getDeviceKind()
{
    RecPlayLockGuard guard(m_lock);
    return m_deviceKind;
}

int32_t RecPlayData::getMode()
{
    RecPlayLockGuard guard(m_lock);
    return m_mode;
}

// A name that does not fit is cut and still reported as success, and the result is terminated
// either way. With size 4, "ABCDE" is returned as "ABC". The cut is made by bytes, so it can split
// a multi-byte character.
int32_t RecPlayData::getVolumeName(char* buffer, uint32_t size)
{
    RecPlayLockGuard guard(m_lock);
    // Size 0 has to be rejected here because size - 1 would wrap round to the largest value.
    if (buffer == nullptr || size == 0)
        return kFailure;
    const size_t count = std::min<size_t>(m_volumeName.size(), size - 1);
    std::memcpy(buffer, m_volumeName.data(), count);
    buffer[count] = '\0';
    return 0;
}

// Either pointer may be null when the caller wants only one of the values.
int32_t RecPlayData::getStorageSpace(uint32_t* first, uint32_t* second)
{
    RecPlayLockGuard guard(m_lock);
    if (first != nullptr)
        *first = m_storage[0];
    if (second != nullptr)
        *second = m_storage[1];
    return 0;
}

int32_t RecPlayData::getStorageParameter(uint32_t* third)
{
    RecPlayLockGuard guard(m_lock);
    if (third != nullptr)
        *third = m_storage[2];
    return 0;
}

int32_t RecPlayData::isStorageBusy()
{
    RecPlayLockGuard guard(m_lock);
    return m_storageBusy ? 1 : 0;
}

int32_t RecPlayData::getStorageConnectStatus()
{
    RecPlayLockGuard guard(m_lock);
    return m_storageConnection;
}

int32_t RecPlayData::getiOSConnectStatus()
{
    RecPlayLockGuard guard(m_lock);
    return m_iOSConnection;
}

// An unknown directory gives 0, the same as a recorded one whose flag is 0.
int32_t RecPlayData::getDirectoryFlag(const char* dir)
{
    RecPlayLockGuard guard(m_lock);
    const DirectoryRecord* record = recordOf(dir);
    return record != nullptr ? record->flag : 0;
}

// Covers only the kinds for which FileEntry::isCounted holds, the same number that the limit is
// checked against. Use getDirectoryEntryCount for the range of getEntry.
int32_t RecPlayData::getDirectoryCountedEntries(const char* dir)
{
    RecPlayLockGuard guard(m_lock);
    const DirectoryRecord* record = recordOf(dir);
    return record != nullptr ? static_cast<int32_t>(record->counted) : 0;
}

int32_t RecPlayData::getDirectoryEntryCount(const char* dir)
{
    RecPlayLockGuard guard(m_lock);
    const DirectoryRecord* record = recordOf(dir);
    return record != nullptr ? static_cast<int32_t>(record->entries.size()) : 0;
}

// Copies the entry out, so the caller's data stays usable after the guard is released. On failure
// out is not touched.
int32_t RecPlayData::findEntry(FileEntry* out, const char* longName, const char* dir)
{
    RecPlayLockGuard guard(m_lock);
    const FileEntry* entry = longName != nullptr ? entryOf(recordOf(dir), longName) : nullptr;
    if (entry == nullptr || out == nullptr)
        return kFailure;
    *out = *entry;
    return 0;
}

// The index is a position in the current listing and not a lasting handle: a removal moves later
// entries down by one, and pruning can empty the listing between two calls.
int32_t RecPlayData::getEntry(FileEntry* out, uint32_t index, const char* dir)
{
    RecPlayLockGuard guard(m_lock);
    const DirectoryRecord* record = recordOf(dir);
    if (record == nullptr || out == nullptr || index >= record->entries.size())
        return kFailure;
    *out = record->entries[index];
    return 0;
}

int32_t RecPlayData::getTransport()
{
    RecPlayLockGuard guard(m_lock);
    return m_transport;
}

int32_t RecPlayData::getStopFlag()
{
    RecPlayLockGuard guard(m_lock);
    return m_stopFlag ? 1 : 0;
}

int32_t RecPlayData::getPosition(uint32_t* position, uint32_t* playTime)
{
    RecPlayLockGuard guard(m_lock);
    if (position != nullptr)
        *position = m_position;
    if (playTime != nullptr)
        *playTime = m_playTime;
    return 0;
}

int32_t RecPlayData::getFirmwareVersion(uint32_t* boot, uint32_t* program)
{
    RecPlayLockGuard guard(m_lock);
    if (boot != nullptr)
        *boot = m_bootVersion;
    if (program != nullptr)
        *program = m_programVersion;
    return 0;
}

int32_t RecPlayData::getMfiVersion(uint32_t* version)
{
    RecPlayLockGuard guard(m_lock);
    if (version != nullptr)
        *version = m_mfiVersion;
    return 0;
}

int32_t RecPlayData::getMaxPacketLen()
{
    RecPlayLockGuard guard(m_lock);
    return static_cast<int32_t>(m_maxPacketLen);
}

int32_t RecPlayData::isMute()
{
    RecPlayLockGuard guard(m_lock);
    return m_mute ? 1 : 0;
}

int32_t RecPlayData::isUVLO()
{
    RecPlayLockGuard guard(m_lock);
    return m_uvlo ? 1 : 0;
}

int32_t RecPlayData::isVBUS()
{
    RecPlayLockGuard guard(m_lock);
    return m_vbus ? 1 : 0;
}

int32_t RecPlayData::getFailureFlag()
{
    RecPlayLockGuard guard(m_lock);
    return static_cast<int32_t>(m_failure);
}

// Size of the oldest block, which is the buffer size popiOSData needs. queueiOSData refuses empty
// blocks, so 0 means that nothing is queued.
int32_t RecPlayData::getiOSDataSize()
{
    RecPlayLockGuard guard(m_lock);
    return m_iOSData.empty() ? 0 : static_cast<int32_t>(m_iOSData.front().size());
}

// Hands out the oldest block whole or not at all. A buffer that is too small gives a failure and
// leaves the block queued, so the caller can retry with a larger one.
int32_t RecPlayData::popiOSData(uint8_t* buffer, uint32_t size, uint32_t* length)
{
    RecPlayLockGuard guard(m_lock);
    if (buffer == nullptr || m_iOSData.empty() || size < m_iOSData.front().size())
        return kFailure;
    const std::vector<uint8_t>& block = m_iOSData.front();
    std::memcpy(buffer, block.data(), block.size());
    // The length must be stored before the erase, because block is a reference to the element
    // being removed.
    if (length != nullptr)
        *length = static_cast<uint32_t>(block.size());
    m_iOSData.erase(m_iOSData.begin());
    return 0;
}

// Takes its own copy of the bytes, so the caller may reuse the buffer at once. When the queue is
// full the new block is refused and the older ones are kept.
int32_t RecPlayData::queueiOSData(const uint8_t* bytes, uint32_t length)
{
    RecPlayLockGuard guard(m_lock);
    if (bytes == nullptr || length == 0 || m_iOSData.size() >= kMaxiOSBlocks)
        return kFailure;
    m_iOSData.emplace_back(bytes, bytes + length);
    return 0;
}

int32_t RecPlayData::getOverrunStats(uint32_t* counters)
{
    if (counters == nullptr)
        return kFailure;
    std::copy(std::begin(m_overrun), std::end(m_overrun), counters);
    return 0;
}

int32_t RecPlayData::getUnderrunStats(uint32_t* counters)
{
    if (counters == nullptr)
        return kFailure;
    std::copy(std::begin(m_underrun), std::end(m_underrun), counters);
    return 0;
}

// Each output is optional. results receives as many words as the stored count, which
// setMeasureResult caps at 4, so room for four is enough.
int32_t RecPlayData::getMeasureResult(uint8_t* target, uint8_t* count, uint32_t* results)
{
    if (target != nullptr)
        *target = m_measureTarget;
    if (count != nullptr)
        *count = m_measureCount;
    if (results != nullptr)
        std::copy(m_measureResults, m_measureResults + m_measureCount, results);
    return 0;
}

// Reads exactly three words, so counters must point to at least that many.
void RecPlayData::setOverrunStats(const uint32_t* counters)
{
    std::copy(counters, counters + 3, m_overrun);
}

void RecPlayData::setUnderrunStats(const uint32_t* counters)
{
    std::copy(counters, counters + 3, m_underrun);
}

int32_t RecPlayData::setMeasureResult(uint8_t target, uint8_t count, const uint32_t* results)
{
    // The cap of 4 bounds the copy below. A null results pointer is allowed with count 0, where
    // there is nothing to copy.
    if (count > 4 || (count != 0 && results == nullptr))
        return kFailure;
    m_measureTarget = target;
    m_measureCount = count;
    std::copy(results, results + count, m_measureResults);
    return 0;
}

int32_t RecPlayData::getRecFormatCount()
{
    return static_cast<int32_t>(kFormatCount);
}

// Matches by parts of the name instead of the whole text, so the result is always a valid table
// position from 0 to 4. "MP3 48kHz/256kbps" gives 1 and "WAV 48kHz/24bit" gives 3. "WAV
// 96kHz/24bit" has no test of its own and reaches 4 through the default, as do null and unknown
// names.
int32_t RecPlayData::getRecFormatIndex(const char* name)
{
    if (name == nullptr)
        return kDefaultFormat;
    if (contains(name, "MP3")) {
        if (contains(name, "128kbps"))
            return 0;
        if (contains(name, "256kbps"))
            return 1;
        return contains(name, "320kbps") ? 2 : kDefaultFormat;
    }
    return contains(name, "WAV") && contains(name, "48kHz") ? 3 : kDefaultFormat;
}

// Needs no range check, since getRecFormatIndex yields only valid positions. An unknown name
// therefore succeeds with the default format; only a null out fails.
int32_t RecPlayData::getRecFormat(const char* name, RecFormat* out)
{
    if (out == nullptr)
        return kFailure;
    *out = kFormats[getRecFormatIndex(name)];
    return 0;
}

// An index past the end gives the default format's name, whereas getRecFormatSampleRate answers 0
// for the same index.
const char* RecPlayData::getRecFormatName(uint32_t index)
{
    return kFormats[index < kFormatCount ? index : kDefaultFormat].name;
}

uint32_t RecPlayData::getRecFormatSampleRate(uint32_t index)
{
    return index < kFormatCount ? kFormats[index].sampleRate : 0;
}

void RecPlayData::setVolumeName(const std::string& name)
{
    RecPlayLockGuard guard(m_lock);
    m_volumeName = name;
}

void RecPlayData::setFileSystemType(const std::string& type)
{
    RecPlayLockGuard guard(m_lock);
    m_fileSystemType = type;
}

void RecPlayData::setStorageSpace(uint32_t first, uint32_t second)
{
    RecPlayLockGuard guard(m_lock);
    m_storage[0] = first;
    m_storage[1] = second;
}

void RecPlayData::setStorageParameter(uint32_t third)
{
    RecPlayLockGuard guard(m_lock);
    m_storage[2] = third;
}

// The latch and the busy state are separate flags: setting one does not affect the other, and
// isStorageBusy reports only the latter. clearStorageInfo resets both.
void RecPlayData::setStorageBusyLatch(bool on)
{
    RecPlayLockGuard guard(m_lock);
    m_storageBusyLatch = on;
}

bool RecPlayData::isStorageBusyLatch()
{
    RecPlayLockGuard guard(m_lock);
    return m_storageBusyLatch;
}

void RecPlayData::setStorageBusy(bool on)
{
    RecPlayLockGuard guard(m_lock);
    m_storageBusy = on;
}

void RecPlayData::setStorageConnectStatus(int32_t status)
{
    RecPlayLockGuard guard(m_lock);
    m_storageConnection = status;
}

void RecPlayData::setiOSConnectStatus(int32_t status)
{
    RecPlayLockGuard guard(m_lock);
    m_iOSConnection = status;
}

void RecPlayData::setMode(int32_t mode)
{
    RecPlayLockGuard guard(m_lock);
    m_mode = mode;
}

void RecPlayData::setPosition(uint32_t position)
{
    RecPlayLockGuard guard(m_lock);
    m_position = position;
}

void RecPlayData::setPlayTime(uint32_t playTime)
{
    RecPlayLockGuard guard(m_lock);
    m_playTime = playTime;
}

void RecPlayData::setRecordingFileName(const std::string& name)
{
    RecPlayLockGuard guard(m_lock);
    m_recordingFileName = name;
}

std::string RecPlayData::recordingFileName()
{
    RecPlayLockGuard guard(m_lock);
    return m_recordingFileName;
}

bool RecPlayData::isRecording()
{
    RecPlayLockGuard guard(m_lock);
    return m_recording;
}

void RecPlayData::setFirmwareVersion(uint32_t boot, uint32_t program)
{
    RecPlayLockGuard guard(m_lock);
    m_bootVersion = boot;
    m_programVersion = program;
}

void RecPlayData::setMfiVersion(uint32_t version)
{
    RecPlayLockGuard guard(m_lock);
    m_mfiVersion = version;
}

void RecPlayData::setMaxPacketLen(uint32_t length)
{
    RecPlayLockGuard guard(m_lock);
    m_maxPacketLen = length;
}

void RecPlayData::setMute(bool on)
{
    RecPlayLockGuard guard(m_lock);
    m_mute = on;
}

void RecPlayData::setUVLO(bool on)
{
    RecPlayLockGuard guard(m_lock);
    m_uvlo = on;
}

void RecPlayData::setVBUS(bool on)
{
    RecPlayLockGuard guard(m_lock);
    m_vbus = on;
}

void RecPlayData::setTransport(int32_t transport, bool stopFlag)
{
    RecPlayLockGuard guard(m_lock);
    m_transport = transport;
    m_stopFlag = stopFlag;
    // Value 2 turns recording on and value 3 leaves it as it was; other values turn it off. Going
    // from 2 to 3 therefore still counts as recording, while going from 0 to 3 does not.
    if (transport != 3)
        m_recording = transport == 2;
}

// Adds to the bits already set, so flags accumulate until clearFailureFlag removes them. Bits
// outside kFailureBits are discarded.
void RecPlayData::setFailureFlag(uint32_t bits)
{
    RecPlayLockGuard guard(m_lock);
    m_failure = (m_failure | bits) & kFailureBits;
}

// Sets the channel count and leaves the remaining fields to setMp3Info. The guard is held across
// both steps, so another guarded call cannot see the new channel count with the old details.
int32_t RecPlayData::setPcmInfo(const std::string& longName, const char* dir, uint32_t channels, uint32_t sampleRate,
                                uint32_t bits, uint32_t playTime, const std::string& artist, const std::string& title)
{
    RecPlayLockGuard guard(m_lock);
    FileEntry* entry = entryOf(recordOf(dir), longName);
    if (entry == nullptr)
        return kFailure;
    entry->channels = channels;
    return setMp3Info(longName, dir, sampleRate, bits, playTime, artist, title);
}

// Updates an entry that is already listed and never creates one, so addEntry has to come first.
// The channel count and mp3Variant keep their values.
int32_t RecPlayData::setMp3Info(const std::string& longName, const char* dir, uint32_t sampleRate, uint32_t bits,
                                uint32_t playTime, const std::string& artist, const std::string& title)
{
    RecPlayLockGuard guard(m_lock);
    FileEntry* entry = entryOf(recordOf(dir), longName);
    if (entry == nullptr)
        return kFailure;
    entry->sampleRate = sampleRate;
    entry->bits = bits;
    entry->playTime = playTime;
    entry->artist = artist;
    entry->title = title;
    return 0;
}

} // namespace RecPlay
