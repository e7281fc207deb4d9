// A file transferer fed arbitrary component-2 frames over a scratch bank folder, idle, receiving
// or sending: nothing may appear outside the bank, and no file in it may grow above the cap.
#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "comctrl/Core/comctrl_FileAccessor.h"
#include "comctrl/Core/comctrl_FileTransferer.h"
#include "fsw/fsw_api.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <cstring>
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

std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    FswDirListing* listing = nullptr;
    if (fsw_openDir(&listing, folder.c_str()) != 0)
        return names;
    char buffer[512];
    while (fsw_readDir(listing, buffer, sizeof buffer) == 0) {
        if (std::strcmp(buffer, ".") != 0 && std::strcmp(buffer, "..") != 0)
            names.push_back(buffer);
    }
    fsw_closeDir(listing);
    return names;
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
            FswFile file {FSW_INVALID_HANDLE};
            uint32_t written = 0;
            const std::vector<uint8_t> bytes(3000, 0x5A);
            const std::string path = bank + "/x.tz8s";
            if (fsw_open(&file, path.c_str(), FSW_OPEN_WRITE | FSW_CREATE_ALWAYS) == 0) {
                fsw_write(bytes.data(), &written, 3000, &file);
                fsw_close(&file);
            }
            transferer.startFileTransfer(false, "x.tz8s");
            feed(&transferer, nullptr, 0);
            break;
        }
        default: break;
        }
        feed(&transferer, data + 1, static_cast<uint32_t>(size - 1));
        transferer.tick(10);
    }
    if (entries(scratch()) != std::vector<std::string> {"bank"})
        std::abort();
    for (const std::string& name : entries(bank)) {
        uint32_t fileSize = 0;
        if (fsw_getFileSize(&fileSize, (bank + "/" + name).c_str()) == 0 && fileSize > FileTransferer::kMaxFileSize)
            std::abort();
    }
    return 0;
}
