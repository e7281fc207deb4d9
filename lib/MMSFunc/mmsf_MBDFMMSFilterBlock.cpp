/*
 * Copies a filter's map into an archive block through setModelBlockContent and registers a block
 * factory under the signature that isValid() tests.
 */
#include "MMSFunc/mmsf_MBDFMMSFilterBlock.h"

#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_ModelBlockContent_p.h"

#include "FileCache/fcache_IMBDFBlockFactory.h"
#include "FileCache/fcache_MBDF.h"

#include <mutex>

namespace MMSFUNC {

bool MBDFMMSFilterBlock::isValid() const
{
    return signature() == kSignature && sizeB() > 0;
}

uint32_t MBDFMMSFilterBlock::signatureLength() const
{
    return kSignatureWidth;
}

int32_t MBDFMMSFilterBlock::setFilter(const char* name, const AbstractFilter& filter)
{
    return setModelBlockContent(*this, kSignature, name, filter.data(), filter.size());
}

void registerFilterBlockFactory()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The registry receives a pointer to this object, so it is static and outlives the call
        // that registers it.
        static FILECACHE::MBDFBlockFactory<MBDFMMSFilterBlock> factory;
        FILECACHE::MBDF::registerBlockFactory(MBDFMMSFilterBlock::kSignature, &factory);
    });
}

} // namespace MMSFUNC
