// A model synchroniser over a small field, brought into the state the first byte names (Idle,
// Source, Sink, Synchronized, Comparing), fed the rest as one frame. A refused frame (one that
// closes the connection) must leave the field as it was.
#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "comctrl/Core/comctrl_MmsSynchronizer.h"
#include "devctrl/ReadwriteFacade.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "klib/Md5.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "os/os.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A small field with a number, a string and an array: 4 Ch entries with 2 Level values each make 8
// levels.
const char kDefinition[] = "<function name=\"Main\" collections=\"2\" parameters=\"3\" stringsize=\"32\"><collections>"
                           "<parameter name=\"A\" type=\"uint8_t\"><maximum>100</maximum><default>5</default>"
                           "</parameter>"
                           "<parameter name=\"B\" type=\"string\"><maximum>16</maximum></parameter>"
                           "<collection name=\"Ch\" arraysize=\"4\">"
                           "<parameter name=\"Level\" type=\"uint16_t\" arraysize=\"2\"><minimum>0</minimum>"
                           "<maximum>1000</maximum><default>7</default></parameter>"
                           "</collection></collections></function>";

// Takes every send request at once, as a multiplexer with room would.
class Port : public ComControl::IPort {
public:
    int32_t resize(uint32_t) override { return 0; }
    int32_t writeRequest(const char*) override
    {
        // Calls the component back from within its own request, until it fails or no longer
        // reports more to send, at most 16 times. Without a component the request is simply
        // accepted.
        for (int i = 0; i < 16 && component != nullptr; ++i) {
            uint32_t length = 0;
            uint8_t flags = 0;
            if (component->process(buffer, sizeof buffer, &length, nullptr, 0, &flags) < 0
                || (flags & ComControl::kProcessMore) == 0)
                break;
        }
        return 0;
    }
    ComControl::UnitComponent* component = nullptr;
    uint8_t buffer[65536];
};

struct Model {
    Model()
    {
        // The members below are already constructed when this body runs; the body then fills the
        // field from the definition and subscribes the facade.
        osInitialize();
        const uint32_t size = static_cast<uint32_t>(std::strlen(kDefinition) + 1);
        if (mmsBuildFieldFromXmlText(&field, "Main", 5, "Main", 5, kDefinition, size, kMmsDefinitionModeActivate) != 0)
            std::abort();
        facade.subscribe(0, 1, 0);
    }
    // The declaration order matters: field takes the address of lock and facade that of field.
    // Destruction runs in reverse, so each goes before what it points to.
    DeviceControl::MMSMutex lock;
    MMS::Field field { nullptr, &lock };
    DeviceControl::ReadwriteFacade facade { &field, 0x20001, nullptr, "Sync", 4 };
};

// Takes a snapshot of the model's content, cut to the bytes written, so comparing two of them
// compares both length and content.
std::vector<uint8_t> image(DeviceControl::IFacade& facade)
{
    std::vector<uint8_t> bytes(4096);
    uint32_t written = 0;
    facade.writeNodeImage(bytes.data(), &written, 4096, nullptr, nullptr, nullptr, 0, 1, 0, 0, 0, nullptr);
    bytes.resize(written);
    return bytes;
}

void feed(ComControl::MmsSynchronizer& sync, const uint8_t* frame, uint32_t size)
{
    static uint8_t out[65536];
    uint32_t length = 0;
    uint8_t flags = 0;
    sync.process(out, sizeof out, &length, frame, size, &flags);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The model is shared by all runs, so values set by an accepted frame stay for later inputs.
    // That is why the check below compares with a fresh snapshot and not with the defaults.
    static Model model; // destroyed at exit, so the field gives back what it holds
    if (size < 1 || size > (1u << 16))
        return 0;
    Port port;
    ComControl::MmsSynchronizer sync;
    // Set before the port is attached, so a send request made from then on finds its component.
    port.component = &sync;
    sync.setName("MMAI");
    sync.bindUnit(false, nullptr);
    if (sync.bindModelSynchronizer("Main", &model.facade, nullptr, 0, 240) < 0)
        std::abort();
    sync.attachPort(&port);
    uint8_t frame[256];
    uint32_t frameSize = 0;
    // Cases 1 and 2 differ only in the sink flag of the open frame: a first byte of 6 sends it as
    // true, 7 as false.
    switch (data[0] % 5) {
    case 1: // the peer is the sink
    case 2:
        ComControl::cnpBuildOpen(frame, sizeof frame, &frameSize, "Main", data[0] % 5 == 1);
        feed(sync, frame, frameSize);
        break;
    case 3:
        ComControl::cnpBuildEmpty(frame, sizeof frame, &frameSize, ComControl::kCnpTransferDone);
        feed(sync, frame, frameSize);
        break;
    case 4:
        sync.compareModel();
        break;
    default:
        break;
    }
    // Taken after the state is set up, so changes made on the way there do not count against the
    // frame under test.
    const std::vector<uint8_t> before = image(model.facade);
    uint8_t out[65536];
    uint32_t length = 0;
    uint8_t flags = 0;
    // The first byte is left out; an input of one byte therefore passes a frame of length 0.
    const int32_t result
        = sync.process(out, sizeof out, &length, data + 1, static_cast<uint32_t>(size - 1), &flags);
    // An accepted frame may change the field freely. The second snapshot is taken only after a
    // refusal.
    if (result < 0 && image(model.facade) != before)
        std::abort();
    // Detaches the port while both objects still exist.
    sync.attachPort(nullptr);
    return 0;
}
