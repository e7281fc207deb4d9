/*
 * Provides the single foot-switch vocabulary, created on the first instance() call over the
 * footSwitch part of the shared tables.
 */
#include "ZephraGUI/Common/util_userDefinedFootSwitch.h"

#include "ZephraGUI/Common/util_userDefinedTables_p.h"

namespace ZEPHRA {

Util_userDefinedFootSwitch::Util_userDefinedFootSwitch()
    : Util_userDefinedCore(userDefinedTables().footSwitch)
{
}

Util_userDefinedFootSwitch& Util_userDefinedFootSwitch::instance()
{
    static Util_userDefinedFootSwitch vocabulary;
    return vocabulary;
}

} // namespace ZEPHRA
