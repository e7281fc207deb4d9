#pragma once

#include "ZephraCore/KSDPDeviceInfo.h"
#include "ZephraCore/ZephraKSDPAbstract.h"

#include <vector>

namespace ZEPHRA {

// The one discovery listener of the editor: searches for consoles and lists the
// ones that answered.
class ZephraKSDPListener : public ZephraKSDPAbstract {
public:
    static constexpr const char* kMakerName = "Korvan";
    static constexpr const char* kServiceType = "_kpax-tz";

    static ZephraKSDPListener& getInstance();

    uint8_t role() const override;
    // The present devices, of the given service type or (null) of any; returns 0.
    int32_t getServiceList(std::vector<KSDPDeviceInfo>* devices, const char* serviceType) const;

private:
    ZephraKSDPListener() = default;
};

} // namespace ZEPHRA
