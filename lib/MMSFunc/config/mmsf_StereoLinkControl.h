#pragma once

#include <cstdint>
#include <memory>

namespace ZEPHRA {
class ZephraChInfo;
}

namespace MMSFUNC {

class FieldCollection;

// What the storage code asks of the parameter links' link control: whether a channel is
// stereo-linked and who its partner is. The parameter links install a factory that builds
// their link control over a field collection.
class IStereoLinkControl {
public:
    virtual ~IStereoLinkControl() = default;
    virtual bool isLinked(const ZEPHRA::ZephraChInfo& channel) = 0;
    // 0 and the partner, or an error code with the partner cleared.
    virtual int32_t getPartner(const ZEPHRA::ZephraChInfo& channel, ZEPHRA::ZephraChInfo& partner) = 0;
};

using StereoLinkControlFactory = std::unique_ptr<IStereoLinkControl> (*)(FieldCollection& collection);

// Null removes the factory.
void setStereoLinkControlFactory(StereoLinkControlFactory factory);
// Null while no factory is installed or the factory could not build one: then no channel is
// linked.
std::unique_ptr<IStereoLinkControl> makeStereoLinkControl(FieldCollection& collection);

} // namespace MMSFUNC
