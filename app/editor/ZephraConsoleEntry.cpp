/*
 * Turns a discovered device into a row of the connect popup's list and orders such rows; both are
 * plain functions that keep no state between calls.
 */
#include "editor/ZephraConsoleEntry.h"

#include "ZephraCore/KSDPDeviceInfo.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace ZEPHRA {

ConsoleEntry makeConsoleEntry(const KSDPDeviceInfo& device, const char* mixerTypeName)
{
    ConsoleEntry entry;
    entry.deviceName = device.deviceName;
    entry.address = device.address;
    std::copy(std::begin(device.hardwareAddress), std::end(device.hardwareAddress), std::begin(entry.mac));
    // A null type name gives 0 before any comparison, so without a current type no console is
    // marked as choosable.
    entry.sameModel = mixerTypeName != nullptr && device.modelName == mixerTypeName ? 1 : 0;
    entry.flags = device.flags;
    entry.modelName = device.modelName;
    entry.displayName = device.fourthText;
    return entry;
}

bool lessConsoleEntry(const ConsoleEntry& left, const ConsoleEntry& right)
{
    // std::string compares bytes as unsigned characters, a prefix first.
    return std::tie(left.displayName, left.address) < std::tie(right.displayName, right.address);
}

} // namespace ZEPHRA
