/*
 * Lists the devices that the discovery service currently knows. The base class does the
 * registering and asks role() for each entry, so the override alone turns those entries into
 * listener entries. getServiceList reads the service's records by index, splits each payload into
 * its texts and fills one KSDPDeviceInfo per usable record.
 */
#include "ZephraCore/ZephraKSDPListener.h"

#include "KSDP/ksdp.h"
#include "ZephraCore/ZephraKSDPPayload.h"

#include <cstring>

namespace ZEPHRA {
namespace {

    constexpr size_t kDeviceTexts = 4;

    bool typeWanted(const KsdpServiceRecord& record, const char* serviceType)
    {
        if (serviceType == nullptr)
            return true;
        // The length test comes first so that memcmp never reads past the end of serviceType.
        return std::strlen(serviceType) >= record.typeLength
            && std::memcmp(serviceType, record.type, record.typeLength) == 0;
    }

    std::string addressText(const VSockHostAddress& address)
    {
        char text[41] = {};
        if (vsockAddressToText(&address, text, sizeof(text)) < 0)
            return std::string();
        return text;
    }

} // namespace

ZephraKSDPListener& ZephraKSDPListener::getInstance()
{
    static ZephraKSDPListener instance;
    return instance;
}

uint8_t ZephraKSDPListener::role() const
{
    return KSDP_ROLE_LISTENER;
}

int32_t ZephraKSDPListener::getServiceList(std::vector<KSDPDeviceInfo>* devices, const char* serviceType) const
{
    if (devices == nullptr)
        return kFailed;
    devices->clear();
    uint16_t count = 0;
    if (ksdpGetServiceCount(&count) != KSDP_OK)
        return 0; // not running: nothing discovered
    KsdpServiceRecord record;
    for (uint16_t index = 0; index < count; ++index) {
        // A record that can no longer be read since the count was taken is skipped, not treated as
        // an error.
        if (ksdpGetService(index, &record) != KSDP_OK || !typeWanted(record, serviceType))
            continue;
        const std::vector<std::string> texts = splitPayloadTexts(record.payload, record.payloadLength);
        // The texts are read by position below, so a payload with only three is left out. Further
        // texts are ignored.
        if (texts.size() < kDeviceTexts)
            continue;
        KSDPDeviceInfo device;
        device.serviceType.assign(record.type, record.typeLength);
        device.address = addressText(record.interfaceAddress);
        std::memcpy(device.hardwareAddress, record.hardwareAddress, sizeof(device.hardwareAddress));
        device.makerName = texts[0];
        device.modelName = texts[1];
        device.deviceName = texts[2];
        device.fourthText = texts[3];
        device.flags = record.lowerFlags;
        devices->push_back(device);
    }
    return 0;
}

} // namespace ZEPHRA
