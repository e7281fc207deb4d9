#pragma once

namespace MMS {

// Marker handed to a link plug-in with each change; the model never derives from it.
class ILinkReason {
public:
    virtual ~ILinkReason() = default;
};

} // namespace MMS
