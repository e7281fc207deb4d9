#pragma once

#include <QString>

#include <cstdint>

namespace ZEPHRA {

class ZephraChInfo;

// The text of a dynamics key-in source value, from the list of sources the edited channel can
// take. A value holds the source (bits 24..31: 0 the channel itself, 1 another channel), the tap
// point (bits 16..23: 4 before, 5 after the EQ) and the source channel's number (bits 0..7).
// Stateless; GUI thread only.
class Util_keyInSource {
public:
    enum SourceClass : int32_t {
        NoSources = 0,
        FirstInputs = 1,
        SecondInputs = 2,
        StereoInputs = 3,
        Groups = 4, // no channel chooses it
        Mixes = 5,
        StereoMixes = 6,
        MonoAndStereo = 7,
        Monitor = 8,
    };

    // Empty when the channel has no list or the value names nothing in it.
    static QString name(const ZephraChInfo& editedChannel, uint32_t value);
    static int32_t sourceClass(const ZephraChInfo& editedChannel);
    // 0 for classes without a list.
    static int32_t sourceCount(int32_t sourceClass);
    // The list index of a value for classes 1 to 3, or -1.
    static int32_t channelSourceIndex(int32_t sourceClass, uint32_t value);
    // The list index of a value for classes 4 to 8, or -1.
    static int32_t busSourceIndex(int32_t sourceClass, uint32_t value);
};

} // namespace ZEPHRA
