// Requests taken apart from the input (keyword, address texts, typed arguments) run through
// every command of the registry, with and without a reply list, over services whose results and
// out-values come from the input. Replies only grow (event aside), the session keeps its
// invariants and the services only ever see checked values.
#include "osc/OscAddress.h"
#include "osc/OscCommandRegistry.h"
#include "osc/OscServerCommand.h"
#include "osc/OscServerContext.h"
#include "osc/OscServices.h"
#include "osc/OscSessionData.h"
#include "support/ResultScript.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Passed to the session at construction; checkSession then measures subscription counts and meter
// ids against the capacity the session itself reports.
constexpr uint32_t kSessionCapacity = 16;
// Caps on what the input may ask for, checked before anything is built.
constexpr size_t kMaxRequests = 8;
// Inclusive: Reader::text divides by cap + 1, so an address text is 0 to 80 characters long.
constexpr uint8_t kMaxAddressLength = 80;
// Twelve characters leave room for more digits than the ten of 4294967295, so index texts beyond
// 32 bits come up too.
constexpr uint8_t kMaxIndexLength = 12;
// Exclusive, unlike the text caps: the remainder gives 0 to 11 arguments, and notifyEvent checks
// its data against the same limit.
constexpr uint8_t kMaxArguments = 12;
constexpr uint8_t kMaxTextLength = 200;
constexpr uint8_t kMaxBlockLength = 32;
// The largest number of records getParameterInfo hands out; the reply bound in runCommand is
// computed from it, so both move together.
constexpr uint8_t kMaxRecords = 3;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The input taken in order; reads past the end give zeros.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_position >= m_size; }
    // The position stops at the size, so reading on after the end is harmless and keeps yielding
    // zeros.
    uint8_t byte() { return m_position < m_size ? m_data[m_position++] : 0; }
    uint32_t word()
    {
        // Most significant byte first: 00 00 01 02 gives 258. With one byte left, that byte lands
        // in the top eight bits and zeros follow.
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        return value;
    }
    // A length byte held to the cap, then that many bytes.
    std::string text(uint8_t cap)
    {
        // With a cap of 80, a length byte of 200 gives 200 % 81 = 38 characters.
        const uint8_t length = static_cast<uint8_t>(byte() % (cap + 1));
        std::string value;
        // At the end of the input the text is cut short instead of being padded with zeros, unlike
        // byte() and word().
        for (uint8_t i = 0; i < length && !atEnd(); ++i)
            value.push_back(static_cast<char>(byte()));
        return value;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// The service results, in turn, from the input's first bytes.
class Script : public ResultScript
{
public:
    using ResultScript::ResultScript;

    int32_t next()
    {
        // The constants with the top bit set turn negative as int32_t, and resolveAddress treats
        // every negative result as a failure. 1 and 2 are non-negative results other than 0, which
        // a command has to cope with as well.
        static const int32_t kResults[] = {0, 1, 0, 2, static_cast<int32_t>(0x80000000),
                                           static_cast<int32_t>(0x80000004), static_cast<int32_t>(0x80000005), -1};
        return pick(kResults);
    }
};

// One object plays all three services. Each method first checks what the command passed in, then
// fills its out-values and returns a result from the script, so a broken promise of a command
// traps at the call that broke it.
class ScriptedServices final : public KOSC::IOscDeviceService,
                               public KOSC::IOscParameterService,
                               public KOSC::IOscMeterService
{
public:
    // Both references are kept, not copied: the session must be the one in the context, because
    // the resolution checks compare with its current value.
    ScriptedServices(Script& script, const KOSC::OscSessionData& session) : m_script(script), m_session(session) {}

    // Whether the index texts of the request are wholly decimal; only then do elements arrive.
    bool indexesReadable = false;

    // Parameters and meters: an unknown address leaves the index unwritten.
    int32_t resolveAddress(int32_t& index, const std::string&) override
    {
        const int32_t result = m_script.next();
        if (result >= 0)
            index = m_script.number();
        return result;
    }
    int32_t getParameterCount() override { return m_script.number(); }
    int32_t setValue(uint32_t, int32_t, uint32_t, uint32_t, const KOSC::OscValueList& values) override
    {
        return written(values);
    }
    int32_t setNormalizedValue(uint32_t, int32_t, uint32_t, uint32_t, const KOSC::OscValueList& steps,
                               uint32_t resolution) override
    {
        // The session's resolution may have been changed by an earlier command, so it is read
        // afresh here and not remembered.
        check(resolution == m_session.getResolution());
        for (const KVariant& step : steps) {
            check(step.getType() == KVariant::TypeUInt32);
            // Steps run from 0 to resolution - 1: at a resolution of 1000, 999 passes and 1000
            // traps. The cast makes the comparison unsigned.
            check(static_cast<uint32_t>(step.getInteger()) < resolution);
        }
        return written(steps);
    }
    int32_t setRelativeValue(uint32_t, int32_t, uint32_t, uint32_t, const KOSC::OscValueList& values,
                             int32_t stepMode, int32_t acceleration) override
    {
        check(stepMode == 0 && acceleration == 0);
        return written(values);
    }
    int32_t setTextValue(uint32_t, int32_t, uint32_t, uint32_t, const KOSC::OscValueList& values) override
    {
        return written(values);
    }
    int32_t getValue(KOSC::OscValueList& reply, uint32_t, int32_t, uint32_t x, uint32_t) override
    {
        // The value is appended before the result is drawn, so a failing read can leave an element
        // in the list it was given.
        reply.emplace_back(x);
        return element();
    }
    int32_t getNormalizedValue(KOSC::OscValueList& reply, uint32_t resolution, uint32_t, int32_t, uint32_t,
                               uint32_t) override
    {
        check(resolution == m_session.getResolution());
        // The highest step the resolution allows.
        reply.emplace_back(resolution - 1);
        return element();
    }
    int32_t getTextValue(KOSC::OscValueList& reply, uint32_t, int32_t, uint32_t, uint32_t) override
    {
        reply.emplace_back("-10.0 dB", 16u);
        return element();
    }
    int32_t getParameterInfo(std::vector<KOSC::OscParameterInfo>& infos, int32_t) override
    {
        // The command must hand in a fresh list, because the resize below would otherwise keep old
        // records.
        check(infos.empty());
        infos.resize(m_script.nextByte() % (kMaxRecords + 1));
        for (KOSC::OscParameterInfo& info : infos) {
            // Up to 255 * 5 = 1275 characters, far longer than any address the requests themselves
            // carry.
            info.address.assign(static_cast<size_t>(m_script.nextByte()) * 5, 'a');
            // A record may come without a unit, so the command has to handle a null pointer here.
            info.unit = m_script.coin() ? "dB" : nullptr;
            info.type = m_script.nextByte();
            info.ui = m_script.nextByte();
            info.attrib = m_script.nextByte();
        }
        // Drawn independently of the records: a failure can come with filled records and a success
        // with none.
        return m_script.next();
    }
    int32_t getSceneCount(const std::string&) override { return m_script.number(); }
    int32_t getSceneInfoByText(KOSC::OscSceneInfo& info, const std::string&, const std::string&) override
    {
        return sceneInfo(info);
    }
    int32_t getSceneInfo(KOSC::OscSceneInfo& info, const std::string&, int32_t) override { return sceneInfo(info); }
    int32_t getCurrentSceneText(std::string& number, bool& modified, const std::string&) override
    {
        check(number.empty());
        // When the coin says no, both out-values stay as the caller set them, even if the result
        // is a success.
        if (m_script.coin()) {
            number = "A01";
            modified = m_script.coin();
        }
        return m_script.next();
    }
    int32_t getCurrentScene(int32_t& scene, bool& modified, const std::string&) override
    {
        if (m_script.coin()) {
            scene = m_script.number();
            modified = m_script.coin();
        }
        return m_script.next();
    }
    int32_t recallSceneByText(uint32_t, const std::string&, const std::string&) override { return m_script.next(); }
    int32_t recallScene(uint32_t, const std::string&, int32_t) override { return m_script.next(); }
    int32_t storeSceneByText(uint32_t, const std::string&, const std::string&) override { return m_script.next(); }
    int32_t storeScene(uint32_t, const std::string&, int32_t) override { return m_script.next(); }

    int32_t getMeterCount() override { return m_script.number(); }
    int32_t getMeterInfo(KOSC::OscMeterInfo& info, int32_t) override
    {
        check(info.address.empty() && info.num == 0 && info.type == 0);
        info.address.assign(static_cast<size_t>(m_script.nextByte()) * 2, 'm');
        info.type = m_script.nextByte();
        return m_script.next();
    }

    int32_t getDeviceInfo(std::string& text, const std::string&) override { return deviceText(text); }
    int32_t getDeviceStatus(std::string& text, const std::string&) override { return deviceText(text); }
    int32_t setDeviceMode(const std::string&) override { return m_script.next(); }
    int32_t notifyEvent(uint32_t, const std::string&, const KOSC::OscValueList& data) override
    {
        check(data.size() < kMaxArguments);
        return m_script.next();
    }
    int32_t getListItemCount(const std::string&, int32_t& number, int32_t& head, int32_t& tail) override
    {
        check(number == 0 && head == 0 && tail == 0);
        number = m_script.number();
        return m_script.next();
    }
    int32_t getListItem(const std::string&, int32_t, KVariant& data, bool& flag) override
    {
        check(!data.isValid() && !flag);
        // A successful result may still come with an item that was never set.
        if (m_script.coin())
            data.setInt32(m_script.number());
        flag = m_script.coin();
        return m_script.next();
    }
    int32_t identify(int32_t duration) override
    {
        // Only the upper end is checked; a duration of 61 traps.
        check(duration <= 60);
        return m_script.next();
    }

private:
    // Elements reach the services only through readable index texts.
    int32_t element()
    {
        // The flag belongs to the current request and is set before its commands run. A command
        // that reaches an element although x or y is, say, "1a" traps here.
        check(indexesReadable);
        return m_script.next();
    }
    int32_t written(const KOSC::OscValueList& values)
    {
        // Setting without any value has to be turned down by the command before it calls a
        // service.
        check(!values.empty());
        return element();
    }
    int32_t sceneInfo(KOSC::OscSceneInfo& info)
    {
        check(info.numtext.empty() && info.title.empty() && info.comment.empty() && info.attrib == 0);
        info.title.assign(static_cast<size_t>(m_script.nextByte()) * 5, 't');
        info.attrib = m_script.nextByte();
        return m_script.next();
    }
    int32_t deviceText(std::string& text)
    {
        check(text.empty());
        text.assign(static_cast<size_t>(m_script.nextByte()) * 5, 'd');
        return m_script.next();
    }

    Script& m_script;
    const KOSC::OscSessionData& m_session;
};

// An empty text counts as readable, since the loop finds nothing to refuse; leading zeros are
// accepted too.
bool isReadableIndex(const std::string& text)
{
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        // The value is at most 4294967295 before each step, so ten times that plus a digit fits in
        // 64 bits. 4294967295 passes and 4294967296 is refused.
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > 0xFFFFFFFFu)
            return false;
    }
    return true;
}

