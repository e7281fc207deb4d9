#pragma once

#include "klib/Report.h"

#include <memory>

namespace MMSFUNC {

// Makes a front end's implementation through the product binding's creation function. A missing
// binding or a failed allocation is a consistency failure, reported with the front end's source.
template <typename Implementation>
std::unique_ptr<Implementation> createImplementation(
    std::unique_ptr<Implementation> (*creator)(), const char* reportSource, int32_t reportLine)
{
    std::unique_ptr<Implementation> implementation = creator ? creator() : nullptr;
    if (!implementation)
        debugBreakReport(reportSource, reportLine);
    return implementation;
}

} // namespace MMSFUNC
