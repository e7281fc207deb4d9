// A file transferer fed arbitrary component-2 frames over a scratch bank folder, idle, receiving
// or sending: nothing may appear outside the bank, and no file in it may grow above the cap.
#include "ComponentFeed.h"
#include "ScratchBank.h"
#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "comctrl/Core/comctrl_FileAccessor.h"
#include "comctrl/Core/comctrl_FileTransferer.h"
#include "fsw/fsw_api.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace ComControl;
using ComctrlFuzz::feed;

namespace {

// Gives the folder that holds the bank and that is handed, with the bank's path, to the item check
// at the end of a run.
const std::string& scratch()
{
    return FuzzSupport::scratchFolder("tz8_fuzz_transfer");
}

// Builds one frame in a 4096-byte buffer, then cuts it to the size the builder reports. That size
// starts at 0, so the frame is empty if the builder reports none.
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
    // The first byte picks the state, so an empty input has nothing to run. At most 8191 bytes are
    // left to feed.
    if (size < 1 || size > 8192)
        return 0;
    const std::string bank = scratch() + "/bank";
    // The bank is made anew for each input, so files left by an earlier one cannot affect the
    // final check.
    FuzzSupport::removeTree(bank);
    fsw_makeDir(bank.c_str());
    {
        // The port and the accessor are declared before the transferer that gets their addresses,
        // so they are destroyed after it. The block closes before the folder is checked.
        ComctrlFuzz::NullPort port;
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
        // The remainder chooses the state: a first byte of 4 gives 1, a reception, while 3 gives 0
        // and leaves the transferer idle.
        switch (data[0] % 3) {
        case 1: { // receiving x.tz8s
            setup.fileSize = 4096;
            const std::vector<uint8_t> put = tagged(kCnpPutFile, setup);
            feed(transferer, put.data(), static_cast<uint32_t>(put.size()));
            break;
        }
        case 2: { // sending x.tz8s
            // The file has to be in the bank before the transfer that names it is started.
            ComctrlFuzz::writeFile(bank + "/x.tz8s", 3000);
            transferer.startFileTransfer(false, "x.tz8s");
            feed(transferer, nullptr, 0);
            break;
        }
        default: break;
        }
        feed(transferer, data + 1, static_cast<uint32_t>(size - 1));
        transferer.tick(10);
    }
    ComctrlFuzz::checkedItemCount(scratch(), bank);
    return 0;
}
