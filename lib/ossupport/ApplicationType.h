#pragma once

#include <cstdint>

namespace OSSUPPORT {

// The application type that the product settings name (0 none, 1 firmware,
// 2 fader check, 3 editor). The product settings install their reader at start;
// until then the type is 0.
using ApplicationTypeProvider = int32_t (*)();

// Installs the reader (null: the type is 0 again); answers the previous one.
ApplicationTypeProvider setApplicationTypeProvider(ApplicationTypeProvider provider);
int32_t applicationType();

} // namespace OSSUPPORT
