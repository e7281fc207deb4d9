/*
 * Fills two mirrored maps from one list, numbering names by position from 0, so inserting a name
 * renumbers those after it.
 */
#include "ZephraGUI/Common/util_ChoiceMaps.h"

namespace ZEPHRA {

Util_ChoiceMaps::Util_ChoiceMaps()
{
    const char* const dynamicsTypes[] = { "COMP", "EXPANDER", "DE-ESSER" };
    int32_t number = 0;
    for (const char* name : dynamicsTypes) {
        m_numbers.insert(QString::fromLatin1(name), number);
        m_names.insert(number, QString::fromLatin1(name));
        ++number;
    }
}

} // namespace ZEPHRA
