/*
 * Presents a block of equally sized raw elements as an array of KVariant values. The memory is
 * either allocated and owned by the array or a view of caller memory that is never released here.
 * Both constructors check the type and element size once, and the accessors build on that. getAt
 * turns the bytes of an element into a fresh value, and setAt writes a value back, fitting it to
 * the element's width. Access beyond the count is refused before an address is formed.
 */
#include "klib/KVariantArray.h"

#include "klib/HeapBlock.h"
#include "klib/HeapTable.h"
#include "klib/KVariant.h"

#include <cstring>

namespace {

constexpr const char* kMemoryOwner = "KVariantArray::m_pMemory";
constexpr int32_t kStored = KVariant::kStored;
constexpr int32_t kBadArgument = KVariant::kBadArgument;

bool isIntegerSize(uint32_t size)
{
    return size == 1 || size == 2 || size == 4;
}

// Elements may sit at any address in a view: read and write them byte-wise.
uint32_t readUnsigned(const uint8_t* element, uint32_t size)
{
    // Sizes other than 1 and 2 are read as four bytes, so callers must have checked the size.
    // Multi-byte elements are in the host's byte order.
    switch (size) {
    case 1:
        return *element;
    case 2: {
        uint16_t value;
        std::memcpy(&value, element, sizeof(value));
        return value;
    }
    default: {
        uint32_t value;
        std::memcpy(&value, element, sizeof(value));
        return value;
    }
    }
}

int32_t readSigned(const uint8_t* element, uint32_t size)
{
    const uint32_t bits = readUnsigned(element, size);
    // Narrowing to the element's own width first brings back the sign: the byte 0xFF gives -1 here
    // but 255 from readUnsigned.
    switch (size) {
    case 1:
        return static_cast<int8_t>(bits);
    case 2:
        return static_cast<int16_t>(bits);
    default:
        return static_cast<int32_t>(bits);
    }
}

void writeLowBits(uint8_t* element, uint32_t size, uint32_t bits)
{
    switch (size) {
    case 1:
        *element = static_cast<uint8_t>(bits);
        break;
    case 2: {
        // Narrowed as a number before copying, so the low half is stored on hosts of either byte
        // order.
        const auto value = static_cast<uint16_t>(bits);
        std::memcpy(element, &value, sizeof(value));
        break;
    }
    default:
        std::memcpy(element, &bits, sizeof(bits));
        break;
    }
}

} // namespace

int32_t KVariantArray::checkType(uint32_t type, uint32_t elementSize)
{
    bool valid;
    switch (type) {
    case KVariant::TypeInt32:
    case KVariant::TypeUInt32:
        valid = isIntegerSize(elementSize);
        break;
    case KVariant::TypeString:
        valid = elementSize >= 1 && elementSize <= KVariant::kMaxStringSize;
        break;
    case KVariant::TypeFloat:
        valid = elementSize == 4;
        break;
    case KVariant::TypeBinary:
        // The upper bound matches the largest length KVariant::setBinary does not reject as an
        // invalid argument.
        valid = elementSize >= 1 && elementSize <= 0xFFFFFFFB;
        break;
    default:
        valid = false;
        break;
    }
    return valid ? kStored : kBadArgument;
}

KVariantArray::KVariantArray(uint32_t type, uint32_t elementSize, uint32_t count)
{
    // Computed in 64 bits, because a 32-bit product could wrap and pass the limit: 0x10000
    // elements of 0x10000 bytes would come out as 0.
    const uint64_t bytes = uint64_t{elementSize} * count;
    if (checkType(type, elementSize) != kStored || count == 0 || count > kMaxOwnedCount || bytes > kMaxOwnedBytes)
        return;
    m_pMemory = static_cast<uint8_t*>(
        KLIB::allocateBlock(KLIB::kProcessHeapId, kMemoryOwner, static_cast<uint32_t>(bytes), 1));
    if (m_pMemory == nullptr)
        return;
    // The fields are set only after the allocation succeeds, so a failed construction does not
    // take on the requested type and count.
    m_type = type;
    m_elementSize = elementSize;
    m_count = count;
    m_ownsMemory = true;
}

KVariantArray::KVariantArray(void* data, uint32_t type, uint32_t elementSize, uint32_t count)
{
    // Only the pointer, type, size and count are checked. The caller must provide elementSize *
    // count bytes and keep them alive as long as the array is used.
    if (data == nullptr || checkType(type, elementSize) != kStored || count == 0)
        return;
    m_pMemory = static_cast<uint8_t*>(data);
    m_type = type;
    m_elementSize = elementSize;
    m_count = count;
}

