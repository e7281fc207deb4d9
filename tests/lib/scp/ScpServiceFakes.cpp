/*
 * Stands in for the services behind the SCP dispatchers, so tests can see which calls a received
 * line causes. Each fake method appends its name and arguments as one string to its service's call
 * list, fills its outputs from preset fields or fixed values, and returns a result the test can
 * often choose. ServerOverFakes and ClientOverFakes wire these fakes into a real dispatcher: the
 * server side hands back the reply text from its output ring, the client side the last result and
 * the recorded calls. The call strings are what tests compare, so changing their format or
 * argument order breaks expectations elsewhere.
 */
#include "ScpServiceFakes.h"

#include "ScpTestSupport.h"
#include "klib/HeapTable.h"
#include "scp/ScpClientCommandTable.h"
#include "scp/ScpUnicodeStringTable.h"

namespace ScpTest {
namespace {

// Passes the length explicitly and ignores the result, so a text that cannot be stored goes
// unnoticed here.
void assign(SCP::ScpString* text, const std::string& utf8)
{
    text->assignUtf8(utf8.data(), static_cast<uint32_t>(utf8.size()));
}

// Quotes texts and leaves numbers bare, so the log tells the text "7" from the number 7. Whatever
// is not text is logged through toInt.
std::string variantText(const KVariant& value)
{
    bool isText = false;
    const char* text = value.getString(&isText);
    return isText ? std::string("\"") + text + "\"" : std::to_string(value.toInt());
}

} // namespace

// The returned index is the position in parameters. The call is logged before the search, so
// failed lookups appear in the log too.
int32_t FakeParameterService::resolveAddress(int32_t* index, const SCP::ScpString& address)
{
    const std::string text = utf8Of(address);
    calls.push_back("resolveAddress(" + text + ")");
    for (size_t i = 0; i < parameters.size(); ++i) {
        // The canonical form and a lower-case alias both name the parameter.
        std::string lower = parameters[i].address;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which a plain char can hold.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Two spellings match, the stored one and its fully lower-case form; any other mix of
        // cases is unknown.
        if (text == parameters[i].address || text == lower) {
            *index = static_cast<int32_t>(i);
            return 0;
        }
    }
    // With the top bit set the value is negative as int32_t, which counts as a failure here. The
    // output index is left untouched.
    return static_cast<int32_t>(0x80000000);
}

int32_t FakeParameterService::getAddress(SCP::ScpString* address, int32_t index)
{
    calls.push_back("getAddress(" + std::to_string(index) + ")");
    // A negative index becomes a huge size_t, so at() throws for it just as for one past the end,
    // instead of reading outside the list.
    assign(address, parameters.at(static_cast<size_t>(index)).address);
    return 0;
}

int32_t FakeParameterService::getParameterCount()
{
    calls.push_back("getParameterCount()");
    return static_cast<int32_t>(parameters.size());
}

// Only logs the write. The value is not stored, so a later getValue does not return it.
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
    // Kept for getNormalizedValue. There is one step for the whole fake, not one per parameter,
    // and it is stored even when writeResult is a failure.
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

// The client index is left unnamed and does not appear in the log, unlike in the write calls.
int32_t FakeParameterService::getValue(KVariant* result, uint32_t, int32_t index, int32_t x, int32_t y)
{
    calls.push_back("getValue(" + std::to_string(index) + "," + std::to_string(x) + "," + std::to_string(y) + ")");
    // The output is filled before the result is chosen, so a failing read still delivers a value;
    // tests can check that the caller ignores it.
    result->setInt32(value(index, x, y));
    return readResult(index, x, y);
}

// Answers with the step last given to setNormalizedValue, whichever parameter is asked; the
// resolution is logged but does not scale the step.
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
    // The same display text serves every parameter and position, and it is written even when the
    // read result is a failure.
    assign(text, displayText);
    return readResult(index, x, y);
}

int32_t FakeParameterService::getParameterInfo(SCP::ScpParameterInfo* result, int32_t index)
{
    calls.push_back("getParameterInfo(" + std::to_string(index) + ")");
    // A preset failure returns before the record is touched, so the caller keeps its fresh values.
    if (infoResult < 0)
        return infoResult;
    // The sign is tested first, because the cast would turn a negative index into a large positive
    // one. The value returned has the top bit set and is negative.
    if (index < 0 || static_cast<size_t>(index) >= parameters.size())
        return static_cast<int32_t>(0x80000005);
    // One preset record describes every parameter; only xnum and ynum, further down, come from the
    // indexed entry. The address is therefore that of the preset record, not of the entry.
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
    // Not a fixed 0: a positive infoResult passes through with the record filled.
    return infoResult;
}

