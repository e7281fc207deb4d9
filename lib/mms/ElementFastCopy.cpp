/*
 * Copies one collection element from a foreign value image into the local one by comparing raw
 * bytes, without going through KVariant. Each parameter is checked against both images, then
 * copied element by element where it differs and isn't protected. Nested collections are handled
 * by recursion, and the change status travels upwards, so a change deep inside also flags the
 * enclosing elements.
 */
#include "mms/ElementFastCopy.h"

#include <cstring>

#include "mms/CollectionNode.h"
#include "mms/IDirtyFlagHolder.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/ParameterNode.h"
#include "mms/ParameterValueAccess.h"
#include "mms/ValueImages.h"

namespace MMS {

namespace {

    bool inside(uint64_t offset, uint64_t size, uint32_t limit)
    {
        return offset + size <= limit;
    }

    // One non-zero protection byte protects the whole element, so a number or text is never copied
    // in part. The protection map uses the same offsets as the data image.
    bool anyProtected(const uint8_t* protection, uint64_t start, uint32_t size)
    {
        if (protection == nullptr)
            return false;
        for (uint32_t i = 0; i < size; ++i) {
            if (protection[start + i] != 0)
                return true;
        }
        return false;
    }

    int32_t copyParameter(const ParameterNode& parameter, const ElementFastCopy::Source& source, uint64_t sourceOffset,
        const ElementPositions& target, const ElementFastCopy::Target& into)
    {
        const ValueImages& images = *into.images;
        // Both images use the same layout inside the element; only the element's start differs
        // between them.
        const uint64_t localStart = uint64_t { target.value } + parameter.valueArea().base;
        const uint64_t foreignStart = sourceOffset + parameter.valueArea().base;
        int32_t result = kResultOk;
        if (parameter.isBit()) {
            const uint64_t bits = uint64_t { parameter.bitBase() } + parameter.arraySize();
            // The bits are rounded up to whole bytes, counted from the area base: bitBase 3 and 6
            // elements need 9 bits, so 2 bytes. Checking the full range here lets the loop run
            // without further checks.
            if (!inside(foreignStart, (bits + 7) / 8, source.size)
                || !inside(localStart, (bits + 7) / 8, images.dataSize))
                return kResultBadArgument;
            for (uint32_t i = 0; i < parameter.arraySize(); ++i) {
                const uint64_t bit = uint64_t { parameter.bitBase() } + i;
                const auto mask = static_cast<uint8_t>(1u << (bit % 8));
                const bool incoming = (source.data[foreignStart + bit / 8] & mask) != 0;
                uint8_t& byte = images.data[localStart + bit / 8];
                if (((byte & mask) != 0) == incoming)
                    continue;
                // For bits, the protection map is read with the same mask as the data, so a
                // protected bit doesn't hold back its neighbours.
                if (into.protection != nullptr && (into.protection[localStart + bit / 8] & mask) != 0)
                    continue;
                byte = static_cast<uint8_t>(incoming ? (byte | mask) : (byte & ~mask));
                // Called only after the new bit is in the image, and only for elements that really
                // changed.
                ParameterValueAccess::markChanged(parameter, i, target, images, into.recorder, into.writerTag);
                result = kStatusChanged;
            }
            return result;
        }
        const uint32_t size = parameter.elementSize();
        const uint64_t total = uint64_t { size } * parameter.arraySize();
        if (!inside(foreignStart, total, source.size) || !inside(localStart, total, images.dataSize))
            return kResultBadArgument;
        for (uint32_t i = 0; i < parameter.arraySize(); ++i) {
            const uint64_t local = localStart + uint64_t { i } * size;
            const uint8_t* incoming = source.data + foreignStart + uint64_t { i } * size;
            // A protected element that differs is passed over silently: it isn't an error, and it
            // doesn't count as a change.
            if (std::memcmp(images.data + local, incoming, size) == 0 || anyProtected(into.protection, local, size))
                continue;
            std::memcpy(images.data + local, incoming, size);
            ParameterValueAccess::markChanged(parameter, i, target, images, into.recorder, into.writerTag);
            result = kStatusChanged;
        }
        return result;
    }

} // namespace

int32_t ElementFastCopy::copyElement(const CollectionNode& collection, const Source& source, uint64_t sourceOffset,
    const ElementPositions& target, const Target& into, bool withChildren)
{
    if (into.images == nullptr || into.images->data == nullptr || source.data == nullptr)
        return kResultBadArgument;
    const uint32_t stride = collection.area(CollectionNode::kValueArea).stride;
    if (withChildren) {
        // The stride covers the whole element, so equal bytes end the work here without visiting
        // parameters or children. Without children this step is left out, and copyParameter checks
        // each range by itself.
        if (!inside(sourceOffset, stride, source.size) || !inside(target.value, stride, into.images->dataSize))
            return kResultBadArgument;
        if (std::memcmp(into.images->data + target.value, source.data + sourceOffset, stride) == 0)
            return kResultOk;
    }
    int32_t changed = kResultOk;
    for (uint32_t p = 0; p < collection.parameterCount(); ++p) {
        const ParameterNode* parameter = collection.parameterAt(p);
        if (parameter == nullptr)
            return kResultInternal;
        const int32_t result = copyParameter(*parameter, source, sourceOffset, target, into);
        if (isFailure(result))
            return result;
        // Failures have already returned, so only 0 and the changed status are combined, and one
        // change is enough to keep the status set.
        changed |= result;
    }
    for (uint32_t c = 0; withChildren && c < collection.collectionCount(); ++c) {
        const CollectionNode* child = collection.collectionAt(c);
        if (child == nullptr)
            return kResultInternal;
        const AreaDescriptor& values = child->area(CollectionNode::kValueArea);
        for (uint32_t e = 0; e < child->arraySize(); ++e) {
            // Each child element starts from a fresh copy of the parent's positions, because
            // enterElement updates them in place.
            ElementPositions at = target;
            int32_t result = child->enterElement(e, &at);
            if (isFailure(result))
                return result;
            // The source has no positions of its own; its offset is moved by the child's element
            // offset, in step with the local side.
            result = copyElement(*child, source, sourceOffset + values.at(e), at, into, true);
            if (isFailure(result))
                return result;
            changed |= result;
        }
    }
    // Children have flagged their own slots during the recursion, so their flags come before the
    // parent's.
    if ((changed & kStatusChanged) != 0 && into.recorder != nullptr)
        into.recorder->setDirtyFlag(target.slot);
    return changed;
}

} // namespace MMS
