#pragma once

#include <cstdint>
#include <memory>

// The channel-link engine's hooks into the console's head-amp linker. Every hook but the
// creation forwards to the engine's special linker when that is the head-amp linker and answers
// 0 (doing nothing) otherwise.
namespace MMSFUNC {

class IChannelLinkEngine;
class ISpecialChannelLinker;

// The parameter links install the maker of their head-amp linker; null removes it.
using HeadAmpLinkerFactory = std::unique_ptr<ISpecialChannelLinker> (*)();
void setHeadAmpLinkerFactory(HeadAmpLinkerFactory factory);

// 0 without doing anything when the flag is set, the engine has a special linker already or
// field 1 is excluded. Otherwise makes the linker (0x80000003 when it cannot be made; 0x80000004
// without the Processing field), attaches and initialises it (its error is returned), hands it
// to the engine, sets it as the Processing field's channel linker and subscribes the engine on
// the Status field. 0x80000000 without an engine.
int32_t createHeadAmpLinker(
    IChannelLinkEngine* engine, int32_t flag, const int32_t* excludedFields, uint32_t excludedCount);

// preferBuiltInMember of the linker.
int32_t headAmpStepToFollowedChannel(
    IChannelLinkEngine* engine, int32_t* position, int32_t category, const int32_t* members, uint32_t count);
// groupChanged (leader: a member word or -1) and captureGroup (member: a word or -1).
int32_t headAmpGroupSwitchChanged(
    IChannelLinkEngine* engine, int32_t category, int32_t group, int32_t leader, const char* switchName, int32_t flag);
int32_t headAmpGroupSwitchCaptured(
    IChannelLinkEngine* engine, int32_t category, int32_t group, int32_t member, const char* switchName, int32_t flag);
// refreshPorts.
int32_t updateHeadAmpLinker(IChannelLinkEngine* engine, int32_t category);
// The linker has no per-channel head-amp switch to reset: always 0.
int32_t resetHeadAmpSwitches(IChannelLinkEngine* engine, const uint8_t* entries, uint32_t count);
// captureAll with the bus flag of the link kind as category; forwards only for
// "ChannelLink/Input/HeadAmp/Gain".
int32_t onHeadAmpSwitchChanged(IChannelLinkEngine* engine, int32_t linkKind, const char* switchName);
// takeStaleFlag; false without a head-amp linker.
bool takeHeadAmpStaleFlag(IChannelLinkEngine* engine);

} // namespace MMSFUNC
