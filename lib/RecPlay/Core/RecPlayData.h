/*
 * Declares the state that command decoders fill through the setters and cache calls, and that
 * readers query through the IRecPlayData overrides. Listed directories sit in a map from path to
 * record, and a record holds the entries of one directory together with its flag and user flags.
 * The dir argument selects the record; the command decoders pass null for it and build child paths
 * from currentDirectory(). Adding or removing an entry can hand back a limit state, so the caller
 * learns when a listing has outgrown the limit given to the constructor.
 */
#pragma once

#include "RecPlay/Core/FileEntry.h"
#include "RecPlay/Core/IRecPlayData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RecPlay {

// A forward declaration is enough here because the class holds just a pointer to the lock.
class RecPlayMutex;

// The recorder's state: modes, storage, connections, transport, versions, failures, queued iOS
// data, debug counters and a cache of listed directories. With a lock every operation but the
// counters, the measurement and the format table runs under it.
class RecPlayData : public IRecPlayData
{
public:
    static constexpr uint32_t kNoLimit = 0xFFFFFFFF;
    static constexpr uint32_t kCacheEntries = 10000;
    static constexpr uint32_t kMaxiOSBlocks = 101;
    // Six bits, 0 to 5. An index of 5 gives 1 << 5 = 0x20, which is inside the mask, while 1 << 6
    // = 0x40 is outside.
    static constexpr uint32_t kFailureBits = 0x3F;

    // Built with the sample contents of a simulated recorder.
    RecPlayData(RecPlayMutex* lock, uint32_t entryLimit);
    ~RecPlayData() override;

    int32_t getDeviceKind() override;
    int32_t getMode() override;
    int32_t getVolumeName(char* buffer, uint32_t size) override;
    int32_t getStorageSpace(uint32_t* first, uint32_t* second) override;
    int32_t getStorageParameter(uint32_t* third) override;
    int32_t isStorageBusy() override;
    int32_t getStorageConnectStatus() override;
    int32_t getiOSConnectStatus() override;
    int32_t getDirectoryFlag(const char* dir) override;
    int32_t getDirectoryCountedEntries(const char* dir) override;
    int32_t getDirectoryEntryCount(const char* dir) override;
    int32_t findEntry(FileEntry* out, const char* longName, const char* dir) override;
    int32_t getEntry(FileEntry* out, uint32_t index, const char* dir) override;
    int32_t getTransport() override;
    int32_t getStopFlag() override;
    int32_t getPosition(uint32_t* position, uint32_t* playTime) override;
    int32_t getFirmwareVersion(uint32_t* boot, uint32_t* program) override;
    int32_t getMfiVersion(uint32_t* version) override;
    int32_t getMaxPacketLen() override;
    int32_t isMute() override;
    int32_t isUVLO() override;
    int32_t isVBUS() override;
    int32_t getFailureFlag() override;
    int32_t getiOSDataSize() override;
    int32_t popiOSData(uint8_t* buffer, uint32_t size, uint32_t* length) override;
    int32_t getOverrunStats(uint32_t* counters) override;
    int32_t getUnderrunStats(uint32_t* counters) override;
    int32_t getMeasureResult(uint8_t* target, uint8_t* count, uint32_t* results) override;
    int32_t getRecFormatCount() override;
    int32_t getRecFormatIndex(const char* name) override;
    int32_t getRecFormat(const char* name, RecFormat* out) override;
    const char* getRecFormatName(uint32_t index) override;
    uint32_t getRecFormatSampleRate(uint32_t index) override;

    // Directory cache.
    int32_t ensureDirectory(const std::string& path);
    // limitState is an optional result: the file list decoder passes a variable and treats 2 as
    // over the limit, while the make-directory decoder passes null.
    int32_t addEntry(const FileEntry& entry, const char* dir, int32_t* limitState);
    int32_t removeEntry(const char* longName, const char* dir, int32_t* limitState);
    int32_t renameEntry(const char* oldName, const char* newName, const char* dir);
    int32_t changeDirectory(const char* name);
    int32_t setUserFlag(const char* longName, uint32_t flag, const char* dir);
    int32_t pruneDirectoryCache(uint32_t maximum, const char* dir);
    int32_t clearDirectoryCache();
    int32_t clearStorageInfo();
    int32_t clearTransportState();
    int32_t clearFailureFlag(uint32_t bits);
    // 2 over the entry limit, 1 at it, else 0 (also without record or limit).
    int32_t getLimitState(const char* dir);
    std::string currentDirectory();

