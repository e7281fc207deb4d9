#pragma once

#include "klib/KVariant.h"
#include "osc/OscInfoRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KOSC {

using OscValueList = std::vector<KVariant>;

// The device as the commands see it. Results are signed codes, negative for failures.
class IOscDeviceService
{
public:
    virtual ~IOscDeviceService() = default;

    virtual int32_t getDeviceInfo(std::string& text, const std::string& tag) = 0;
    virtual int32_t getDeviceStatus(std::string& text, const std::string& tag) = 0;
    virtual int32_t setDeviceMode(const std::string& mode) = 0;
    virtual int32_t notifyEvent(uint32_t clientIndex, const std::string& eventId, const OscValueList& data) = 0;
    virtual int32_t getListItemCount(const std::string& category, int32_t& number, int32_t& head, int32_t& tail) = 0;
    virtual int32_t getListItem(const std::string& category, int32_t index, KVariant& data, bool& flag) = 0;
    // The duration is never above 60.
    virtual int32_t identify(int32_t duration) = 0;
};

// Parameters and scene memories. index is what resolveAddress gave; x and y the element indexes.
class IOscParameterService
{
public:
    virtual ~IOscParameterService() = default;

    // Writes the index whenever the result is not negative; negative for an unknown address.
    virtual int32_t resolveAddress(int32_t& index, const std::string& address) = 0;
    virtual int32_t getParameterCount() = 0;
    virtual int32_t setValue(uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y,
                             const OscValueList& values) = 0;
    virtual int32_t setNormalizedValue(uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y,
                                       const OscValueList& steps, uint32_t resolution) = 0;
    virtual int32_t setRelativeValue(uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y,
                                     const OscValueList& values, int32_t stepMode, int32_t acceleration) = 0;
    virtual int32_t setTextValue(uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y,
                                 const OscValueList& values) = 0;
    // The getters append to the reply.
    virtual int32_t getValue(OscValueList& reply, uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y) = 0;
    virtual int32_t getNormalizedValue(OscValueList& reply, uint32_t resolution, uint32_t clientIndex, int32_t index,
                                       uint32_t x, uint32_t y) = 0;
    virtual int32_t getTextValue(OscValueList& reply, uint32_t clientIndex, int32_t index, uint32_t x,
                                 uint32_t y) = 0;
    virtual int32_t getParameterInfo(std::vector<OscParameterInfo>& infos, int32_t index) = 0;

    virtual int32_t getSceneCount(const std::string& category) = 0;
    virtual int32_t getSceneInfoByText(OscSceneInfo& info, const std::string& category,
                                       const std::string& number) = 0;
    virtual int32_t getSceneInfo(OscSceneInfo& info, const std::string& category, int32_t scene) = 0;
    // The current-scene queries write both outputs on every path.
    virtual int32_t getCurrentSceneText(std::string& number, bool& modified, const std::string& category) = 0;
    virtual int32_t getCurrentScene(int32_t& scene, bool& modified, const std::string& category) = 0;
    virtual int32_t recallSceneByText(uint32_t clientIndex, const std::string& category,
                                      const std::string& number) = 0;
    virtual int32_t recallScene(uint32_t clientIndex, const std::string& category, int32_t scene) = 0;
    virtual int32_t storeSceneByText(uint32_t clientIndex, const std::string& category,
                                     const std::string& number) = 0;
    virtual int32_t storeScene(uint32_t clientIndex, const std::string& category, int32_t scene) = 0;
};

class IOscMeterService
{
public:
    virtual ~IOscMeterService() = default;

    // Writes the meter id whenever the result is not negative; negative for an unknown address.
    virtual int32_t resolveAddress(int32_t& meterId, const std::string& address) = 0;
    virtual int32_t getMeterCount() = 0;
    virtual int32_t getMeterInfo(OscMeterInfo& info, int32_t index) = 0;
};

} // namespace KOSC
