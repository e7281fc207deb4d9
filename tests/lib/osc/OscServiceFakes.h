#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "klib/KVariant.h"
#include "osc/OscServices.h"

namespace OscTest {

// "i:-3", "u:5", "s:text", "f:1.5", "b:2" (block length) or "-" (empty), blank-separated.
std::string describe(const std::vector<KVariant>& values);
std::string describe(const KVariant& value);

// Every call kept as a text with its arguments; results scripted.
class FakeParameterService : public KOSC::IOscParameterService
{
public:
    // In call order, each entry being the method name followed by its inputs, separated by blanks.
    std::vector<std::string> calls;
    // "MIXER:Current/InCh/Fader/Level" is parameter 4; any other address fails with this result.
    int32_t unknownResult = -1;
    // Returned for the known address. A positive value such as 2 lets a test see whether a command
    // hands this result on.
    int32_t resolveResult = 0;
    // Shared by the four setters; a negative value plays a failed write.
    int32_t setResult = 0;
    // Shared by the three getters, which append their value even when this is negative.
    int32_t getResult = 0;
    int32_t infoResult = 0;
    // Returned whole for any index, together with infoResult, so records and a failure can occur
    // at once.
    std::vector<KOSC::OscParameterInfo> infos;
    // Result of every scene call except getSceneCount, which returns sceneCount itself.
    int32_t sceneResult = 0;
    int32_t sceneCount = 3;
    // Handed out by both scene-info queries, whatever category or number is asked for.
    KOSC::OscSceneInfo sceneInfo;
    bool writesCurrent = true;  // the current-scene queries write their outputs

    int32_t resolveAddress(int32_t& index, const std::string& address) override;
    int32_t getParameterCount() override;
    int32_t setValue(uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y,
                     const KOSC::OscValueList& values) override;
    int32_t setNormalizedValue(uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y,
                               const KOSC::OscValueList& steps, uint32_t resolution) override;
    int32_t setRelativeValue(uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y,
                             const KOSC::OscValueList& values, int32_t stepMode, int32_t acceleration) override;
    int32_t setTextValue(uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y,
                         const KOSC::OscValueList& values) override;
    // The getters append -1000, the step 42 and the text "-10.0dB".
    int32_t getValue(KOSC::OscValueList& reply, uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y) override;
    int32_t getNormalizedValue(KOSC::OscValueList& reply, uint32_t resolution, uint32_t clientIndex, int32_t index,
                               uint32_t x, uint32_t y) override;
    int32_t getTextValue(KOSC::OscValueList& reply, uint32_t clientIndex, int32_t index, uint32_t x,
                         uint32_t y) override;
    // Replaces the content of out, unlike the value getters, which append.
    int32_t getParameterInfo(std::vector<KOSC::OscParameterInfo>& out, int32_t index) override;
    int32_t getSceneCount(const std::string& category) override;
    int32_t getSceneInfoByText(KOSC::OscSceneInfo& info, const std::string& category,
                               const std::string& number) override;
    int32_t getSceneInfo(KOSC::OscSceneInfo& info, const std::string& category, int32_t scene) override;
    // Scene 12 "A12", modified.
    int32_t getCurrentSceneText(std::string& number, bool& modified, const std::string& category) override;
    int32_t getCurrentScene(int32_t& scene, bool& modified, const std::string& category) override;
    int32_t recallSceneByText(uint32_t clientIndex, const std::string& category, const std::string& number) override;
    int32_t recallScene(uint32_t clientIndex, const std::string& category, int32_t scene) override;
    int32_t storeSceneByText(uint32_t clientIndex, const std::string& category, const std::string& number) override;
    int32_t storeScene(uint32_t clientIndex, const std::string& category, int32_t scene) override;
};

// Meters "Meter/InCh" (id 3) and "Meter/Out" (id 8).
class FakeMeterService : public KOSC::IOscMeterService
{
public:
    std::vector<std::string> calls;
    // Affects getMeterInfo only; address look-up and count have fixed results.
    int32_t infoResult = 0;
    KOSC::OscMeterInfo info;

    int32_t resolveAddress(int32_t& meterId, const std::string& address) override;
    int32_t getMeterCount() override;
    int32_t getMeterInfo(KOSC::OscMeterInfo& out, int32_t index) override;
};

// One result serves all methods, so a test that needs different results for two calls must change
// it in between.
class FakeDeviceService : public KOSC::IOscDeviceService
{
public:
    std::vector<std::string> calls;
    int32_t result = 0;
    // Given out for both the info and the status query.
    std::string text = "TZ8-48";
    // Written to flagOut by getListItem, independently of result, so a raised flag can be combined
    // with a failure.
    bool flag = false;

    int32_t getDeviceInfo(std::string& out, const std::string& tag) override;
    int32_t getDeviceStatus(std::string& out, const std::string& tag) override;
    int32_t setDeviceMode(const std::string& mode) override;
    int32_t notifyEvent(uint32_t clientIndex, const std::string& eventId, const KOSC::OscValueList& data) override;
    // 5 items, head 1, tail 6.
    int32_t getListItemCount(const std::string& category, int32_t& number, int32_t& head, int32_t& tail) override;
    // The item is the text "Item"; the flag as scripted.
    int32_t getListItem(const std::string& category, int32_t index, KVariant& data, bool& flagOut) override;
    // Logs the duration as it arrives, without a limit of its own, so the entry shows what the
    // command made of its argument.
    int32_t identify(int32_t duration) override;
};

} // namespace OscTest