    // Setters of the decoders.
    void setVolumeName(const std::string& name);
    void setFileSystemType(const std::string& type);
    void setStorageSpace(uint32_t first, uint32_t second);
    void setStorageParameter(uint32_t third);
    // The latch records that the storage itself reported not being ready. While it is set, the
    // empty reply that ends a file list must not clear the busy flag; the next storage info reply
    // resets it.
    void setStorageBusyLatch(bool on);
    bool isStorageBusyLatch();
    void setStorageBusy(bool on);
    void setStorageConnectStatus(int32_t status);
    void setiOSConnectStatus(int32_t status);
    void setMode(int32_t mode);
    void setPosition(uint32_t position);
    void setPlayTime(uint32_t playTime);
    void setRecordingFileName(const std::string& name);
    std::string recordingFileName();
    bool isRecording();
    void setFirmwareVersion(uint32_t boot, uint32_t program);
    void setMfiVersion(uint32_t version);
    void setMaxPacketLen(uint32_t length);
    void setMute(bool on);
    void setUVLO(bool on);
    void setVBUS(bool on);
    // Stores both; a transport other than paused sets the recording flag to (transport == 2).
    void setTransport(int32_t transport, bool stopFlag);
    // ORs the bits in, bits 0 to 5 only.
    void setFailureFlag(uint32_t bits);
    // longName has to be the name the entry is cached under. The info decoder passes the name it
    // sent in the request, not the one in the reply.
    int32_t setPcmInfo(const std::string& longName, const char* dir, uint32_t channels, uint32_t sampleRate,
                       uint32_t bits, uint32_t playTime, const std::string& artist, const std::string& title);
    int32_t setMp3Info(const std::string& longName, const char* dir, uint32_t sampleRate, uint32_t bits,
                       uint32_t playTime, const std::string& artist, const std::string& title);
    // Reads three counters, so the array must hold at least three values; the same goes for the
    // underrun setter.
    void setOverrunStats(const uint32_t* counters);
    void setUnderrunStats(const uint32_t* counters);
    // count is the number of results without the target. The stop decoder passes 1 to 4 along with
    // an array of four.
    int32_t setMeasureResult(uint8_t target, uint8_t count, const uint32_t* results);
    int32_t queueiOSData(const uint8_t* bytes, uint32_t length);

private:
    struct DirectoryRecord {
        std::vector<FileEntry> entries;
        uint8_t flag = 0;
        uint32_t lastUsed = 0;
        std::map<std::string, uint32_t> userFlags;
        uint32_t counted = 0;
    };

    std::string pathOf(const char* dir) const;
    // Records live in a std::map, so a pointer to one survives the insertion of other directories
    // and dies only when its own record is erased.
    DirectoryRecord* recordOf(const char* dir);
    std::string childPath(const std::string& name) const;
    static std::string childPath(std::string path, const std::string& name);
    int32_t limitStateOf(const DirectoryRecord* record) const;
    // The result points into the entries vector, so adding or erasing entries of that record can
    // invalidate it. Use it before the next change.
    FileEntry* entryOf(DirectoryRecord* record, const std::string& longName);
    void addSampleContents();

    // A plain pointer supplied by the creator; it may be null, in which case the operations run
    // without locking.
    RecPlayMutex* m_lock;
    std::map<std::string, DirectoryRecord> m_directories;
    int32_t m_deviceKind = 2;
    int32_t m_mode = 1;
    std::string m_volumeName;
    std::string m_fileSystemType;
    uint32_t m_storage[3] = {};
    bool m_storageBusyLatch = false;
    bool m_storageBusy = false;
    int32_t m_storageConnection = 0;
    int32_t m_iOSConnection = 0;
    // The root is the one path that ends in a slash. Code that joins a child name has to check for
    // this, or it would build "//name".
    std::string m_currentDirectory = "/";
    int32_t m_transport = 0;
    bool m_stopFlag = false;
    bool m_recording = false;
    uint32_t m_position = 0;
    uint32_t m_playTime = 0;
    std::string m_recordingFileName;
    uint32_t m_bootVersion = 0;
    uint32_t m_programVersion = 0;
    uint32_t m_mfiVersion = 0;
    uint32_t m_maxPacketLen = 0;
    bool m_mute = false;
    bool m_uvlo = false;
    bool m_vbus = true;
    uint32_t m_failure = 0;
    std::vector<std::vector<uint8_t>> m_iOSData;
    uint8_t m_measureTarget = 0xFF;
    uint8_t m_measureCount = 0;
    // Four slots match the largest stop-measurement answer: a parameter count of 5 is one target
    // plus four results.
    uint32_t m_measureResults[4] = {};
    uint32_t m_overrun[3] = {};
    uint32_t m_underrun[3] = {};
    // Has no default here, so the constructor has to set it; kNoLimit stands for no limit.
    uint32_t m_entryLimit;
};

} // namespace RecPlay
