/*
 * Carries one parameter's values from a foreign image into the local one, pairing elements by
 * index. merge reads the foreign record, stops without a change when the value classes differ,
 * checks that both images hold the paired elements and bundles its arguments in a Pairing for the
 * helpers. Equal element layouts are copied as raw bits or bytes; others travel through a
 * KVariant, the range check and ElementCodec. Changed elements are reported through
 * ParameterValueAccess::markChanged, and one change is enough to turn the answer into
 * kStatusChanged.
 */
#include "mms/ParameterMerge.h"

#include <cstring>

#include "klib/KVariant.h"
#include "mms/ElementCodec.h"
#include "mms/ImageRecords.h"
#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/NodeAddress.h"
#include "mms/ParameterNode.h"
#include "mms/ParameterValueAccess.h"
#include "mms/ValueImages.h"
#include "mms/ValueRangeCheck.h"

namespace MMS {

namespace {

using Image::ParameterRecord;

// Only borrows merge's arguments, so it must not outlive that call; merge fills it by position, so
// the order of the fields matters.
struct Pairing
{
    const ParameterNode& parameter;
    const ParameterMerge::Foreign& foreign;
    const ParameterRecord& record;
    const ElementPositions& positions;
    const ValueImages& images;
    const uint8_t* protection;
    uint32_t count;  // elements present on both sides

