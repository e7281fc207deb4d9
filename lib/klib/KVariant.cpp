/*
 * Holds one value whose type tag decides which member of a shared union is live and whether a heap
 * block belongs to it. Every store first releases the old block, then writes the new content and
 * the tag, so a failed allocation leaves an empty value. Texts are stored with a terminator,
 * binary blocks behind a four-byte length word. The getters check the tag before touching the
 * union and report a mismatch through an optional flag. Copies go through the same setters, so no
 * two values share a block.
 */
#include "klib/KVariant.h"

#include "klib/HeapBlock.h"
#include "klib/HeapTable.h"
#include "klib/TextUtils.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr const char* kStringOwner = "KVariant::m_Value.m_pString";
constexpr const char* kBinaryOwner = "KVariant::m_Value.m_pBinary";
constexpr uint32_t kLengthWordSize = 4;
// Stored lengths from here on are not lengths (the block limit is far below).
constexpr uint32_t kFirstInvalidLength = 0xFFFFFFFC;

void setOk(bool* ok, bool value)
{
    if (ok != nullptr)
        *ok = value;
}

bool isInteger(uint32_t type)
{
    return type == KVariant::TypeInt32 || type == KVariant::TypeUInt32;
}

} // namespace

// The default constructor must run first: the setters look at the old tag to decide whether there
// is storage to release.
KVariant::KVariant(int8_t value) : KVariant() { setInt32(value); }
KVariant::KVariant(int16_t value) : KVariant() { setInt32(value); }
KVariant::KVariant(int32_t value) : KVariant() { setInt32(value); }
KVariant::KVariant(uint8_t value) : KVariant() { setUInt32(value); }
KVariant::KVariant(uint16_t value) : KVariant() { setUInt32(value); }
KVariant::KVariant(uint32_t value) : KVariant() { setUInt32(value); }
KVariant::KVariant(float value) : KVariant() { setFloat(value); }

KVariant::KVariant(const char* text, uint32_t maxLength) : KVariant()
{
    setString(text, maxLength);
}

KVariant::KVariant(const void* data, uint32_t length) : KVariant()
{
    setBinary(data, length);
}

KVariant::KVariant(const KVariant& other) : KVariant()
{
    *this = other;
}

KVariant& KVariant::operator=(const KVariant& other)
{
    // Without this test a self-assignment would release its own block before copying from it.
    if (this == &other)
        return *this;
    // A failed copy leaves this value empty: the setters empty it first.
    switch (other.m_type) {
    case TypeInt32:
    case TypeUInt32:
    case TypeFloat:
        // Copies the raw 32 bits, so a float arrives unchanged, NaN included.
        setNumber(static_cast<Type>(other.m_type), other.m_Value.u);
        break;
    case TypeString:
        // The size includes the terminator, so as a limit it never cuts the text: "abc" passes 4
        // and 3 characters are copied.
        setString(other.m_Value.m_pString, other.getSize());
        break;
    case TypeBinary:
        setBinary(other.getBinary(), other.binaryLength());
        break;
    default:
        clear();
        break;
    }
    return *this;
}

KVariant& KVariant::operator=(float value) { setFloat(value); return *this; }
KVariant& KVariant::operator=(uint8_t value) { setUInt32(value); return *this; }
KVariant& KVariant::operator=(uint16_t value) { setUInt32(value); return *this; }
KVariant& KVariant::operator=(uint32_t value) { setUInt32(value); return *this; }
KVariant& KVariant::operator=(int8_t value) { setInt32(value); return *this; }
KVariant& KVariant::operator=(int16_t value) { setInt32(value); return *this; }
KVariant& KVariant::operator=(int32_t value) { setInt32(value); return *this; }

bool KVariant::equals(const KVariant& other) const
{
    switch (m_type) {
    case TypeInt32:
    case TypeUInt32:
        // Compares bits, not signed values: int32 -1 equals uint32 4294967295.
        return isInteger(other.m_type) && other.m_Value.u == m_Value.u;
    case TypeFloat: {
        bool otherIsNumber = false;
        // Integers are converted to float here, so float 3.0 equals integer 3, while integer 3
        // does not equal float 3.0. A NaN equals nothing, itself included.
        const float otherValue = other.toFloat(&otherIsNumber);
        return otherIsNumber && m_Value.f == otherValue;
    }
    case TypeString: {
        const uint32_t size = getSize();
        // The sizes are compared first, so memcmp stays within both blocks.
        return other.m_type == TypeString && other.getSize() == size
            && std::memcmp(m_Value.m_pString, other.m_Value.m_pString, size) == 0;
    }
    case TypeBinary: {
        const uint32_t length = binaryLength();
        return other.m_type == TypeBinary && other.binaryLength() == length
            && std::memcmp(getBinary(), other.getBinary(), length) == 0;
    }
    default:
        return false;
    }
}

int32_t KVariant::setFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    setNumber(TypeFloat, bits);
    return kStored;
}

int32_t KVariant::setString(const char* text, uint32_t maxLength)
{
    // The old block is released before the text is read, so text must not point into this value's
    // own string.
    clear();
    // Counted no further than one character past the limit.
    const uint32_t length = stringLength(text, maxLength < kMaxStringSize ? maxLength : kMaxStringSize);
    // A small maxLength cuts the text and still succeeds: 2000 characters with a limit of 10 store
    // 10. With a limit of 1024 or more the same text is replaced by the error text, and the value
    // is still a valid string although the result is kBadArgument.
    const bool fits = length < kMaxStringSize;
    const char* stored = fits ? text : kErrorText;
    const uint32_t storedLength = fits ? length : static_cast<uint32_t>(std::strlen(kErrorText));

    // The extra byte is for the terminator. No line here writes it, so the code relies on the
    // block arriving zeroed.
    auto* block = static_cast<char*>(KLIB::allocateBlock(KLIB::kProcessHeapId, kStringOwner, storedLength + 1, 1));
    if (block == nullptr)
        return kNoMemory;
    // An empty text may come from a null pointer, which must not reach memcpy.
    if (storedLength > 0)
        std::memcpy(block, stored, storedLength);
    m_Value.m_pString = block;
    m_type = TypeString;
    return fits ? kStored : kBadArgument;
}

