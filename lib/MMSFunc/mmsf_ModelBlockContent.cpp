/*
 * Fills a cleared block with signature, name and part B in that order; the first failing step ends
 * the chain, and a second clear leaves no partly filled block behind.
 */
#include "MMSFunc/mmsf_ModelBlockContent_p.h"

#include "MMSFunc/mmsf_Result.h"

#include "FileCache/fcache_MBDFAbstractBlock.h"

namespace MMSFUNC {

int32_t setModelBlockContent(
    FILECACHE::MBDFAbstractBlock& block, const char* signature, const char* name, const uint8_t* bytes, uint32_t length)
{
    block.clear();
    if (!bytes || length == 0 || block.setSignature(signature) < 0 || block.setName(name) < 0
        || block.setDataB(bytes, length) < 0) {
        block.clear();
        return kResultBadArgument;
    }
    return 0;
}

} // namespace MMSFUNC
