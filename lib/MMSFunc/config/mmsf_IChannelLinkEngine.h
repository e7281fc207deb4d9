#pragma once

#include <cstdint>
#include <memory>

namespace MMS {
class IChannelLinker;
}

namespace MMSFUNC {

class FieldCollection;

// The channel-link engine as the console's head-amp hooks reach it: its field collection, its
// first subscriber id and its one special linker, which it owns.
class IChannelLinkEngine {
public:
    virtual ~IChannelLinkEngine() = default;
    virtual FieldCollection* fieldCollection() = 0;
    virtual uint32_t subscriberId() = 0;
    // Null while the engine has none.
    virtual MMS::IChannelLinker* specialLinker() = 0;
    virtual void setSpecialLinker(std::unique_ptr<MMS::IChannelLinker> linker) = 0;
};

} // namespace MMSFUNC
