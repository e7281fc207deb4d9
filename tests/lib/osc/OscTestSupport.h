#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OscServiceFakes.h"
#include "klib/KVariant.h"
#include "osc/OscAddress.h"
#include "osc/OscServerContext.h"
#include "osc/OscSessionData.h"

namespace OscTest {

inline KVariant text(const char* value)
{
    return KVariant(value, 1023);
}
inline KVariant s32(int32_t value)
{
    return KVariant(value);
}
inline KVariant u32(uint32_t value)
{
    return KVariant(value);
}

constexpr const char* kFader = "MIXER:Current/InCh/Fader/Level";
constexpr uint32_t kClient = 7;

// One client's services and session (meter ids below 8); commands found by keyword in the registry.
class CommandRunner
{
public:
    struct Outcome
    {
        int32_t result = 0;
        std::string reply;  // as describe() gives it
    };

    // With a reply list unless withReply is false.
    Outcome run(const std::string& keyword, const std::vector<KVariant>& arguments,
                const KOSC::OscAddress& address = {kFader, "", ""}, bool withReply = true);

    FakeParameterService parameters;
    FakeMeterService meters;
    FakeDeviceService device;
    KOSC::OscSessionData session{8};
    KOSC::OscServerContext context{&device, &parameters, &meters, &session};
};

} // namespace OscTest
