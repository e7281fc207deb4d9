/*
 * ORs one selection map into another, root by root. A header in the target decides whether its
 * root entries are walked or the buffer is opened as a single root without a name. Each root found
 * in both maps is queued as two data pointers and a byte count, and OrCommand merges the queue
 * after the walk. The pointers refer to the callers' buffers, so both must stay in place until the
 * merge is done.
 */
#include "mms/FilterDataModifier.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mms/FieldImageReader.h"
#include "mms/ImageLayout.h"
#include "mms/MmsResult.h"
#include "mms/OrCommand.h"
#include "mms/SerializedRoot.h"

namespace MMS {

using namespace Image;

namespace {

    struct RootPair {
        uint8_t* target;
        const uint8_t* source;
        uint32_t count;
    };

    uint32_t valueRange(const SerializedRoot& root)
    {
        // The product is formed in 64 bits so that it cannot wrap before the comparison. With 20
        // elements of 8 bytes and 100 bytes of data, 160 is cut to 100.
        const uint64_t range = uint64_t { root.top().elementSize } * root.top().arraySize;
        return range < root.dataSize() ? static_cast<uint32_t>(range) : root.dataSize();
    }

    bool sameLayout(const SerializedRoot& a, const SerializedRoot& b)
    {
        // The top arraySize is left out, so roots differing only there count as equal. The tree
        // sizes are compared before memcmp, which then reads the same length from both.
        const CollectionRecord& x = a.top();
        const CollectionRecord& y = b.top();
        return x.parameterAreaSize == y.parameterAreaSize && x.childAreaSize == y.childAreaSize
            && x.elementSize == y.elementSize && a.recordTreeSize() == b.recordTreeSize()
            && std::memcmp(a.records(), b.records(), a.recordTreeSize()) == 0;
    }

    // Pairs one root of the target with its namesake in the source.
    int32_t pairRoot(uint8_t* target, uint32_t targetSize, const char* name, const void* source, uint32_t sourceSize,
        std::vector<RootPair>* pairs)
    {
        SerializedRoot a;
        int32_t result = a.open(target, targetSize, name);
        if (isFailure(result))
            return kResultBadArgument;
        SerializedRoot b;
        result = b.open(static_cast<uint8_t*>(const_cast<void*>(source)), sourceSize, name);
        // Must precede the general failure test, or a root that the source lacks would abort the
        // whole call.
        if (result == kResultNotFound)
            return kStatusAdjusted;
        if (isFailure(result))
            return kResultBadArgument;
        const uint32_t count = std::min(valueRange(a), valueRange(b));
        pairs->push_back(RootPair { a.data(), b.data(), count });
        return sameLayout(a, b) ? kResultOk : kStatusChanged;
    }

} // namespace

int32_t FilterDataModifier::orFilters(void* target, uint32_t targetSize, const void* source, uint32_t sourceSize)
{
    auto* bytes = static_cast<uint8_t*>(target);
    if (bytes == nullptr || source == nullptr)
        return kResultBadArgument;
    // Every pair is found first, so that a malformed map changes nothing.
    std::vector<RootPair> pairs;
    int32_t status = kResultOk;
    FieldImageReader reader(bytes, targetSize, kOrderFromHeader);
    if (!reader.hasHeader()) {
        status = pairRoot(bytes, targetSize, nullptr, source, sourceSize, &pairs);
    } else {
        RootEntry entry;
        while (reader.next(&entry, nullptr, nullptr) == kResultOk) {
            const int32_t result = pairRoot(bytes, targetSize, entry.rootName, source, sourceSize, &pairs);
            if (isFailure(result))
                return result;
            // Status bits add up over the roots: 0x100 from one and 0x200 from another give 0x300.
            status |= result;
        }
    }
    if (isFailure(status))
        return status;
    OrCommand command;
    for (const RootPair& pair : pairs) {
        const int32_t result = command.merge(pair.target, pair.source, pair.count);
        if (isFailure(result))
            return result;
    }
    return status;
}

} // namespace MMS
