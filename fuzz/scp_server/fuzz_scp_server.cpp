// Peer bytes into a server dispatcher over services whose results and out-values come from the
// input. Every reply leaves the output ring as whole lines that begin with a result word, the
// ring never holds more than its capacity, and format switches on the way are followed.
#include "scp/ScpResult.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpServerDispatcher.h"
#include "scp/ScpUnicodeStringTable.h"

#include "klib/HeapTable.h"
#include "support/ResultScript.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Feeds request bytes in chunks to a server dispatcher whose four services are one scripted
// object. Requests that parse lead to service calls, the services answer with results and
// deliberately awkward values, and the dispatcher writes replies into the output ring. The ring is
// copied out, emptied and checked after each chunk, so a broken reply is caught close to the bytes
// that caused it. The capacity here also sizes the buffer for that copy, so the two must stay
// equal.
constexpr uint32_t kRingCapacity = 2048;

void check(bool condition)
{
    // A trap works regardless of NDEBUG and is reported as a crash together with the input.
    if (!condition)
        __builtin_trap();
}

// The service results, in turn, from the input's first bytes.
class Script : public ResultScript
{
public:
    using ResultScript::ResultScript;

    int32_t next()
    {
        // The list mixes success, given twice among eight entries, with the failures the
        // dispatcher has to turn into replies.
        static const int32_t kResults[] = {0, 1, 0, SCP::kScpRefused, SCP::kScpBadArgument, SCP::kScpNoSuchItem,
                                           SCP::kScpNoData, SCP::kScpWriteRefused};
        return pick(kResults);
    }
};

// The length leaves out the terminating zero. The assignment's result is dropped, since the
// callers draw their own result from the script.
void setText(SCP::ScpString* text, const char* value)
{
    static_cast<void>(text->assignUtf8(value, static_cast<uint32_t>(std::strlen(value))));
}

