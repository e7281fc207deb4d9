#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scp/ScpClientCommand.h"
#include "scp/ScpClientDispatcher.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpServerDispatcher.h"

namespace ScpTest {

// A parameter service over a few named parameters that records every call as a text.
class FakeParameterService : public SCP::IScpParameterService
{
public:
    struct Parameter
    {
        std::string address;
        int32_t xnum = 1;
        int32_t ynum = 1;
    };

    std::vector<Parameter> parameters;
    std::vector<std::string> calls;
    // Scripted reads: the value (or failure) at an index, x and y; x by default.
    std::function<int32_t(int32_t index, int32_t x, int32_t y)> readResult = [](int32_t, int32_t, int32_t) {
        return 0;
    };
    std::function<int32_t(int32_t index, int32_t x, int32_t y)> value = [](int32_t, int32_t x, int32_t) { return x; };
    int32_t writeResult = 0;
    int32_t storedStep = 0;
    std::string displayText = "0dB";
    int32_t infoResult = 0;
    SCP::ScpParameterInfo info;  // what getParameterInfo reports beside the counts

    int32_t resolveAddress(int32_t* index, const SCP::ScpString& address) override;
    int32_t getAddress(SCP::ScpString* address, int32_t index) override;
    int32_t getParameterCount() override;
    int32_t setParameterCount(int32_t number) override;
    int32_t setValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y, const KVariant& value) override;
    int32_t setNormalizedValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y, int32_t step,
                               uint32_t resolution) override;
    int32_t setRelativeValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y, int32_t steps,
                             int32_t stepMode, int32_t acceleration) override;
    int32_t setTextValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y, const SCP::ScpString& text) override;
    int32_t setParameterInfo(const SCP::ScpParameterInfo& info, int32_t index) override;
    int32_t getValue(KVariant* value, uint32_t clientIndex, int32_t index, int32_t x, int32_t y) override;
    int32_t getNormalizedValue(int32_t* step, uint32_t resolution, uint32_t clientIndex, int32_t index, int32_t x,
                               int32_t y) override;
    int32_t getTextValue(SCP::ScpString* text, uint32_t clientIndex, int32_t index, int32_t x, int32_t y) override;
    int32_t getParameterInfo(SCP::ScpParameterInfo* info, int32_t index) override;
    int32_t getSceneCount(const SCP::ScpString& category) override;
    int32_t setSceneCount(const SCP::ScpString& category, int32_t number) override;
    int32_t getSceneInfo(SCP::ScpSceneInfo* info, const SCP::ScpString& category, int32_t scene) override;
    int32_t setSceneInfo(const SCP::ScpSceneInfo& info, const SCP::ScpString& category, int32_t scene,
                         uint32_t clientIndex) override;
    int32_t getCurrentScene(int32_t* scene, uint8_t* modified, const SCP::ScpString& category) override;
    int32_t setCurrentScene(int32_t& scene, bool modified, uint32_t clientIndex,
                            const SCP::ScpString& category) override;
    int32_t recallScene(uint32_t clientIndex, const SCP::ScpString& category, int32_t scene) override;
    int32_t storeScene(uint32_t clientIndex, const SCP::ScpString& category, int32_t scene) override;

    // Scenes: what the current-scene query reports (it writes nothing when writesCurrent is false).
    int32_t currentResult = 0;
    int32_t currentScene = 7;
    uint8_t currentModified = 0;
    bool writesCurrent = true;
    int32_t sceneResult = 0;
    // What the client-only operations answer.
    int32_t clientResult = 0;

    // How many recorded calls start with the text.
    int32_t count(const std::string& prefix) const;
};

// A meter service over named meters (id = position) that records every call.
class FakeMeterService : public SCP::IScpMeterService
{
public:
    std::vector<std::string> meters;
    std::vector<std::string> calls;
    std::u16string infoAddress = u"Meter/InCh";
    int32_t infoNum = 0;
    int32_t infoType = 0;
    int32_t infoResult = 0;

    int32_t resolveAddress(int32_t* meter, const SCP::ScpString& address) override;
    int32_t getAddress(SCP::ScpString* address, int32_t meter) override;
    int32_t getMeterCount() override { return static_cast<int32_t>(meters.size()); }
    int32_t getMeterInfo(SCP::ScpMeterInfo* info, int32_t index) override;
    // Client side: recorded with their arguments (meter values as two hexadecimal digits each).
    int32_t startMeter(uint32_t clientIndex, int32_t meter) override;
    int32_t stopMeter(uint32_t clientIndex, int32_t meter) override;
    int32_t setMeterValues(uint32_t clientIndex, const uint8_t* values, uint32_t count, int32_t meter) override;
    int32_t setMeterInfo(uint32_t clientIndex, const SCP::ScpMeterInfo& info, int32_t index) override;
    int32_t setMeterCount(uint32_t clientIndex, int32_t number) override;
    // What resolveAddress answers for an unknown meter.
    int32_t unknownResult = static_cast<int32_t>(0x80000000);
};

