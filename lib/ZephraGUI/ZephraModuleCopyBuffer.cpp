/*
 * Hands out the installed copy buffer access, or a static one that refuses both calls, so
 * moduleCopyBuffer() can return a reference even before anything is installed.
 */
#include "ZephraGUI/ZephraModuleCopyBuffer.h"

#include <atomic>

namespace ZEPHRA {

namespace {

    class AbsentModuleCopyBuffer : public IModuleCopyBuffer {
    public:
        int32_t create() override { return static_cast<int32_t>(0x80000000u); }
        int32_t release() override { return static_cast<int32_t>(0x80000000u); }
    };

    AbsentModuleCopyBuffer g_Absent;
    std::atomic<IModuleCopyBuffer*> g_Installed { nullptr };

} // namespace

IModuleCopyBuffer& moduleCopyBuffer()
{
    IModuleCopyBuffer* installed = g_Installed.load();
    return installed ? *installed : g_Absent;
}

void setModuleCopyBuffer(IModuleCopyBuffer* buffer)
{
    // The object must stay alive until another pointer replaces it here.
    g_Installed.store(buffer);
}

} // namespace ZEPHRA
