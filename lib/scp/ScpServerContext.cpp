/*
 * Converts between UTF-8 and ScpString so that a service which implements just the two ScpString
 * address calls also answers the UTF-8 ones.
 */
#include "scp/ScpServerContext.h"

#include "scp/ScpElementText.h"

namespace SCP {

int32_t IScpParameterService::resolveAddressUtf8(int32_t* index, const char* address, uint32_t length)
{
    ScpString text(ScpParameterInfo::kAddressRoom, ScpTextElement::kTextTag);
    static_cast<void>(text.assignUtf8(address, length));  // a longer text is no address
    return resolveAddress(index, text);
}

int32_t IScpParameterService::getAddressUtf8(char* address, uint32_t size, uint32_t* length, int32_t index)
{
    ScpString text(ScpParameterInfo::kAddressRoom, ScpTextElement::kTextTag);
    const int32_t result = getAddress(&text, index);
    // This runs also when getAddress failed, so the outputs alone do not tell success.
    static_cast<void>(text.toUtf8(address, size, length));  // cut at the room
    return result;
}

} // namespace SCP
