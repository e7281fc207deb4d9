/*
 * Collects pending changes in a list that holds one entry for each name and index.
 */
#include "TMS/SystemInfoLocalData.h"

#include "TMS/TMSResult.h"

namespace TMS {

SystemInfoLocalData::~SystemInfoLocalData() = default;

int32_t SystemInfoLocalData::set(const char* name, uint32_t index, const KVariant& value)
{
    if (!name)
        return TMS_E_BAD_ARGUMENT;
    for (Change& change : m_Changes) {
        if (change.index == index && change.name == name) {
            // Setting an element twice keeps its first position with the later value.
            change.value = value;
            return TMS_OK;
        }
    }
    m_Changes.push_back(Change { name, index, value });
    return TMS_OK;
}

} // namespace TMS
