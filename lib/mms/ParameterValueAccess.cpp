/*
 * Reads and writes the elements of a parameter in the value images, given the positions of the
 * collection element around it. Reads go through decode, which replaces an out-of-range stored
 * value; the status byte and the change bit are then found through the element's slot. Writes from
 * setValue and setValues meet in setElement, which picks the integer or the KVariant store and
 * runs either through the same sequence in storeThrough. setDefaults writes through ElementCodec
 * directly and so passes by range check, write filter and notifier.
 */
#include "mms/ParameterValueAccess.h"

#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/ElementCodec.h"
#include "mms/IDirtyFlagHolder.h"
#include "mms/ISetChecker.h"
#include "mms/IntegerElementWrite.h"
#include "mms/MmsBits.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/ParameterAttributeCheck.h"
#include "mms/ParameterNode.h"
#include "mms/SetOrderNotifyWrapper.h"
#include "mms/ValueImages.h"
#include "mms/ValueRangeCheck.h"
#include "mms/WriteContext.h"

namespace MMS {

namespace {

// An element without a status byte, because there is no status image or its slot lies past the
// end, reads as status 0.
uint8_t statusOf(const ValueImages& images, uint32_t slot)
{
    return images.status != nullptr && slot < images.statusSize ? images.status[slot] : 0;
}

// Passes on what mmsBitSet reports for the clearing, which becomes part of the read's result; with
// no map, or a slot past its end, nothing is cleared and that counts as success.
int32_t clearChange(const ChangeMap* map, uint32_t slot)
{
    // The map size counts bytes of eight slots: with size 2, slot 15 gives 15 / 8 = 1 and passes,
    // while slot 16 gives 2 and is left out.
    if (map == nullptr || map->bits == nullptr || slot / 8 >= map->size)
        return kResultOk;
    return mmsBitSet(map->bits, slot, false);
}

// The store of a value of any kind, through KVariant: the counterpart of IntegerElementWrite.
class GeneralElementWrite
{
public:
    // The parameter and the images are held by reference and must outlive this object; the value
    // is copied, so an adjustment never reaches the caller's KVariant.
    GeneralElementWrite(const ParameterNode& parameter, const ValueImages& images, uint32_t valuePosition,
                        uint32_t index, const KVariant& value)
        : m_parameter(parameter), m_images(images), m_valuePosition(valuePosition), m_index(index), m_checked(value)
    {
    }

