// Command lines straight into the modules Mms, RecPlay, Dsp, Hui, SlotCtrl, Initialize and
// Thread (no file-writing commands among them), over the shipped Mixing field: the first byte of
// a line picks the module, the rest is split at spaces into at most 19 arguments. Nothing
// crashes and the field keeps its layout.
#include "ShippedModel.h"
#include "TMS/tms.h"
#include "dbgc/dbgc_DebugConsole.h"
#include "dbgc/modules/dbgc_ModuleForward.h"
#include "dbgc/modules/dbgc_ModuleMMS.h"
#include "dbgc/modules/dbgc_ModuleRecPlay.h"
#include "dbgc/modules/dbgc_ModuleThread.h"
#include "devctrl/IFacade.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

const DBGC::ModuleHandler kHandlers[] = { &DBGC::mmsModule, &DBGC::recPlayModule, &DBGC::dspModule, &DBGC::huiModule,
    &DBGC::slotCtrlModule, &DBGC::initializeModule, &DBGC::threadModule };

uint32_t elementCount(DeviceControl::IFacade* facade)
{
    uint32_t count = 0;
    facade->getElementCount(&count, nullptr);
    return count;
}

void runLine(DBGC::DebugConsole& console, const std::string& line)
{
    if (line.empty())
        return;
    std::vector<std::string> words;
    size_t start = 1;
    while (start <= line.size() && words.size() < 19) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        if (end > start)
            words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    std::vector<DBGC::StringElement> argv(words.size() + 1);
    for (size_t i = 0; i < words.size(); ++i)
        argv[i].set(words[i].c_str());
    const DBGC::ModuleHandler handler = kHandlers[static_cast<uint8_t>(line[0]) % 7];
    handler(console, static_cast<int32_t>(words.size()), argv.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = tmsInitialize() == 0;
    check(ready);
    static ComctrlTest::ShippedModel model("", 0x7200, { 0 });
    check(model.ready());
    static const uint32_t elements = elementCount(model.facade(0));
    DBGC::DebugConsole console;
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        runLine(console, text.substr(start, end - start));
        start = end + 1;
    }
    DBGC::mmsReleaseFacade();
    check(elementCount(model.facade(0)) == elements);
    return 0;
}
