#pragma once

// The tagged heaps: the heap interface, the table of heaps by id and the block helpers.
#include "klib/HeapBlock.h"
#include "klib/HeapTable.h"
#include "klib/IHeapManager.h"
