// Server bytes into a client dispatcher over services whose results come from the input. What
// reaches the services stays within the bounds the client promises (meter values, text lengths,
// flags in the client index), and format switches on the way are followed.
#include "scp/ScpClientCommand.h"
#include "scp/ScpClientDispatcher.h"
#include "scp/ScpResult.h"
#include "scp/ScpServerContext.h"

#include "support/ResultScript.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Splits the input in two: up to ResultScript::kLength leading bytes decide what the services
// answer, and the rest goes to the client dispatcher in chunks. While the dispatcher parses a
// chunk it calls back into one object that stands for the parameter, meter and device services.
// The callbacks check the arguments they were given, then draw out-values and a result from the
// shared script, so the order of calls decides which answer a call gets. A failed check traps and
// ends the run as a crash on that input.
constexpr uint32_t kConnection = 5;

void check(bool condition)
{
    // A trap, unlike assert, stays in force when NDEBUG is defined, so the checks hold in
    // optimised builds too.
    if (!condition)
        __builtin_trap();
}

// The connection's index with no flag or one of the three the value classes add.
void checkClientIndex(uint32_t clientIndex)
{
    // Only the low byte may be used: five bits of connection and three of flags.
    check((clientIndex & ~0xFFu) == 0);
    const uint32_t flags = clientIndex & 0xE0u;
    // At most one flag bit may be set. With connection 5, 0x05 and 0x25 pass, while 0x65 traps
    // because its flags are 0x60, two bits at once.
    check((clientIndex & 0x1Fu) == kConnection && (flags == 0 || flags == 0x20 || flags == 0x40 || flags == 0x80));
}

// The bound is inclusive: a text of exactly room passes.
void checkText(const SCP::ScpString& text, uint32_t room)
{
    check(text.length() <= room);
}

class Script : public ResultScript
{
public:
    using ResultScript::ResultScript;

    int32_t next()
    {
        // 0 is listed twice, so success holds two of the seven entries and the failure codes four.
        static const int32_t kResults[] = {
            0, 1, 0, SCP::kScpRefused, SCP::kScpBadArgument, SCP::kScpNoSuchItem, SCP::kScpWriteRefused};
        return pick(kResults);
    }
};

