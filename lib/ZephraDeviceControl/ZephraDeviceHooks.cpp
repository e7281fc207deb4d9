/*
 * Stands in for the console hardware with fixed answers and converts raw sensor readings to tenths
 * of a degree through a table built on first use.
 */
#include "ZephraDeviceControl/ZephraDeviceHooks.h"

#include <array>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kEntries = 1651;
    constexpr int32_t kFirstReading = 4050;
    constexpr int32_t kLastReading = 300;
    constexpr int32_t kIndexOffset = 400;

    // The sensor's curve is not known here: linear between the known ends.
    const std::array<uint16_t, kEntries>& sensorTable()
    {
        static const std::array<uint16_t, kEntries> table = [] {
            std::array<uint16_t, kEntries> entries {};
            // Adding half the divisor, 825, rounds to the nearest step: entry 0 is 4050, entry 1
            // is 4048 and entry 1650 is 300.
            for (int32_t i = 0; i < kEntries; ++i)
                entries[i] = static_cast<uint16_t>(
                    kFirstReading - ((kFirstReading - kLastReading) * i + (kEntries - 1) / 2) / (kEntries - 1));
            return entries;
        }();
        return table;
    }

} // namespace

int32_t hardwareHook(int32_t)
{
    return kFailed;
}

uint16_t readTemperatureSensor()
{
    return 0;
}

bool isBatteryLow()
{
    return false;
}

int32_t temperatureFromSensor(uint16_t reading)
{
    const std::array<uint16_t, kEntries>& table = sensorTable();
    int32_t index = 0;
    // Relies on the table never rising. A reading of 4048 stops at index 1 and gives -399.
    while (index < kEntries && table[index] > reading)
        ++index;
    return index - kIndexOffset;
}

} // namespace ZEPHRA
