#pragma once

#include <cstdint>

namespace ModelFramework {

class IModelDataCollection;

// Told when a value below a node changes (reason 1) or the binding behind the node was replaced
// or removed (reason 16). The address is the whole changed address of the source collection.
class IModelNodeObserver {
public:
    virtual void onModelNodeChanged(
        IModelDataCollection* source, const uint32_t* address, uint32_t addressLength, int32_t reason)
        = 0;
    virtual ~IModelNodeObserver() = default;
};

} // namespace ModelFramework
