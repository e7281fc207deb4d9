/*
 * Defines the data-free block that closes an archive and registers its kind.
 */
#include "FileCache/fcache_MBDFEndBlock.h"

#include "FileCache/fcache_IMBDFBlockFactory.h"
#include "FileCache/fcache_MBDFBlockRegistry.h"

#include <mutex>

namespace FILECACHE {

bool MBDFEndBlock::isValid() const
{
    return signature() == kSignature && header().lengthA() == 0 && header().lengthB() == 0;
}

int32_t MBDFEndBlock::set()
{
    // Clearing first brings both lengths to zero, which isValid demands besides the signature.
    clear();
    return setSignature(kSignature);
}

void registerEndBlockFactory()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Static because the registry keeps only the pointer.
        static MBDFBlockFactory<MBDFEndBlock> factory;
        MBDFBlockRegistry::add(MBDFEndBlock::kSignature, &factory);
    });
}

} // namespace FILECACHE
