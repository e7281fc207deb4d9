/*
 * Puts the values of a whole collection tree back to their defaults. A recursive walk writes the
 * parameters of element 0 of a collection, descends into its child collections, and only then
 * copies the finished element onto the others. A structural failure ends the walk at once, while a
 * parameter that cannot take its default only raises a flag that is merged into the final result.
 */
#include "mms/DefaultsWalk.h"

#include <cstring>

#include "mms/CollectionNode.h"
#include "mms/ElementFastCopy.h"
#include "mms/IDirtyFlagHolder.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/ParameterNode.h"
#include "mms/ParameterValueAccess.h"
#include "mms/ValueImages.h"

namespace MMS {

namespace {

    struct Reset {
        const ValueImages& images;
        IDirtyFlagHolder* recorder;
        uint8_t writerTag;
        bool soft = false;

        // Element 0 of the collection, then the copies; answers 0x100 when anything changed.
        int32_t collection(const CollectionNode& node, const ElementPositions& enclosing)
        {
            // The enclosing positions stay untouched, because copy() starts from them again for
            // each further element.
            ElementPositions first = enclosing;
            int32_t result = node.enterElement(0, &first);
            if (isFailure(result))
                return result;
            int32_t changed = kResultOk;
            for (uint32_t p = 0; p < node.parameterCount(); ++p) {
                const ParameterNode* parameter = node.parameterAt(p);
                if (parameter == nullptr)
                    return kResultInternal;
                result = ParameterValueAccess::setDefaults(*parameter, first, images, recorder, writerTag);
                if (isFailure(result))
                    soft = true;
                else
                    changed |= result & kStatusChanged;
            }
            for (uint32_t c = 0; c < node.collectionCount(); ++c) {
                const CollectionNode* child = node.collectionAt(c);
                if (child == nullptr)
                    return kResultInternal;
                result = collection(*child, first);
                if (isFailure(result))
                    return result;
                changed |= result;
            }
            // Element 0 is flagged here once its own parameters and all nested collections have
            // reported; the copies go through copy() with the same recorder.
            if (changed != 0 && recorder != nullptr)
                recorder->setDirtyFlag(first.slot);
            // This loop must come after the child collections: a copy takes the whole stride of
            // element 0, nested values included, so an earlier copy would spread values not yet
            // reset.
            for (uint32_t e = 1; e < node.arraySize(); ++e) {
                result = copy(node, enclosing, first, e);
                if (isFailure(result))
                    return result;
                changed |= result;
            }
            return changed;
        }

        int32_t copy(const CollectionNode& node, const ElementPositions& enclosing, const ElementPositions& first,
            uint32_t element)
        {
            ElementPositions target = enclosing;
            const int32_t result = node.enterElement(element, &target);
            if (isFailure(result))
                return result;
            const uint32_t stride = node.area(CollectionNode::kValueArea).stride;
            // The sum is made in 64 bits, since a 32-bit one could wrap around and pass the check:
            // 0xFFFFFFF0 + 0x20 would become 0x10.
            if (uint64_t { target.value } + stride > images.dataSize)
                return kResultBadArgument;
            if (recorder != nullptr && images.status != nullptr) {
                const ElementFastCopy::Source source { images.data, images.dataSize };
                const ElementFastCopy::Target into { &images, nullptr, recorder, writerTag };
                return ElementFastCopy::copyElement(node, source, first.value, target, into, true);
            }
            std::memmove(images.data + target.value, images.data + first.value, stride);
            return kResultOk;
        }
    };

} // namespace

int32_t DefaultsWalk::reset(
    const CollectionNode& root, const ValueImages& images, IDirtyFlagHolder* recorder, uint8_t writerTag)
{
    if (images.data == nullptr)
        return kResultBadArgument;
    Reset walk { images, recorder, writerTag };
    const int32_t result = walk.collection(root, ElementPositions { 0, 0, 0, 0 });
    if (isFailure(result))
        return result;
    // The OR keeps the change bit beside the soft failure: 0x80000005 with 0x100 gives 0x80000105.
    return walk.soft ? (kResultAbsent | result) : result;
}

} // namespace MMS
