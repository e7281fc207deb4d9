#pragma once

#include <cstdint>
#include <string>

namespace MMSFUNC {

// An item of a project that a load could not read; the rest of the project still loads.
struct UnloadedItem {
    enum Kind : int32_t { kScene, kLibraryPreset, kCurrentMemory, kSceneList };
    Kind kind = kScene;
    // Scene bank 0 (A) or 1 (B); library bank 0 (A), 1 (B) or 2 (Dante).
    uint32_t bank = 0;
    // Scene number 0..99; -1 for a scene file no slot names, and for other kinds.
    int32_t number = -1;
    // The scene's title, or the preset's or unnamed scene's file name; may be empty.
    std::string name;
};

// What a load tells beyond its progress. A load observer that also implements this hears of
// each item it could not read here instead of as a failure of the whole project.
class ILoadReport {
public:
    virtual ~ILoadReport() = default;
    virtual void onItemNotLoaded(const UnloadedItem& item) = 0;
    // The load is refused: an earlier one that a crash cut short left files in folder that
    // could not be put back.
    virtual void onInterruptedLoadKept(const std::string& folder) = 0;
};

} // namespace MMSFUNC
