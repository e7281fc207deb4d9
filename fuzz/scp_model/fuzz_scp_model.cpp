// Requests built from the input over the addresses of the remote address map, with any x, y and
// value, run through an SCP server over the shipped model with a password stored. Nothing
// crashes, every reply is whole lines, and no reply ever carries the password.
#include "ShippedModel.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "devctrl/IFacade.h"
#include "klib/HeapTable.h"
#include "klib/KVariant.h"
#include "scp/ScpOutputRing.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpServerDispatcher.h"
#include "scp/adaptor/ScpAddressMap.h"
#include "scp/adaptor/ScpModelParameterService.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr const char* kPassword = "Qz7secretWord";
constexpr const char* kPasswordPath = "CommSession/Vostrane/Password";
constexpr uint32_t kRingCapacity = 8192;
constexpr size_t kMaxRequests = 24;
constexpr size_t kMaxTextLength = 40;
constexpr int32_t kSetup = 3;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The shipped fields, the service and one client, built once: the model keeps what the inputs
// write, as a console would.
struct Server
{
    Server()
    {
        check(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6) == 0);
        check(model.ready());
        storePassword();
        check(output.allocate(KLIB::kProcessHeapId, kRingCapacity) == 0);
        SCP::ScpServerContext context;
        context.m_pParameter = &service;
        dispatcher = std::make_unique<SCP::ScpServerDispatcher>(0, context, output, 16);
    }

    void storePassword()
    {
        DeviceControl::IFacade* facade = model.writer(kSetup);
        uint32_t ids[5] = {};
        uint32_t depth = 0;
        const uint32_t indexes[5] = {};
        check(facade->resolvePath(ids, &depth, 5, nullptr, kPasswordPath,
                                  static_cast<uint32_t>(std::strlen(kPasswordPath) + 1)) >= 0);
        check(facade->setValue(KVariant(kPassword, 64), nullptr, ids, indexes, depth, 0, 1, 0, 0, nullptr) >= 0);
    }

    ComctrlTest::ShippedModel model{"ScpFuzz/", 0x70, {0, 1, 3, 7}};
    SCPMMS::ScpModelParameterService service{"ScpFuzz/", 0x71};
    SCP::ScpOutputRing output;
    std::unique_ptr<SCP::ScpServerDispatcher> dispatcher;
};

// Built on the first input, taken down at exit.
Server& server()
{
    static Server instance;
    return instance;
}

class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_position >= m_size; }
    uint8_t byte() { return m_position < m_size ? m_data[m_position++] : 0; }
    int32_t word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        return static_cast<int32_t>(value);
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// The group address of a map row.
const char* addressOfRow(uint32_t row)
{
    while (row > 0 && ZEPHRA::kScpAddressMap[row].remoteAddress == nullptr)
        --row;
    return ZEPHRA::kScpAddressMap[row].remoteAddress;
}

std::string indexText(Reader& reader)
{
    const uint8_t kind = reader.byte();
    if (kind == 255)
        return "all";
    if (kind == 254)
        return std::to_string(reader.word());
    return std::to_string(kind % 24);
}

std::string valueText(Reader& reader)
{
    const uint8_t kind = reader.byte();
    if (kind % 3 == 0)
        return std::to_string(reader.word());
    std::string text = "\"";
    const size_t length = reader.byte() % kMaxTextLength;
    for (size_t i = 0; i < length && !reader.atEnd(); ++i) {
        const char c = static_cast<char>(reader.byte());
        if (c != '\n' && c != '"' && c != '\\')
            text.push_back(c);
    }
    return text + "\"";
}

std::string requestFrom(Reader& reader)
{
    static const char* const kCommands[] = {"get", "getn", "gett", "set", "setn", "sett", "setr", "prminfo"};
    const char* command = kCommands[reader.byte() % 8];
    if (std::strcmp(command, "prminfo") == 0)
        return std::string(command) + " " + std::to_string(reader.byte()) + "\n";
    const uint32_t row = static_cast<uint32_t>(reader.byte()) % ZEPHRA::kScpAddressMapRows;
    std::string line = std::string(command) + " " + addressOfRow(row) + " " + indexText(reader) + " " +
                       indexText(reader);
    if (command[0] == 's')
        line += " " + valueText(reader);
    return line + "\n";
}

void checkReplies(SCP::ScpOutputRing& ring)
{
    check(ring.count() <= ring.capacity());
    std::string text;
    for (uint32_t i = 0; i < ring.count(); ++i)
        text.push_back(static_cast<char>(*ring.at(i)));
    ring.makeEmpty();
    check(text.empty() || text.back() == '\n');
    check(text.find(kPassword) == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Server& instance = server();
    Reader reader(data, size);
    for (size_t request = 0; request < kMaxRequests && !reader.atEnd(); ++request) {
        const std::string line = requestFrom(reader);
        instance.dispatcher->receive(reinterpret_cast<const uint8_t*>(line.data()), static_cast<uint32_t>(line.size()));
        checkReplies(instance.output);
    }
    // Whatever was written, the stored password is put back so that the next input reads against it.
    instance.storePassword();
    return 0;
}
