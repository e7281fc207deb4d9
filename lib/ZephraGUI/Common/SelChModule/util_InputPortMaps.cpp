/*
 * Looks up which port an input-side channel reads, for built-in, USB and slot sources. The first
 * two share portOf, which brings both input ranges to one common index and reads a fixed table;
 * slot ports are computed without a table. Anything that has no port yields -1.
 */
#include "ZephraGUI/Common/SelChModule/util_InputPortMaps.h"

#include "ZephraCore/ZephraChInfo.h"

#include <array>

namespace ZEPHRA {

namespace {
    constexpr int32_t kNoPort = -1;
    // Slot inputs: the input channels first, the stereo inputs from this port on.
    constexpr int32_t kFirstStereoSlot = 60;

    // Inputs 33 to 40 read the first eight ports again.
    constexpr std::array<int32_t, 40> inputMap()
    {
        std::array<int32_t, 40> map {};
        for (int32_t i = 0; i < 40; ++i)
            map[static_cast<size_t>(i)] = i < 32 ? i : i - 32;
        return map;
    }
    constexpr std::array<int32_t, 40> kBuiltInInputs = inputMap();
    constexpr std::array<int32_t, 4> kBuiltInStereoInputs { 0, 1, 2, 3 };
    constexpr std::array<int32_t, 40> kUsbInputs = inputMap();
    // Both sides of stereo input 1 read USB port 0.
    constexpr std::array<int32_t, 4> kUsbStereoInputs { 0, 0, 32, 33 };

    template <size_t N> int32_t portAt(const std::array<int32_t, N>& map, int32_t index)
    {
        // The lower bound is tested before the cast to size_t, which would turn a negative index
        // into a huge one.
        return index >= 0 && index < static_cast<int32_t>(N) ? map[static_cast<size_t>(index)] : kNoPort;
    }

    // The common index of the two input ranges; -1 for a negative index.
    int32_t inputIndex(int32_t kind, int32_t index)
    {
        // Checked before the offset is added; otherwise -1 in the second range would name the last
        // channel of the first.
        if (index < 0)
            return kNoPort;
        return kind == ZephraChInfo::kInput2 ? index + ZephraChInfo::getInputChCount() : index;
    }

    template <size_t N, size_t M>
    int32_t portOf(
        int32_t kind, int32_t index, const std::array<int32_t, N>& inputs, const std::array<int32_t, M>& stereo)
    {
        switch (kind) {
        case ZephraChInfo::kInput:
        case ZephraChInfo::kInput2:
            // With a first range of 32 channels, index 2 of kInput2 becomes 34, which the map
            // sends to port 2.
            return portAt(inputs, inputIndex(kind, index));
        case ZephraChInfo::kStereoInput:
            return portAt(stereo, index);
        default:
            return kNoPort;
        }
    }
} // namespace

int32_t builtInInputPortOfChannel(int32_t kind, int32_t index)
{
    return portOf(kind, index, kBuiltInInputs, kBuiltInStereoInputs);
}

int32_t usbInputPortOfChannel(int32_t kind, int32_t index)
{
    return portOf(kind, index, kUsbInputs, kUsbStereoInputs);
}

int32_t slotInputPortOfChannel(int32_t kind, int32_t index)
{
    // Without this, stereo index -1 would come out as port 59. There is no upper limit here:
    // stereo index 3 gives 63, and larger indexes simply count on.
    if (index < 0)
        return kNoPort;
    switch (kind) {
    case ZephraChInfo::kInput:
    case ZephraChInfo::kInput2:
        return inputIndex(kind, index);
    case ZephraChInfo::kStereoInput:
        return index + kFirstStereoSlot;
    default:
        return kNoPort;
    }
}

} // namespace ZEPHRA
