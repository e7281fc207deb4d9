#pragma once

#include <cstdint>

namespace ZEPHRA {

class ZephraChInfo;

// The current user's rights as the link control asks them; by default the console's user-level
// facade answers them (every right is permitted on this console's mixer types and before the
// facade is initialised).
class IZephraLinkRights {
public:
    // Global rights.
    static constexpr int32_t kRightStereoLink = 5;
    static constexpr int32_t kRightBusSetup = 11;
    // Channel right classes.
    static constexpr int32_t kClassFxGeq = 3;
    static constexpr int32_t kClassProcessing = 4;

    virtual ~IZephraLinkRights() = default;
    virtual bool isPermitted(int32_t right);
    virtual bool isChPermitted(const ZephraChInfo& channel, int32_t rightClass);
    // Raises "WMID_PERMISSION_DENIED"; 0.
    virtual int32_t notifyPermissionDenied();
};

// Installs the rights the link control asks (not owned; null restores the user-level facade).
void setLinkRights(IZephraLinkRights* rights);
IZephraLinkRights& linkRights();

} // namespace ZEPHRA
