#pragma once

#include <cstdint>

#include "mms/ILinkPlugin.h"
#include "mms/NodeAddress.h"

namespace MMS {

// One watched parameter or collection of a plug-in, relative to the plug-in's collection;
// attach fills in the address.
struct LinkAddressEntry {
    const char* path; // at most 120 characters are read
    uint32_t ids[kMaxAddressDepth];
    uint32_t depth; // 0 when unresolved
    uint8_t resolved; // 1 when the path resolved
};

// Base of link plug-ins: keeps the wrapper and resolves the derived plug-in's table of watched
// addresses when attached.
class BasedPlugin : public ILinkPlugin {
public:
    static constexpr uint32_t kMaxPathLength = 120;

    BasedPlugin() = default;
    BasedPlugin(const BasedPlugin&) = delete;
    BasedPlugin& operator=(const BasedPlugin&) = delete;

    // The base answers 0x80000001.
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t elementIndex, const uint32_t* ids,
        const uint32_t* indexes, uint32_t depth, ILinkReason* reason, MMS_PLUGIN_STRUCT* context) override;
    int32_t onNotified(const KVariant& value, uint32_t elementIndex, const uint32_t* ids, const uint32_t* indexes,
        uint32_t depth, MMS_PLUGIN_STRUCT* context) override;
    // 0x80000002 for a null wrapper, 0x80000004 when attached already, 0x80000003 when the table
    // is missing, empty or has no entry that resolves (the plug-in then stays detached).
    int32_t attach(CollectionWrapper* wrapper) override;
    int32_t detach() override;
    CollectionWrapper* getWrapper() override { return m_wrapper; }

    // The derived plug-in's table of watched addresses; the base answers 0x80000001.
    virtual int32_t getAddressTable(LinkAddressEntry** table, uint32_t* count);

private:
    CollectionWrapper* m_wrapper = nullptr;
};

} // namespace MMS