// Counts logged calls that start with prefix. Include the opening bracket to count a single
// method: "setParameter" would match both setParameterCount and setParameterInfo. An empty prefix
// counts the whole log.
int32_t FakeParameterService::count(const std::string& prefix) const
{
    int32_t n = 0;
    for (const std::string& call : calls)
        n += call.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return n;
}

// Matches like the parameter lookup, by the stored spelling or its lower-case form, but a miss
// returns unknownResult, which a test can choose.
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
    return unknownResult;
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
    // Hands out a pointer into the fake's own string. It stays valid only while infoAddress lives
    // and is not changed.
    info->address = reinterpret_cast<const uint16_t*>(infoAddress.c_str());
    info->num = infoNum;
    info->type = infoType;
    return infoResult;
}

int32_t FakeParameterService::getSceneCount(const SCP::ScpString& category)
{
    calls.push_back("getSceneCount(" + utf8Of(category) + ")");
    // A fixed number, whatever the category; the category shows up only in the log.
    return 300;
}

int32_t FakeParameterService::getSceneInfo(SCP::ScpSceneInfo* info, const SCP::ScpString& category, int32_t scene)
{
    calls.push_back("getSceneInfo(" + utf8Of(category) + "," + std::to_string(scene) + ")");
    // On a preset failure the record stays as the caller passed it. sceneResult is shared with
    // recallScene and storeScene, so setting it changes the answer of all three.
    if (sceneResult < 0)
        return sceneResult;
    assign(&info->numberText, std::to_string(scene));
    assign(&info->title, "Opening");
    // A long comment of fixed length, so its size can be checked without spelling out the text.
    assign(&info->comment, std::string(120, 'c'));
    info->attribute = 1;
    return sceneResult;
}

int32_t FakeParameterService::getCurrentScene(int32_t* scene, uint8_t* modified, const SCP::ScpString& category)
{
    calls.push_back("getCurrentScene(" + utf8Of(category) + ")");
    // With writesCurrent off the outputs stay untouched whatever the result, which shows what the
    // caller had put into them beforehand.
    if (writesCurrent) {
        *scene = currentScene;
        *modified = currentModified;
    }
    return currentResult;
}

int32_t FakeParameterService::recallScene(uint32_t clientIndex, const SCP::ScpString& category, int32_t scene)
{
    calls.push_back("recallScene(" + std::to_string(clientIndex) + "," + utf8Of(category) + "," +
                    std::to_string(scene) + ")");
    return sceneResult;
}

int32_t FakeParameterService::storeScene(uint32_t clientIndex, const SCP::ScpString& category, int32_t scene)
{
    calls.push_back("storeScene(" + std::to_string(clientIndex) + "," + utf8Of(category) + "," +
                    std::to_string(scene) + ")");
    return sceneResult;
}

int32_t FakeDeviceService::getDeviceInfo(SCP::ScpString* out, const SCP::ScpString& tag)
{
    calls.push_back("getDeviceInfo(" + utf8Of(tag) + ")");
    // The text is written even when result is a failure. getDeviceStatus answers with the same
    // text field, so only the logged name tells the two apart.
    assign(out, text);
    return result;
}

int32_t FakeDeviceService::getDeviceStatus(SCP::ScpString* out, const SCP::ScpString& tag)
{
    calls.push_back("getDeviceStatus(" + utf8Of(tag) + ")");
    assign(out, text);
    return result;
}

int32_t FakeDeviceService::setDeviceMode(const SCP::ScpString& mode)
{
    calls.push_back("setDeviceMode(" + utf8Of(mode) + ")");
    return result;
}

int32_t FakeDeviceService::notifyEvent(uint32_t clientIndex, const SCP::ScpString& eventId,
                                       const SCP::ScpUnicodeStringTable& data)
{
    // The bracket is closed after the loop because the number of texts varies: with two texts the
    // entry reads notifyEvent(1,id,a,b), with none notifyEvent(1,id).
    std::string call = "notifyEvent(" + std::to_string(clientIndex) + "," + utf8Of(eventId);
    for (uint32_t i = 0; i < data.count(); ++i)
        call += "," + utf8Of(*data.get(i));
    calls.push_back(call + ")");
    return result;
}