// One object fills all three service pointers of the context, so a single script answers
// parameter, meter and device calls in the order they arrive.
class ScriptedServices final : public SCP::IScpParameterService,
                               public SCP::IScpMeterService,
                               public SCP::IScpClientDeviceService
{
public:
    explicit ScriptedServices(Script& script) : m_script(script) {}

    // Parameters and meters alike: resolveAddress and getAddress serve both.
    int32_t resolveAddress(int32_t* index, const SCP::ScpString& address) override
    {
        checkText(address, 64);
        *index = m_script.number();
        // The index has been written by now even if this result is a failure, so the dispatcher
        // also meets refusals that come with a filled-in index.
        return m_script.next();
    }
    int32_t getAddress(SCP::ScpString* address, int32_t) override
    {
        static_cast<void>(address->copyFromAscii("MIXER:Current/InCh/Fader/Level"));
        return m_script.next();
    }
    int32_t getParameterCount() override { return m_script.number(); }
    int32_t setParameterCount(int32_t) override { return m_script.next(); }
    int32_t setValue(uint32_t clientIndex, int32_t, int32_t x, int32_t y, const KVariant&) override
    {
        checkClientIndex(clientIndex);
        // Negative positions must be stopped before a service is called. The parameter index and
        // the value are left unchecked here.
        check(x >= 0 && y >= 0);
        return m_script.next();
    }
    int32_t setNormalizedValue(uint32_t clientIndex, int32_t, int32_t x, int32_t y, int32_t,
                               uint32_t resolution) override
    {
        checkClientIndex(clientIndex);
        // The resolution has a lower bound of 100; the step that goes with it is not checked.
        check(x >= 0 && y >= 0 && resolution >= 100);
        return m_script.next();
    }
    int32_t setRelativeValue(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override
    {
        check(false);  // no client class steps a value
        return 0;
    }
    int32_t setTextValue(uint32_t clientIndex, int32_t, int32_t x, int32_t y, const SCP::ScpString& text) override
    {
        checkClientIndex(clientIndex);
        check(x >= 0 && y >= 0);
        checkText(text, 64);
        return m_script.next();
    }
    int32_t setParameterInfo(const SCP::ScpParameterInfo& info, int32_t index) override
    {
        // The null test has to come before strlen, which would read through a null unit.
        check(index >= 0 && info.unit != nullptr && std::strlen(info.unit) <= 32);
        checkText(info.address, SCP::ScpParameterInfo::kAddressRoom);
        // These three are used as small enumerations: type runs 0 to 3, ui 0 to 5 and access 0 to
        // 2. They come from server text, so the dispatcher has to keep out-of-range numbers from
        // getting here.
        check(info.type >= 0 && info.type < 4 && info.ui >= 0 && info.ui < 6 && info.access >= 0 && info.access < 3);
        return m_script.next();
    }
    int32_t getValue(KVariant* value, uint32_t, int32_t, int32_t, int32_t) override
    {
        // The value uses up script input before the result does; swapping the two lines would
        // change what an existing input replays.
        value->setInt32(m_script.number());
        return m_script.next();
    }
    int32_t getNormalizedValue(int32_t* step, uint32_t, uint32_t, int32_t, int32_t, int32_t) override
    {
        *step = m_script.number();
        return m_script.next();
    }
    int32_t getTextValue(SCP::ScpString* text, uint32_t, int32_t, int32_t, int32_t) override
    {
        static_cast<void>(text->copyFromAscii("-inf dB"));
        return m_script.next();
    }
    int32_t getParameterInfo(SCP::ScpParameterInfo* info, int32_t) override
    {
        // Counts up to a few hundred: "all" walks long rows.
        info->xnum = static_cast<int32_t>(m_script.nextByte()) * 2;
        // xnum is an even number from 0 to 510, whereas ynum is whatever number() yields.
        info->ynum = m_script.number();
        return m_script.next();
    }
    int32_t getSceneCount(const SCP::ScpString&) override { return m_script.number(); }
    int32_t setSceneCount(const SCP::ScpString&, int32_t) override { return m_script.next(); }
    int32_t getSceneInfo(SCP::ScpSceneInfo*, const SCP::ScpString&, int32_t) override { return m_script.next(); }
    int32_t setSceneInfo(const SCP::ScpSceneInfo& info, const SCP::ScpString&, int32_t scene, uint32_t) override
    {
        // Scene numbers start at 0 here and attributes run 0 to 3; a line with other numbers must
        // not reach the service.
        check(scene >= 0 && info.attribute >= 0 && info.attribute < 4);
        checkText(info.title, SCP::ScpSceneInfo::kTitleRoom);
        return m_script.next();
    }
    int32_t getCurrentScene(int32_t*, uint8_t*, const SCP::ScpString&) override { return m_script.next(); }
    int32_t setCurrentScene(int32_t&, bool, uint32_t clientIndex, const SCP::ScpString&) override
    {
        checkClientIndex(clientIndex);
        return m_script.next();
    }
    int32_t recallScene(uint32_t, const SCP::ScpString&, int32_t scene) override
    {
        check(scene >= 0);
        return m_script.next();
    }
    int32_t storeScene(uint32_t, const SCP::ScpString&, int32_t) override { return m_script.next(); }

    // Meters.
    int32_t getMeterCount() override { return m_script.number(); }
    int32_t getMeterInfo(SCP::ScpMeterInfo*, int32_t) override { return m_script.next(); }
    int32_t startMeter(uint32_t, int32_t) override { return m_script.next(); }
    int32_t stopMeter(uint32_t, int32_t) override { return m_script.next(); }
    int32_t setMeterValues(uint32_t, const uint8_t* values, uint32_t count, int32_t) override
    {
        // count and the array's extent are separate promises: at most 59 values are announced, yet
        // the loop below reads 150 bytes whatever count says. Shrinking the client's array to fit
        // count would make that read run past it.
        check(values != nullptr && count <= 59);
        uint32_t sum = 0;
        for (uint32_t i = 0; i < 150; ++i)
            sum += values[i];  // the whole array is readable
        static_cast<void>(sum);
        return m_script.next();
    }
    int32_t setMeterInfo(uint32_t, const SCP::ScpMeterInfo& info, int32_t index) override
    {
        check(index >= 0 && info.address != nullptr && info.type >= 0 && info.type < 5);
        uint32_t length = 0;
        // The address is a zero-terminated array of 16-bit units, so strlen cannot measure it. The
        // bound of 32 is tested after the scan, which therefore relies on the terminator being
        // there.
        while (info.address[length] != 0)
            ++length;
        check(length <= 32);
        return m_script.next();
    }
    int32_t setMeterCount(uint32_t, int32_t) override { return m_script.next(); }

    // Device.
    int32_t onDeviceInfo(uint32_t, const SCP::ScpString& data, const SCP::ScpString& tag) override
    {
        checkText(data, 64);
        checkText(tag, 64);
        return m_script.next();
    }
    int32_t onDeviceStatus(uint32_t clientIndex, const SCP::ScpString& data, const SCP::ScpString& tag) override
    {
        // Status data has the same bounds as device info, and forwarding draws just one result
        // from the script.
        return onDeviceInfo(clientIndex, data, tag);
    }
    int32_t onDeviceMode(uint32_t, const SCP::ScpString& mode) override
    {
        checkText(mode, 64);
        return m_script.next();
    }
    int32_t onEvent(uint32_t, const SCP::ScpString& eventId, const SCP::ScpString& data) override
    {
        checkText(eventId, 64);
        checkText(data, 64);
        return m_script.next();
    }
    int32_t onListItemCount(const SCP::ScpString&, int32_t, int32_t, int32_t) override { return m_script.next(); }
    int32_t onListItem(const SCP::ScpString&, int32_t, const KVariant&) override { return m_script.next(); }

private:
    // Held by reference, so the script must outlive the services and its position carries over
    // from call to call.
    Script& m_script;
};

} // namespace

