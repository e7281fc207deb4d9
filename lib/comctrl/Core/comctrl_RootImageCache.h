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
// of a byte-order conversion and two digests. While only values change, only the parts of the
// data that differ are converted again.
class RootImageCache {
public:
    // Values of one width, one after the other, that the conversion reverses (data offsets).
    struct ValueRun {
        uint32_t offset;
        uint32_t width;
        uint32_t count;

        uint64_t end() const { return offset + uint64_t { width } * count; }
    };
    struct Entry {
        char root[kCnpNameSize + 1] = {};
        std::vector<uint8_t> hostImage; // empty: nothing valid is kept
        std::vector<uint8_t> wireImage;
        uint8_t definitionId[kCnpDigestSize] = {};
        uint8_t digest[kCnpDigestSize] = {};
        int32_t definitionResult = 0; // kResultFailed when the header holds no readable id
        // Where the records put the converted values, in order; found once per record tree.
        std::vector<ValueRun> valueRuns;
        bool valueRunsFound = false;
    };

    // The root's entry, current for the facade's model as it stands. kResultFailed when the
    // model gives no image of the root, kResultBadArgument without memory for it.
    int32_t refresh(DeviceControl::IFacade* facade, const char* root, const Entry** entry);
    // For another model: what is kept of the old one means nothing there.
    void clear();

private:
    Entry* entryFor(const char* root);
    static int32_t rebuild(Entry* entry, std::vector<uint8_t>* hostImage);
    static uint32_t sameRecordsDataAt(const Entry& entry, const std::vector<uint8_t>& hostImage);
    static bool findValueRuns(Entry* entry, uint32_t dataAt);
    static void updateValues(Entry* entry, const std::vector<uint8_t>& hostImage, uint32_t dataAt);
    static void convertValuesWithin(Entry* entry, const uint8_t* hostData, uint32_t from, uint32_t to, uint32_t dataAt);
    static void takeDigest(Entry* entry);

    std::vector<Entry> m_entries;
    std::vector<uint8_t> m_scratch;
};

} // namespace ComControl