// The three outputs are fixed at 12 items running from 1 to 12, for any category and any result.
int32_t FakeDeviceService::getListItemCount(const SCP::ScpString& category, int32_t* number, int32_t* head,
                                            int32_t* tail)
{
    calls.push_back("getListItemCount(" + utf8Of(category) + ")");
    *number = 12;
    *head = 1;
    *tail = 12;
    return result;
}

int32_t FakeDeviceService::getListItem(const SCP::ScpString& category, int32_t index, KVariant* value,
                                       uint8_t* flagOut)
{
    calls.push_back("getListItem(" + utf8Of(category) + "," + std::to_string(index) + ")");
    // The item is delivered as text, never as a number, and together with the flag it is written
    // even if result is a failure.
    value->setString(text.c_str(), 64);
    *flagOut = flag;
    return result;
}

// Logs the parts in the order year to second without padding, so March appears as 3 and not as 03.
int32_t FakeDeviceService::syncTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                    int32_t second)
{
    calls.push_back("syncTime(" + std::to_string(year) + "," + std::to_string(month) + "," + std::to_string(day) + "," +
                    std::to_string(hour) + "," + std::to_string(minute) + "," + std::to_string(second) + ")");
    return result;
}

int32_t FakeDeviceService::reboot(int32_t delay)
{
    calls.push_back("reboot(" + std::to_string(delay) + ")");
    return result;
}

int32_t FakeDeviceService::initialize(const SCP::ScpString& mode, int32_t delay)
{
    calls.push_back("initialize(" + utf8Of(mode) + "," + std::to_string(delay) + ")");
    return result;
}

int32_t FakeDeviceService::identify(int32_t duration)
{
    calls.push_back("identify(" + std::to_string(duration) + ")");
    return result;
}

int32_t FakeDeviceService::applyUpdate(const SCP::ScpString& mode, int32_t delay)
{
    calls.push_back("applyUpdate(" + utf8Of(mode) + "," + std::to_string(delay) + ")");
    return result;
}

// The file fakes open nothing and keep no state between calls; a read or close without an open is
// logged and answered the same way.
int32_t FakeFileService::openRead(uint32_t clientIndex, const SCP::ScpString& path)
{
    calls.push_back("openRead(" + std::to_string(clientIndex) + "," + utf8Of(path) + ")");
    return result;
}

// File size and checksum are logged as plain decimal numbers and not checked against anything.
int32_t FakeFileService::openWrite(uint32_t clientIndex, const SCP::ScpString& path, uint32_t fileSize,
                                   uint16_t checksum)
{
    calls.push_back("openWrite(" + std::to_string(clientIndex) + "," + utf8Of(path) + "," + std::to_string(fileSize) +
                    "," + std::to_string(checksum) + ")");
    return result;
}

int32_t FakeFileService::close(uint32_t clientIndex, const SCP::ScpString& path)
{
    calls.push_back("close(" + std::to_string(clientIndex) + "," + utf8Of(path) + ")");
    return result;
}

int32_t FakeFileService::abort(uint32_t clientIndex, const SCP::ScpString& path)
{
    calls.push_back("abort(" + std::to_string(clientIndex) + "," + utf8Of(path) + ")");
    return result;
}

// Delivers no data: the request is logged and result returned.
int32_t FakeFileService::read(uint32_t clientIndex, const SCP::ScpString& path, int32_t start, int32_t count)
{
    calls.push_back("read(" + std::to_string(clientIndex) + "," + utf8Of(path) + "," + std::to_string(start) + "," +
                    std::to_string(count) + ")");
    return result;
}

int32_t FakeFileService::write(uint32_t clientIndex, const SCP::ScpString& path, int32_t start, int32_t count,
                               uint16_t checksum, const uint8_t* data)
{
    calls.push_back("write(" + std::to_string(clientIndex) + "," + utf8Of(path) + "," + std::to_string(start) + "," +
                    std::to_string(count) + "," + std::to_string(checksum) + ")");
    // Recorded separately because an empty block alone would not say whether the caller passed a
    // null pointer.
    hadBlock = data != nullptr;
    // Copies 512 bytes whatever count says, so a non-null pointer must refer to at least that
    // much; this is the block size a binary element has after decoding. The copy lets a test
    // inspect the bytes after the call has returned.
    block = data != nullptr ? std::vector<uint8_t>(data, data + 512) : std::vector<uint8_t>();
    return result;
}

