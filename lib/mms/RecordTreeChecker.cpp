/*
 * Checks that a block of collection and parameter records forms a single tree that fills the block
 * exactly and whose values fit in a data area of the given size. TreeWalk recurses from the top
 * record, holding each subtree within its parent's child area and each collection's data within
 * the parent's element. Meanwhile it counts the records and adds up the cost of visiting all
 * elements, which check compares with a limit that grows with the image. The summary is handed out
 * only on success.
 */
#include "mms/RecordTreeChecker.h"

#include "mms/ImageRecords.h"
#include "mms/MmsResult.h"
#include "mms/ParameterRecordCursor.h"

namespace MMS {
namespace Image {

namespace {

constexpr uint64_t kSaturated = uint64_t{1} << 62;

uint64_t saturatingMultiply(uint64_t a, uint64_t b)
{
    if (a == 0 || b == 0)
        return 0;
    return a > kSaturated / b ? kSaturated : a * b;
}

uint64_t saturatingAdd(uint64_t a, uint64_t b)
{
    // b must not exceed kSaturated, or the subtraction would wrap; the results of
    // saturatingMultiply keep to that.
    return a > kSaturated - b ? kSaturated : a + b;
}

// An element walk may visit this many element-record pairs per byte of the image before the
// image counts as malformed; real trees need about ten.
constexpr uint64_t kStepsPerByte = 16;
// Gives small images room: 1000 bytes of data and records together allow 16 x 1000 + 65536 = 81536
// steps.
constexpr uint64_t kStepsAllowance = 65536;

struct Collection
{
    uint64_t subtreeSize;
    uint64_t dataOffset;
    uint64_t extent;  // data offset + array size x element size
};

class TreeWalk
{
public:
    TreeWalk(const uint8_t* records, bool swapped) : m_records(records), m_swapped(swapped) {}

    // The collection at offset, its subtree ending at or before limit.
    int32_t checkCollection(uint32_t offset, uint32_t limit, uint32_t level, uint64_t containerSize, uint64_t instances,
                            Collection* out)
    {
        // Bounds the recursion, whose depth is otherwise set by the records themselves.
        if (level > kMaxNesting)
            return kResultBadArgument;
        CollectionRecord record;
        const uint8_t* at = collectionRecordAt(m_records, limit, offset);
        if (at == nullptr || isFailure(readCollectionRecord(at, limit - offset, m_swapped, &record)))
            return kResultBadArgument;
        // Once the subtree is known to end within the limit, its size fits in 32 bits and the cast
        // in the child loop loses nothing.
        if (record.parameterAreaSize % kParameterRecordSize != 0 || record.subtreeSize() > limit - offset)
            return kResultBadArgument;
        out->subtreeSize = record.subtreeSize();
        out->dataOffset = record.dataOffset;
        // Computed in 64 bits so that large fields cannot wrap past the check: offset 8 with 3
        // elements of 20 bytes gives 68, which the container must hold.
        out->extent = uint64_t{record.dataOffset} + uint64_t{record.arraySize} * record.elementSize;
        if (out->extent > containerSize)
            return kResultBadArgument;
        ++m_summary.collections;
        // Counts this collection's elements over all enclosing ones: 10 instances with 5 elements
        // each make 50 visits.
        const uint64_t elementVisits = saturatingMultiply(instances, record.arraySize);

        const uint32_t parameterArea = offset + kCollectionRecordSize;
        ParameterRecordCursor cursor(m_records + parameterArea, record.parameterAreaSize, m_swapped);
        ParameterRecordCursor::Entry entry;
        int32_t result;
        while ((result = cursor.next(&entry)) == kResultOk) {
            if (entry.record.valueClass > kClassFloat || entry.valueEnd > record.elementSize)
                return kResultBadArgument;
            ++m_summary.parameters;
        }
        // kResultNotFound is the normal end of the parameter area; any other answer means a record
        // could not be read.
        if (result != kResultNotFound)
            return kResultBadArgument;

        uint64_t valueEnd = cursor.valueBytes();
        uint64_t children = 0;
        uint32_t childOffset = parameterArea + record.parameterAreaSize;
        const uint32_t childEnd = childOffset + record.childAreaSize;
        while (childOffset < childEnd) {
            Collection child;
            result = checkCollection(childOffset, childEnd, level + 1, record.elementSize, elementVisits, &child);
            if (isFailure(result))
                return result;
            // Children must follow the parameter values and each other in ascending order without
            // overlap: a child at 12 with two elements of 8 bytes ends at 28, so the next may
            // start at 28 but not before.
            if (child.dataOffset < valueEnd)
                return kResultBadArgument;
            valueEnd = child.extent;
            childOffset += static_cast<uint32_t>(child.subtreeSize);
            ++children;
        }
        // Per element the walk costs one step for the collection and one per parameter and child:
        // 3 parameters and 2 children make 6, and 50 visits make 300 steps.
        const uint64_t recordsPerElement = 1 + record.parameterAreaSize / kParameterRecordSize + children;
        m_summary.walkSteps = saturatingAdd(m_summary.walkSteps, saturatingMultiply(elementVisits, recordsPerElement));
        return kResultOk;
    }

    const RecordTreeChecker::Summary& summary() const { return m_summary; }

private:
    const uint8_t* m_records;
    bool m_swapped;
    RecordTreeChecker::Summary m_summary{0, 0, 0};
};

} // namespace

int32_t RecordTreeChecker::check(const uint8_t* records, uint32_t size, bool swapped, uint32_t dataSize,
                                 Summary* summary)
{
    if (records == nullptr || size < kCollectionRecordSize)
        return kResultBadArgument;
    TreeWalk walk(records, swapped);
    Collection top;
    const int32_t result = walk.checkCollection(0, size, 1, dataSize, 1, &top);
    if (isFailure(result))
        return result;
    // The walk only made sure the tree does not exceed the block; this rejects bytes left over
    // behind it.
    if (top.subtreeSize != size)
        return kResultBadArgument;
    if (walk.summary().walkSteps > kStepsPerByte * (uint64_t{dataSize} + size) + kStepsAllowance)
        return kResultBadArgument;
    if (summary != nullptr)
        *summary = walk.summary();
    return kResultOk;
}

} // namespace Image
} // namespace MMS