    // Byte offset of local element 0, added in 64 bits so that the sum cannot wrap at 32.
    uint64_t localStart() const { return uint64_t{positions.value} + parameter.valueArea().base; }
};

bool bitAt(const uint8_t* bytes, uint64_t bit)
{
    return (bytes[bit / 8] & (1u << (bit % 8))) != 0;
}

bool anyProtected(const uint8_t* protection, uint64_t start, uint64_t size)
{
    if (protection == nullptr)
        return false;
    for (uint64_t i = 0; i < size; ++i) {
        if (protection[start + i] != 0)
            return true;
    }
    return false;
}

int32_t mergeBits(const Pairing& pair, IDirtyFlagHolder* recorder, uint8_t writerTag)
{
    int32_t result = kResultOk;
    // Bit index from the start of the data image: with localStart() 4 and bitBase 3, element 6 is
    // bit 41, so byte 5 with mask 0x02. The protection image is tested at the same bit.
    const uint64_t localBit = pair.localStart() * 8 + pair.parameter.bitBase();
    for (uint32_t i = 0; i < pair.count; ++i) {
        const bool incoming = bitAt(pair.foreign.values, uint64_t{pair.foreign.bitBase} + i);
        const uint64_t bit = localBit + i;
        uint8_t& byte = pair.images.data[bit / 8];
        const auto mask = static_cast<uint8_t>(1u << (bit % 8));
        // Equal bits are skipped first, so an element that already holds the incoming value is not
        // marked as changed.
        if (((byte & mask) != 0) == incoming)
            continue;
        if (pair.protection != nullptr && (pair.protection[bit / 8] & mask) != 0)
            continue;
        byte = static_cast<uint8_t>(incoming ? (byte | mask) : (byte & ~mask));
        ParameterValueAccess::markChanged(pair.parameter, i, pair.positions, pair.images, recorder, writerTag);
        result = kStatusChanged;
    }
    return result;
}

int32_t mergeBytes(const Pairing& pair, IDirtyFlagHolder* recorder, uint8_t writerTag)
{
    int32_t result = kResultOk;
    const uint32_t size = pair.parameter.elementSize();
    for (uint32_t i = 0; i < pair.count; ++i) {
        const uint64_t local = pair.localStart() + uint64_t{i} * size;
        const uint8_t* incoming = pair.foreign.values + uint64_t{i} * size;
        for (uint32_t b = 0; b < size; ++b) {
            if (pair.images.data[local + b] == incoming[b] ||
                (pair.protection != nullptr && pair.protection[local + b] != 0))
                continue;
            std::memcpy(pair.images.data + local + b, incoming + b, size - b);
            ParameterValueAccess::markChanged(pair.parameter, i, pair.positions, pair.images, recorder, writerTag);
            result = kStatusChanged;
            // The copy above took the rest of the element, so leaving the byte loop here marks
            // each element at most once.
            break;
        }
    }
    return result;
}

// A foreign element of another size as a value of the local signedness; false when the
// parameter takes no value of that size.
bool readResized(const Pairing& pair, uint32_t index, KVariant* value)
{
    const uint32_t size = pair.record.elementSize;
    const uint8_t* at = pair.foreign.values + uint64_t{index} * size;
    switch (pair.parameter.form()) {
    case ValueForm::Signed:
    case ValueForm::Unsigned: {
        const bool isSigned = pair.parameter.form() == ValueForm::Signed;
        if (size == 0 && !isSigned) {
            value->setUInt32(bitAt(pair.foreign.values, uint64_t{pair.foreign.bitBase} + index) ? 1 : 0);
            return true;
        }
        // The foreign size and the local signedness together choose how a value is widened: the
        // byte 0xFE becomes -2 for a signed parameter and 254 for an unsigned one.
        if (size == 1) {
            isSigned ? value->setInt32(static_cast<int8_t>(at[0])) : value->setUInt32(at[0]);
            return true;
        }
        if (size == 2) {
            uint16_t word;
            std::memcpy(&word, at, sizeof(word));
            isSigned ? value->setInt32(static_cast<int16_t>(word)) : value->setUInt32(word);
            return true;
        }
        if (size == 4) {
            uint32_t word;
            std::memcpy(&word, at, sizeof(word));
            isSigned ? value->setInt32(static_cast<int32_t>(word)) : value->setUInt32(word);
            return true;
        }
        return false;
    }
    case ValueForm::Text: {
        const uint32_t shorter = size < pair.parameter.elementSize() ? size : pair.parameter.elementSize();
        // One byte of the smaller size is left out of the text: foreign 10 and local 6 give at
        // most 5 characters. The zero test keeps a size of 0 from wrapping.
        const uint32_t length = shorter == 0 ? 0 : shorter - 1;
        return !isFailure(value->setString(reinterpret_cast<const char*>(at), mmsTextLength(reinterpret_cast<const char*>(at), length)));
    }
    default:
        return false;  // float values of another size are not taken over
    }
}

int32_t mergeResized(const Pairing& pair, IDirtyFlagHolder* recorder, uint8_t writerTag)
{
    int32_t result = kResultOk;
    for (uint32_t i = 0; i < pair.count; ++i) {
        // A single marked byte skips the whole element; a bit parameter is looked up at its own
        // bit instead.
        const bool isProtected =
            pair.parameter.isBit()
                ? (pair.protection != nullptr &&
                   bitAt(pair.protection, pair.localStart() * 8 + pair.parameter.bitBase() + i))
                : anyProtected(pair.protection, pair.localStart() + uint64_t{i} * pair.parameter.elementSize(),
                               pair.parameter.elementSize());
        KVariant value;
        if (isProtected || !readResized(pair, i, &value))
            continue;
        bool onBound = false;
        // A value that fails the check leaves its element as it is, and the merge goes on with the
        // next one.
        if (isFailure(ValueRangeCheck::checkRange(pair.parameter, &value, 0, &onBound)))
            continue;
        const int32_t written = ElementCodec::write(pair.parameter, pair.images, pair.positions.value, i, value);
        if (written == kStatusChanged) {
            ParameterValueAccess::markChanged(pair.parameter, i, pair.positions, pair.images, recorder, writerTag);
            result = kStatusChanged;
        }
    }
    return result;
}

// Foreign bytes the paired elements read.
uint64_t foreignExtent(const ParameterRecord& record, uint8_t bitBase, uint32_t count)
{
    // Rounds up to whole bytes: bitBase 6 with 11 elements reaches 17 bits, so 3 bytes.
    if (record.elementSize == 0)
        return (uint64_t{bitBase} + count + 7) / 8;
    return uint64_t{record.elementSize} * count;
}

} // namespace

int32_t ParameterMerge::merge(const ParameterNode& parameter, const Foreign& foreign, const ElementPositions& positions,
                              const ValueImages& images, const uint8_t* protection, IDirtyFlagHolder* recorder,
                              uint8_t writerTag)
{
    ParameterRecord record;
    const int32_t read = Image::readParameterRecord(foreign.record, Image::kParameterRecordSize, false, &record);
    if (isFailure(read))
        return read;
    if (!Image::valueClassMatches(record, parameter.type()))
        return kResultOk;
    // Elements beyond the shorter array are left out: 10 foreign and 4 local elements give 4
    // pairs, and surplus local ones keep their values.
    const uint32_t count = record.arraySize < parameter.arraySize() ? record.arraySize : parameter.arraySize();
    if (count == 0)
        return kResultOk;
    // count is not 0 here, so count - 1 names the last paired element and cannot wrap.
    if (foreign.values == nullptr || foreign.bitBase > 7 ||
        foreignExtent(record, foreign.bitBase, count) > foreign.available ||
        !ElementCodec::isInside(parameter, images, positions.value, count - 1))
        return kResultBadArgument;
    const Pairing pair{parameter, foreign, record, positions, images, protection, count};
    if (record.elementSize != parameter.elementSize() || record.isBit() != parameter.isBit())
        return mergeResized(pair, recorder, writerTag);
    return parameter.isBit() ? mergeBits(pair, recorder, writerTag) : mergeBytes(pair, recorder, writerTag);
}

} // namespace MMS
