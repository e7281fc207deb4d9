/*
 * Answers every block operation with success and no effect, so a reference to "no block" can be
 * used like a real one; isNull() and isValid() tell the two apart.
 */
#include "FileCache/fcache_MBDFNullBlock.h"

namespace FILECACHE {

MBDFNullBlock& MBDFNullBlock::instance()
{
    static MBDFNullBlock nullBlock;
    return nullBlock;
}

int32_t MBDFNullBlock::parse(const uint8_t*, uint64_t, uint64_t* consumed)
{
    // The count is optional; 0 says that nothing was used up, although the result is success.
    if (consumed)
        *consumed = 0;
    return 0;
}

int32_t MBDFNullBlock::assign(MBDFAbstractBlock&, bool)
{
    return 0;
}

int32_t MBDFNullBlock::setDataA(const uint8_t*, uint32_t)
{
    return 0;
}

int32_t MBDFNullBlock::setDataB(const uint8_t*, uint32_t)
{
    return 0;
}

int32_t MBDFNullBlock::clear()
{
    return 0;
}

bool MBDFNullBlock::isNull() const
{
    return true;
}

bool MBDFNullBlock::isValid() const
{
    return false;
}

int32_t MBDFNullBlock::releaseDataB()
{
    return 0;
}

int32_t MBDFNullBlock::read(FileAccessor&, bool)
{
    return 0;
}

int32_t MBDFNullBlock::write(FileAccessor&)
{
    return 0;
}

} // namespace FILECACHE
