/*
 * Fetches a node image from the field in two steps: ask for the byte count, then write into a
 * buffer of that size. readAll joins both and owns the allocation, while read serves callers that
 * bring their own buffer. Both go through write, which fixes the arguments common to every read,
 * and negative field results become kResultFailed.
 */
#include "MMSFunc/mmsf_NodeImageReader_p.h"

#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_Result.h"

#include "mms/IField.h"

#include <new>

namespace MMSFUNC {

namespace {

    constexpr uint8_t kKeepChangeFlags = 0;
    constexpr uint8_t kHostByteOrder = 0;
    constexpr uint32_t kNoSubscriber = 0;
    constexpr uint8_t kKeepImportFlags = 0;

} // namespace

NodeImageReader::NodeImageReader(MMS::IField& field, const char* rootName, uint8_t option)
    : m_field(field)
    , m_rootName(rootName)
    , m_option(option)
{
}

// The id and index arrays are borrowed from the address, so it must outlive this reader; the depth
// is copied here and does not follow later changes.
NodeImageReader::NodeImageReader(MMS::IField& field, const char* rootName, const MMSAddress& address, uint8_t option)
    : m_field(field)
    , m_rootName(rootName)
    , m_ids(address.idArray())
    , m_indexes(address.indexArray())
    , m_depth(address.depth())
    , m_option(option)
{
}

int32_t NodeImageReader::size(uint32_t* size) const
{
    *size = 0;
    return m_field.getNodeImageSize(size, m_rootName, m_ids, m_depth, m_option) < 0 ? kResultFailed : 0;
}

int32_t NodeImageReader::read(uint8_t* buffer, uint32_t size) const
{
    uint32_t written = 0;
    // A shorter image is refused too: with size 100 and 96 bytes written, the read fails.
    if (!buffer || write(buffer, size, &written) < 0 || written != size)
        return kResultFailed;
    return 0;
}

std::unique_ptr<uint8_t[]> NodeImageReader::readAll(uint32_t* size, int32_t* result) const
{
    *result = kResultFailed;
    std::unique_ptr<uint8_t[]> buffer;
    // An image of 0 bytes counts as a failure. The this-> is needed because the parameter hides
    // the method.
    if (this->size(size) < 0 || *size == 0)
        return buffer;
    // The nothrow form turns lack of memory into a null pointer, and so into a result code instead
    // of an exception.
    buffer.reset(new (std::nothrow) uint8_t[*size]);
    if (!buffer) {
        *result = kResultExhausted;
        return buffer;
    }
    if (read(buffer.get(), *size) < 0) {
        buffer.reset();
        return buffer;
    }
    *result = 0;
    return buffer;
}

int32_t NodeImageReader::write(uint8_t* buffer, uint32_t bufferSize, uint32_t* written) const
{
    *written = 0;
    const int32_t result = m_field.writeNodeImage(buffer, written, bufferSize, m_rootName, m_ids, m_indexes, m_depth,
        m_option, kKeepChangeFlags, kHostByteOrder, kNoSubscriber, kKeepImportFlags, nullptr);
    // A write that succeeds without producing a byte is reported as failed.
    return result < 0 || *written == 0 ? kResultFailed : 0;
}

} // namespace MMSFUNC
