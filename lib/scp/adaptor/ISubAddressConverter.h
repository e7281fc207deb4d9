#pragma once

#include <cstdint>

namespace SCPMMS {

// Maps the remote x and y of an address onto the two model indexes of one of its alternative
// rows (0 for the first row of a group, 1 and 2 for the continuation rows), and back. Ranges
// follow the current mixer type each time they are asked.
class ISubAddressConverter
{
public:
    virtual ~ISubAddressConverter() = default;

    // Whether the alternative row serves (x, y).
    virtual bool isValid(uint32_t x, uint32_t y, uint32_t alternative) const = 0;
    virtual uint32_t xCount() const = 0;
    virtual uint32_t yCount() const = 0;
    // 0, or 0x80000000 for an alternative or index the row does not serve.
    virtual int32_t toModel(uint32_t& first, uint32_t& second, uint32_t x, uint32_t y,
                            uint32_t alternative) const = 0;
    virtual int32_t toRemote(uint32_t& x, uint32_t& y, uint32_t first, uint32_t second,
                             uint32_t alternative) const = 0;
};

} // namespace SCPMMS
