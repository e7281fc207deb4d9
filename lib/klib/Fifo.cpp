/*
 * Moves fixed-size elements through a ring in memory that the caller supplies. Each index packs a
 * position in its low 24 bits and a wrap counter in the top 8, which tells a full ring from an
 * empty one although both have equal positions. fifoGetCount checks the control record and derives
 * the fill; reading and writing both start from it and then advance only their own index. No
 * locking is done here.
 */
#include "klib/Fifo.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001);
constexpr int32_t kNotAllWritten = static_cast<int32_t>(0x80000002);
constexpr int32_t kEmpty = static_cast<int32_t>(0x80000003);
constexpr int32_t kInconsistent = static_cast<int32_t>(0x80000005);
constexpr uint32_t kPositionMask = 0x00FFFFFF;

uint32_t positionOf(uint32_t index)
{
    return index & kPositionMask;
}

uint32_t wrapOf(uint32_t index)
{
    return index >> 24;
}

// The index count elements on (count at most the capacity): one wrap more when it passes the end.
uint32_t advanceBy(uint32_t index, uint32_t count, uint32_t capacity)
{
    // With capacity 10, position 8 plus 5 gives 13, which becomes position 3 with the wrap counter
    // one higher.
    const uint32_t position = positionOf(index) + count;
    if (position < capacity)
        return (index & ~kPositionMask) | position;
    // The counter has 8 bits, so 255 is followed by 0; fifoGetCount masks its difference the same
    // way.
    return (((wrapOf(index) + 1) & 0xFF) << 24) | (position - capacity);
}

uint8_t* elementAt(const FifoControl& fifo, uint32_t index)
{
    return static_cast<uint8_t*>(fifo.data) + size_t{positionOf(index)} * fifo.elementSize;
}

// A run of elements in one piece; none may come with a null pointer.
void copyElements(void* to, const void* from, uint32_t count, const FifoControl& fifo)
{
    if (count > 0)
        std::memcpy(to, from, size_t{count} * fifo.elementSize);
}

bool sizeValid(uint16_t elementSize)
{
    return elementSize == 1 || elementSize == 2 || elementSize == 4;
}

} // namespace

// The memory must hold capacity times elementSize bytes and outlive the fifo, since only its
// pointer is kept.
int32_t fifoCreate(uint16_t elementSize, uint32_t capacity, void* memory, FifoControl* fifo)
{
    if (fifo == nullptr || memory == nullptr || !sizeValid(elementSize) || capacity == 0 ||
        capacity > kFifoMaxCapacity)
        return kBadArgument;
    fifo->elementSize = elementSize;
    fifo->capacity = capacity;
    fifo->data = memory;
    fifo->writeIndex = 0;
    fifo->readIndex = 0;
    return 0;
}

// Only the indexes are reset; the old elements stay in memory until they are overwritten.
int32_t fifoClear(FifoControl* fifo)
{
    if (fifo == nullptr)
        return kBadArgument;
    fifo->writeIndex = 0;
    fifo->readIndex = 0;
    return 0;
}

int32_t fifoGetCount(const FifoControl* fifo)
{
    if (fifo == nullptr)
        return kBadArgument;
    // A record that fifoCreate would refuse counts as inconsistent: nothing may move through it.
    if (fifo->data == nullptr || !sizeValid(fifo->elementSize) || fifo->capacity == 0 ||
        fifo->capacity > kFifoMaxCapacity)
        return kInconsistent;
    // The writer may be at most one wrap ahead. A write wrap of 0 against a read wrap of 255 still
    // gives 1 after the mask.
    const uint32_t wrapDifference = (wrapOf(fifo->writeIndex) - wrapOf(fifo->readIndex)) & 0xFF;
    if (wrapDifference > 1 || positionOf(fifo->writeIndex) >= fifo->capacity ||
        positionOf(fifo->readIndex) >= fifo->capacity)
        return kInconsistent;
    // Capacity 10, read position 8 and write position 3 one wrap later: 13 - 8 is 5 elements.
    // Equal positions give 0 in the same wrap and the full capacity one wrap apart.
    const int64_t writePosition = int64_t{positionOf(fifo->writeIndex)} + (wrapDifference == 1 ? fifo->capacity : 0);
    const int64_t count = writePosition - int64_t{positionOf(fifo->readIndex)};
    // A negative count means the writer lies behind the reader in the same wrap; one above the
    // capacity means it has overrun the reader.
    if (count < 0 || count > fifo->capacity)
        return kInconsistent;
    return static_cast<int32_t>(count);
}

int32_t fifoGetFree(const FifoControl* fifo)
{
    const int32_t count = fifoGetCount(fifo);
    if (count < 0)
        return count;
    return static_cast<int32_t>(fifo->capacity) - count;
}

int32_t fifoRead(uint32_t wanted, void* destination, uint32_t* countRead, FifoControl* fifo)
{
    if (countRead != nullptr)
        *countRead = 0;
    if (destination == nullptr && wanted != 0)
        return kBadArgument;
    const int32_t count = fifoGetCount(fifo);
    if (count < 0)
        return count;
    // This is tested before the wanted count, so asking an empty ring for 0 elements also answers
    // kEmpty.
    if (count == 0)
        return kEmpty;
    const uint32_t moving = wanted < static_cast<uint32_t>(count) ? wanted : static_cast<uint32_t>(count);
    auto* out = static_cast<uint8_t*>(destination);
    // The move is split at the end of the memory: with capacity 10, reading 5 from position 8
    // takes 2 there and 3 from the start.
    const uint32_t first = std::min(moving, fifo->capacity - positionOf(fifo->readIndex));
    copyElements(out, elementAt(*fifo, fifo->readIndex), first, *fifo);
    copyElements(out + size_t{first} * fifo->elementSize, fifo->data, moving - first, *fifo);
    // The index moves after the copy, since moving it is what gives the slots back for writing.
    fifo->readIndex = advanceBy(fifo->readIndex, moving, fifo->capacity);
    if (countRead != nullptr)
        *countRead = moving;
    return moving < wanted ? kFifoPartial : 0;
}

int32_t fifoWrite(uint32_t offered, const void* source, uint32_t* countWritten, FifoControl* fifo)
{
    if (countWritten != nullptr)
        *countWritten = 0;
    if (source == nullptr && offered != 0)
        return kBadArgument;
    const int32_t freeCount = fifoGetFree(fifo);
    if (freeCount < 0)
        return freeCount;
    // A full ring makes this 0: nothing is copied, the index stays, and a nonzero offer is
    // answered with kNotAllWritten.
    const uint32_t moving = offered < static_cast<uint32_t>(freeCount) ? offered : static_cast<uint32_t>(freeCount);
    const auto* in = static_cast<const uint8_t*>(source);
    const uint32_t first = std::min(moving, fifo->capacity - positionOf(fifo->writeIndex));
    copyElements(elementAt(*fifo, fifo->writeIndex), in, first, *fifo);
    copyElements(fifo->data, in + size_t{first} * fifo->elementSize, moving - first, *fifo);
    fifo->writeIndex = advanceBy(fifo->writeIndex, moving, fifo->capacity);
    if (countWritten != nullptr)
        *countWritten = moving;
    return moving < offered ? kNotAllWritten : 0;
}
