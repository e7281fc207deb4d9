#pragma once

#include <cstdint>

// A selection map is a stored field image or root image whose value bytes mark elements:
// 0xFF selected, 0x00 not (a bit parameter: its bit). rootName as for the image functions.

int32_t mmsFilterClearAll(void* map, uint32_t size, const char* rootName);
int32_t mmsFilterSetAll(void* map, uint32_t size, const char* rootName);
// One parameter element or a whole collection element, by path text and indexes.
int32_t mmsFilterClearPath(void* map, uint32_t size, const char* rootName, const char* path, uint32_t pathLength,
    const uint32_t* indexes, uint32_t indexCount);
int32_t mmsFilterSetPath(void* map, uint32_t size, const char* rootName, const char* path, uint32_t pathLength,
    const uint32_t* indexes, uint32_t indexCount);
// The same by node ids, indexes and depth.
int32_t mmsFilterClearAddress(
    void* map, uint32_t size, const char* rootName, const uint32_t* ids, const uint32_t* indexes, uint32_t depth);
int32_t mmsFilterSetAddress(
    void* map, uint32_t size, const char* rootName, const uint32_t* ids, const uint32_t* indexes, uint32_t depth);
// Selects every element of the index ranges below ids.
int32_t mmsFilterSetRange(void* map, uint32_t size, const char* rootName, const uint32_t* ids,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth);
