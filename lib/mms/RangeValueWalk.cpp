/*
 * Carries range reads and writes from a starting collection element down to a parameter, visiting
 * the combinations of collection indexes that the address names. RangeTraversal does the descent,
 * in which element and children call each other level by level, while SetVisitor and GetVisitor
 * decide what happens at the parameter and on the way back up. Results are ORed upwards, so done
 * can tell whether something changed below and update the summary of its element. The visitor's
 * running position lasts for the whole walk, so values lie in depth-first order with the last
 * level's index moving fastest.
 */
#include "mms/RangeValueWalk.h"

#include <algorithm>

#include "mms/CollectionNode.h"
#include "mms/IDirtyFlagHolder.h"
#include "mms/MmsBits.h"
#include "mms/MmsResult.h"
#include "mms/ParameterNode.h"
#include "mms/ParameterValueAccess.h"
#include "mms/SummaryBits.h"
#include "mms/TreeChild.h"
#include "mms/ValueImages.h"
#include "mms/WriteSetup.h"

namespace MMS {

namespace {

    // With the cap at 2^62, the sum of two capped values is at most 2^63 and still fits in 64
    // bits, which lets children add first and cap afterwards.
    constexpr uint64_t kSaturated = uint64_t { 1 } << 62;

    uint64_t saturatingMultiply(uint64_t a, uint64_t b)
    {
        // Dividing beforehand finds the overflow without causing it: for a = 2^32 and b = 2^31 the
        // quotient is 2^30, b is larger, and the cap is returned. The test for 0 comes first to
        // keep the division valid.
        return a != 0 && b > kSaturated / a ? kSaturated : a * b;
    }

    // Walks every collection element of the ranges down to the parameter. Visitor:
    //   plugin(slot)                                  a collection on the path
    //   parameter(node, first, last, positions)       the parameter's run in one element
    //   done(collection, positions, result)           after an element, with what happened below
    template <typename Visitor> class RangeTraversal {
    public:
        // The skipped count is added to and not reset here or in set and get, so the caller has to
        // give it a starting value.
        RangeTraversal(const RangeAddress& address, Visitor& visitor, uint64_t* skipped)
            : m_address(address)
            , m_visitor(visitor)
            , m_skipped(skipped)
        {
        }

        // positions comes by value as that of the enclosing element, and enterElement turns this
        // copy into the element's own; siblings thus all start from the same enclosing positions.
        int32_t element(
            const CollectionNode& collection, uint32_t step, ElementPositions positions, uint32_t slot, uint32_t index)
        {
            // The slot belongs to the collection, so the same one is reported for each of its
            // elements, and before the index is checked.
            m_visitor.plugin(slot);
            int32_t result = collection.enterElement(index, &positions);
            if (isFailure(result))
                return result;
            // step counts the ids already used; running out of them here means the address ends at
            // a collection instead of a parameter.
            if (step >= m_address.depth)
                return kResultNoPath;
            TreeChild child;
            result = collection.childById(m_address.ids[step], &child);
            if (isFailure(result))
                return result;
            if (child.isParameter()) {
                if (step + 1 != m_address.depth)
                    return kResultNoPath;
                result = m_visitor.parameter(
                    *child.parameter, m_address.firstIndexes[step], m_address.lastIndexes[step], positions);
            } else {
                // Plug-in bases are relative to the parent collection: slot 5 and a child base of
                // 2 give slot 7.
                result = children(*child.collection, step + 1, positions,
                    slot + child.collection->area(CollectionNode::kPluginArea).base, m_address.firstIndexes[step],
                    m_address.lastIndexes[step]);
            }
            if (isFailure(result))
                return result;
            // Runs after the levels below have finished, so inner summaries are settled before
            // outer ones. A failure returns earlier and leaves done out on the whole way up.
            m_visitor.done(collection, positions, result);
            return result;
        }

    private:
        int32_t children(const CollectionNode& child, uint32_t step, const ElementPositions& positions, uint32_t slot,
            uint32_t first, uint32_t last)
        {
            int32_t combined = kResultOk;
            for (uint64_t index = first; index <= last; ++index) {
                if (index >= child.arraySize()) {
                    // Example: a range of 2 to 9 over 4 elements stops at index 4 with 6 elements
                    // left; if the deeper levels span 3, then 6 x 3 = 18 is added. The visitor's
                    // position does not move for these.
                    const uint64_t rest = saturatingMultiply(last - index + 1, RangeValueWalk::span(m_address, step));
                    *m_skipped = std::min(kSaturated, *m_skipped + rest);
                    break;
                }
                const int32_t result = element(child, step, positions, slot, static_cast<uint32_t>(index));
                // The first failure ends the whole walk; elements handled before it are not
                // undone.
                if (isFailure(result))
                    return result;
                combined |= result;
            }
            return combined;
        }

        const RangeAddress& m_address;
        Visitor& m_visitor;
        uint64_t* m_skipped;
    };

