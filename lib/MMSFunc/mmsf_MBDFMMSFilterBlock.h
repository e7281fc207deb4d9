#pragma once

#include "FileCache/fcache_MBDFAbstractBlock.h"

#include <cstdint>

namespace MMSFUNC {

class AbstractFilter;

// A "#MMS FILTER" block: the selection map of one field's parameter filter, named by the
// field's short name. Part A is empty, part B holds the filter's map.
class MBDFMMSFilterBlock : public FILECACHE::MBDFAbstractBlock {
public:
    static constexpr const char* kSignature = "#MMS FILTER";
    static constexpr uint32_t kSignatureWidth = 12;

    MBDFMMSFilterBlock() = default;

    // Signature "#MMS FILTER" and a non-empty part B.
    bool isValid() const override;
    uint32_t signatureLength() const override;

    // Part B becomes a copy of the filter's map; 0, or 0x80000001 when a step fails or the
    // filter has no map.
    int32_t setFilter(const char* name, const AbstractFilter& filter);
};

// Registers the "#MMS FILTER" kind with the archive reader once per process.
void registerFilterBlockFactory();

} // namespace MMSFUNC
