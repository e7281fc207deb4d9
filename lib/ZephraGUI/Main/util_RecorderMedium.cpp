/*
 * Gives callers a constant answer, reading no state.
 */
#include "ZephraGUI/Main/util_RecorderMedium.h"

namespace ZEPHRA {

bool recorderListHasUsableMedium()
{
    return false;
}

} // namespace ZEPHRA