// The ring capacity is a parameter so that a test can choose a ring too short for the replies.
ServerOverFakes::ServerOverFakes(uint32_t ringCapacity)
{
    // The order matters: the position in this list is the index seen in the call log, so
    // Fader/Level is 0, Fader/On is 1 and Matrix/Level is 2. The numbers are xnum and ynum.
    parameters.parameters = {{"MIXER:Current/InCh/Fader/Level", 72, 1},
                             {"MIXER:Current/InCh/Fader/On", 72, 1},
                             {"MIXER:Current/Matrix/Level", 300, 3}};
    meters.meters = {"Meter:InCh", "Meter:Mix"};
    output.allocate(KLIB::kProcessHeapId, ringCapacity);
    // The context holds plain pointers to members of this object, so the fakes must stay in place
    // as long as the dispatcher uses them.
    SCP::ScpServerContext services;
    services.m_pDevice = &device;
    services.m_pParameter = &parameters;
    services.m_pMeter = &meters;
    services.m_pFile = &files;
    dispatcher = std::make_unique<SCP::ScpServerDispatcher>(2, services, output, 16);
}

// Feeds the bytes to the dispatcher and returns what the ring then holds. The dispatcher's own
// result is kept in the result member, as the return value is the reply text.
std::string ServerOverFakes::send(const std::string& bytes)
{
    result = dispatcher->receive(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    std::string text = ringText(output);
    // Emptied after each call, so the next send returns its own output alone and the ring does not
    // fill up over a long test.
    output.makeEmpty();
    return text;
}

// This and the following setters take what a client dispatcher delivers. They return clientResult,
// separate from the writeResult used for writes on the server side.
int32_t FakeParameterService::setParameterCount(int32_t number)
{
    calls.push_back("setParameterCount(" + std::to_string(number) + ")");
    return clientResult;
}

int32_t FakeParameterService::setParameterInfo(const SCP::ScpParameterInfo& record, int32_t index)
{
    // A null unit is logged as "(null)", because appending a null character pointer to a
    // std::string is undefined.
    calls.push_back("setParameterInfo(" + std::to_string(index) + "," + utf8Of(record.address) + "," +
                    std::to_string(record.xnum) + "," + std::to_string(record.ynum) + "," +
                    std::to_string(record.minimum) + "," + std::to_string(record.maximum) + "," +
                    variantText(record.defaultValue) + "," + (record.unit != nullptr ? record.unit : "(null)") + "," +
                    std::to_string(record.type) + "," + std::to_string(record.ui) + "," +
                    std::to_string(record.access) + "," + std::to_string(record.scaling) + ")");
    return clientResult;
}

int32_t FakeParameterService::setSceneCount(const SCP::ScpString& category, int32_t number)
{
    calls.push_back("setSceneCount(" + utf8Of(category) + "," + std::to_string(number) + ")");
    return clientResult;
}

int32_t FakeParameterService::setSceneInfo(const SCP::ScpSceneInfo& record, const SCP::ScpString& category,
                                           int32_t scene, uint32_t clientIndex)
{
    // Only the length of the comment is logged, which keeps the entry short; number and title
    // appear in full.
    calls.push_back("setSceneInfo(" + utf8Of(category) + "," + std::to_string(scene) + "," +
                    std::to_string(clientIndex) + "," + utf8Of(record.numberText) + "," + utf8Of(record.title) + "," +
                    std::to_string(record.comment.length()) + "," + std::to_string(record.attribute) + ")");
    return clientResult;
}

int32_t FakeParameterService::setCurrentScene(int32_t& scene, bool modified, uint32_t clientIndex,
                                              const SCP::ScpString& category)
{
    // The flag is logged as a word. The scene comes in by reference, but the fake does not change
    // it.
    calls.push_back("setCurrentScene(" + std::to_string(scene) + "," + (modified ? "modified" : "unmodified") + "," +
                    std::to_string(clientIndex) + "," + utf8Of(category) + ")");
    return clientResult;
}

int32_t FakeMeterService::startMeter(uint32_t clientIndex, int32_t meter)
{
    calls.push_back("startMeter(" + std::to_string(clientIndex) + "," + std::to_string(meter) + ")");
    // Starting and stopping a meter cannot be made to fail; both return 0.
    return 0;
}

int32_t FakeMeterService::stopMeter(uint32_t clientIndex, int32_t meter)
{
    calls.push_back("stopMeter(" + std::to_string(clientIndex) + "," + std::to_string(meter) + ")");
    return 0;
}

int32_t FakeMeterService::setMeterValues(uint32_t clientIndex, const uint8_t* values, uint32_t count, int32_t meter)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Two digits per value, high half first, so the bytes 0x05 and 0x1F give "051f". The digits
    // follow one another without a separator; count in the log tells how many values there are.
    for (uint32_t i = 0; i < count; ++i) {
        hex += kDigits[values[i] >> 4];
        hex += kDigits[values[i] & 0xF];
    }
    calls.push_back("setMeterValues(" + std::to_string(clientIndex) + "," + std::to_string(count) + "," +
                    std::to_string(meter) + "," + hex + ")");
    return 0;
}

