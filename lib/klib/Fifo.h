#pragma once

#include <cstdint>

// Fixed-memory FIFO of 1-, 2- or 4-byte elements over caller memory; no lock, the owner
// serialises access. Each index holds the position in its low 24 bits and a wrap counter
// (modulo 256) in its high 8 bits.
struct FifoControl
{
    uint16_t elementSize;
    uint32_t capacity;  // elements, at most 0x1000000
    void* data;         // capacity x elementSize bytes
    uint32_t writeIndex;
    uint32_t readIndex;
};

constexpr uint32_t kFifoMaxCapacity = 0x1000000;
constexpr int32_t kFifoPartial = 4;  // success: fewer elements were available than wanted

// 0x80000001 unless the element size is 1, 2 or 4, the capacity 1 to 0x1000000 and the memory given.
int32_t fifoCreate(uint16_t elementSize, uint32_t capacity, void* memory, FifoControl* fifo);
int32_t fifoClear(FifoControl* fifo);
// Stored elements, or 0x80000005 for inconsistent indices (0x80000001 for a null FIFO).
int32_t fifoGetCount(const FifoControl* fifo);
int32_t fifoGetFree(const FifoControl* fifo);
// 0x80000003 when empty, 4 when fewer than wanted were read, else 0; countRead is optional.
int32_t fifoRead(uint32_t wanted, void* destination, uint32_t* countRead, FifoControl* fifo);
// 0x80000002 when not all fitted, else 0; countWritten is optional.
int32_t fifoWrite(uint32_t offered, const void* source, uint32_t* countWritten, FifoControl* fifo);
