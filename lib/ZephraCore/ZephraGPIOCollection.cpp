/*
 * Gives access to one shared port collection, created on the first getInstance call, and reads
 * ports through the virtual findPort, passing on the port's own return code.
 */
#include "ZephraCore/ZephraGPIOCollection.h"

#include "ZephraCore/IGPIOPort.h"
#include "ZephraCore/ZephraGPIOCollectionImpl.h"

namespace ZEPHRA {

ZephraGPIOCollection& ZephraGPIOCollection::getInstance()
{
    static ZephraGPIOCollectionImpl collection;
    return collection;
}

int32_t ZephraGPIOCollection::readPort(int32_t id, uint8_t* value)
{
    IGPIOPort* port = findPort(id);
    if (!port)
        return static_cast<int32_t>(0x80000000);
    return port->getValue(value);
}

} // namespace ZEPHRA
