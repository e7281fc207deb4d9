// A file transferer fed arbitrary component-2 frames over a scratch bank folder, idle, receiving
// or sending: nothing may appear outside the bank, and no file in it may grow above the cap.
#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "comctrl/Core/comctrl_FileAccessor.h"
#include "comctrl/Core/comctrl_FileTransferer.h"
#include "fsw/fsw_api.h"
#include "ScratchBank.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace ComControl;

namespace {

class NullPort : public IPort {
public:
    int32_t resize(uint32_t) override { return 0; }
    int32_t writeRequest(const char*) override { return 0; }
};

const std::string& scratch()
{
    return FuzzSupport::scratchFolder("tz8_fuzz_transfer");
}

void feed(FileTransferer* transferer, const uint8_t* frame, uint32_t size)
{
    std::vector<uint8_t> out(4096);
    uint32_t length = 0;
    uint8_t flags = 0;
    transferer->process(out.data(), static_cast<uint32_t>(out.size()), &length, frame, size, &flags);
    transferer->process(out.data(), static_cast<uint32_t>(out.size()), &length, nullptr, 0, &flags);
}

std::vector<uint8_t> tagged(uint32_t code, const CnpTaggedFrame& fields)
{
    std::vector<uint8_t> frame(4096);
    uint32_t size = 0;
    cnpBuildTagged(frame.data(), static_cast<uint32_t>(frame.size()), &size, code, fields);
    frame.resize(size);
    return frame;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 8192)
        return 0;
    const std::string bank = scratch() + "/bank";
    FuzzSupport::removeTree(bank);
    fsw_makeDir(bank.c_str());
    {
        NullPort port;
        FileAccessor accessor;
        FileTransferer transferer;
        if (accessor.initialize(1, bank.c_str(), 256) != 0)
            std::abort();
        transferer.setName("d000");
        transferer.bindUnit(false, nullptr, 0);
        transferer.bindFileTransferer("BankA", &accessor, 1);
        transferer.attachPort(&port);
        CnpTaggedFrame setup;
        setup.first = "BankA";
        setup.second = "x.tz8s";
        switch (data[0] % 3) {
        case 1: { // receiving x.tz8s
            setup.fileSize = 4096;
            const std::vector<uint8_t> put = tagged(kCnpPutFile, setup);
            feed(&transferer, put.data(), static_cast<uint32_t>(put.size()));
            break;
        }
        case 2: { // sending x.tz8s
            ComctrlFuzz::writeFile(bank + "/x.tz8s", 3000);
            transferer.startFileTransfer(false, "x.tz8s");
            feed(&transferer, nullptr, 0);
            break;
        }
        default: break;
        }
        feed(&transferer, data + 1, static_cast<uint32_t>(size - 1));
        transferer.tick(10);
    }
    if (ComctrlFuzz::folderEntries(scratch()) != std::vector<std::string> {"bank"})
        std::abort();
    for (const std::string& name : ComctrlFuzz::folderEntries(bank)) {
        uint32_t fileSize = 0;
        if (fsw_getFileSize(&fileSize, (bank + "/" + name).c_str()) == 0 && fileSize > FileTransferer::kMaxFileSize)
            std::abort();
    }
    return 0;
}