KVariantArray::~KVariantArray()
{
    // Views leave the flag unset, so caller memory is not passed to the heap.
    if (m_ownsMemory)
        KLIB::releaseBlock(m_pMemory);
}

bool KVariantArray::isValid() const
{
    return m_type != KVariant::TypeEmpty;
}

int32_t KVariantArray::getAt(KVariant* out, uint32_t index) const
{
    if (out == nullptr || index >= m_count)
        return kBadArgument;
    const uint8_t* item = element(index);
    switch (m_type) {
    case KVariant::TypeInt32:
        if (!isIntegerSize(m_elementSize))
            return kBadArgument;
        // The value is widened to 32 bits, so the element's width is not visible in the result.
        return out->setInt32(readSigned(item, m_elementSize));
    case KVariant::TypeUInt32:
        if (!isIntegerSize(m_elementSize))
            return kBadArgument;
        return out->setUInt32(readUnsigned(item, m_elementSize));
    case KVariant::TypeString:
        // The element size is the limit, so a text filling its element needs no terminator. A
        // 1024-byte element with no NUL is one character too long for setString and yields the
        // error text with kBadArgument.
        return out->setString(reinterpret_cast<const char*>(item), m_elementSize);
    case KVariant::TypeFloat: {
        float value;
        std::memcpy(&value, item, sizeof(value));
        return out->setFloat(value);
    }
    case KVariant::TypeBinary:
        // The whole element is returned, zero padding included: a 3-byte block stored in an 8-byte
        // element reads back as 8 bytes.
        return out->setBinary(item, m_elementSize);
    default:
        return kBadArgument;
    }
}

int32_t KVariantArray::setAt(uint32_t index, const KVariant& value)
{
    if (index >= m_count)
        return kBadArgument;
    uint8_t* item = element(index);
    const uint32_t valueType = value.getType();
    switch (m_type) {
    case KVariant::TypeInt32:
        // Values of another kind leave the element as it is.
        if (valueType == KVariant::TypeInt32 || valueType == KVariant::TypeUInt32)
            writeLowBits(item, m_elementSize, static_cast<uint32_t>(value.getInteger()));
        // The result is kStored even when the value's type did not fit and nothing was written.
        // Accepted values keep only their low bits: 300 in a one-byte element becomes 44.
        return kStored;
    case KVariant::TypeUInt32:
        // A negative int32 is skipped rather than stored as a large unsigned number.
        if (valueType == KVariant::TypeUInt32 || (valueType == KVariant::TypeInt32 && value.getInteger() >= 0))
            writeLowBits(item, m_elementSize, static_cast<uint32_t>(value.getInteger()));
        return kStored;
    case KVariant::TypeFloat:
        // Integers are not converted to float; they leave the element as it was.
        if (valueType == KVariant::TypeFloat) {
            const float number = value.toFloat();
            std::memcpy(item, &number, sizeof(number));
        }
        return kStored;
    case KVariant::TypeString: {
        bool isText = false;
        const uint32_t size = value.getStringSize(&isText);
        if (!isText)
            return kBadArgument;
        // The size counts the terminator. "abc" in an 8-byte element copies 4 bytes and clears the
        // other 4, so no remains of a longer text stay behind. In a 4-byte element "abcdef" is cut
        // to "abcd".
        if (size < m_elementSize) {
            std::memset(item + size, 0, m_elementSize - size);
            std::memcpy(item, value.getString(), size);
        } else {
            // A text that fills the element carries no terminator.
            std::memcpy(item, value.getString(), m_elementSize);
        }
        return kStored;
    }
    case KVariant::TypeBinary: {
        bool isBlock = false;
        const uint32_t length = value.getBinarySize(&isBlock);
        if (!isBlock)
            return kBadArgument;
        // Cleared before the copy so that a shorter block is padded with zeros; a longer one is
        // cut to the element size.
        std::memset(item, 0, m_elementSize);
        if (length > 0)
            std::memcpy(item, value.getBinary(), length < m_elementSize ? length : m_elementSize);
        return kStored;
    }
    default:
        return kBadArgument;
    }
}

uint8_t* KVariantArray::element(uint32_t index) const
{
    // Widened before multiplying, so on 64-bit hosts the offset into a large view does not wrap at
    // 32 bits. Callers must have checked the index.
    return m_pMemory + static_cast<size_t>(index) * m_elementSize;
}
