#pragma once

namespace KOSC {

class IOscDeviceService;
class IOscParameterService;
class IOscMeterService;
class OscSessionData;

// What one request reaches; the host owns all four.
struct OscServerContext
{
    IOscDeviceService* m_pDevice = nullptr;
    IOscParameterService* m_pParameter = nullptr;
    IOscMeterService* m_pMeter = nullptr;
    OscSessionData* m_pSession = nullptr;
};

} // namespace KOSC