KVariant argumentFrom(Reader& reader)
{
    // After the end of the input the byte is zero, so the remaining arguments become the signed
    // integer 0.
    switch (reader.byte() % 6) {
    case 0:
        return KVariant(static_cast<int32_t>(reader.word()));
    case 1:
        return KVariant(reader.word());
    case 2: {
        const std::string text = reader.text(kMaxTextLength);
        return KVariant(text.c_str(), static_cast<uint32_t>(text.size()));
    }
    case 3: {
        const uint32_t bits = reader.word();
        float value;
        // Copying the bits lets every pattern through, including infinities such as 0x7F800000 and
        // NaNs.
        std::memcpy(&value, &bits, sizeof(value));
        return KVariant(value);
    }
    case 4: {
        const std::string block = reader.text(kMaxBlockLength);
        return block.empty() ? KVariant() : KVariant(block.data(), static_cast<uint32_t>(block.size()));
    }
    default:
        return KVariant();
    }
}

void checkSession(const KOSC::OscSessionData& session)
{
    check(session.getResolution() >= KOSC::OscSessionData::kMinimumResolution);
    check(session.getValueType() == 0 || session.getValueType() == 1);
    // The interval is held to its limits only while keep-alive is on.
    if (session.isKeepAliveEnabled()) {
        check(session.getKeepAliveInterval() >= KOSC::OscSessionData::kMinimumKeepAlive);
        check(session.getKeepAliveInterval() <= KOSC::OscSessionData::kMaximumKeepAlive);
    }
    const uint32_t count = session.subscriptionCount();
    check(count <= session.getCapacity());
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = session.subscriptionAt(i)->meterId;
        check(id < session.getCapacity());
        // Each subscribed meter must also be found in the id table, so the list and the table have
        // to agree.
        check(session.tableIndexOf(id) >= 0);
    }
}

