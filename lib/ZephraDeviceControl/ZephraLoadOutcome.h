#pragma once

#include "MMSFunc/mmsf_ILoadReport.h"

#include <string>
#include <vector>

namespace ZEPHRA {

// What the last project load could not do beyond its result: the items it could not read, or
// the folder of an earlier, interrupted load that kept it from starting. The loading thread
// fills it before it reports the end; the editor reads it when it hears of that end.
class ZephraLoadOutcome {
public:
    struct Report {
        std::vector<MMSFUNC::UnloadedItem> items;
        std::string keptFolder;
    };

    // A load starts: nothing to tell yet.
    static void begin();
    static void addItem(const MMSFUNC::UnloadedItem& item);
    static void setKeptFolder(const std::string& folder);
    static Report last();
};

} // namespace ZEPHRA