    struct SetVisitor {
        const KVariantArray& values;
        bool fillFromFirst;
        const WriteSetup& setup;
        KVariantArray* previous;
        // Carries on from one parameter run to the next: after a first run of 3 elements, the
        // second takes its values from place 3 on.
        uint32_t counter;
        bool pluginSeen;

        void plugin(uint32_t slot) { pluginSeen = pluginSeen || setup.plugins.at(slot) != nullptr; }
        int32_t parameter(const ParameterNode& node, uint32_t first, uint32_t last, const ElementPositions& positions)
        {
            return ParameterValueAccess::setValues(
                node, first, last, positions, *setup.images, values, &counter, fillFromFirst, setup.write, previous);
        }
        void done(const CollectionNode&, const ElementPositions& positions, int32_t result)
        {
            // Marks the slot of the collection element itself, in addition to the slots of the
            // changed parameter elements, which setValues has already recorded.
            if ((result & kStatusChanged) != 0 && setup.write.recorder != nullptr)
                setup.write.recorder->setDirtyFlag(positions.slot);
        }
    };

    struct GetVisitor {
        const ValueImages& images;
        KVariantArray* values;
        uint8_t* statusOut;
        const ChangeMap* clearMap;
        uint32_t position;

        void plugin(uint32_t) { }
        int32_t parameter(const ParameterNode& node, uint32_t first, uint32_t last, const ElementPositions& positions)
        {
            return ParameterValueAccess::getValues(
                node, first, last, positions, images, values, &position, statusOut, clearMap);
        }
        void done(const CollectionNode& collection, const ElementPositions& positions, int32_t result)
        {
            // In a read the changed bit means that a set change bit was cleared below; without it
            // this element's summary cannot have become outdated through this walk.
            if ((result & kStatusChanged) == 0 || clearMap == nullptr)
                return;
            const uint32_t slots = collection.area(CollectionNode::kSlotArea).stride;
            // The element's first slot is its summary and the rest of its stride is its content:
            // at slot 10 with stride 5, bit 10 is cleared once bits 11 to 14 are all clear.
            if (SummaryBits::anySet(*clearMap, positions.slot, 1)
                && !SummaryBits::anySet(*clearMap, positions.slot + 1, slots - 1))
                mmsBitSet(clearMap->bits, positions.slot, false);
        }
    };

    bool validRanges(const RangeAddress& address)
    {
        if (address.depth == 0 || address.depth > kMaxAddressDepth)
            return false;
        if (address.ids == nullptr || address.firstIndexes == nullptr || address.lastIndexes == nullptr)
            return false;
        for (uint32_t k = 0; k < address.depth; ++k) {
            // span relies on this order, since last - first + 1 would wrap for a reversed range. A
            // valid range therefore names at least one element.
            if (address.lastIndexes[k] < address.firstIndexes[k])
                return false;
        }
        return true;
    }

} // namespace

uint64_t RangeValueWalk::span(const RangeAddress& address, uint32_t from)
{
    uint64_t product = 1;
    for (uint32_t k = from; k < address.depth; ++k) {
        // Widened before the subtraction: a range of 0 to 4294967295 counts 2^32 elements, which
        // would become 0 in 32 bits.
        const uint64_t count = uint64_t { address.lastIndexes[k] } - address.firstIndexes[k] + 1;
        product = saturatingMultiply(product, count);
    }
    return product;
}

int32_t RangeValueWalk::set(const RangeStart& start, const RangeAddress& address, const KVariantArray& values,
    bool fillFromFirst, const WriteSetup& setup, KVariantArray* previous, bool* pluginOnPath, uint64_t* skipped)
{
    if (start.collection == nullptr || skipped == nullptr || !validRanges(address))
        return kResultNoPath;
    SetVisitor visitor { values, fillFromFirst, setup, previous, 0, false };
    RangeTraversal<SetVisitor> traversal(address, visitor, skipped);
    const int32_t result = traversal.element(*start.collection, 0, start.enclosing, start.pluginSlot, start.element);
    // Reported after a failed walk too, covering the collections reached up to then.
    if (pluginOnPath != nullptr)
        *pluginOnPath = visitor.pluginSeen;
    return result;
}

int32_t RangeValueWalk::get(const RangeStart& start, const RangeAddress& address, const ValueImages& images,
    KVariantArray* values, uint8_t* statusOut, const ChangeMap* clearMap, uint64_t* skipped)
{
    if (start.collection == nullptr || skipped == nullptr || !validRanges(address))
        return kResultNoPath;
    if (values == nullptr)
        return kResultBadArgument;
    // The position starts at 0, so values and statusOut are filled from their first place on.
    GetVisitor visitor { images, values, statusOut, clearMap, 0 };
    RangeTraversal<GetVisitor> traversal(address, visitor, skipped);
    return traversal.element(*start.collection, 0, start.enclosing, start.pluginSlot, start.element);
}

} // namespace MMS
