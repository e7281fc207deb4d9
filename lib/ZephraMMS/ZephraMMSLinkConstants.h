#pragma once

#include <cstdint>

class KVariant;

namespace ZEPHRA {

// The shared values every link node compares with and writes.
enum LinkConstant : uint32_t {
    kLinkRelationNext = 0, // unsigned 128: paired with the next channel
    kLinkRelationPrevious = 1, // unsigned 1: paired with the previous channel
    kLinkRelationNone = 2, // unsigned 0
    kLinkPanCentre = 3, // signed 0
    kLinkPanLeft = 4, // signed -63
    kLinkPanRight = 5, // signed 63
    kLinkBalanceCentre = 6, // signed 0
    kLinkSwitchOn = 7, // unsigned 1
    kLinkSwitchOff = 8, // unsigned 0
    kLinkGainFlat = 9, // signed 0
    kLinkModeIntensity = 10, // "Intensity"
    kLinkModeVocal = 11, // "Vocal"
    kLinkModeLoudness = 12, // "Loudness"
    kLinkOneKnobValueA = 13, // unsigned 2
    kLinkOneKnobValueB = 14, // unsigned 2
    kLinkBusVariable = 15, // "VARI"
    kLinkBusFixed = 16, // "FIXED"
    kLinkConstantCount = 17,
};

// Built once on first use and kept for the process; n above 16 gives an empty value.
const KVariant& getLinkConstant(uint32_t n);

} // namespace ZEPHRA
