#pragma once

#include <cstdint>

#include "mms/ImageLayout.h"

namespace MMS {

class ILinkPlugin;

// Where the pieces of a root lie and how large they are: what another root needs to be built
// over them or to take over their values.
struct RootInfo {
    uint32_t recordSize; // sizeof(RootInfo)
    uint8_t* nodeArena;
    uint32_t nodeArenaSize;
    uint8_t* stringPool;
    uint32_t stringPoolUsed;
    uint8_t* definitionBlock;
    uint32_t definitionSize;
    uint8_t* dataImage;
    uint32_t dataSize;
    uint8_t* subscriptionBase;
    uint32_t changeMapSize;
    uint8_t* statusBytes;
    uint32_t statusSize;
    ILinkPlugin** pluginTable;
    char imageRootName[Image::kNameSize];
    char version[Image::kVersionSize];
    uint32_t importMapSize;
};

} // namespace MMS
