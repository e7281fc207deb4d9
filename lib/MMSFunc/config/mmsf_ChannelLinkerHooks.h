#pragma once

#include "mms/IChannelLinker.h"

#include <cstdint>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class IChannelLinkEngine;

// A channel linker beside the root linkers that the channel-link engine reaches through its
// hooks: the head-amp linker of the Processing field's first root, which makes the head-amp
// gains of the ports feeding linked channels follow their group.
class ISpecialChannelLinker : public MMS::IChannelLinker {
public:
    virtual int32_t attach(IChannelLinkEngine& engine, MMS::IField& field) = 0;
    // Adds the linker's link entry; called once after attach.
    virtual int32_t initialize() = 0;
    // Moves the position within a member list to the first member the linker prefers as leader
    // (category 0 only); leaves it when there is none.
    virtual int32_t preferBuiltInMember(int32_t* position, int32_t category, const int32_t* members, uint32_t count)
        = 0;
    // A group's membership or a switch changed: leader is a member word or -1, key may be null.
    virtual int32_t groupChanged(int32_t category, int32_t group, int32_t leader, const char* key, int32_t refresh) = 0;
    // Reads the current values of a group's linked ports into their references (member -1: the
    // group's first valid member).
    virtual int32_t captureGroup(int32_t category, int32_t group, int32_t member, const char* key, int32_t refresh) = 0;
    virtual int32_t refreshPorts(int32_t category) = 0;
    virtual int32_t captureAll(int32_t category, const char* key) = 0;
    // Whether a write with an incomplete address arrived since the last question.
    virtual bool takeStaleFlag() = 0;
};

} // namespace MMSFUNC
