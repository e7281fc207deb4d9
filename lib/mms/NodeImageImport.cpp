/*
 * Merges a foreign node image, made of records and value bytes, into the images of a local root.
 * The entry point resolves the address, asks the write filter and starts a walk that pairs foreign
 * collections and parameters with local ones. Where the records of a paired collection match,
 * whole elements go through the fast copy; where they differ, parameters are merged one by one and
 * child collections are walked recursively. Status bits are combined on the way up, and only a
 * change makes the entry point stamp the status byte and mark the path in the recorder. A failure
 * stops the walk, and pairs already merged are not rolled back here.
 */
#include "mms/NodeImageImport.h"

#include <algorithm>
#include <cstring>

#include "mms/CollectionNode.h"
#include "mms/ElementFastCopy.h"
#include "mms/ElementPath.h"
#include "mms/IDirtyFlagHolder.h"
#include "mms/ISetChecker.h"
#include "mms/ImageRecords.h"
#include "mms/MmsResult.h"
#include "mms/ParameterMerge.h"
#include "mms/ParameterNode.h"
#include "mms/ParameterRecordCursor.h"
#include "mms/ValueImages.h"

namespace MMS {

using namespace Image;

// Carries one import through the recursion collection, element, children, collection. It holds
// references to the caller's source and target, so it must not outlive them. Foreign places are
// record offsets and value-byte bases, while local places are ElementPositions.
class NodeImageImport::Walk {
public:
    Walk(const Source& source, const Target& target)
        : m_source(source)
        , m_target(target)
        , m_fastSource { source.data, source.dataSize }
        , m_fastTarget { target.images, target.protection, target.recorder, target.writerTag }
    {
    }

    // Pairs foreign elements with local ones from element `first` on (foreign record at
    // foreignOffset, its enclosing foreign element at foreignBase) and imports each pair.
    int32_t collection(const CollectionNode& local, const ElementPositions& enclosing, uint32_t first,
        uint32_t localRecord, uint32_t foreignOffset, uint64_t foreignBase)
    {
        CollectionRecord foreign;
        if (isFailure(foreignCollection(foreignOffset, &foreign)))
            return kResultBadArgument;
        // Decided once for all pairs, because the elements of a collection share one record
        // subtree.
        const bool equal = subtreesEqual(local, localRecord, foreign, foreignOffset);
        // The inner minimum keeps the subtraction from wrapping: first 7 in a local array of 5
        // leaves 0 pairs. With first 2, 5 local and 4 foreign elements there are 3 pairs; the
        // fourth foreign element is ignored, and local elements without a partner keep their
        // values.
        const uint32_t pairs = std::min(foreign.arraySize, local.arraySize() - std::min(first, local.arraySize()));
        int32_t changed = kResultOk;
        for (uint32_t i = 0; i < pairs; ++i) {
            // Each pair starts again from the enclosing positions, as enterElement updates the
            // copy it is given.
            ElementPositions at = enclosing;
            int32_t result = local.enterElement(first + i, &at);
            if (isFailure(result))
                return result;
            // The data offset counts from the enclosing foreign element: base 100, offset 20 and
            // element size 16 put element 2 at 152.
            const uint64_t elementBase = foreignBase + foreign.dataOffset + uint64_t { i } * foreign.elementSize;
            if (equal)
                result = ElementFastCopy::copyElement(local, m_fastSource, elementBase, at, m_fastTarget, true);
            else
                result = element(local, at, localRecord, foreignOffset, foreign, elementBase);
            if (isFailure(result))
                return result;
            changed |= result;
        }
        return changed;
    }

    // The whole root of the same definition: one comparison of the root element.
    int32_t sameRoot(const CollectionNode& root)
    {
        CollectionRecord foreign;
        if (isFailure(foreignCollection(0, &foreign)))
            return kResultBadArgument;
        // No records are compared here; the caller's sameDefinition flag stands in for that. The
        // root has no enclosing element, so its local positions all start at 0.
        return ElementFastCopy::copyElement(
            root, m_fastSource, foreign.dataOffset, ElementPositions { 0, 0, 0, 0 }, m_fastTarget, true);
    }

private:
    int32_t foreignCollection(uint32_t offset, CollectionRecord* out) const
    {
        // Tested first so that the remaining size passed below cannot wrap; an offset equal to the
        // record size has no record left.
        if (offset >= m_source.recordSize)
            return kResultBadArgument;
        return readCollectionRecord(m_source.records + offset, m_source.recordSize - offset, false, out);
    }

    bool subtreesEqual(const CollectionNode& local, uint32_t localRecord, const CollectionRecord& foreign,
        uint32_t foreignOffset) const
    {
        // The first test keeps the subtraction below from wrapping. Differing element sizes rule
        // out copying elements whole, so the pair is then merged piece by piece.
        if (localRecord >= m_target.definitionSize
            || local.area(CollectionNode::kValueArea).stride != foreign.elementSize)
            return false;
        return subtreeBodiesEqual(m_target.definition + localRecord, m_target.definitionSize - localRecord,
            m_source.records + foreignOffset, m_source.recordSize - foreignOffset);
    }