// The same object is set as parameter, meter, device and file service. Methods that return a plain
// 0 draw nothing from the script, so calling them does not shift later answers.
class ScriptedServices final : public SCP::IScpParameterService,
                               public SCP::IScpMeterService,
                               public SCP::IScpDeviceService,
                               public SCP::IScpFileService
{
public:
    explicit ScriptedServices(Script& script) : m_script(script) {}

    // Parameters; resolveAddress and getAddress serve the meters as well.
    int32_t resolveAddress(int32_t* index, const SCP::ScpString&) override
    {
        *index = m_script.number();
        return m_script.next();
    }
    int32_t getAddress(SCP::ScpString* address, int32_t) override
    {
        // Quotes, a newline and a backslash are in the text on purpose. If the newline went out
        // unescaped, the reply would break in two and the second piece would start with a
        // backslash, which checkReplies does not accept as a result.
        setText(address, "MIXER:Current/InCh/Fader/Level \"quoted\"\n\\");
        return m_script.next();
    }
    int32_t getParameterCount() override { return m_script.number(); }
    int32_t setParameterCount(int32_t) override { return 0; }
    int32_t setValue(uint32_t, int32_t, int32_t, int32_t, const KVariant&) override { return m_script.next(); }
    int32_t setNormalizedValue(uint32_t, int32_t, int32_t, int32_t, int32_t step, uint32_t resolution) override
    {
        // A step lies in 0 to resolution - 1. With a resolution of 100, 99 passes and 100 traps; a
        // resolution of 0 traps for any step. The sign is tested first because the cast would turn
        // a negative step into a large number.
        check(step >= 0 && static_cast<uint32_t>(step) < resolution);
        return m_script.next();
    }
    int32_t setRelativeValue(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override
    {
        return m_script.next();
    }
    int32_t setTextValue(uint32_t, int32_t, int32_t, int32_t, const SCP::ScpString&) override { return m_script.next(); }
    int32_t setParameterInfo(const SCP::ScpParameterInfo&, int32_t) override { return 0; }
    int32_t getValue(KVariant* value, uint32_t, int32_t, int32_t x, int32_t) override
    {
        // One byte chooses the kind of value: even gives the number x back, odd gives a text whose
        // newline has to be escaped in the reply.
        if (m_script.nextByte() % 2 == 0)
            value->setInt32(x);
        else
            value->setString("-10.5 dB\n", 16);
        return m_script.next();
    }
    int32_t getNormalizedValue(int32_t* step, uint32_t, uint32_t, int32_t, int32_t, int32_t) override
    {
        *step = m_script.number();
        // The step is not fitted to the resolution asked for, so the dispatcher may meet one
        // outside it.
        return m_script.next();
    }
    int32_t getTextValue(SCP::ScpString* text, uint32_t, int32_t, int32_t, int32_t) override
    {
        setText(text, "-inf \"dB\"");
        return m_script.next();
    }
    int32_t getParameterInfo(SCP::ScpParameterInfo* info, int32_t) override
    {
        // Large counts so "all" walks long rows past the reply's 200 members.
        info->xnum = static_cast<int32_t>(m_script.nextByte()) * 2;
        info->ynum = m_script.number();
        // A byte of 101 already makes xnum 202. The type is not limited to valid kinds, and the
        // unit below is null for an even byte.
        info->type = m_script.number();
        info->unit = m_script.nextByte() % 2 == 0 ? nullptr : "dB";
        return m_script.next();
    }
    int32_t getSceneCount(const SCP::ScpString&) override { return m_script.number(); }
    int32_t setSceneCount(const SCP::ScpString&, int32_t) override { return 0; }
    int32_t getSceneInfo(SCP::ScpSceneInfo* info, const SCP::ScpString&, int32_t) override
    {
        // The attribute may be out of range, and the title stays as the caller prepared it.
        info->attribute = m_script.number();
        return m_script.next();
    }
    int32_t setSceneInfo(const SCP::ScpSceneInfo&, const SCP::ScpString&, int32_t, uint32_t) override { return 0; }
    int32_t getCurrentScene(int32_t* scene, uint8_t* modified, const SCP::ScpString&) override
    {
        // For an odd byte neither out-value is written, though the result may still be success.
        // The dispatcher then goes on with what it had put there itself, so those variables need a
        // starting value.
        if (m_script.nextByte() % 2 == 0) {
            *scene = m_script.number();
            *modified = m_script.nextByte();
        }
        return m_script.next();
    }
    int32_t setCurrentScene(int32_t&, bool, uint32_t, const SCP::ScpString&) override { return 0; }
    int32_t recallScene(uint32_t, const SCP::ScpString&, int32_t scene) override
    {
        // Negative scene numbers must be turned away before the service is called.
        check(scene >= 0);
        return m_script.next();
    }
    int32_t storeScene(uint32_t, const SCP::ScpString&, int32_t scene) override
    {
        check(scene >= 0);
        return m_script.next();
    }

    // Meters.
    int32_t getMeterCount() override { return m_script.number(); }
    int32_t getMeterInfo(SCP::ScpMeterInfo* info, int32_t) override
    {
        // Static, because the pointer is handed out and used after this method returns. The zero
        // at the end marks the length of the 16-bit text.
        static const uint16_t kAddress[] = {'M', 'e', 't', 'e', 'r', 0};
        // A null address can come together with a successful result.
        info->address = m_script.nextByte() % 2 == 0 ? kAddress : nullptr;
        info->type = m_script.number();
        return m_script.next();
    }
    int32_t startMeter(uint32_t, int32_t) override { return 0; }
    int32_t stopMeter(uint32_t, int32_t) override { return 0; }
    int32_t setMeterValues(uint32_t, const uint8_t*, uint32_t, int32_t) override { return 0; }
    int32_t setMeterInfo(uint32_t, const SCP::ScpMeterInfo&, int32_t) override { return 0; }
    int32_t setMeterCount(uint32_t, int32_t) override { return 0; }

    // Device.
    int32_t getDeviceInfo(SCP::ScpString* text, const SCP::ScpString&) override
    {
        setText(text, "TZ8 \"info\"");
        return m_script.next();
    }
    int32_t getDeviceStatus(SCP::ScpString* text, const SCP::ScpString&) override
    {
        // A bare line end inside a reply would cut it in two, so this text too has to be escaped.
        setText(text, "running\r\n");
        return m_script.next();
    }
    int32_t setDeviceMode(const SCP::ScpString&) override { return m_script.next(); }
    int32_t notifyEvent(uint32_t, const SCP::ScpString&, const SCP::ScpUnicodeStringTable& data) override
    {
        // Event data is limited both ways: at most eight strings, each no longer than 32.
        check(data.count() <= 8);
        for (uint32_t i = 0; i < data.count(); ++i)
            check(data.get(i)->length() <= 32);
        return m_script.next();
    }
    int32_t getListItemCount(const SCP::ScpString&, int32_t* number, int32_t* head, int32_t* tail) override
    {
        *number = m_script.number();
        *head = m_script.number();
        *tail = m_script.number();
        // The three numbers are drawn independently, so head and tail need not fit the count or
        // each other.
        return m_script.next();
    }
    int32_t getListItem(const SCP::ScpString&, int32_t, KVariant* value, uint8_t* flag) override
    {
        value->setInt32(m_script.number());
        *flag = m_script.nextByte() % 2;
        return m_script.next();
    }
    int32_t syncTime(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return m_script.next(); }
    int32_t reboot(int32_t) override { return m_script.next(); }
    int32_t initialize(const SCP::ScpString&, int32_t) override { return m_script.next(); }
    int32_t identify(int32_t) override { return m_script.next(); }
    int32_t applyUpdate(const SCP::ScpString&, int32_t) override { return m_script.next(); }

    // Files: positions and counts arrive checked.
    int32_t openRead(uint32_t, const SCP::ScpString&) override { return m_script.next(); }
    int32_t openWrite(uint32_t, const SCP::ScpString&, uint32_t, uint16_t) override { return m_script.next(); }
    int32_t close(uint32_t, const SCP::ScpString&) override { return m_script.next(); }
    int32_t abort(uint32_t, const SCP::ScpString&) override { return m_script.next(); }
    int32_t read(uint32_t, const SCP::ScpString&, int32_t start, int32_t count) override
    {
        // Reads have no upper limit on count here, unlike writes, which stop at 512.
        check(start >= 0 && count >= 0);
        return m_script.next();
    }
    int32_t write(uint32_t, const SCP::ScpString&, int32_t start, int32_t count, uint16_t,
                  const uint8_t* block) override
    {
        // A write carries at most one block of 512 bytes.
        check(start >= 0 && count >= 0 && count <= 512);
        uint32_t sum = 0;
        // A null block is accepted and skipped. Otherwise all 512 bytes are read even if count is
        // 10, so the dispatcher must pass a full-sized buffer for short writes as well.
        for (uint32_t i = 0; block != nullptr && i < 512; ++i)
            sum += block[i];  // the whole block is readable
        static_cast<void>(sum);
        return m_script.next();
    }

private:
    // A reference: the script has to outlive this object.
    Script& m_script;
};

bool startsWith(const char* text, size_t length, const char* prefix)
{
    const size_t prefixLength = std::strlen(prefix);
    // The length is compared first because lines are not zero-terminated and memcmp must not run
    // past a short one.
    return length >= prefixLength && std::memcmp(text, prefix, prefixLength) == 0;
}

// Drains the ring: whole lines, each beginning with a result.
void checkReplies(SCP::ScpOutputRing& ring)
{
    // This comes before the copy, since text has room for kRingCapacity characters and no more.
    check(ring.count() <= ring.capacity());
    static char text[kRingCapacity];
    const uint32_t length = ring.count();
    // Copying through at() lays the content out in one piece, so lines can be compared with
    // memcmp.
    for (uint32_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(*ring.at(i));
    // Emptying gives the next chunk the full capacity again; a full ring can therefore only come
    // from the replies to a single chunk.
    ring.makeEmpty();
    // This also holds after kScpRingFull: a reply that does not fit must not leave a partial line
    // behind.
    check(length == 0 || text[length - 1] == '\n');
    uint32_t lineStart = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (text[i] != '\n')
            continue;
        const char* line = text + lineStart;
        const size_t lineLength = i - lineStart;
        // The space is part of the prefix, so a bare "OK" or an empty line traps. In "OK a",
        // newline, "ERROR b", newline, the newlines are at 4 and 12, giving lines of length 4 from
        // 0 and 7 from 5.
        check(startsWith(line, lineLength, "OK ") || startsWith(line, lineLength, "OKm ") ||
              startsWith(line, lineLength, "ERROR ") || startsWith(line, lineLength, "{\"result\":\""));
        lineStart = i + 1;
    }
}

} // namespace

