#pragma once

#include "FxAPI/fxapi_FxValueInfo.h"

namespace FXAPI {

// One row of a value table: the text shown for the stored index and its number.
struct FxValueTableEntry {
    static constexpr uint32_t kTextSize = 16;

    char text[kTextSize];
    double number;
};

// Values that index a table of texts and numbers.
class GetFxValueInfo_Table : public IGetFxValueInfo {
public:
    GetFxValueInfo_Table(const FxValueTableEntry* entries, uint32_t count);

    // A value outside the table: empty text, 0 and 0x80000000.
    int32_t getValueInfo(FxValueInfo& info, const KVariant& value) const override;

    uint32_t count() const { return m_count; }

private:
    const FxValueTableEntry* m_entries;
    uint32_t m_count;
};

} // namespace FXAPI
