/*
 * Looks up the text and number of a stored effect value in rows held elsewhere.
 */
#include "FxAPI/fxapi_GetFxValueInfo_Table.h"

#include "FxAPI/fxapi_FxResult.h"
#include "klib/KVariant.h"
#include "klib/TextUtils.h"

namespace FXAPI {

// Keeps only the pointer, so the rows must outlive this object; null rows make an empty table,
// where every lookup fails.
GetFxValueInfo_Table::GetFxValueInfo_Table(const FxValueTableEntry* entries, uint32_t count)
    : m_entries(entries)
    , m_count(entries != nullptr ? count : 0)
{
}

int32_t GetFxValueInfo_Table::getValueInfo(FxValueInfo& info, const KVariant& value) const
{
    info = FxValueInfo();
    const int32_t index = value.getInteger();
    if (index < 0 || static_cast<uint32_t>(index) >= m_count)
        return kFxFailed;
    const FxValueTableEntry& entry = m_entries[index];
    info.number = entry.number;
    stringCopy(info.text, FxValueInfo::kTextSize, entry.text);
    return kFxOk;
}

} // namespace FXAPI
