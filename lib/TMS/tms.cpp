#include "TMS/tms.h"

#include "TMS/ThreadLogSink.h"
#include "TMS/ThreadRepository.h"
#include "os/os.h"

int32_t tmsInitialize()
{
    const int32_t initialized = osInitialize();
    if (initialized != OS_OK)
        return initialized;
    TMS::ThreadLogSink::install();
    return TMS::createThreadRepository();
}

int32_t tmsFinalize()
{
    TMS::ThreadLogSink::remove();
    TMS::destroyThreadRepository();
    return osFinalize();
}
