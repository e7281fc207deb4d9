#pragma once

#include "klib/KVariant.h"
#include "scp/ScpInfoRecords.h"
#include "scp/ScpTokenText.h"

#include <cstdint>

namespace SCP {

class ScpSessionData;
class ScpUnicodeStringTable;

// The console's parameters and scene memories as the commands see them. Outs come first; every
// negative result is a failure that the commands pass on.
class IScpParameterService
{
public:
    virtual ~IScpParameterService() = default;

    // The parameter index of an address, negative when it names none.
    virtual int32_t resolveAddress(int32_t* index, const ScpString& address) = 0;
    // The canonical address (at most 201 characters) of a parameter index.
    virtual int32_t getAddress(ScpString* address, int32_t index) = 0;
    // The same two in UTF-8, the form the server commands carry an address in; a service whose
    // addresses are bytes already answers them without converting. By default they go through
    // the two above. getAddressUtf8 writes at most size - 1 bytes and a NUL (size above 0) and
    // the count without the NUL.
    virtual int32_t resolveAddressUtf8(int32_t* index, const char* address, uint32_t length);
    virtual int32_t getAddressUtf8(char* address, uint32_t size, uint32_t* length, int32_t index);
    virtual int32_t getParameterCount() = 0;
    // Client side only.
    virtual int32_t setParameterCount(int32_t number) = 0;
    // 1 when the stored value differs from the request.
    virtual int32_t setValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y, const KVariant& value) = 0;
    virtual int32_t setNormalizedValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y, int32_t step,
                                       uint32_t resolution) = 0;
    virtual int32_t setRelativeValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y, int32_t steps,
                                     int32_t stepMode, int32_t acceleration) = 0;
    virtual int32_t setTextValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y, const ScpString& text) = 0;
    // Client side only.
    virtual int32_t setParameterInfo(const ScpParameterInfo& info, int32_t index) = 0;
    virtual int32_t getValue(KVariant* value, uint32_t clientIndex, int32_t index, int32_t x, int32_t y) = 0;
    virtual int32_t getNormalizedValue(int32_t* step, uint32_t resolution, uint32_t clientIndex, int32_t index,
                                       int32_t x, int32_t y) = 0;
    // The display text, at most 33 characters.
    virtual int32_t getTextValue(ScpString* text, uint32_t clientIndex, int32_t index, int32_t x, int32_t y) = 0;
    virtual int32_t getParameterInfo(ScpParameterInfo* info, int32_t index) = 0;

    // Scene memories of a category (empty: the scene list).
    virtual int32_t getSceneCount(const ScpString& category) = 0;
    // Client side only.
    virtual int32_t setSceneCount(const ScpString& category, int32_t number) = 0;
    virtual int32_t getSceneInfo(ScpSceneInfo* info, const ScpString& category, int32_t scene) = 0;
    // Client side only.
    virtual int32_t setSceneInfo(const ScpSceneInfo& info, const ScpString& category, int32_t scene,
                                 uint32_t clientIndex) = 0;
    virtual int32_t getCurrentScene(int32_t* scene, uint8_t* modified, const ScpString& category) = 0;
    // Client side only.
    virtual int32_t setCurrentScene(int32_t& scene, bool modified, uint32_t clientIndex, const ScpString& category) = 0;
    virtual int32_t recallScene(uint32_t clientIndex, const ScpString& category, int32_t scene) = 0;
    virtual int32_t storeScene(uint32_t clientIndex, const ScpString& category, int32_t scene) = 0;
};

// The description of one meter.
struct ScpMeterInfo
{
    const uint16_t* address = nullptr;  // NUL-terminated UTF-16, not owned
    int32_t num = 0;
    int32_t type = 0;  // kScpMeterTypeWords
};

// The console's level meters.
class IScpMeterService
{
public:
    virtual ~IScpMeterService() = default;

    // The meter id of an address, negative when it names none.
    virtual int32_t resolveAddress(int32_t* meter, const ScpString& address) = 0;
    virtual int32_t getAddress(ScpString* address, int32_t meter) = 0;
    virtual int32_t getMeterCount() = 0;
    virtual int32_t getMeterInfo(ScpMeterInfo* info, int32_t index) = 0;
    // Client side only.
    virtual int32_t startMeter(uint32_t clientIndex, int32_t meter) = 0;
    virtual int32_t stopMeter(uint32_t clientIndex, int32_t meter) = 0;
    virtual int32_t setMeterValues(uint32_t clientIndex, const uint8_t* values, uint32_t count, int32_t meter) = 0;
    virtual int32_t setMeterInfo(uint32_t clientIndex, const ScpMeterInfo& info, int32_t index) = 0;
    virtual int32_t setMeterCount(uint32_t clientIndex, int32_t number) = 0;
};

// The device as a whole. Nothing here knows which client asked, apart from events; a service
// reachable by peers decides itself which of these it allows.
class IScpDeviceService
{
public:
    virtual ~IScpDeviceService() = default;

    // Out texts of at most 65 (information) and 201 (status) characters.
    virtual int32_t getDeviceInfo(ScpString* text, const ScpString& tag) = 0;
    virtual int32_t getDeviceStatus(ScpString* text, const ScpString& tag) = 0;
    virtual int32_t setDeviceMode(const ScpString& mode) = 0;
    // Data: at most 8 texts of at most 32 characters.
    virtual int32_t notifyEvent(uint32_t clientIndex, const ScpString& eventId, const ScpUnicodeStringTable& data) = 0;
    virtual int32_t getListItemCount(const ScpString& category, int32_t* number, int32_t* head, int32_t* tail) = 0;
    // The flag is the service's own; a set flag makes the command answer 1.
    virtual int32_t getListItem(const ScpString& category, int32_t index, KVariant* value, uint8_t* flag) = 0;
    virtual int32_t syncTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                             int32_t second) = 0;
    virtual int32_t reboot(int32_t delay) = 0;
    virtual int32_t initialize(const ScpString& mode, int32_t delay) = 0;
    virtual int32_t identify(int32_t duration) = 0;
    virtual int32_t applyUpdate(const ScpString& mode, int32_t delay) = 0;
};

// File transfers in blocks. The service confines every path to its own area.
class IScpFileService
{
public:
    virtual ~IScpFileService() = default;

    virtual int32_t openRead(uint32_t clientIndex, const ScpString& path) = 0;
    virtual int32_t openWrite(uint32_t clientIndex, const ScpString& path, uint32_t fileSize, uint16_t checksum) = 0;
    virtual int32_t close(uint32_t clientIndex, const ScpString& path) = 0;
    virtual int32_t abort(uint32_t clientIndex, const ScpString& path) = 0;
    virtual int32_t read(uint32_t clientIndex, const ScpString& path, int32_t start, int32_t count) = 0;
    // block: 512 bytes, or null when the request carried none.
    virtual int32_t write(uint32_t clientIndex, const ScpString& path, int32_t start, int32_t count,
                          uint16_t checksum, const uint8_t* block) = 0;
};

// What a server command reaches the console through; the session is the requesting client's.
// A missing service makes the commands that need it refuse.
struct ScpServerContext
{
    IScpDeviceService* m_pDevice = nullptr;
    IScpParameterService* m_pParameter = nullptr;
    IScpMeterService* m_pMeter = nullptr;
    IScpFileService* m_pFile = nullptr;
    ScpSessionData* m_pSession = nullptr;
};

} // namespace SCP
