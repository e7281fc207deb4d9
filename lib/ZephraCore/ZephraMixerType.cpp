#include "ZephraCore/ZephraMixerType.h"

#include "ZephraCore/ZephraProductInfo.h"

namespace ZEPHRA {

int32_t readCurrentMixerType()
{
    return ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType);
}

} // namespace ZEPHRA
