/*
 * Serves named warnings from an array that the caller keeps: the constructor goes through
 * setTable, which copies the table name but stores just the pointer to the records, and find
 * searches them in place.
 */
#include "wmsg/WarningMessageTableStatic.h"

#include "wmsg/WarningMessageRecord.h"

#include <cstring>

namespace WMSG {

WarningMessageTableStatic::WarningMessageTableStatic(
    const char* tableName, const WarningMessageRecord* records, uint32_t count)
{
    // A refused table stays empty: every find then answers null.
    (void)setTable(tableName, records, count);
}

int32_t WarningMessageTableStatic::setTable(const char* tableName, const WarningMessageRecord* records, uint32_t count)
{
    if (tableName == nullptr || records == nullptr)
        return kWarningFailed;
    m_tableName = tableName;
    m_records = records;
    m_count = count;
    return 0;
}

const char* WarningMessageTableStatic::getTableName() const
{
    return m_tableName.c_str();
}

uint32_t WarningMessageTableStatic::getRecordCount() const
{
    return m_count;
}

const WarningMessageRecord* WarningMessageTableStatic::find(const char* key) const
{
    if (key == nullptr || m_records == nullptr)
        return nullptr;
    // The scan stops at the first exact, case-sensitive match, so of two records with the same
    // name the earlier one wins. Unnamed records are skipped because strcmp must not be given
    // null.
    for (uint32_t i = 0; i < m_count; ++i) {
        const WarningMessageRecord& record = m_records[i];
        if (record.name != nullptr && std::strcmp(record.name, key) == 0)
            return &record;
    }
    return nullptr;
}

} // namespace WMSG
