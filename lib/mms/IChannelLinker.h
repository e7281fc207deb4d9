#pragma once

#include <cstdint>

class KVariant;

namespace MMS {

// The channel-link engine of a Running root: it tells the root which other channels receive
// the same write and what value each of them takes. The root does not own it.
// An address is (node ids, element indexes, depth).
class IChannelLinker {
public:
    // One linked channel handed out by the linker; it stays the linker's.
    class ILinkedChannel {
    public:
        // Element indexes of the channel's address (same depth as the written address).
        virtual const uint32_t* indexes() = 0;
        // Last indexes of the channel's range (range writes); the indexes otherwise.
        virtual const uint32_t* maxIndexes() = 0;
        // Whether the channel's value is derived from the written value.
        virtual bool isRelative() = 0;
        // The value to store for this channel, derived from the base value.
        virtual KVariant* relativeValue(KVariant* out, const KVariant& base) = 0;
        // Node ids of the channel's address.
        virtual const uint32_t* nodeIds() = 0;
        // The value to store for the written channel and to use as base for its partners.
        virtual KVariant* originValue(KVariant* out, const KVariant& written) = 0;
        virtual ~ILinkedChannel() = default;
    };

    virtual ~IChannelLinker() = default;
    // A low byte of 0 tells the root to write the range element by element.
    virtual uint32_t isLinkedPair(
        const uint32_t* ids, const uint32_t* firstIndexes, uint32_t depth, const uint32_t* lastIndexes)
        = 0;
    // The first linked channel of the written address (lastIndexes for range writes, else null);
    // null when the address lies in no link group. refused (optional) reports to a merge that no
    // link entry covers the address.
    virtual ILinkedChannel* firstLinkedChannel(
        const uint32_t* ids, const uint32_t* indexes, uint32_t depth, const uint32_t* lastIndexes, uint8_t* refused)
        = 0;
    // The channel after current; null after the last.
    virtual ILinkedChannel* nextLinkedChannel(
        const uint32_t* ids, const uint32_t* indexes, uint32_t depth, ILinkedChannel* current)
        = 0;
    // Called by a merge whose address the first question refused.
    virtual int32_t update(const uint32_t* ids, const uint32_t* indexes, uint32_t depth) = 0;
    // The root stops a visit before the linker answered null (a write of the visit failed):
    // current is the last channel it was handed, which the linker may take back.
    virtual void endVisit(ILinkedChannel* current) = 0;
};

} // namespace MMS
