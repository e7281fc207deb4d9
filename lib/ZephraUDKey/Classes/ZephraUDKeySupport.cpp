/*
 * Lets key classes read values out of the console model through addresses. A field address is
 * resolved first and then handed to the integer or text readers, which treat an address of depth 0
 * as unresolved. The Parameter2 helpers run the text reader on the key's own address and turn the
 * text into a channel where one is asked for.
 */
#include "ZephraUDKey/Classes/ZephraUDKeySupport.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraUDKey/ZephraUDKey.h"

namespace ZEPHRA {
namespace UDKeySupport {

    MMSFUNC::MMSAddress fieldAddress(int32_t fieldIndex, const char* path)
    {
        const MMSFUNC::FieldCollectionForPZ fields;
        MMSFUNC::MMSAddress address;
        // Clearing on failure lets the depth tests in the readers below reject the address.
        if (address.setPathInCollection(&fields, fieldIndex, nullptr, path) != 0)
            address.clear();
        return address;
    }

    bool readInteger(const MMSFUNC::MMSAddress& address, int32_t& value)
    {
        if (address.depth() == 0)
            return false;
        int32_t result = 0;
        const KVariant current = address.value(&result);
        bool ok = false;
        // The value is written even when the read failed, so callers must go by the result;
        // integerAt swaps in its fallback.
        value = current.getInteger(&ok);
        return result >= 0 && ok;
    }

    int32_t integerAt(const MMSFUNC::MMSAddress& address, int32_t fallback)
    {
        int32_t value = 0;
        return readInteger(address, value) ? value : fallback;
    }

    std::string readText(const MMSFUNC::MMSAddress& address)
    {
        if (address.depth() == 0)
            return std::string();
        int32_t result = 0;
        const KVariant current = address.value(&result);
        const char* text = result >= 0 ? current.getString() : nullptr;
        return text != nullptr ? std::string(text) : std::string();
    }

    std::string parameter2Text(ZephraUDKey& key)
    {
        return readText(key.parameter2Address());
    }

    ZephraChInfo parameter2Channel(ZephraUDKey& key)
    {
        return ZephraChInfo(ZephraUDKey::channelIdFromText(parameter2Text(key).c_str()));
    }

    std::string channelAddress(const ZephraChInfo& channel)
    {
        std::string text;
        if (channel.getAddress(text, true) != 0)
            text.clear();
        return text;
    }

} // namespace UDKeySupport
} // namespace ZEPHRA