    // One paired element whose records differ: parameters, then child collections.
    int32_t element(const CollectionNode& local, const ElementPositions& at, uint32_t localRecord,
        uint32_t foreignOffset, const CollectionRecord& foreign, uint64_t elementBase)
    {
        int32_t changed = parameters(local, at, localRecord, foreignOffset, foreign, elementBase);
        if (isFailure(changed))
            return changed;
        const int32_t result = children(local, at, localRecord, foreignOffset, foreign, elementBase);
        if (isFailure(result))
            return result;
        changed |= result;
        // The change may come from a parameter here or from a collection further down, so the mark
        // reaches each enclosing element as the recursion returns.
        if ((changed & kStatusChanged) != 0 && m_target.recorder != nullptr)
            m_target.recorder->setDirtyFlag(at.slot);
        return changed;
    }

    int32_t parameters(const CollectionNode& local, const ElementPositions& at, uint32_t localRecord,
        uint32_t foreignOffset, const CollectionRecord& foreign, uint64_t elementBase)
    {
        const uint32_t localArea = local.parameterCount() * kParameterRecordSize;
        const uint8_t* localRecords = m_target.definition + localRecord + kCollectionRecordSize;
        const uint8_t* foreignRecords = m_source.records + foreignOffset + kCollectionRecordSize;
        // Identical parameter records let the parameters be copied together; child collections are
        // left to children(). The size tests stand before memcmp so that it does not read past the
        // local definition.
        if (foreign.parameterAreaSize == localArea
            && uint64_t { localRecord } + kCollectionRecordSize + localArea <= m_target.definitionSize
            && std::memcmp(localRecords, foreignRecords, localArea) == 0)
            return ElementFastCopy::copyElement(local, m_fastSource, elementBase, at, m_fastTarget, false);
        int32_t changed = kResultOk;
        ParameterRecordCursor cursor(foreignRecords, foreign.parameterAreaSize, false);
        ParameterRecordCursor::Entry entry;
        int32_t step;
        for (uint32_t position = 0; (step = cursor.next(&entry)) == kResultOk; ++position) {
            const ParameterNode* parameter = nullptr;
            const int32_t paired = pairParameter(local, entry.record.name, position, &parameter);
            if (isFailure(paired))
                return paired;
            // A foreign parameter without a local partner is skipped, but position still advances,
            // because it also locates the raw record of the next entry.
            if (parameter == nullptr)
                continue;
            const uint64_t values = elementBase + entry.valueOffset;
            // Also keeps the remaining size, dataSize - values, from wrapping.
            if (values > m_source.dataSize)
                return kResultBadArgument;
            const ParameterMerge::Foreign side { foreignRecords + uint64_t { position } * kParameterRecordSize,
                m_source.data + values, static_cast<uint32_t>(m_source.dataSize - values), entry.bitBase };
            const int32_t result = ParameterMerge::merge(
                *parameter, side, at, *m_target.images, m_target.protection, m_target.recorder, m_target.writerTag);
            if (isFailure(result))
                return result;
            // Only the changed bit is kept; other status bits of a merge end here.
            changed |= result & kStatusChanged;
        }
        // Not found is the cursor's regular end. Another code means the record area could not be
        // read to its end.
        return step == kResultNotFound ? changed : kResultBadArgument;
    }

    // The local parameter of a foreign record: by name, or by position for an empty name.
    // 0x80000002 when the name belongs to a local child collection.
    static int32_t pairParameter(
        const CollectionNode& local, const char* name, uint32_t position, const ParameterNode** out)
    {
        // Bounded by the field size, since a name that fills the whole field has no NUL.
        const uint32_t length = static_cast<uint32_t>(strnlen(name, kNameSize));
        if (length == 0) {
            *out = position < local.parameterCount() ? local.parameterAt(position) : nullptr;
            return kResultOk;
        }
        uint32_t id = 0;
        // An unknown name is no error: out is left untouched, so the caller has to preset it to
        // null.
        if (local.findChild(name, length, &id) != kResultOk)
            return kResultOk;
        // Child ids count the parameters first and the collections after them: with 4 parameters,
        // id 5 is collection 1.
        if (id >= local.parameterCount())
            return kResultBadArgument;
        *out = local.parameterAt(id);
        return kResultOk;
    }

