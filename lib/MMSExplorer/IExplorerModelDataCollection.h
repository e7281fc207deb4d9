#pragma once

#include <cstdint>
#include <string>

namespace UI {

class IExplorerModelData;

// One model root: navigation by path ("InputChannel/Fader/Level"), model data by address
// ("InputChannel:3/Fader:0/Level:0", or in full with "/" + root name in front), and the root's
// values saved to and loaded from a file.
class IExplorerModelDataCollection {
public:
    virtual ~IExplorerModelDataCollection() = default;
    virtual int32_t saveToFile(const char* path) = 0;
    virtual int32_t loadFromFile(const char* path) = 0;
    // A new object for every call; the caller ends it with removeObserver/release or delete.
    virtual int32_t getModelData(const std::string& address, IExplorerModelData** modelData) = 0;
    virtual const char* getName() = 0;
    // The children of the node at the path; the empty path is the root itself.
    virtual uint32_t getChildCount(const std::string& path, int32_t* result) = 0;
    // On failure the name becomes empty.
    virtual int32_t getChildName(const std::string& path, uint32_t index, std::string* name) = 0;
    // The array size at a level (1 = the first node below the root) along an address.
    virtual uint32_t getIndexCount(const std::string& address, uint32_t level, int32_t* result) = 0;
};

} // namespace UI
