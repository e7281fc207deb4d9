#pragma once

#include "klib/KVariant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TMS {

// The system-information changes a thread has set but not yet committed. Used by its owning
// thread only, so it has no lock.
class SystemInfoLocalData {
public:
    struct Change {
        std::string name;
        uint32_t index;
        KVariant value;
    };
    using Changes = std::vector<Change>;

    virtual ~SystemInfoLocalData();

    // A change of the same name and index is replaced, any other appended; nothing is checked
    // against the declarations here. 0; 0x80000002 for a null name.
    int32_t set(const char* name, uint32_t index, const KVariant& value);
    void clear() { m_Changes.clear(); }
    const Changes& getChanges() const { return m_Changes; }

private:
    Changes m_Changes;
};

} // namespace TMS