// The ring and the services are declared before the dispatcher, so they outlive it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Script script(data, size);
    ScriptedServices services(script);
    SCP::ScpServerContext context;
    context.m_pDevice = &services;
    context.m_pParameter = &services;
    context.m_pMeter = &services;
    context.m_pFile = &services;
    SCP::ScpOutputRing output;
    // The ring needs its memory before the dispatcher is built over it.
    check(output.allocate(KLIB::kProcessHeapId, kRingCapacity) == 0);
    SCP::ScpServerDispatcher dispatcher(0, context, output, 8);

    // The script takes the leading bytes; an input that ends there sends no request.
    const size_t skip = size < ResultScript::kLength ? size : ResultScript::kLength;
    const uint8_t* bytes = data + skip;
    size_t remaining = size - skip;
    // Reads of varying length split lines and characters anywhere.
    const size_t chunk = skip > 0 ? data[0] % 61 + 1 : 1;
    // The first byte also sets the chunk size: 0 gives single bytes, 60 gives 61, and 61 gives 1
    // again.
    while (remaining > 0) {
        const size_t length = remaining < chunk ? remaining : chunk;
        const int32_t result = dispatcher.receive(bytes, static_cast<uint32_t>(length));
        // A full ring is an expected outcome, and feeding goes on after it, so the dispatcher must
        // remain usable.
        check(result == SCP::kScpOk || result == SCP::kScpRingFull);
        checkReplies(output);
        bytes += length;
        remaining -= length;
    }
    return 0;
}
