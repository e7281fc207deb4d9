/*
 * Declares a pure query interface: a caller asks for storage, directory, transport, power and
 * format details, and an implementing class answers. A plain value or a status comes back as the
 * return value, while larger results are written through pointers that the caller supplies. The
 * interface holds no state of its own.
 */
#pragma once

#include <cstdint>

namespace RecPlay {

// Naming these types is enough for pointers to them; code that creates a FileEntry or RecFormat to
// be filled in must include FileEntry.h.
struct FileEntry;
struct RecFormat;

// The recorder as the console sees it. A null directory means the current one. Operations
// answer 0 when they have nothing else to give, 0x80000000 on failure.
class IRecPlayData
{
public:
    // Virtual so that deleting an implementation through this interface runs its own destructor.
    virtual ~IRecPlayData() = default;
    virtual int32_t getDeviceKind() = 0;
    virtual int32_t getMode() = 0;
    virtual int32_t getVolumeName(char* buffer, uint32_t size) = 0;
    virtual int32_t getStorageSpace(uint32_t* first, uint32_t* second) = 0;
    virtual int32_t getStorageParameter(uint32_t* third) = 0;
    virtual int32_t isStorageBusy() = 0;
    virtual int32_t getStorageConnectStatus() = 0;
    virtual int32_t getiOSConnectStatus() = 0;
    virtual int32_t getDirectoryFlag(const char* dir) = 0;
    virtual int32_t getDirectoryCountedEntries(const char* dir) = 0;
    virtual int32_t getDirectoryEntryCount(const char* dir) = 0;
    virtual int32_t findEntry(FileEntry* out, const char* longName, const char* dir) = 0;
    virtual int32_t getEntry(FileEntry* out, uint32_t index, const char* dir) = 0;
    virtual int32_t getTransport() = 0;
    virtual int32_t getStopFlag() = 0;
    virtual int32_t getPosition(uint32_t* position, uint32_t* playTime) = 0;
    virtual int32_t getFirmwareVersion(uint32_t* boot, uint32_t* program) = 0;
    virtual int32_t getMfiVersion(uint32_t* version) = 0;
    virtual int32_t getMaxPacketLen() = 0;
    virtual int32_t isMute() = 0;
    virtual int32_t isUVLO() = 0;
    virtual int32_t isVBUS() = 0;
    virtual int32_t getFailureFlag() = 0;
    virtual int32_t getiOSDataSize() = 0;
    virtual int32_t popiOSData(uint8_t* buffer, uint32_t size, uint32_t* length) = 0;
    virtual int32_t getOverrunStats(uint32_t* counters) = 0;
    virtual int32_t getUnderrunStats(uint32_t* counters) = 0;
    virtual int32_t getMeasureResult(uint8_t* target, uint8_t* count, uint32_t* results) = 0;
    virtual int32_t getRecFormatCount() = 0;
    virtual int32_t getRecFormatIndex(const char* name) = 0;
    virtual int32_t getRecFormat(const char* name, RecFormat* out) = 0;
    // A pointer cannot carry 0x80000000, so a missing name has to show as null; adjustRecordFormat
    // tests RecPlayData's function of this name in that way.
    virtual const char* getRecFormatName(uint32_t index) = 0;
    virtual uint32_t getRecFormatSampleRate(uint32_t index) = 0;
};

} // namespace RecPlay
