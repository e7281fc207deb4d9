#pragma once

#include <cstdint>

namespace WMSG {

struct WarningMessageRecord;

class IWarningMessageTable {
public:
    virtual ~IWarningMessageTable() = default;
    virtual const char* getTableName() const = 0;
    virtual uint32_t getRecordCount() const = 0;
    // The record of exactly `key`, or null.
    virtual const WarningMessageRecord* find(const char* key) const = 0;
};

} // namespace WMSG
