#pragma once

#include <cstdint>

namespace MMS {

class IDirtyFlagHolder;
class ISetChecker;
class SetOrderNotifyWrapper;

// What a write hands each parameter element it stores.
struct WriteContext
{
    uint8_t writerTag;                // goes to the status byte of every changed element
    uint8_t rangeMode;                // ValueRangeCheck bits
    ISetChecker* writeFilter;         // optional
    IDirtyFlagHolder* recorder;       // optional: marks changed slots
    SetOrderNotifyWrapper* notifier;  // optional: told the element number of each change
};

} // namespace MMS
