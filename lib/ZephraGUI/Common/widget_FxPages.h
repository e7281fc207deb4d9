#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace ZEPHRA {

// The parameter page of one effect type as layout records: first the page base (500 pixels wide
// per page, 290 high), then per control its name label, its value label (or, for a note length,
// the note base that shows the note) and its slider. The records, and the blocks and names made
// for them, live as long as the object. GUI thread only.
class FxPageTable {
public:
    static constexpr int32_t kPageHeight = 290;

    // Effect types 0..17 have a page; any other type gives none.
    explicit FxPageTable(uint32_t effectType);
    FxPageTable(const FxPageTable&) = delete;
    FxPageTable& operator=(const FxPageTable&) = delete;

    // The records up to the end record; null for a type without a page.
    const ZephraWidgetRecord* records() const;
    // The page base (the first record); null for a type without a page.
    const ZephraWidgetRecord* pageBase() const;

    // The object names of the type's note bases in table order; none for a type without a page.
    static std::vector<std::string> noteBaseNames(uint32_t effectType);

private:
    std::vector<ZephraWidgetRecord> m_records;
    // Stable addresses: the records point into both.
    std::deque<UIWidgets::PALabelProperty> m_nameBlocks;
    std::deque<std::string> m_objectNames;
};

} // namespace ZEPHRA
