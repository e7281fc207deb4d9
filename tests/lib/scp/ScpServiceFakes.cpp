#include "ScpServiceFakes.h"

#include "ScpTestSupport.h"

namespace ScpTest {
namespace {

void assign(SCP::ScpString* text, const std::string& utf8)
{
    text->assignUtf8(utf8.data(), static_cast<uint32_t>(utf8.size()));
}

std::string variantText(const KVariant& value)
{
    bool isText = false;
    const char* text = value.getString(&isText);
    return isText ? std::string("\"") + text + "\"" : std::to_string(value.toInt());
}

} // namespace

int32_t FakeParameterService::resolveAddress(int32_t* index, const SCP::ScpString& address)
{
    const std::string text = utf8Of(address);
    calls.push_back("resolveAddress(" + text + ")");
    for (size_t i = 0; i < parameters.size(); ++i) {
        // The canonical form and a lower-case alias both name the parameter.
        std::string lower = parameters[i].address;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (text == parameters[i].address || text == lower) {
            *index = static_cast<int32_t>(i);
            return 0;
        }
    }
    return static_cast<int32_t>(0x80000000);
}

int32_t FakeParameterService::getAddress(SCP::ScpString* address, int32_t index)
{
    calls.push_back("getAddress(" + std::to_string(index) + ")");
    assign(address, parameters.at(static_cast<size_t>(index)).address);
    return 0;
}

int32_t FakeParameterService::getParameterCount()
{
    calls.push_back("getParameterCount()");
    return static_cast<int32_t>(parameters.size());
}

int32_t FakeParameterService::setValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y, const KVariant& value)
{
    calls.push_back("setValue(" + std::to_string(clientIndex) + "," + std::to_string(index) + "," + std::to_string(x) +
                    "," + std::to_string(y) + "," + variantText(value) + ")");
    return writeResult;
}

int32_t FakeParameterService::setNormalizedValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y,
                                                 int32_t step, uint32_t resolution)
{
    calls.push_back("setNormalizedValue(" + std::to_string(clientIndex) + "," + std::to_string(index) + "," +
                    std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(step) + "," +
                    std::to_string(resolution) + ")");
    storedStep = step;
    return writeResult;
}

int32_t FakeParameterService::setRelativeValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y,
                                               int32_t steps, int32_t stepMode, int32_t acceleration)
{
    calls.push_back("setRelativeValue(" + std::to_string(clientIndex) + "," + std::to_string(index) + "," +
                    std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(steps) + "," +
                    std::to_string(stepMode) + "," + std::to_string(acceleration) + ")");
    return writeResult;
}

int32_t FakeParameterService::setTextValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y,
                                           const SCP::ScpString& text)
{
    calls.push_back("setTextValue(" + std::to_string(clientIndex) + "," + std::to_string(index) + "," +
                    std::to_string(x) + "," + std::to_string(y) + "," + utf8Of(text) + ")");
    return writeResult;
}

int32_t FakeParameterService::getValue(KVariant* result, uint32_t, int32_t index, int32_t x, int32_t y)
{
    calls.push_back("getValue(" + std::to_string(index) + "," + std::to_string(x) + "," + std::to_string(y) + ")");
    result->setInt32(value(index, x, y));
    return readResult(index, x, y);
}

int32_t FakeParameterService::getNormalizedValue(int32_t* step, uint32_t resolution, uint32_t, int32_t index,
                                                 int32_t x, int32_t y)
{
    calls.push_back("getNormalizedValue(" + std::to_string(resolution) + "," + std::to_string(index) + "," +
                    std::to_string(x) + "," + std::to_string(y) + ")");
    *step = storedStep;
    return readResult(index, x, y);
}

int32_t FakeParameterService::getTextValue(SCP::ScpString* text, uint32_t, int32_t index, int32_t x, int32_t y)
{
    calls.push_back("getTextValue(" + std::to_string(index) + "," + std::to_string(x) + "," + std::to_string(y) + ")");
    assign(text, displayText);
    return readResult(index, x, y);
}

int32_t FakeParameterService::getParameterInfo(SCP::ScpParameterInfo* result, int32_t index)
{
    calls.push_back("getParameterInfo(" + std::to_string(index) + ")");
    if (infoResult < 0)
        return infoResult;
    if (index < 0 || static_cast<size_t>(index) >= parameters.size())
        return static_cast<int32_t>(0x80000005);
    result->address.copyFrom(info.address);
    result->minimum = info.minimum;
    result->maximum = info.maximum;
    result->defaultValue = info.defaultValue;
    result->unit = info.unit;
    result->type = info.type;
    result->ui = info.ui;
    result->access = info.access;
    result->scaling = info.scaling;
    result->xnum = parameters[static_cast<size_t>(index)].xnum;
    result->ynum = parameters[static_cast<size_t>(index)].ynum;
    return infoResult;
}

int32_t FakeParameterService::count(const std::string& prefix) const
{
    int32_t n = 0;
    for (const std::string& call : calls)
        n += call.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
}

int32_t FakeMeterService::resolveAddress(int32_t* meter, const SCP::ScpString& address)
{
    const std::string text = utf8Of(address);
    calls.push_back("resolveAddress(" + text + ")");
    for (size_t i = 0; i < meters.size(); ++i) {
        std::string lower = meters[i];
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (text == meters[i] || text == lower) {
            *meter = static_cast<int32_t>(i);
            return 0;
        }
    }
    return static_cast<int32_t>(0x80000000);
}

int32_t FakeMeterService::getAddress(SCP::ScpString* address, int32_t meter)
{
    calls.push_back("getAddress(" + std::to_string(meter) + ")");
    assign(address, meters.at(static_cast<size_t>(meter)));
    return 0;
}

int32_t FakeMeterService::getMeterInfo(SCP::ScpMeterInfo* info, int32_t index)
{
    calls.push_back("getMeterInfo(" + std::to_string(index) + ")");
    if (infoResult < 0)
        return infoResult;
    info->address = reinterpret_cast<const uint16_t*>(infoAddress.c_str());
    info->num = infoNum;
    info->type = infoType;
    return infoResult;
}

} // namespace ScpTest
