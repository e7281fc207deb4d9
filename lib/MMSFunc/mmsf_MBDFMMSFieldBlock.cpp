/*
 * Fills an archive block from a ready snapshot or straight from a live field, both ending in
 * setModelBlockContent under the same signature, and registers a block factory for that signature.
 */
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"

#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_ModelBlockContent_p.h"
#include "MMSFunc/mmsf_NodeImageReader_p.h"
#include "MMSFunc/mmsf_Result.h"

#include "FileCache/fcache_IMBDFBlockFactory.h"
#include "FileCache/fcache_MBDF.h"

#include <mutex>

namespace MMSFUNC {

bool MBDFMMSFieldBlock::isValid() const
{
    return signature() == kSignature && sizeB() > 0;
}

uint32_t MBDFMMSFieldBlock::signatureLength() const
{
    return kSignatureWidth;
}

int32_t MBDFMMSFieldBlock::setSnapshot(const char* name, const DataSnapshot& snapshot)
{
    return setModelBlockContent(*this, kSignature, name, snapshot.data(), snapshot.size());
}

int32_t MBDFMMSFieldBlock::setFieldImage(const char* name, MMS::IField* facade, const char* rootName)
{
    // Comes before the argument check, so a null facade also drops the earlier content.
    clear();
    if (!facade)
        return kResultBadArgument;
    uint32_t size = 0;
    int32_t result = kResultFailed;
    const std::unique_ptr<uint8_t[]> image = NodeImageReader(*facade, rootName).readAll(&size, &result);
    // Only exhaustion keeps its own code; any other failed read is reported as kResultBadArgument.
    if (!image)
        return result == kResultExhausted ? kResultExhausted : kResultBadArgument;
    return setModelBlockContent(*this, kSignature, name, image.get(), size);
}

void registerFieldBlockFactory()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Static because its address is handed to the registry and has to stay valid after this
        // lambda returns.
        static FILECACHE::MBDFBlockFactory<MBDFMMSFieldBlock> factory;
        FILECACHE::MBDF::registerBlockFactory(MBDFMMSFieldBlock::kSignature, &factory);
    });
}

} // namespace MMSFUNC
