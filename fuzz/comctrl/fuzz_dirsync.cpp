// A directory synchroniser and its transferer fed arbitrary component-2/4 frames over a scratch
// bank folder that may hold three items, idle, starting, running as sink or as source: nothing may
// appear outside the bank, no file in it may grow above the cap and no new name may push the
// folder past three items.
// Input: a mode byte, then frames, each after its big-endian 16-bit length.
#include "ComponentFeed.h"
#include "ScratchBank.h"
#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "comctrl/Core/comctrl_DirectorySynchronizer.h"
#include "comctrl/Core/comctrl_FileAccessor.h"
#include "comctrl/Core/comctrl_FileTransferer.h"
#include "fsw/fsw_api.h"
#include "support/ScratchFolder.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ComControl;
using ComctrlFuzz::feed;

namespace {

constexpr uint32_t kMaxItems = 3;

class NullUnit : public IUnitComponentObserver {
public:
    int32_t onComponentChanged(UnitComponent*) override { return 0; }
};

std::vector<uint8_t> tagged(uint32_t code)
{
    CnpTaggedFrame fields;
    fields.first = "BankA";
    std::vector<uint8_t> frame(256);
    uint32_t size = 0;
    cnpBuildTagged(frame.data(), static_cast<uint32_t>(frame.size()), &size, code, fields);
    frame.resize(size);
    return frame;
}

void enterMode(DirectorySynchronizer& sync, uint8_t mode)
{
    switch (mode % 4) {
    case 1: // starting as the sink
        sync.startDirectorySync(true);
        break;
    case 2: { // running as the sink
        const std::vector<uint8_t> start = tagged(kCnpStartDirSync);
        feed(sync, start.data(), static_cast<uint32_t>(start.size()));
        break;
    }
    case 3: { // running as the source, its initial pass under way
        sync.startDirectorySync(false);
        feed(sync, nullptr, 0);
        const std::vector<uint8_t> reply = tagged(kCnpStartDirSyncReply);
        feed(sync, reply.data(), static_cast<uint32_t>(reply.size()));
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 16384)
        return 0;
    const std::string& root = FuzzSupport::scratchFolder("tz8_fuzz_dirsync");
    const std::string bank = root + "/bank";
    FuzzSupport::removeTree(bank);
    fsw_makeDir(bank.c_str());
    ComctrlFuzz::writeFile(bank + "/a.tz8s", 3000);
    ComctrlFuzz::writeFile(bank + "/b.tz8s", 0);
    {
        ComctrlFuzz::NullPort port;
        NullUnit unit;
        FileAccessor accessor;
        DirectorySynchronizer sync;
        if (accessor.initialize(1, bank.c_str(), 256) != 0 || sync.bindUnit(false, &unit, 0, 1) != 0
            || sync.bindDirectorySynchronizer("BankA", bank.c_str(), kMaxItems, 240, nullptr) != 0)
            std::abort();
        FileTransferer& transferer = *sync.transferer(0);
        sync.setName("DS_A");
        transferer.setName("d000");
        transferer.bindFileTransferer("BankA", &accessor, 240);
        sync.attachPort(&port);
        transferer.attachPort(&port);
        enterMode(sync, data[0]);
        size_t position = 1;
        while (position + 2 <= size) {
            const size_t length
                = std::min<size_t>((size_t { data[position] } << 8) | data[position + 1], size - position - 2);
            const uint8_t* frame = data + position + 2;
            position += 2 + length;
            // Component 4 goes to the synchroniser, everything else to its transferer.
            UnitComponent& target = length > 5 && frame[5] == 0x04 ? static_cast<UnitComponent&>(sync) : transferer;
            feed(target, frame, static_cast<uint32_t>(length));
            sync.tick(50);
            feed(transferer, nullptr, 0);
            feed(sync, nullptr, 0);
        }
        sync.tick(50);
    }
    if (ComctrlFuzz::checkedItemCount(root, bank) > kMaxItems)
        std::abort();
    return 0;
}
