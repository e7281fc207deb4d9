#pragma once

#include <cstdint>

class KVariant;

namespace MMSFUNC {

class MMSAddress;

// The console's model-access bindings of MMSAddress (installed by bindConsoleStorage). They run
// on whatever thread uses the address.

// Kind 0 the value (changed, option and subscriber go to the field's read), 1 the default (the
// console core's lookup when installed, else the field's), 2 the minimum, 3 the maximum; any other
// kind 0x80000000 with the output unchanged.
int32_t mmsAddressAccess(int32_t accessKind, KVariant& value, const MMSAddress& address, uint8_t* changed,
    uint8_t option, uint32_t subscriber);
// The process-wide user-level filter's answer; true while no filter exists.
bool userLevelAllowsChange(const MMSAddress& address, uint32_t origin);
// Posts "WMID_PERMISSION_DENIED"; the warning's result.
int32_t reportPermissionDenied();

// The console core's default value of an address (its own providers, else the definition's
// default) with the provider's result, which the default query passes on as it stands. The core
// installs its lookup at start-up; null removes it (the field's default answers).
using DefaultValueLookup = int32_t (*)(KVariant& value, const MMSAddress& address);
void setDefaultValueLookup(DefaultValueLookup lookup);

} // namespace MMSFUNC
