#pragma once

#include <cstdint>

class KVariant;

namespace MMS {

class CollectionWrapper;
class ILinkReason;
struct MMS_PLUGIN_STRUCT;

// A link plug-in attached to one collection of a root: every change that a single-value write
// makes below that collection is reported to it inside the same write, and it may write partner
// parameters through its collection wrapper with the write context it was handed.
class ILinkPlugin {
public:
    // elementIndex: the element of the plug-in's collection on the written path (0 at the root
    // collection); ids, indexes and depth: the path below that collection. previous is null for
    // partner writes made through a wrapper. Negative: error; 0: nothing more changed; positive:
    // partner parameters were changed.
    virtual int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t elementIndex,
        const uint32_t* ids, const uint32_t* indexes, uint32_t depth, ILinkReason* reason, MMS_PLUGIN_STRUCT* context)
        = 0;
    // A second notification the model does not send.
    virtual int32_t onNotified(const KVariant& value, uint32_t elementIndex, const uint32_t* ids,
        const uint32_t* indexes, uint32_t depth, MMS_PLUGIN_STRUCT* context)
        = 0;
    // 0 or an error code; the wrapper stays the model's.
    virtual int32_t attach(CollectionWrapper* wrapper) = 0;
    virtual int32_t detach() = 0;
    // The wrapper given to attach, null while detached.
    virtual CollectionWrapper* getWrapper() = 0;
    virtual ~ILinkPlugin() = default;
};

} // namespace MMS
