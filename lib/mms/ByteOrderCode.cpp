/*
 * Translates between byte-order codes, the host's order and the text tags. Reader codes are
 * relative to the host: 0 stands for data that needs no swapping, 1 or 2 for a foreign order.
 */
#include "mms/ByteOrderCode.h"

#include <cstring>

#include "mms/ImageLayout.h"
#include "mms/MmsBytes.h"
#include "mms/MmsResult.h"

namespace MMS {
namespace Image {

uint8_t hostByteOrder()
{
    static const uint8_t order = mmsIsHostBigEndian() ? kBigEndian : kLittleEndian;
    return order;
}

uint8_t concreteByteOrder(uint8_t code)
{
    if (code == kHostOrder)
        return hostByteOrder();
    return code == kLittleEndian || code == kBigEndian ? code : 0;
}

bool differsFromHost(uint8_t code)
{
    const uint8_t concrete = concreteByteOrder(code);
    // An unknown code gives 0 here, which must not count as foreign.
    return concrete != 0 && concrete != hostByteOrder();
}

uint8_t readerByteOrder(uint8_t concrete)
{
    // On a little-endian host 1 becomes 0 and 2 stays 2.
    return concrete == hostByteOrder() ? kHostOrder : concrete;
}

const char* byteOrderTag(uint8_t concrete)
{
    return concrete == kBigEndian ? "BIG" : "LIT";
}

int32_t byteOrderFromTag(const uint8_t* tag, uint8_t* code)
{
    if (tag == nullptr || code == nullptr)
        return kResultBadArgument;
    if (std::memcmp(tag, "BIG", kOrderTagSize) == 0)
        *code = readerByteOrder(kBigEndian);
    else if (std::memcmp(tag, "LIT", kOrderTagSize) == 0)
        *code = readerByteOrder(kLittleEndian);
    else
        return kResultBadArgument;
    return kResultOk;
}

} // namespace Image
} // namespace MMS
