#pragma once

#include "klib/KVariant.h"

#include <cstdint>

namespace ZEPHRA {

// One entry behind a long list (scenes, library items): its key and whether it is selected in
// its list. The list views derive their records from it; the console table reads both.
class ItemCache {
public:
    virtual ~ItemCache() = default;

    virtual KVariant getKey() const = 0;
    bool isSelected() const { return m_selected != 0; }
    void setSelected(bool selected) { m_selected = selected ? 1 : 0; }

private:
    uint8_t m_selected = 0;
};

} // namespace ZEPHRA
