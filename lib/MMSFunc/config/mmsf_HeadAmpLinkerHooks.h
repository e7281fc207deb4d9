#pragma once

#include <cstdint>
#include <memory>

// The channel-link engine's hooks into the console's head-amp linker. Every hook but the
// creation forwards to the engine's special linker when that is the head-amp linker and answers
// 0 (doing nothing) otherwise.
namespace MMSFUNC {

class IChannelLinkEngine;
class IHeadAmpLinker;

// The parameter links install the maker of their head-amp linker; null removes it.
using HeadAmpLinkerFactory = std::unique_ptr<IHeadAmpLinker> (*)();
void setHeadAmpLinkerFactory(HeadAmpLinkerFactory factory);

// 0 without doing anything when the flag is set, the engine has a special linker already or
// field 1 is excluded. Otherwise makes the linker (0x80000003 when it cannot be made; 0x80000004
// without the Processing field), attaches and initialises it (its error is returned), hands it
// to the engine, sets it as the Processing field's channel linker and subscribes the engine on
// the Status field. 0x80000000 without an engine.
int32_t createHeadAmpLinker(
    IChannelLinkEngine* engine, int32_t flag, const int32_t* excludedFields, uint32_t excludedCount);

int32_t headAmpStepToFollowedChannel(
    IChannelLinkEngine* engine, int32_t* position, int32_t linkKind, const int32_t* members, uint32_t count);
int32_t headAmpGroupSwitchChanged(
    IChannelLinkEngine* engine, int32_t linkKind, int32_t group, int32_t channel, const char* switchName, int32_t flag);
int32_t headAmpGroupSwitchCaptured(
    IChannelLinkEngine* engine, int32_t linkKind, int32_t group, int32_t channel, const char* switchName, int32_t flag);
int32_t updateHeadAmpLinker(IChannelLinkEngine* engine, int32_t linkKind);
// Resets the head-amp switch of every channel whose entry is non-zero: 0x80000002 for a null
// list, 0x80000000 when any reset failed.
int32_t resetHeadAmpSwitches(IChannelLinkEngine* engine, const uint8_t* entries, uint32_t count);
// Forwards only for "ChannelLink/Input/HeadAmp/Gain".
int32_t onHeadAmpSwitchChanged(IChannelLinkEngine* engine, int32_t linkKind, const char* switchName);

} // namespace MMSFUNC