// The command runs twice on the same session, first without a reply list and then with one, so the
// second run sees whatever the first one changed.
void runCommand(const KOSC::OscServerCommand& command, const KOSC::OscAddress& address,
                const std::vector<KVariant>& arguments, KOSC::OscServerContext& context)
{
    static_cast<void>(command.execute(1, address, arguments, context, nullptr));
    // A value already in the list shows whether the command appends to it or clears it.
    std::vector<KVariant> reply = {KVariant("earlier", 16)};
    static_cast<void>(command.execute(1, address, arguments, context, &reply));
    // For this command the reply may stay at its one earlier value or end up as long as the
    // argument list.
    if (std::strcmp(command.name(), "event") == 0) {
        check(reply.size() == 1 || reply.size() == arguments.size());
    } else {
        // Appended only, and never more than twelve values per description record or a
        // handful otherwise.
        check(!reply.empty() && reply[0].getType() == KVariant::TypeString);
        // With three records the limit is 1 + 36 + 6 = 43 values, the first being the earlier one.
        check(reply.size() <= 1 + 12 * kMaxRecords + 6);
    }
    checkSession(*context.m_pSession);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Script script(data, size);
    // An input no longer than the script's share leaves the reader empty, and no request runs.
    const size_t skip = size < ResultScript::kLength ? size : ResultScript::kLength;
    Reader reader(data + skip, size - skip);
    // New for each input but shared by its requests, so up to eight requests build on one
    // another's subscriptions and settings.
    KOSC::OscSessionData session(kSessionCapacity);
    ScriptedServices services(script, session);
    KOSC::OscServerContext context{&services, &services, &services, &session};

    for (size_t request = 0; request < kMaxRequests && !reader.atEnd(); ++request) {
        const std::string keyword = reader.text(16);
        // Braces fix the order of evaluation from left to right, so the address, x and y are
        // always taken from the input in that order.
        KOSC::OscAddress address{reader.text(kMaxAddressLength), reader.text(kMaxIndexLength),
                                 reader.text(kMaxIndexLength)};
        const uint8_t count = static_cast<uint8_t>(reader.byte() % kMaxArguments);
        std::vector<KVariant> arguments;
        for (uint8_t i = 0; i < count; ++i)
            arguments.push_back(argumentFrom(reader));
        // Has to be set before any command of this request runs, as element() relies on it.
        services.indexesReadable = isReadableIndex(address.x) && isReadableIndex(address.y);

        // The named command first, as a host would find it, then every command of the registry.
        for (const KOSC::OscServerCommand* const* entry = KOSC::oscCommandRegistry; *entry != nullptr; ++entry) {
            if (keyword == (*entry)->name())
                runCommand(**entry, address, arguments, context);
        }
        // The null entry ends the registry. A command named by the keyword runs again here, on the
        // session it has already changed.
        for (const KOSC::OscServerCommand* const* entry = KOSC::oscCommandRegistry; *entry != nullptr; ++entry)
            runCommand(**entry, address, arguments, context);
    }
    return 0;
}