int32_t FakeMeterService::setMeterInfo(uint32_t clientIndex, const SCP::ScpMeterInfo& record, int32_t index)
{
    std::string address;
    // A null address gives an empty text instead of a crash, and the loop ends at the zero unit.
    // Units from 0x80 up become a question mark, so the log stays plain ASCII.
    for (const uint16_t* unit = record.address; unit != nullptr && *unit != 0; ++unit)
        address += static_cast<char>(*unit < 0x80 ? *unit : '?');
    calls.push_back("setMeterInfo(" + std::to_string(clientIndex) + "," + std::to_string(index) + "," + address + "," +
                    std::to_string(record.num) + "," + std::to_string(record.type) + ")");
    return 0;
}

int32_t FakeMeterService::setMeterCount(uint32_t clientIndex, int32_t number)
{
    calls.push_back("setMeterCount(" + std::to_string(clientIndex) + "," + std::to_string(number) + ")");
    return 0;
}

// Data is logged before the tag, following the parameter order.
int32_t FakeClientDeviceService::onDeviceInfo(uint32_t clientIndex, const SCP::ScpString& data,
                                              const SCP::ScpString& tag)
{
    calls.push_back("onDeviceInfo(" + std::to_string(clientIndex) + "," + utf8Of(data) + "," + utf8Of(tag) + ")");
    return result;
}

int32_t FakeClientDeviceService::onDeviceStatus(uint32_t clientIndex, const SCP::ScpString& data,
                                                const SCP::ScpString& tag)
{
    calls.push_back("onDeviceStatus(" + std::to_string(clientIndex) + "," + utf8Of(data) + "," + utf8Of(tag) + ")");
    return result;
}

int32_t FakeClientDeviceService::onDeviceMode(uint32_t clientIndex, const SCP::ScpString& mode)
{
    calls.push_back("onDeviceMode(" + std::to_string(clientIndex) + "," + utf8Of(mode) + ")");
    return result;
}

// The event's data arrives as one text here, whereas notifyEvent receives a table of texts.
int32_t FakeClientDeviceService::onEvent(uint32_t clientIndex, const SCP::ScpString& eventId,
                                         const SCP::ScpString& data)
{
    calls.push_back("onEvent(" + std::to_string(clientIndex) + "," + utf8Of(eventId) + "," + utf8Of(data) + ")");
    return result;
}

// The list calls carry no client index, so their log entries start with the category.
int32_t FakeClientDeviceService::onListItemCount(const SCP::ScpString& category, int32_t number, int32_t head,
                                                 int32_t tail)
{
    calls.push_back("onListItemCount(" + utf8Of(category) + "," + std::to_string(number) + "," + std::to_string(head) +
                    "," + std::to_string(tail) + ")");
    return result;
}

int32_t FakeClientDeviceService::onListItem(const SCP::ScpString& category, int32_t index, const KVariant& data)
{
    calls.push_back("onListItem(" + utf8Of(category) + "," + std::to_string(index) + "," + variantText(data) + ")");
    return result;
}

