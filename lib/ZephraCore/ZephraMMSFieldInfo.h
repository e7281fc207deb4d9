#pragma once

#include <cstdint>

namespace ZEPHRA {

// One definition file of a model field: the root it builds and the file name.
struct ZephraMMSFieldFile {
    const char* rootName;
    const char* fileName;
};

// One row of the model field table: how a field is built, synchronised with a console and
// which of its parameters the console link may send live.
struct ZephraMMSFieldInfo {
    enum SyncKind : int32_t {
        kNeverSynchronized = 0,
        kTemporaryFromConsole = 1, // "Synchronizing Temporarily", always from the console
        kMemoriesChosenDirection = 2, // "Synchronizing Memories", the direction the user chose
        kMemoriesFromConsole = 3, // "Synchronizing Memories", always from the console
    };
    enum FilterMode : int32_t {
        kNoFilter = 0,
        kListedPathsNotSent = 1,
        kOnlyListedPathsSent = 2,
    };

    int32_t index; // equal to the row's position
    const char* fieldName;
    const char* channelCode; // names the field's synchroniser; null for none
    int32_t syncKind; // SyncKind
    const ZephraMMSFieldFile* files;
    uint32_t fileCount;
    int32_t filterMode; // FilterMode
    const char* const* filterPaths; // relative to the root, levels joined by "/", no indexes
    uint32_t filterPathCount;
};

} // namespace ZEPHRA
