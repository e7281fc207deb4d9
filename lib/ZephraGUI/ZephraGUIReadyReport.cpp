#include "ZephraGUI/ZephraGUIReadyReport.h"

#include "TMS/AbstractMessage.h"
#include "TMS/ThreadRepository.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

} // namespace

int32_t reportGUIReady()
{
    TMS::AbstractThread* bridge = TMS::ThreadRepository::findThread(ZephraGUIBridgeThread::kName);
    if (bridge == nullptr || bridge->isNull() || bridge->getTaskId() == TMS::AbstractThread::kNoId)
        return kFailed;
    TMS::AbstractMessage message;
    if (message.prepare(TMS::AbstractMessage::KIND_USER, 0) != 0
        || message.setStringParameter("CommandName", kGUIReadyCommand) != 0)
        return kFailed;
    return message.sendTo(ZephraGUIBridgeThread::kName) == 0 ? 0 : kFailed;
}

} // namespace ZEPHRA