// What a client hears about the server's device, recorded with the arguments.
class FakeClientDeviceService : public SCP::IScpClientDeviceService
{
public:
    std::vector<std::string> calls;
    int32_t result = 0;

    int32_t onDeviceInfo(uint32_t clientIndex, const SCP::ScpString& data, const SCP::ScpString& tag) override;
    int32_t onDeviceStatus(uint32_t clientIndex, const SCP::ScpString& data, const SCP::ScpString& tag) override;
    int32_t onDeviceMode(uint32_t clientIndex, const SCP::ScpString& mode) override;
    int32_t onEvent(uint32_t clientIndex, const SCP::ScpString& eventId, const SCP::ScpString& data) override;
    int32_t onListItemCount(const SCP::ScpString& category, int32_t number, int32_t head, int32_t tail) override;
    int32_t onListItem(const SCP::ScpString& category, int32_t index, const KVariant& data) override;
};

// A device service that records its calls with their arguments.
class FakeDeviceService : public SCP::IScpDeviceService
{
public:
    std::vector<std::string> calls;
    int32_t result = 0;
    std::string text = "TZ8-48";
    uint8_t flag = 0;

    int32_t getDeviceInfo(SCP::ScpString* out, const SCP::ScpString& tag) override;
    int32_t getDeviceStatus(SCP::ScpString* out, const SCP::ScpString& tag) override;
    int32_t setDeviceMode(const SCP::ScpString& mode) override;
    int32_t notifyEvent(uint32_t clientIndex, const SCP::ScpString& eventId,
                        const SCP::ScpUnicodeStringTable& data) override;
    int32_t getListItemCount(const SCP::ScpString& category, int32_t* number, int32_t* head, int32_t* tail) override;
    int32_t getListItem(const SCP::ScpString& category, int32_t index, KVariant* value, uint8_t* flagOut) override;
    int32_t syncTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) override;
    int32_t reboot(int32_t delay) override;
    int32_t initialize(const SCP::ScpString& mode, int32_t delay) override;
    int32_t identify(int32_t duration) override;
    int32_t applyUpdate(const SCP::ScpString& mode, int32_t delay) override;
};

// A file service that records its calls; write keeps a copy of the block.
class FakeFileService : public SCP::IScpFileService
{
public:
    std::vector<std::string> calls;
    std::vector<uint8_t> block;
    bool hadBlock = false;
    int32_t result = 0;

    int32_t openRead(uint32_t clientIndex, const SCP::ScpString& path) override;
    int32_t openWrite(uint32_t clientIndex, const SCP::ScpString& path, uint32_t fileSize, uint16_t checksum) override;
    int32_t close(uint32_t clientIndex, const SCP::ScpString& path) override;
    int32_t abort(uint32_t clientIndex, const SCP::ScpString& path) override;
    int32_t read(uint32_t clientIndex, const SCP::ScpString& path, int32_t start, int32_t count) override;
    int32_t write(uint32_t clientIndex, const SCP::ScpString& path, int32_t start, int32_t count, uint16_t checksum,
                  const uint8_t* data) override;
};

// One client of a server over the four recording fakes: bytes in, reply text out. Three
// parameters (72, 72 and 300 x 3 elements) and two meters.
class ServerOverFakes
{
public:
    explicit ServerOverFakes(uint32_t ringCapacity = 64 * 1024);

    // Everything the dispatcher answered to the bytes; the output ring is drained.
    std::string send(const std::string& bytes);
    SCP::ScpSessionData& session() { return dispatcher->session(); }

    FakeParameterService parameters;
    FakeMeterService meters;
    FakeDeviceService device;
    FakeFileService files;
    SCP::ScpOutputRing output;
    std::unique_ptr<SCP::ScpServerDispatcher> dispatcher;
    int32_t result = 0;
};

// The request line a client sends for the word: its classes' request elements in their text
// forms, each taking its value from the next text (as a token of a line), "\n" at the end.
std::string clientRequestLine(const char* word, const std::vector<std::string>& values, bool json);

// One connection of a client over recording fakes (connection index 2, meter room 16): the
// parameter and meter fakes know the same addresses as ServerOverFakes.
class ClientOverFakes
{
public:
    ClientOverFakes();

    // The result of the last line the bytes completed.
    int32_t receive(const std::string& bytes);
    SCP::ScpSessionData& session() { return dispatcher->session(); }
    // Every call recorded by the three fakes, parameter, meter and device in turn.
    std::vector<std::string> calls() const;
    // What the client handed on: the calls but the lookups and the reads for its trace.
    std::vector<std::string> deliveries() const;
    void clearCalls();

    FakeParameterService parameters;
    FakeMeterService meters;
    FakeClientDeviceService device;
    std::unique_ptr<SCP::ScpClientDispatcher> dispatcher;
};

} // namespace ScpTest