// Declaration order matters: script, services and context come before the dispatcher, so they are
// destroyed after it and the pointers in the context stay valid for the dispatcher's whole life.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Script script(data, size);
    ScriptedServices services(script);
    SCP::ScpClientContext context;
    context.m_pDevice = &services;
    context.m_pParameter = &services;
    context.m_pMeter = &services;
    // The last argument is the subscription limit that the loop below checks after each chunk.
    SCP::ScpClientDispatcher dispatcher(kConnection, context, 8);

    // An input no longer than kLength is used up by the script, which leaves no server bytes and
    // the loop does not run.
    const size_t skip = size < ResultScript::kLength ? size : ResultScript::kLength;
    const uint8_t* bytes = data + skip;
    size_t remaining = size - skip;
    // Reads of varying length split lines and characters anywhere.
    const size_t chunk = skip > 0 ? data[0] % 61 + 1 : 1;
    // chunk is 1 to 61, taken from the first byte, which the script is given as well. A first byte
    // of 100 gives 100 % 61 + 1 = 40, so 100 remaining bytes arrive as 40, 40 and 20.
    while (remaining > 0) {
        const size_t length = remaining < chunk ? remaining : chunk;
        // receive has to report success for any bytes: neither malformed lines nor failing
        // services may surface as an error here.
        check(dispatcher.receive(bytes, static_cast<uint32_t>(length)) == SCP::kScpOk);
        check(dispatcher.session().subscriptionCount() <= 8);
        bytes += length;
        remaining -= length;
    }
    return 0;
}
