#pragma once

#include "FileCache/fcache_MBDFAbstractBlock.h"

namespace FILECACHE {

// The last block of every archive: the tag "#END" and no data parts.
class MBDFEndBlock : public MBDFAbstractBlock {
public:
    static constexpr const char* kSignature = "#END";

    MBDFEndBlock() = default;

    bool isValid() const override;
    // Clears the block and writes "#END" zero-padded over the whole tag.
    int32_t set();
};

// Registers "#END" once per process.
void registerEndBlockFactory();

} // namespace FILECACHE
