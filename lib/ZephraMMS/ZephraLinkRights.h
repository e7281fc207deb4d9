#pragma once

#include <cstdint>

namespace ZEPHRA {

class ZephraChInfo;

// The current user's rights as the link control asks them. The user-level service answers them
// once it exists; until then every right is granted (no right resolves on this program's mixer
// types). Refusals are reported through the model framework's permission reporter.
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
    // Posts "WMID_PERMISSION_DENIED"; the warning's result.
    virtual int32_t notifyPermissionDenied();
};

// Installs the rights the link control asks (not owned; null restores "every right granted").
void setLinkRights(IZephraLinkRights* rights);
IZephraLinkRights& linkRights();

} // namespace ZEPHRA