// Builds the line for one request from the command's own element list, so a test need not repeat
// names or order. Values fill the sent elements in list order and must be written as tokens: a
// string needs its quotes. An unknown word gives an empty string.
std::string clientRequestLine(const char* word, const std::vector<std::string>& values, bool json)
{
    SCP::IScpClientCommandFactory* factory = SCP::findClientCommandFactory(word);
    if (factory == nullptr)
        return {};
    SCP::ScpClientCommand* command = factory->create();
    // A reference into the command, so neither the list nor its elements may be used after
    // destroy.
    const SCP::ScpElementList& elements = command->getElementList();
    SCP::ScpOutputRing ring;
    ring.allocate(KLIB::kProcessHeapId, 4096);
    SCP::ScpRingWriter writer(ring);
    writer.putText(json ? "{" : "");
    size_t next = 0;
    bool first = true;
    for (uint32_t i = 0; i < elements.count(); ++i) {
        SCP::ScpElement* element = elements.get(i);
        // Elements that are not sent are passed over before the values are looked at, so they use
        // none up.
        if (!elements.hasFlags(i, SCP::ScpClientCommand::kSent))
            continue;
        // The command word is not taken from values. Once the values run out, the remaining
        // elements keep the state they were created with.
        if (std::string(element->getName()) != "command" && next < values.size()) {
            TokenLine token({values[next++]});
            // The result is not checked. A value that does not decode is used up all the same, and
            // if its element stays unset it is missing from the line.
            element->decode(token.store());
        }
        if (!element->isSet())
            continue;
        // The separator goes before an element rather than after it, because it is not known
        // whether a later one will be left out. The line thus has no trailing comma or blank.
        writer.putText(first ? "" : (json ? "," : " "));
        first = false;
        if (json) {
            writer.putText("\"");
            writer.putText(element->getName());
            writer.putText("\":");
        }
        // Encoded as UTF-8 in both forms. Names and separators go through the writer into the same
        // ring, so the pieces land in the order they are written.
        element->encode(json ? 1 : 0, 1, ring);
    }
    writer.putText(json ? "}\n" : "\n");
    // The factory that created the command has to release it. The text is safe to read afterwards
    // because it lies in the ring.
    factory->destroy(command);
    return ringText(ring);
}

ClientOverFakes::ClientOverFakes()
{
    // The same addresses in the same order as on the server side, so an index names the same
    // parameter in both logs.
    parameters.parameters = {{"MIXER:Current/InCh/Fader/Level", 72, 1},
                             {"MIXER:Current/InCh/Fader/On", 72, 1},
                             {"MIXER:Current/Matrix/Level", 300, 3}};
    meters.meters = {"Meter:InCh", "Meter:Mix"};
    // The client context gets no file service, and the dispatcher gets no output ring: only what
    // it delivers to the three fakes is observed.
    SCP::ScpClientContext services;
    services.m_pDevice = &device;
    services.m_pParameter = &parameters;
    services.m_pMeter = &meters;
    dispatcher = std::make_unique<SCP::ScpClientDispatcher>(2, services, 16);
}

// Reports lastResult from the dispatcher, not what receive itself returns.
int32_t ClientOverFakes::receive(const std::string& bytes)
{
    dispatcher->receive(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    return dispatcher->lastResult();
}

// Joins the three logs service by service: parameters, meters, device. The order in time is kept
// within a service but not between them.
std::vector<std::string> ClientOverFakes::calls() const
{
    std::vector<std::string> all = parameters.calls;
    all.insert(all.end(), meters.calls.begin(), meters.calls.end());
    all.insert(all.end(), device.calls.begin(), device.calls.end());
    return all;
}

// The calls that deliver something, without the lookups made on the way. Address lookups and value
// reads would otherwise clutter each expectation.
std::vector<std::string> ClientOverFakes::deliveries() const
{
    // The opening bracket is part of each prefix, so a longer method name that begins the same way
    // is not dropped by mistake.
    static const char* const kLookups[] = {"resolveAddress(",     "getAddress(",   "getValue(",
                                           "getNormalizedValue(", "getTextValue(", "getParameterInfo("};
    std::vector<std::string> found;
    for (const std::string& call : calls()) {
        bool lookup = false;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix without scanning the string.
        for (const char* prefix : kLookups)
            lookup = lookup || call.rfind(prefix, 0) == 0;
        if (!lookup)
            found.push_back(call);
    }
    return found;
}

// Empties only the logs; preset results and whatever the dispatcher remembers stay as they are.
void ClientOverFakes::clearCalls()
{
    parameters.calls.clear();
    meters.calls.clear();
    device.calls.clear();
}

} // namespace ScpTest
