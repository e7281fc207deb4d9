/*
 * Implements the recording services and the text form in which tests compare values. Each service
 * method first appends its name and its inputs to calls, then fills its outputs from fixed or
 * scripted data and returns a scripted or fixed result. Outputs are generally filled even when the
 * scripted result is a failure, so a test can tell whether a command uses them. The exceptions are
 * unknown addresses and current-scene queries with writesCurrent off, which leave the caller's
 * variables alone.
 */
#include "OscServiceFakes.h"

#include <sstream>

namespace OscTest {

// The prefix comes from the stored type, so a signed 5 and an unsigned 5 give different texts and
// a test notices when a command changes the type.
std::string describe(const KVariant& value)
{
    std::ostringstream text;
    switch (value.getType()) {
    case KVariant::TypeInt32:
        text << "i:" << value.getInteger();
        break;
    case KVariant::TypeUInt32:
        // getInteger is converted back to unsigned so that 0x80000000 prints as 2147483648 and not
        // as a negative number.
        text << "u:" << static_cast<uint32_t>(value.getInteger());
        break;
    case KVariant::TypeString:
        text << "s:" << value.getString();
        break;
    case KVariant::TypeFloat:
        // Default stream formatting applies: 0.5 prints as "0.5", and longer fractions are rounded
        // to six significant digits.
        text << "f:" << value.toFloat();
        break;
    case KVariant::TypeBinary:
        // Only the length is shown, so blocks of equal size but different content look the same.
        text << "b:" << value.getBinarySize();
        break;
    default:
        text << "-";
        break;
    }
    return text.str();
}

std::string describe(const std::vector<KVariant>& values)
{
    // An empty list gives an empty text. Every value yields at least one character, so a non-empty
    // text means that a blank is due. The parentheses around the conditional matter: + binds
    // tighter than ?:, and without them the first value would be dropped and the text would stay
    // empty.
    std::string text;
    for (const KVariant& value : values)
        text += (text.empty() ? "" : " ") + describe(value);
    return text;
}

namespace {

// Shared by the parameter setters and getters so that their log entries agree: client 7, parameter
// 4, x 0 and y 2 give "7 4 0 2". The unsigned x and y let 4294967295 print in full.
std::string element(uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y)
{
    return std::to_string(clientIndex) + " " + std::to_string(index) + " " + std::to_string(x) + " " +
           std::to_string(y);
}

} // namespace

// The call is logged before the comparison, so failed look-ups are visible too. For an unknown
// address index keeps the caller's value.
int32_t FakeParameterService::resolveAddress(int32_t& index, const std::string& address)
{
    calls.push_back("resolveAddress " + address);
    if (address != "MIXER:Current/InCh/Fader/Level")
        return unknownResult;
    index = 4;
    // The index is already set, whatever result is scripted here.
    return resolveResult;
}

int32_t FakeParameterService::getParameterCount()
{
    calls.push_back("getParameterCount");
    return 213;
}

// The brackets mark where the values begin and end, so an empty list still shows as "[]". Nothing
// is stored: a later getValue returns its fixed value regardless of what was set.
int32_t FakeParameterService::setValue(uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y,
                                       const KOSC::OscValueList& values)
{
    calls.push_back("setValue " + element(clientIndex, index, x, y) + " [" + describe(values) + "]");
    return setResult;
}

int32_t FakeParameterService::setNormalizedValue(uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y,
                                                 const KOSC::OscValueList& steps, uint32_t resolution)
{
    // The steps are logged as received, after any clamping by the caller, with the resolution
    // behind the bracket.
    calls.push_back("setNormalizedValue " + element(clientIndex, index, x, y) + " [" + describe(steps) + "] " +
                    std::to_string(resolution));
    return setResult;
}

int32_t FakeParameterService::setRelativeValue(uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y,
                                               const KOSC::OscValueList& values, int32_t stepMode,
                                               int32_t acceleration)
{
    // Step mode and acceleration follow the bracket, as in "[i:-3] 0 0".
    calls.push_back("setRelativeValue " + element(clientIndex, index, x, y) + " [" + describe(values) + "] " +
                    std::to_string(stepMode) + " " + std::to_string(acceleration));
    return setResult;
}

int32_t FakeParameterService::setTextValue(uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y,
                                           const KOSC::OscValueList& values)
{
    calls.push_back("setTextValue " + element(clientIndex, index, x, y) + " [" + describe(values) + "]");
    return setResult;
}

// The value is appended, not assigned, so getters called in turn build up one reply, such as
// "i:-1000 s:-10.0dB".
int32_t FakeParameterService::getValue(KOSC::OscValueList& reply, uint32_t clientIndex, int32_t index, uint32_t x,
                                       uint32_t y)
{
    calls.push_back("getValue " + element(clientIndex, index, x, y));
    reply.emplace_back(int32_t{-1000});
    return getResult;
}

int32_t FakeParameterService::getNormalizedValue(KOSC::OscValueList& reply, uint32_t resolution,
                                                 uint32_t clientIndex, int32_t index, uint32_t x, uint32_t y)
{
    // The resolution comes first here, following the parameter order, whereas the setter logs it
    // last. The step returned does not depend on it.
    calls.push_back("getNormalizedValue " + std::to_string(resolution) + " " + element(clientIndex, index, x, y));
    reply.emplace_back(uint32_t{42});
    return getResult;
}

int32_t FakeParameterService::getTextValue(KOSC::OscValueList& reply, uint32_t clientIndex, int32_t index,
                                           uint32_t x, uint32_t y)
{
    calls.push_back("getTextValue " + element(clientIndex, index, x, y));
    reply.emplace_back("-10.0dB", 64u);
    return getResult;
}

// The scripted records replace whatever out held, and the index is only logged, so any index gets
// the same list.
int32_t FakeParameterService::getParameterInfo(std::vector<KOSC::OscParameterInfo>& out, int32_t index)
{
    calls.push_back("getParameterInfo " + std::to_string(index));
    out = infos;
    return infoResult;
}

// The count is also the return value, so a negative sceneCount is the only way to script a failure
// here.
int32_t FakeParameterService::getSceneCount(const std::string& category)
{
    calls.push_back("getSceneCount " + category);
    return sceneCount;
}

// No look-up takes place: the text and the numeric query return the same record, and only the log
// tells them apart.
int32_t FakeParameterService::getSceneInfoByText(KOSC::OscSceneInfo& info, const std::string& category,
                                                 const std::string& number)
{
    calls.push_back("getSceneInfoByText " + category + " " + number);
    info = sceneInfo;
    return sceneResult;
}

int32_t FakeParameterService::getSceneInfo(KOSC::OscSceneInfo& info, const std::string& category, int32_t scene)
{
    calls.push_back("getSceneInfo " + category + " " + std::to_string(scene));
    info = sceneInfo;
    return sceneResult;
}

// With writesCurrent off, number and modified keep what the caller put in them, which makes the
// caller's presets visible in the reply.
int32_t FakeParameterService::getCurrentSceneText(std::string& number, bool& modified, const std::string& category)
{
    calls.push_back("getCurrentSceneText " + category);
    if (writesCurrent) {
        number = "A12";
        modified = true;
    }
    return sceneResult;
}

int32_t FakeParameterService::getCurrentScene(int32_t& scene, bool& modified, const std::string& category)
{
    calls.push_back("getCurrentScene " + category);
    if (writesCurrent) {
        scene = 12;
        modified = true;
    }
    return sceneResult;
}

// Recalling and storing log the client before the category; the scene queries receive no client
// and log none.
int32_t FakeParameterService::recallSceneByText(uint32_t clientIndex, const std::string& category,
                                                const std::string& number)
{
    calls.push_back("recallSceneByText " + std::to_string(clientIndex) + " " + category + " " + number);
    return sceneResult;
}

int32_t FakeParameterService::recallScene(uint32_t clientIndex, const std::string& category, int32_t scene)
{
    calls.push_back("recallScene " + std::to_string(clientIndex) + " " + category + " " + std::to_string(scene));
    return sceneResult;
}

int32_t FakeParameterService::storeSceneByText(uint32_t clientIndex, const std::string& category,
                                               const std::string& number)
{
    calls.push_back("storeSceneByText " + std::to_string(clientIndex) + " " + category + " " + number);
    return sceneResult;
}

int32_t FakeParameterService::storeScene(uint32_t clientIndex, const std::string& category, int32_t scene)
{
    calls.push_back("storeScene " + std::to_string(clientIndex) + " " + category + " " + std::to_string(scene));
    return sceneResult;
}

// Id 3 and id 8 let a test choose a meter below or at a session capacity of 8. Any other name
// returns a fixed -1 and leaves meterId unchanged.
int32_t FakeMeterService::resolveAddress(int32_t& meterId, const std::string& address)
{
    calls.push_back("resolveAddress " + address);
    if (address == "Meter/InCh")
        meterId = 3;
    else if (address == "Meter/Out")
        meterId = 8;
    else
        return -1;
    return 0;
}

int32_t FakeMeterService::getMeterCount()
{
    calls.push_back("getMeterCount");
    return 2;
}

// One record serves every index, and it is delivered even when infoResult is a failure.
int32_t FakeMeterService::getMeterInfo(KOSC::OscMeterInfo& out, int32_t index)
{
    calls.push_back("getMeterInfo " + std::to_string(index));
    out = info;
    return infoResult;
}

int32_t FakeDeviceService::getDeviceInfo(std::string& out, const std::string& tag)
{
    calls.push_back("getDeviceInfo " + tag);
    out = text;
    return result;
}

// The text is the same as for getDeviceInfo, so only the log shows which query a command made.
int32_t FakeDeviceService::getDeviceStatus(std::string& out, const std::string& tag)
{
    calls.push_back("getDeviceStatus " + tag);
    out = text;
    return result;
}

int32_t FakeDeviceService::setDeviceMode(const std::string& mode)
{
    calls.push_back("setDeviceMode " + mode);
    return result;
}

// The event id stands outside the brackets and the data inside, so an event without data ends in
// "[]".
int32_t FakeDeviceService::notifyEvent(uint32_t clientIndex, const std::string& eventId,
                                       const KOSC::OscValueList& data)
{
    calls.push_back("notifyEvent " + std::to_string(clientIndex) + " " + eventId + " [" + describe(data) + "]");
    return result;
}

// Fixed numbers are written even if result is negative, so a command can reply with them after a
// failure.
int32_t FakeDeviceService::getListItemCount(const std::string& category, int32_t& number, int32_t& head,
                                            int32_t& tail)
{
    calls.push_back("getListItemCount " + category);
    number = 5;
    head = 1;
    tail = 6;
    return result;
}

// data and flagOut are logged before they are overwritten. The entry therefore shows what the
// caller passed in: "- clear" means an empty value and a false flag.
int32_t FakeDeviceService::getListItem(const std::string& category, int32_t index, KVariant& data, bool& flagOut)
{
    calls.push_back("getListItem " + category + " " + std::to_string(index) + " " + describe(data) + " " +
                    (flagOut ? "set" : "clear"));
    data.setString("Item", 16);
    flagOut = flag;
    return result;
}

int32_t FakeDeviceService::identify(int32_t duration)
{
    calls.push_back("identify " + std::to_string(duration));
    return result;
}

} // namespace OscTest
