/*
 * Hands the message ring length to the base thread, nothing more.
 */
#include "editor/ZephraStandInThread.h"

namespace ZEPHRA {

ZephraStandInThread::ZephraStandInThread(uint32_t messageRingLength)
    : TMS::AbstractThread(messageRingLength)
{
}

} // namespace ZEPHRA
