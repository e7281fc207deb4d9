#pragma once

#include <cstdint>

namespace FILECACHE {
class MBDFAbstractBlock;
}

namespace MMSFUNC {

// Clears a model block and fills its tag and part B (part A stays empty); 0, or 0x80000001
// when a step fails or there are no bytes.
int32_t setModelBlockContent(FILECACHE::MBDFAbstractBlock& block, const char* signature, const char* name,
    const uint8_t* bytes, uint32_t length);

} // namespace MMSFUNC
