#pragma once

#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"

#include <cstdint>
#include <vector>

namespace DeviceControl {
class IFacade;
}

namespace ComControl {

// Each root's image as the peer receives it (big-endian), with its definition id and digest.
// They are made again only when the root's image in host order differs from the one they were
// made from, so a root that did not change costs a host-order write and a comparison instead
// of a byte-order conversion and two digests.
class RootImageCache {
public:
    struct Entry {
        char root[kCnpNameSize + 1] = {};
        std::vector<uint8_t> hostImage; // empty: nothing valid is kept
        std::vector<uint8_t> wireImage;
        uint8_t definitionId[kCnpDigestSize] = {};
        uint8_t digest[kCnpDigestSize] = {};
        int32_t definitionResult = 0; // kResultFailed when the header holds no readable id
    };

    // The root's entry, current for the facade's model as it stands. kResultFailed when the
    // model gives no image of the root, kResultBadArgument without memory for it.
    int32_t refresh(DeviceControl::IFacade* facade, const char* root, const Entry** entry);
    // For another model: what is kept of the old one means nothing there.
    void clear();

private:
    Entry* entryFor(const char* root);
    static int32_t rebuild(Entry* entry, std::vector<uint8_t>* hostImage);
    static bool onlyValuesDiffer(const Entry& entry, const std::vector<uint8_t>& hostImage);
    static int32_t convertValues(std::vector<uint8_t>* image, const uint8_t* wireHeader);

    std::vector<Entry> m_entries;
    std::vector<uint8_t> m_scratch;
};

} // namespace ComControl
