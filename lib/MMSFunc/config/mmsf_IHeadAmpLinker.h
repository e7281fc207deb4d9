#pragma once

#include "mms/IChannelLinker.h"

#include <cstdint>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class IChannelLinkEngine;

// The head-amp linker as the console's hooks reach it: the channel linker of the Processing
// field's first root that makes the head-amp gains of linked channels' input ports follow.
class IHeadAmpLinker : public MMS::IChannelLinker {
public:
    virtual int32_t attach(IChannelLinkEngine& engine, MMS::IField& field) = 0;
    virtual int32_t initialize() = 0;
    // Moves the position within the member list to the next channel the linker follows.
    virtual int32_t stepToFollowedChannel(int32_t* position, int32_t linkKind, const int32_t* members, uint32_t count)
        = 0;
    // The two notifications the engine sends when it sets a group's follow switch (channel -1:
    // the whole group).
    virtual int32_t groupSwitchChanged(
        int32_t linkKind, int32_t group, int32_t channel, const char* switchName, int32_t flag)
        = 0;
    virtual int32_t groupSwitchCaptured(
        int32_t linkKind, int32_t group, int32_t channel, const char* switchName, int32_t flag)
        = 0;
    virtual int32_t updateLinks(int32_t linkKind) = 0;
    virtual int32_t resetHeadAmpSwitch(int32_t channel) = 0;
    // busFlag: 1 for bus link kinds, 0 for input link kinds.
    virtual int32_t headAmpSwitchChanged(int32_t busFlag, const char* switchName) = 0;
};

} // namespace MMSFUNC
