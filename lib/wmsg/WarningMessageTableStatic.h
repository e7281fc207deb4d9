#pragma once

#include "wmsg/IWarningMessageTable.h"

#include <string>

namespace WMSG {

// A message table over a static array of records; the array must outlive it.
class WarningMessageTableStatic : public IWarningMessageTable {
public:
    WarningMessageTableStatic() = default;
    WarningMessageTableStatic(const char* tableName, const WarningMessageRecord* records, uint32_t count);

    // 0, or 0x80000000 for a null name or records (the table stays as it was).
    int32_t setTable(const char* tableName, const WarningMessageRecord* records, uint32_t count);

    const char* getTableName() const override;
    uint32_t getRecordCount() const override;
    const WarningMessageRecord* find(const char* key) const override;

private:
    std::string m_tableName;
    const WarningMessageRecord* m_records = nullptr;
    uint32_t m_count = 0;
};

} // namespace WMSG