    // Steps through the foreign child records, finds a local collection for each and imports the
    // pair. A foreign collection whose name is unknown here, or belongs to a local parameter, is
    // passed over without an error, whereas pairParameter refuses the opposite clash.
    int32_t children(const CollectionNode& local, const ElementPositions& at, uint32_t localRecord,
        uint32_t foreignOffset, const CollectionRecord& foreign, uint64_t elementBase)
    {
        const uint32_t localParameters = local.parameterCount() * kParameterRecordSize;
        const uint32_t localChildArea
            = local.area(CollectionNode::kRecordArea).stride - kCollectionRecordSize - localParameters;
        const uint32_t localChildren = localRecord + kCollectionRecordSize + localParameters;
        const uint32_t foreignChildren = foreignOffset + kCollectionRecordSize + foreign.parameterAreaSize;
        // True when the foreign child area begins with exactly the local child records. The first
        // children then pair by position without a name search, and additional foreign ones still
        // go by name. Both size tests must come before memcmp, as they bound what it reads.
        const bool prefix = foreign.childAreaSize >= localChildArea
            && uint64_t { localChildren } + localChildArea <= m_target.definitionSize
            && std::memcmp(m_target.definition + localChildren, m_source.records + foreignChildren, localChildArea)
                == 0;
        int32_t changed = kResultOk;
        uint32_t offset = foreignChildren;
        const uint64_t end = uint64_t { foreignChildren } + foreign.childAreaSize;
        for (uint32_t position = 0; offset < end; ++position) {
            CollectionRecord child;
            // A child must end inside its parent's child area, or the walk would read a
            // neighbour's records as children.
            if (isFailure(foreignCollection(offset, &child)) || offset + child.subtreeSize() > end)
                return kResultBadArgument;
            const CollectionNode* pair = nullptr;
            if (prefix && position < local.collectionCount()) {
                pair = local.collectionAt(position);
            } else {
                uint32_t id = 0;
                const uint32_t length = static_cast<uint32_t>(strnlen(child.name, kNameSize));
                if (local.findChild(child.name, length, &id) == kResultOk && id >= local.parameterCount())
                    pair = local.collectionAt(id - local.parameterCount());
            }
            if (pair != nullptr) {
                // The base is relative to the enclosing collection's record, hence the addition.
                const uint32_t pairRecord = localRecord + pair->area(CollectionNode::kRecordArea).base;
                // Nested arrays pair from element 0; only the addressed collection can start at
                // another index. The current foreign element becomes the base for the child's data
                // offset.
                const int32_t result = collection(*pair, at, 0, pairRecord, offset, elementBase);
                if (isFailure(result))
                    return result;
                changed |= result;
            }
            // Skips the whole subtree, paired or not, so the next record read is a sibling and not
            // a grandchild.
            offset += static_cast<uint32_t>(child.subtreeSize());
        }
        return changed;
    }

    const Source& m_source;
    const Target& m_target;
    ElementFastCopy::Source m_fastSource;
    ElementFastCopy::Target m_fastTarget;
};

int32_t NodeImageImport::import(
    const CollectionNode& root, const NodeAddress& address, const Source& source, const Target& target)
{
    if (source.records == nullptr || source.data == nullptr || target.images == nullptr
        || target.images->data == nullptr || target.definition == nullptr)
        return kResultBadArgument;
    ElementPath path;
    int32_t result = path.descend(root, address);
    if (isFailure(result))
        return result;
    if (!path.endsAtCollection())
        return kResultNoPath;
    const ElementPath::Level& addressed = path.last();
    const ValueImages& images = *target.images;
    uint8_t* status = images.status != nullptr && addressed.positions.slot < images.statusSize
        ? images.status + addressed.positions.slot
        : nullptr;
    // The filter judges the addressed element's status byte, or 0 when there is none. A nonzero
    // answer ends the import with success and nothing written.
    if (target.writeFilter != nullptr
        && target.writeFilter->check(status != nullptr ? *status : 0, target.writerTag) != 0)
        return kResultOk;
    Walk walk(source, target);
    if (address.depth == 0 && source.sameDefinition) {
        result = walk.sameRoot(root);
    } else {
        // The last index names the local element where pairing starts, while foreign elements
        // count from 0: with index 3, foreign 0 goes to local 3 and foreign 1 to local 4.
        const uint32_t first = address.depth == 0 ? 0 : address.indexes[address.depth - 1];
        result = walk.collection(*addressed.collection, path.enclosing(), first, addressed.recordOffset, 0, 0);
    }
    // A failed walk also leaves here, so the status byte and the path marks below are not set even
    // if earlier pairs changed.
    if (isFailure(result) || (result & kStatusChanged) == 0)
        return result;
    if (status != nullptr)
        *status = target.writerTag;
    if (target.recorder != nullptr) {
        target.recorder->setImportFlag(addressed.positions.importBit);
        // Stops before the addressed level, which has just received the import flag itself: with 3
        // levels only levels 0 and 1 get the dirty and search flags that lead down to it.
        for (uint32_t k = 0; k + 1 < path.levels(); ++k) {
            target.recorder->setDirtyFlag(path.level(k).positions.slot);
            target.recorder->setImportSearchFlag(path.level(k).positions.importBit);
        }
    }
    return result;
}

} // namespace MMS
