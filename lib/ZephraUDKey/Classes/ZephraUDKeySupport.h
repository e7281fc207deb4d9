#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/ZephraChInfo.h"
#include "klib/KVariant.h"

#include <cstdint>
#include <string>

namespace ZEPHRA {

class ZephraUDKey;

// What several key classes read of the model outside their bindings.
namespace UDKeySupport {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    // The address of a path in a field of the console's field table (indexes 0); empty when it
    // does not resolve.
    MMSFUNC::MMSAddress fieldAddress(int32_t fieldIndex, const char* path);
    // The integer at an address; `fallback` when it does not resolve or cannot be read.
    int32_t integerAt(const MMSFUNC::MMSAddress& address, int32_t fallback = 0);
    bool readInteger(const MMSFUNC::MMSAddress& address, int32_t& value);
    // The text at an address; empty when there is none.
    std::string readText(const MMSFUNC::MMSAddress& address);

    // The text of the key's Parameter2; empty when it has none.
    std::string parameter2Text(ZephraUDKey& key);
    // The channel named by the key's Parameter2 (a packed id in decimal; no number gives id 0).
    ZephraChInfo parameter2Channel(ZephraUDKey& key);
    // "/Mixing/InputChannel:4" of a channel; empty for one without address.
    std::string channelAddress(const ZephraChInfo& channel);

} // namespace UDKeySupport

} // namespace ZEPHRA