int32_t KVariant::setBinary(const void* data, uint32_t length)
{
    clear();
    // Must precede the allocation: from 0xFFFFFFFC on, adding the length word would wrap around to
    // a tiny block.
    if (data == nullptr || length == 0 || length >= kFirstInvalidLength)
        return kBadArgument;
    if (length > kMaxBinaryLength)
        return kNoMemory;
    auto* block = static_cast<uint8_t*>(
        KLIB::allocateBlock(KLIB::kProcessHeapId, kBinaryOwner, length + kLengthWordSize, 1));
    if (block == nullptr)
        return kNoMemory;
    // The length is written high byte first, whatever the host order; binaryLength reads it the
    // same way. 300 is stored as 00 00 01 2C.
    block[0] = static_cast<uint8_t>(length >> 24);
    block[1] = static_cast<uint8_t>(length >> 16);
    block[2] = static_cast<uint8_t>(length >> 8);
    block[3] = static_cast<uint8_t>(length);
    std::memcpy(block + kLengthWordSize, data, length);
    m_Value.m_pBinary = block;
    m_type = TypeBinary;
    return kStored;
}

void KVariant::clear()
{
    releaseStorage();
    // Pointer and tag are reset together, so a later setter or the destructor does not release the
    // block again.
    m_Value.m_pString = nullptr;
    m_type = TypeEmpty;
}

int32_t KVariant::toInt(bool* ok) const
{
    if (isInteger(m_type)) {
        setOk(ok, true);
        return m_Value.i;
    }
    if (m_type != TypeFloat || std::isnan(m_Value.f)) {
        setOk(ok, false);
        return 0;
    }
    setOk(ok, true);
    const float value = m_Value.f;
    // 2147483647 has no exact float, so the test uses 2147483648, the first value that no longer
    // fits. Converting a float outside the int32 range would be undefined behaviour. The lower
    // bound is exact, so -2147483648 itself passes through to the cast.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (value < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

float KVariant::toFloat(bool* ok) const
{
    setOk(ok, true);
    switch (m_type) {
    case TypeInt32:
        return static_cast<float>(m_Value.i);
    case TypeUInt32:
        // Double holds every uint32 exactly, so rounding happens once, in the step to float:
        // 4294967295 becomes 4294967296.
        return static_cast<float>(static_cast<double>(m_Value.u));
    case TypeFloat:
        return m_Value.f;
    default:
        setOk(ok, false);
        return 0.0f;
    }
}

double KVariant::toDouble(bool* ok) const
{
    setOk(ok, true);
    switch (m_type) {
    case TypeInt32:
        return static_cast<double>(m_Value.i);
    case TypeUInt32:
        return static_cast<double>(m_Value.u);
    case TypeFloat:
        return static_cast<double>(m_Value.f);
    default:
        setOk(ok, false);
        return 0.0;
    }
}

const char* KVariant::getString(bool* ok) const
{
    const bool text = m_type == TypeString;
    setOk(ok, text);
    // The pointer refers to this value's own block and is valid only until the next store, clear
    // or destruction.
    return text ? m_Value.m_pString : nullptr;
}

const uint8_t* KVariant::getBinary(bool* ok) const
{
    const bool block = m_type == TypeBinary && m_Value.m_pBinary != nullptr;
    setOk(ok, block);
    return block ? m_Value.m_pBinary + kLengthWordSize : nullptr;
}

uint32_t KVariant::getSize() const
{
    switch (m_type) {
    case TypeInt32:
    case TypeUInt32:
    case TypeFloat:
        return 4;
    case TypeString:
        // Measured anew on each call, since no text length is stored; "abc" gives 4 with its
        // terminator.
        return m_Value.m_pString == nullptr ? 0 : stringLength(m_Value.m_pString, kMaxStringSize) + 1;
    case TypeBinary:
        return binaryLength();
    default:
        return 0;
    }
}

uint32_t KVariant::getStringSize(bool* ok) const
{
    const bool text = m_type == TypeString;
    setOk(ok, text);
    return text ? getSize() : 0;
}

uint32_t KVariant::getBinarySize(bool* ok) const
{
    const bool block = m_type == TypeBinary;
    setOk(ok, block);
    return block ? getSize() : 0;
}

void KVariant::releaseStorage()
{
    // The tag must be tested first, because numbers share the union with the pointers. Tag and
    // pointer keep their old contents, so each caller must overwrite them or be ending the
    // object's life.
    if (m_type == TypeString)
        KLIB::releaseBlock(m_Value.m_pString);
    else if (m_type == TypeBinary)
        KLIB::releaseBlock(m_Value.m_pBinary);
}

uint32_t KVariant::binaryLength() const
{
    if (m_type != TypeBinary || m_Value.m_pBinary == nullptr)
        return 0;
    const uint8_t* word = m_Value.m_pBinary;
    const uint32_t length = (uint32_t{word[0]} << 24) | (uint32_t{word[1]} << 16) | (uint32_t{word[2]} << 8)
        | uint32_t{word[3]};
    return length >= kFirstInvalidLength ? 0 : length;
}
