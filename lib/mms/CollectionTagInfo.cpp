/*
 * Keeps a root's record tree as one block together with its digest, and uses both to write and to
 * recognise root images. The block is either owned, through allocateBlock and copyBlock, or
 * borrowed through attachBlock, and m_owned decides whether it is ever freed. An image is an
 * 88-byte header, the records and then the data; writeHeader completes one in place, while
 * readImage and checkSelectionImage validate one before they give out pointers into it. Name,
 * version and block have to be set before writeHeader, which copies them or their digest into the
 * header.
 */
#include "mms/CollectionTagInfo.h"

#include <cstring>

#include "mms/ByteOrderCode.h"
#include "mms/ByteOrderConverter.h"
#include "mms/ImageBytes.h"
#include "mms/ImageHeader.h"
#include "mms/MmsBytes.h"
#include "mms/MmsResult.h"
#include "mms/RecordTreeChecker.h"
#include "mms/RootImageView.h"
#include "mms/SharedMemWrapper.h"

namespace MMS {

using namespace Image;

namespace {

// Clearing the whole field first pads the text with NULs, which matters because the field is later
// copied into image headers at full size. The loop stops one byte early, so a 24-byte field takes
// at most 23 characters and longer text is cut.
void setText(char* field, uint32_t size, const char* text)
{
    std::memset(field, 0, size);
    for (uint32_t i = 0; text != nullptr && i + 1 < size && text[i] != '\0'; ++i)
        field[i] = text[i];
}

} // namespace

CollectionTagInfo::CollectionTagInfo() : m_hostBigEndian(mmsIsHostBigEndian() ? 1 : 0)
{
    std::memset(m_name, 0, sizeof(m_name));
    std::memset(m_version, 0, sizeof(m_version));
    std::memset(m_definitionId, 0, sizeof(m_definitionId));
}

// The old block is freed before the new one is requested, so after kResultNoMemory there is no
// block at all. The definition id is left as it was: whoever fills the block has to call
// computeDefinitionId afterwards, as copyBlock does.
int32_t CollectionTagInfo::allocateBlock(const SharedMemWrapper* memory, uint32_t size)
{
    if (memory == nullptr || size == 0)
        return kResultInternal;
    if (m_owned != 0)
        memory->free(m_block);
    m_block = nullptr;
    m_blockSize = 0;
    m_owned = 0;
    auto* block = static_cast<uint8_t*>(memory->allocateZeroed(size));
    if (block == nullptr)
        return kResultNoMemory;
    m_block = block;
    m_blockSize = size;
    m_owned = 1;
    return kResultOk;
}

// The bytes must not lie inside the block currently owned, since allocateBlock frees that one
// before the copy.
int32_t CollectionTagInfo::copyBlock(const SharedMemWrapper* memory, const uint8_t* bytes, uint32_t size)
{
    if (bytes == nullptr || size == 0)
        return kResultBadArgument;
    const int32_t result = allocateBlock(memory, size);
    if (isFailure(result))
        return result;
    std::memcpy(m_block, bytes, size);
    return computeDefinitionId();
}

int32_t CollectionTagInfo::attachBlock(uint8_t* bytes, uint32_t size)
{
    // Overwriting m_block here would lose the only pointer to the owned memory; freeBlock has to
    // come first.
    if (m_owned != 0)
        return kResultInternal;
    if (bytes == nullptr || size == 0)
        return kResultBadArgument;
    m_block = bytes;
    m_blockSize = size;
    return computeDefinitionId();
}

int32_t CollectionTagInfo::freeBlock(const SharedMemWrapper* memory)
{
    if (m_owned != 0 && memory != nullptr)
        memory->free(m_block);
    m_block = nullptr;
    m_blockSize = 0;
    m_owned = 0;
    return kResultOk;
}

int32_t CollectionTagInfo::computeDefinitionId()
{
    std::memset(m_definitionId, 0, sizeof(m_definitionId));
    return mmsDigestText(m_definitionId, m_block, m_blockSize);
}

int32_t CollectionTagInfo::setName(const char* text)
{
    setText(m_name, sizeof(m_name), text);
    return kResultOk;
}

int32_t CollectionTagInfo::setVersion(const char* text)
{
    setText(m_version, sizeof(m_version), text);
    return kResultOk;
}

void CollectionTagInfo::getName(char out[kNameSize]) const
{
    std::memcpy(out, m_name, sizeof(m_name));
}

void CollectionTagInfo::getVersion(char out[kVersionSize]) const
{
    std::memcpy(out, m_version, sizeof(m_version));
}

void CollectionTagInfo::getDefinitionId(char out[kDefinitionIdSize]) const
{
    std::memcpy(out, m_definitionId, sizeof(m_definitionId));
}

// The sizes are added in 64 bits so that large values cannot wrap past the check: 200 bytes of
// records and 40 of data need an image of at least 88 + 200 + 40 = 328 bytes.
int32_t CollectionTagInfo::writeHeader(uint8_t* image, uint32_t imageSize, uint32_t recordTreeSize, uint32_t dataSize,
                                       uint8_t byteOrder) const
{
    const uint8_t order = concreteByteOrder(byteOrder);
    if (image == nullptr || order == 0 || uint64_t{kHeaderSize} + recordTreeSize + dataSize > imageSize)
        return kResultBadArgument;
    uint8_t* records = image + kHeaderSize;
    // The conversion rewrites the caller's records and data in place and has to precede the
    // digest, which covers the bytes as they are stored in the image.
    if (order != hostByteOrder()) {
        const int32_t result = ByteOrderConverter::bodyFromHost(records, recordTreeSize, records + recordTreeSize, dataSize);
        if (isFailure(result))
            return result;
    }
    ImageHeader header;
    std::memcpy(header.rootName, m_name, sizeof(m_name));
    std::memcpy(header.version, m_version, sizeof(m_version));
    std::memset(header.definitionId, 0, sizeof(header.definitionId));
    // A whole root in host order has this root's records: their digest is the id already known.
    if (order == hostByteOrder() && isDefinitionBlock(records, recordTreeSize))
        std::memcpy(header.definitionId, m_definitionId, sizeof(header.definitionId));
    else
        mmsDigestText(header.definitionId, records, recordTreeSize);
    header.recordTreeSize = recordTreeSize;
    header.dataSize = dataSize;
    header.byteOrder = readerByteOrder(order);
    encodeImageHeader(image, header, order);
    return kResultOk;
}

// The null test is needed because freeBlock drops the block but keeps the id.
bool CollectionTagInfo::isDefinitionBlock(const uint8_t* records, uint32_t size) const
{
    return hasDefinitionId() && m_block != nullptr && size == m_blockSize && std::memcmp(records, m_block, size) == 0;
}

int32_t CollectionTagInfo::readImage(uint8_t* image, uint32_t length, RootImageView* view) const
{
    ImageHeader header;
    if (view == nullptr || isFailure(parseImageHeader(image, length, &header)) || header.totalSize() > length)
        return kResultBadArgument;
    uint8_t* records = image + kHeaderSize;
    // The records are still in the image's own order here, so the checker is told whether to swap
    // what it reads. Nothing has been written to the image up to this point, which is what keeps
    // it unchanged on failure.
    const bool swapped = header.byteOrder != kHostOrder;
    if (isFailure(RecordTreeChecker::check(records, header.recordTreeSize, swapped, header.dataSize)))
        return kResultBadArgument;
    if (swapped)
        encodeImageHeader(image, header, kHostOrder);
    view->recordTree = records;
    view->recordTreeSize = header.recordTreeSize;
    view->data = records + header.recordTreeSize;
    view->dataSize = header.dataSize;
    view->byteOrder = header.byteOrder;
    // An id alone could be forged: the records must be this root's as well.
    view->sameDefinition = header.definitionId[0] != '\0' &&
                           std::memcmp(header.definitionId, m_definitionId, kDigestLength) == 0 &&
                           isDefinitionBlock(records, header.recordTreeSize);
    return kResultOk;
}

// The outputs are reset before the image is looked at, so a rejected image leaves null and 0
// behind, the same as a missing one. The result code alone tells the two apart.
int32_t CollectionTagInfo::checkSelectionImage(const uint8_t* image, uint32_t length, const uint8_t** data,
                                               uint32_t* size) const
{
    if (data == nullptr || size == nullptr)
        return kResultBadArgument;
    *data = nullptr;
    *size = 0;
    if (image == nullptr)
        return kResultOk;
    ImageHeader header;
    if (isFailure(parseImageHeader(image, length, &header)) || header.totalSize() > length)
        return kResultBadArgument;
    // Only the 32 digits are compared. Without an id the record tree size is the one thing left to
    // match against this root.
    if (hasDefinitionId()) {
        if (std::memcmp(header.definitionId, m_definitionId, kDigestLength) != 0)
            return kResultBadArgument;
    } else if (header.recordTreeSize != m_blockSize) {
        return kResultBadArgument;
    }
    *data = image + kHeaderSize + header.recordTreeSize;
    *size = header.dataSize;
    return kResultOk;
}

} // namespace MMS
