#pragma once

#include <cstdint>

// The console hardware that the device-control thread reaches, as this program has it: no
// hardware. Each hook gives the answer of the console's hook with nothing behind it.
namespace ZEPHRA {

enum HardwareHookCode : int32_t {
    kHookDiagnosisStart = 0,
    kHookDiagnosisEnd = 1,
    kHookUsbPowerOn = 2,
    kHookUsbPowerOff = 3,
    kHookFanOn = 10,
    kHookFanOff = 11,
};

// Does nothing; 0x80000000.
int32_t hardwareHook(int32_t code);
// The unit temperature sensor's raw reading; always 0 here.
uint16_t readTemperatureSensor();
// The battery's low-voltage state; always false here.
bool isBatteryLow();
// Tenths of a degree for a raw reading: the first of the 1651 table entries (falling from 4050
// to 300, index i standing for i - 400) not above the reading, 1651 when none, minus 400.
int32_t temperatureFromSensor(uint16_t reading);

} // namespace ZEPHRA
