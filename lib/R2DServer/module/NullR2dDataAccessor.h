#pragma once

#include "R2DServer/module/R2dDeviceInfo.h"
#include "R2DServer/module/R2dMeterInfo.h"
#include "R2DServer/module/R2dParameterInfo.h"

namespace R2D {

// Stand-ins used while no store is registered: every operation answers 0 and writes nothing,
// except the statistics size, which is the real image size.
class NullR2dDeviceInfo : public R2dDeviceInfo
{
public:
    int32_t getStatus(uint32_t, int32_t&) override { return 0; }
    int32_t setStatus(uint32_t, int32_t) override { return 0; }
    int32_t getInfo(uint32_t, int32_t&) override { return 0; }
    int32_t setInfo(uint32_t, int32_t) override { return 0; }
};

class NullR2dMeterInfo : public R2dMeterInfo
{
public:
    int32_t getMeter(uint32_t, void*) override { return 0; }
    int32_t setMeter(uint32_t, const void*) override { return 0; }
};

class NullR2dParameterInfo : public R2dParameterInfo
{
public:
    int32_t importStatistics(const uint8_t*, uint32_t) override { return 0; }
    int32_t exportStatistics(uint8_t*, uint32_t) override { return 0; }
    int32_t startStatistics() override { return 0; }
    int32_t stopStatistics() override { return 0; }
    int32_t getValue(uint8_t, uint32_t, uint32_t, uint32_t, KVariant&) override { return 0; }
    int32_t setValue(uint8_t, uint32_t, uint32_t, uint32_t, const KVariant&) override { return 0; }
    int32_t recordFault(uint8_t, uint32_t, uint32_t, uint32_t, const KVariant&, const R2dFaultStamp&) override
    {
        return 0;
    }
    int32_t getSensorChannel(R2dSensorChannel&, uint32_t) override { return 0; }
};

// Owns one null object of each kind; destroyed meter, parameter, then device object.
class NullR2dDataAccessor : public R2dDataAccessor
{
public:
    NullR2dDataAccessor()
        : R2dDataAccessor(&m_device, &m_parameters, &m_meters)
    {
    }

private:
    NullR2dDeviceInfo m_device;
    NullR2dParameterInfo m_parameters;
    NullR2dMeterInfo m_meters;
};

} // namespace R2D