    // Hands over m_checked by pointer so that an adjusted value replaces it; store writes
    // m_checked and therefore has to come after check.
    int32_t check(uint8_t rangeMode) { return ValueRangeCheck::check(m_parameter, &m_checked, rangeMode); }
    // Has to run before store, because it decodes from the same images that store writes to. A
    // failed decode is dropped here and does not stop the write.
    void readPrevious(KVariant* out) const
    {
        ParameterValueAccess::decode(m_parameter, m_images, m_valuePosition, m_index, out);
    }
    int32_t store(KeptElement* kept) const
    {
        const int32_t written = ElementCodec::write(m_parameter, m_images, m_valuePosition, m_index, m_checked);
        // The element is kept after a write that succeeded, whether or not the write changed
        // anything.
        if (!isFailure(written) && kept != nullptr)
            ElementCodec::keep(m_parameter, m_images, m_valuePosition, m_index, m_checked, kept);
        return written;
    }

private:
    const ParameterNode& m_parameter;
    const ValueImages& m_images;
    uint32_t m_valuePosition;
    uint32_t m_index;
    KVariant m_checked;
};

// Range check, previous value, write filter, store; a change is recorded, notified and tagged.
template <class ElementWrite>
int32_t storeThrough(ElementWrite& write, const ParameterNode& parameter, uint32_t index,
                     const ElementPositions& positions, const ValueImages& images, const WriteContext& context,
                     KVariant* previous, KeptElement* kept)
{
    // A successful check may carry the adjusted bit, which is ORed with the store's answer below:
    // 0x200 from the check and 0x100 from the store give 0x300.
    int32_t result = write.check(context.rangeMode);
    if (isFailure(result))
        return result;
    if (previous != nullptr)
        write.readPrevious(previous);
    const uint32_t slot = ParameterValueAccess::slotOf(parameter, positions, index);
    // The filter decides by the status byte the element has now, before markChanged overwrites it
    // with the new tag. A refused write is no failure: the caller gets the result of the check,
    // and previous has already been filled.
    if (context.writeFilter != nullptr && context.writeFilter->check(statusOf(images, slot), context.writerTag) != 0)
        return result;
    const int32_t written = write.store(kept);
    if (isFailure(written))
        return written;
    result |= written;
    // When the store reports no change, the element keeps its old status tag and neither recorder
    // nor notifier hears of it.
    if ((written & kStatusChanged) != 0) {
        ParameterValueAccess::markChanged(parameter, index, positions, images, context.recorder, context.writerTag);
        if (context.notifier != nullptr)
            context.notifier->notify(positions.elementNumber + parameter.elementNumberArea().base + index);
    }
    return result;
}

// The element index of an address that ends at this parameter.
int32_t addressedIndex(const ParameterNode& parameter, const NodeAddress& address, uint32_t level, uint32_t* index)
{
    // The depth has to match exactly: a parameter at level 2 needs an address of depth 3, and its
    // index is then indexes[2].
    if (address.depth != level + 1 || address.indexes == nullptr)
        return kResultNoPath;
    *index = address.indexes[level];
    // The index is written out even when it is out of range, so the caller has to look at the
    // result before using it.
    return *index < parameter.arraySize() ? kResultOk : kResultBadArgument;
}

} // namespace

// The elements of a parameter take consecutive slots: with slot position 40, area base 3 and index
// 2 the answer is 45. The index is not compared with the array size here.
uint32_t ParameterValueAccess::slotOf(const ParameterNode& parameter, const ElementPositions& positions,
                                      uint32_t index)
{
    return positions.slot + parameter.slotArea().base + index;
}

int32_t ParameterValueAccess::checkValue(const ParameterNode& parameter, const NodeAddress& address, uint32_t level,
                                         KVariant* value, uint8_t rangeMode)
{
    // Only the depth of the address is looked at; an index past the end of the array does not fail
    // this check.
    if (address.depth != level + 1)
        return kResultNoPath;
    if (value == nullptr)
        return kResultBadArgument;
    // The range check works on the caller's value in place, so the copy is put back afterwards,
    // after a failure too.
    const KVariant copy(*value);
    const int32_t result = ValueRangeCheck::check(parameter, value, rangeMode);
    *value = copy;
    return result;
}

int32_t ParameterValueAccess::decode(const ParameterNode& parameter, const ValueImages& images,
                                     uint32_t valuePosition, uint32_t index, KVariant* out)
{
    const int32_t result = ElementCodec::read(parameter, images, valuePosition, index, out);
    if (isFailure(result))
        return result;
    bool onBound = false;
    // Any answer but kStatusAdjusted, a failure of the range check included, leaves the value as
    // it was read and counts as success.
    if (ValueRangeCheck::checkRange(parameter, out, 0, &onBound) != kStatusAdjusted)
        return kResultOk;
    // A stored value outside the range is never handed out: the default, else the nominal, else
    // the clamped value stands in for it.
    if (parameter.getDefault(out, images.strings) != kResultOk)
        parameter.getNominal(out, images.strings);
    // The substitution is not reported: the caller gets kResultOk both for a stored value and for
    // its replacement.
    return kResultOk;
}

int32_t ParameterValueAccess::getValue(const ParameterNode& parameter, const NodeAddress& address, uint32_t level,
                                       const ElementPositions& positions, const ValueImages& images, KVariant* out,
                                       uint8_t* statusOut, const ChangeMap* clearMap)
{
    uint32_t index = 0;
    const int32_t addressed = addressedIndex(parameter, address, level, &index);
    if (isFailure(addressed))
        return addressed;
    const int32_t result = decode(parameter, images, positions.value, index, out);
    if (isFailure(result))
        return result;
    const uint32_t slot = slotOf(parameter, positions, index);
    if (statusOut != nullptr)
        *statusOut = statusOf(images, slot);
    // The bit is cleared last, after the value and status have been handed out; an element whose
    // decode failed returned earlier and keeps its change bit.
    return clearChange(clearMap, slot);
}

int32_t ParameterValueAccess::getValues(const ParameterNode& parameter, uint32_t first, uint32_t last,
                                        const ElementPositions& positions, const ValueImages& images,
                                        KVariantArray* values, uint32_t* position, uint8_t* statusOut,
                                        const ChangeMap* clearMap)
{
    if (values == nullptr || position == nullptr)
        return kResultBadArgument;
    int32_t result = kResultOk;
    // The counter has 64 bits because last may be 4294967295, where a 32-bit index would wrap to 0
    // and the loop would not end.
    for (uint64_t index = first; index <= last; ++index) {
        // An index past the array keeps this 0 and still takes a place in values, so the places
        // stay in step with the requested range.
        KVariant value(int32_t{0});
        uint8_t status = 0;
        if (index < parameter.arraySize()) {
            const auto element = static_cast<uint32_t>(index);
            // Unlike in getValue, a failed decode does not end the read: the element reads as 0,
            // but its status is still given and its change bit cleared.
            if (isFailure(decode(parameter, images, positions.value, element, &value)))
                value.setInt32(0);
            const uint32_t slot = slotOf(parameter, positions, element);
            status = statusOf(images, slot);
            result |= clearChange(clearMap, slot);
        }
        const int32_t stored = values->setAt(*position, value);
        if (isFailure(stored))
            return stored;
        // statusOut shares the running position with values and comes without a size, so the
        // caller has to provide a byte for each requested index, starting from position 0.
        if (statusOut != nullptr)
            statusOut[*position] = status;
        ++*position;
    }
    return result;
}

void ParameterValueAccess::markChanged(const ParameterNode& parameter, uint32_t index,
                                       const ElementPositions& positions, const ValueImages& images,
                                       IDirtyFlagHolder* recorder, uint8_t writerTag)
{
    const uint32_t slot = slotOf(parameter, positions, index);
    if (recorder != nullptr)
        recorder->setDirtyFlag(slot);
    // A slot past the end of the status image is still recorded above but gets no tag.
    if (images.status != nullptr && slot < images.statusSize)
        images.status[slot] = writerTag;
}

int32_t ParameterValueAccess::setElement(const ParameterNode& parameter, uint32_t index,
                                         const ElementPositions& positions, const ValueImages& images,
                                         const KVariant& value, const WriteContext& context, KVariant* previous,
                                         KeptElement* kept)
{
    IntegerElementWrite integer;
    // take decides whether the integer path applies; if it declines, the KVariant path does the
    // work. Both classes must offer check, readPrevious and store with matching meaning, because
    // storeThrough is compiled against either.
    if (integer.take(parameter, images, positions.value, index, value))
        return storeThrough(integer, parameter, index, positions, images, context, previous, kept);
    GeneralElementWrite general(parameter, images, positions.value, index, value);
    return storeThrough(general, parameter, index, positions, images, context, previous, kept);
}

int32_t ParameterValueAccess::setValue(const ParameterNode& parameter, const NodeAddress& address, uint32_t level,
                                       const ElementPositions& positions, const ValueImages& images,
                                       const KVariant& value, const WriteContext& context, KVariant* previous,
                                       KeptElement* kept)
{
    uint32_t index = 0;
    const int32_t addressed = addressedIndex(parameter, address, level, &index);
    if (isFailure(addressed))
        return addressed;
    return setElement(parameter, index, positions, images, value, context, previous, kept);
}

int32_t ParameterValueAccess::setValues(const ParameterNode& parameter, uint32_t first, uint32_t last,
                                        const ElementPositions& positions, const ValueImages& images,
                                        const KVariantArray& values, uint32_t* counter, bool fillFromFirst,
                                        const WriteContext& context, KVariantArray* previous)
{
    if (counter == nullptr)
        return kResultBadArgument;
    int32_t result = kResultOk;
    for (uint64_t index = first; index <= last; ++index) {
        // For a range of 2 to 6 over an array of 4, indexes 2 and 3 take two values; index 4 then
        // adds 6 - 4 + 1 = 3, so the counter has moved by 5, the full length of the range.
        if (index >= parameter.arraySize()) {
            // Every further element fails alone; each still takes its value.
            *counter += static_cast<uint32_t>(last - index + 1);
            break;
        }
        // The counter moves before the value is fetched, and with fillFromFirst as well, so a
        // failing element does not shift the values of those after it.
        const uint32_t taken = (*counter)++;
        KVariant value;
        if (isFailure(values.getAt(&value, fillFromFirst ? 0 : taken)))
            continue;
        KVariant before;
        const int32_t stored = setElement(parameter, static_cast<uint32_t>(index), positions, images, value, context,
                                            previous != nullptr ? &before : nullptr, nullptr);
        if (isFailure(stored))
            continue;
        // The previous value goes to the place its new value came from in the walk's order; places
        // of failed elements are not written. An element refused by the write filter did not fail
        // and does get its entry.
        if (previous != nullptr)
            previous->setAt(taken, before);
        result |= stored;
    }
    // Failures leave no trace in the result: if no element could be stored, the answer is still
    // kResultOk.
    return result;
}

int32_t ParameterValueAccess::setDefaults(const ParameterNode& parameter, const ElementPositions& positions,
                                          const ValueImages& images, IDirtyFlagHolder* recorder, uint8_t writerTag)
{
    if (!parameter.hasAttribute(ParameterAttributeCheck::kDefault))
        return kResultAbsent;
    if (parameter.isText() && parameter.textMaximum() == 0)
        return kResultAbsent;
    if (parameter.isText() && images.strings == nullptr)
        return kResultInternal;
    KVariant value;
    // The default is fetched once and written to all elements; a text default needs the string
    // pool, which is why that was checked first.
    const int32_t fetched = parameter.getDefault(&value, images.strings);
    if (isFailure(fetched))
        return fetched;
    int32_t result = kResultOk;
    for (uint32_t index = 0; index < parameter.arraySize(); ++index) {
        const int32_t written = ElementCodec::write(parameter, images, positions.value, index, value);
        // The first failure ends the run, and the elements written before it keep their defaults
        // and their marks.
        if (isFailure(written))
            return written;
        if ((written & kStatusChanged) != 0) {
            markChanged(parameter, index, positions, images, recorder, writerTag);
            result |= kStatusChanged;
        }
    }
    return result;
}

} // namespace MMS
