#pragma once

// What the console scene item's sources share: the roots of its fields, the other family's
// product name, the restore flags and the helpers around the product, files and addresses.

#include <cstdint>
#include <string>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class MMSAddress;

namespace SceneItemShared {

    constexpr const char* kOtherFamily = "PZ";
    constexpr const char* kInfoRoot = "Root";
    constexpr const char* kScratchRoot = "Root";
    constexpr uint32_t kNoGroup = 0;
    constexpr uint8_t kLastWrite = 1;

    const char* productName();
    const char* mixerTypeName();
    int32_t deleteFile(const std::string& path);
    // The parameter at path in a field's first root (or the named one), indexes given.
    bool pointAt(MMSAddress& address, MMS::IField* field, const char* rootName, const char* path,
        const int32_t* indexes, uint32_t indexCount);

} // namespace SceneItemShared

} // namespace MMSFUNC
