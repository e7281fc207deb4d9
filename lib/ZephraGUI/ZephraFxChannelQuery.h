#pragma once

namespace ZEPHRA {

class ZephraChInfo;

// What the FX service view answers about the FX bus it edits; the GUI system asks it for the
// FX key lamps and the library.
class ZephraFxChannelQuery {
public:
    virtual ~ZephraFxChannelQuery() = default;
    virtual ZephraChInfo editedChannel() const = 0;
};

} // namespace ZEPHRA
